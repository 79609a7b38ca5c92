# shellcheck shell=bash
# Sourced by scripts/test.sh and scripts/fuzz.sh: the clang build in
# build-check/ (AddressSanitizer, UndefinedBehaviorSanitizer and the libFuzzer
# targets) and the running of its fuzz targets, so that both scripts use the
# same build and the same corpora.

jobs=$(nproc)
export UBSAN_OPTIONS=print_stacktrace=1

# Line tables are all the sanitizers' reports need; unity builds (one unit
# per target, so each header is parsed and its inline code instrumented once
# per target) and lld cut the build's time. A test executable runs as one
# process per core, up to four: each sanitized process costs its start-up.
configure_check_build() {
  local flags=-gline-tables-only
  CC=clang CXX=clang++ cmake -S . -B build-check -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_FLAGS_DEBUG="$flags" -DCMAKE_CXX_FLAGS_DEBUG="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=0 \
    -DKESTRANE_TEST_SHARDS=$((jobs < 4 ? jobs : 4)) -DKESTRANE_FUZZ=ON >/dev/null
}

# The stems of every fuzz target (<subsystem>/fuzz/<stem>.cpp makes
# fuzz_<stem>), one a line, sorted.
fuzz_stems() {
  find . -path ./build\* -prune -o -regex '.*/fuzz/[^/]*\.cpp' -print | sed 's|.*/||; s|\.cpp$||' | sort
}

# fuzz_target <seconds> <stem>
# Runs build-check's fuzz_<stem> for the given time. It grows its own corpus
# in build-check/fuzz/<stem>/ from its seeds (fuzz/corpus/<stem>/ beside its
# source, and build-check/fixtures/<stem>/). Prints the runs it made; on a
# failure, the fuzzer's output without its progress lines, and the failing
# input stays beside the corpus as build-check/fuzz/<stem>-crash-... (or
# -leak-, -timeout-, -oom-).
fuzz_target() {
  local seconds=$1 stem=$2 work=build-check/fuzz
  local corpus=$work/$stem log=$work/$stem.log seeds executable input
  executable=$(find build-check -type f -executable -name "fuzz_$stem" -print -quit)
  if [ -z "$executable" ]; then
    echo "-- $stem: FAILED (build-check holds no fuzz_$stem)"
    return 1
  fi
  seeds=$(find . -path ./build\* -prune -o -type d -path "*/fuzz/corpus/$stem" -print)
  # Generated fixtures (images, animation and mesh files) seed their readers.
  [ -d "build-check/fixtures/$stem" ] && seeds="$seeds build-check/fixtures/$stem"
  mkdir -p "$corpus"
  # shellcheck disable=SC2086  # the seed folders are separate arguments
  if "$executable" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
      -artifact_prefix="$work/$stem-" "$corpus" $seeds > "$log" 2>&1; then
    echo "-- $stem: $(grep -E '^Done [0-9]+ runs' "$log" || tail -n 1 "$log")"
  else
    grep -vE '^#[0-9]+' "$log"
    input=$(sed -n 's/.*Test unit written to //p' "$log" | tail -n 1)
    echo "-- $stem: FAILED (log: $log${input:+; failing input: $input})"
    return 1
  fi
}
export -f fuzz_target

# run_fuzz_targets <seconds> <stem>...
# Runs the targets for the given time each, as many side by side as there
# are cores; fails when any target fails.
run_fuzz_targets() {
  local seconds=$1; shift
  # shellcheck disable=SC2016  # expanded by the inner shell
  printf '%s\n' "$@" | xargs -r -P "$jobs" -I{} bash -c 'fuzz_target "$1" "$2"' _ "$seconds" {}
}
