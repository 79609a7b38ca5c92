// luaL_loadfile through the file-reading seam, and the std::FILE default.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/script/tests/libs/lib_state.h"

namespace {

// In-memory files behind the seam; counts opens and closes and can fail
// reads, so the loader's handling of each step shows.
struct FakeFiles {
  std::map<std::string, std::string> files;
  int opens = 0;
  int closes = 0;
  // A subset of opens: a file first opened as text and then reopened in binary mode adds two to
  // opens and one here.
  int binary_opens = 0;
  bool fail_reads = false;
};
// The callbacks are plain functions that get only a name or a handle, so they find the current
// test's files through this pointer. It is set in SetUp and null outside a LoadFileTest.
FakeFiles *g_fake = nullptr;

struct FakeFile {
  std::string data;
  size_t pos = 0;
  bool error = false;
};

// Each open copies the contents and starts at position 0, so a reopened file is read from its
// beginning. A missing name sets errno because the loader's message is built from it.
void *FakeOpen(const char *name, int text_mode) {
  auto it = g_fake->files.find(name);
  if (it == g_fake->files.end()) {
    errno = ENOENT;
    return nullptr;
  }
  g_fake->opens++;
  if (!text_mode) g_fake->binary_opens++;
  FakeFile *f = new FakeFile;
  f->data = it->second;
  return f;
}
int FakeGetc(void *p) {
  FakeFile *f = static_cast<FakeFile *>(p);
  // The cast keeps a 0xFF byte at 255; as a negative char it could be mistaken for EOF, and the
  // UTF-16 test file starts with that byte.
  return f->pos < f->data.size() ? static_cast<unsigned char>(f->data[f->pos++]) : EOF;
}
int FakeUngetc(int c, void *p) {
  FakeFile *f = static_cast<FakeFile *>(p);
  // Steps back without storing c, so c must be the byte just read. EOF never advanced the
  // position, so there is nothing to undo.
  if (c != EOF) f->pos--;
  return c;
}
size_t FakeRead(void *buffer, size_t size, void *p) {
  FakeFile *f = static_cast<FakeFile *>(p);
  // Only block reads fail; opening and FakeGetc still work, so the error arises after the file is
  // already open and has to be closed.
  if (g_fake->fail_reads) {
    f->error = true;
    errno = EIO;
    return 0;
  }
  size_t n = std::min(size, f->data.size() - f->pos);
  std::memcpy(buffer, f->data.data() + f->pos, n);
  f->pos += n;
  return n;
}
int FakeEof(void *p) {
  FakeFile *f = static_cast<FakeFile *>(p);
  // True as soon as the last byte is consumed, whereas feof needs a read that goes past the end.
  return f->pos >= f->data.size();
}
int FakeError(void *p) { return static_cast<FakeFile *>(p)->error; }
void FakeClose(void *p) {
  g_fake->closes++;
  delete static_cast<FakeFile *>(p);
}

class LoadFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_fake = &fake_;
    // Static storage keeps the table valid after SetUp returns. The entries must stay in the order
    // of the luaL_FileOps fields.
    static const luaL_FileOps kOps = {FakeOpen, FakeGetc, FakeUngetc, FakeRead, FakeEof, FakeError, FakeClose};
    luaL_setfileops(&kOps);
  }
  void TearDown() override {
    // Null puts the std::FILE functions back, which LoadFileDefault relies on whichever order the
    // tests run in.
    luaL_setfileops(nullptr);
    g_fake = nullptr;
  }
  FakeFiles fake_;
  LibState state_;
};

TEST_F(LoadFileTest, TextFilesLoadWithTheirNameAsChunkName) {
  lua_State *L = state_.get();
  fake_.files["scripts/a.lua"] = "x = 1\nerror('here')";
  ASSERT_EQ(luaL_loadfile(L, "scripts/a.lua"), 0);
  ASSERT_EQ(lua_pcall(L, 0, 0, 0), LUA_ERRRUN);
  EXPECT_STREQ(lua_tostring(L, -1), "scripts/a.lua:2: here");
  EXPECT_EQ(fake_.opens, 1);
  EXPECT_EQ(fake_.closes, 1);
  EXPECT_EQ(fake_.binary_opens, 0);
}

TEST_F(LoadFileTest, LongFilesAreReadInBlocks) {
  lua_State *L = state_.get();
  std::string text;
  // Each line is 17 bytes, so the file comes to 8508 with the final return. A lost or repeated
  // block would break the syntax or change the count of 500.
  for (int i = 0; i < 500; i++) text += "n = (n or 0) + 1\n";
  fake_.files["long.lua"] = text + "return n";
  ASSERT_EQ(luaL_loadfile(L, "long.lua"), 0);
  ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0);
  EXPECT_EQ(lua_tonumber(L, -1), 500);
}

