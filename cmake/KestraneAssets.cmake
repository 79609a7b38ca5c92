# Generated assets and built-in files.
#
# The build tree's assets folder holds the hand-written assets of the
# repository and everything tools/assetgen (and the other generators) make;
# the program and the tests read assets from there.
set(KESTRANE_BUILD_ASSETS_DIR "${PROJECT_BINARY_DIR}/assets")
set(KESTRANE_ASSETS_STAMP "${PROJECT_BINARY_DIR}/assets.stamp")
# The test fixtures (also the fuzz targets' seeds: build/fixtures/<stem>/ for
# fuzz_<stem>) are generated into a folder of their own by the target
# kestrane_fixtures; test executables that read them depend on it.
set(KESTRANE_FIXTURES_DIR "${PROJECT_BINARY_DIR}/fixtures")
# The vector font compiled into the engine ("__DEFAULT"), converted by
# tools/mvecfont (target kestrane_fonts) beside the fonts of the assets.
set(KESTRANE_BUILTIN_FONT "${PROJECT_BINARY_DIR}/generated/fonts/builtin.mvec")

# kestrane_embed(<target> <input> <symbol>)
# Compiles the bytes of <input> into <target> as
#   extern const unsigned char <symbol>[]; extern const std::size_t <symbol>_size;
# (one zero byte follows the data, not counted). An input below the build
# tree's assets folder is regenerated before it is embedded.
function(kestrane_embed target input symbol)
  set(output "${CMAKE_CURRENT_BINARY_DIR}/embedded/${symbol}.cpp")
  cmake_path(IS_PREFIX KESTRANE_BUILD_ASSETS_DIR "${input}" NORMALIZE generated)
  # A generated input has no rule of its own: the assets stamp stands for it.
  if(generated)
    set(depends kestrane-embed "${KESTRANE_ASSETS_STAMP}")
  else()
    set(depends kestrane-embed "${input}")
  endif()
  add_custom_command(
    OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/embedded"
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:kestrane-embed> "${input}" "${output}" ${symbol}
    DEPENDS ${depends}
    COMMENT "Embedding ${input}"
    VERBATIM)
  target_sources(${target} PRIVATE "${output}")
  if(generated)
    add_dependencies(${target} kestrane_assets)
  endif()
endfunction()

# kestrane_embed_script(<target> <source> <symbol> <chunk name>)
# Compiles a built-in script with the engine's own compiler
# (tools/scriptc) into its chunk format, under the chunk name, and embeds
# the chunk into <target> as kestrane_embed() does.
function(kestrane_embed_script target source symbol chunkname)
  set(chunk "${CMAKE_CURRENT_BINARY_DIR}/embedded/${symbol}.chunk")
  add_custom_command(
    OUTPUT "${chunk}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/embedded"
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:kestrane-scriptc> "${source}" "${chunk}" ${chunkname}
    DEPENDS kestrane-scriptc "${source}"
    COMMENT "Compiling ${source}"
    VERBATIM)
  kestrane_embed(${target} "${chunk}" ${symbol})
endfunction()