TEST_F(LoadFileTest, CompiledChunksAndUtf16TextReopenInBinaryMode) {
  lua_State *L = state_.get();
  std::string chunk;
  ASSERT_EQ(state_.Run("return string.dump(function() return 'dumped' end)"), "");
  // A compiled chunk contains zero bytes, so the length has to be passed.
  chunk.assign(lua_tostring(L, -1), lua_strlen(L, -1));
  lua_pop(L, 1);
  fake_.files["c.out"] = chunk;
  // The length is explicit because of the embedded zeros: 2 bytes of mark plus 8 characters of 2
  // bytes make 18. The literal is split before the 7 because "\07" would be read as one octal
  // escape.
  fake_.files["w.lua"] = std::string("\xFF\xFEr\0e\0t\0u\0r\0n\0 \0" "7\0", 18);
  ASSERT_EQ(luaL_loadfile(L, "c.out"), 0);
  ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0);
  EXPECT_STREQ(lua_tostring(L, -1), "dumped");
  ASSERT_EQ(luaL_loadfile(L, "w.lua"), 0);
  ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0);
  EXPECT_EQ(lua_tonumber(L, -1), 7);
  EXPECT_EQ(fake_.binary_opens, 2);
  EXPECT_EQ(fake_.opens, fake_.closes);
}

TEST_F(LoadFileTest, MissingFilesAndReadErrorsAreStatusTwo) {
  lua_State *L = state_.get();
  EXPECT_EQ(luaL_loadfile(L, "absent.lua"), LUA_ERRFILE);
  EXPECT_EQ(std::string(lua_tostring(L, -1)), std::string("cannot read absent.lua: ") + std::strerror(ENOENT));
  lua_pop(L, 1);
  fake_.files["broken.lua"] = "return 1";
  fake_.fail_reads = true;
  EXPECT_EQ(luaL_loadfile(L, "broken.lua"), LUA_ERRFILE);
  EXPECT_EQ(std::string(lua_tostring(L, -1)), std::string("cannot read broken.lua: ") + std::strerror(EIO));
  lua_pop(L, 1);
  EXPECT_EQ(lua_gettop(L), 0);
  // The failed open counted on neither side, so equality shows that the file with the read error
  // was closed.
  EXPECT_EQ(fake_.opens, fake_.closes);
}

TEST_F(LoadFileTest, SyntaxErrorsKeepTheirStatusAndCloseTheFile) {
  lua_State *L = state_.get();
  fake_.files["bad.lua"] = "x = = 1";
  EXPECT_EQ(luaL_loadfile(L, "bad.lua"), LUA_ERRSYNTAX);
  EXPECT_STREQ(lua_tostring(L, -1), "bad.lua:1: unexpected symbol near `='");
  EXPECT_EQ(fake_.closes, 1);
}

TEST_F(LoadFileTest, ScriptsLoadThroughTheSeam) {
  fake_.files["mod.lua"] = "return 'module text'";
  // The path pattern turns 'mod' into "mod.lua", the key in the fake map, so all three loaders
  // reach the same entry.
  EXPECT_EQ(state_.Run("LUA_PATH = '?.lua' return require('mod'), dofile('mod.lua'), loadfile('mod.lua')()"), "");
  lua_State *L = state_.get();
  EXPECT_STREQ(lua_tostring(L, -3), "module text");
  EXPECT_STREQ(lua_tostring(L, -2), "module text");
  EXPECT_STREQ(lua_tostring(L, -1), "module text");
}

TEST(LoadFileDefault, ReadsRealFiles) {
  namespace fs = std::filesystem;
  // The process id keeps test processes running at the same time out of each other's directory.
  fs::path dir = fs::temp_directory_path() / ("kestrane_loadfile_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::path file = dir / "real.lua";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is loaded.
  std::ofstream(file) << "return 40 + 2\n";
  LibState s;
  lua_State *L = s.get();
  ASSERT_EQ(luaL_loadfile(L, file.c_str()), 0);
  ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0);
  EXPECT_EQ(lua_tonumber(L, -1), 42);
  EXPECT_EQ(luaL_loadfile(L, (dir / "none.lua").c_str()), LUA_ERRFILE);
  fs::remove_all(dir);
}

}  // namespace
