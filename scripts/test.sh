#!/usr/bin/env bash
# Builds Kestrane and runs every test. One clang build with AddressSanitizer
# and UndefinedBehaviorSanitizer serves the test suite, run under a virtual X
# server with software OpenGL, and the fuzz targets, which then run side by
# side on every core for a bounded time each. Installs what it needs first.
#   KESTRANE_FUZZ_SECONDS  seconds per fuzz target (default 60)
#   KESTRANE_QUICK=1       the normal gcc build and its test suite only
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

jobs=$(nproc)
export SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
export UBSAN_OPTIONS=print_stacktrace=1

build_and_test() {  # dir, cmake args...
  local dir=$1; shift
  echo "== build ($dir)"
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  echo "== tests"
  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir "$dir" -j"$jobs" --output-on-failure
}

if [ "${KESTRANE_QUICK:-0}" = 1 ]; then
  build_and_test build -DCMAKE_BUILD_TYPE=RelWithDebInfo
  exit 0
fi

# Line tables are all the sanitizers' reports need; unity builds (one unit
# per target, so each header is parsed and its inline code instrumented once
# per target) and lld cut the build's time. A test executable runs as one
# process per core, up to four: each sanitized process costs its start-up.
flags=-gline-tables-only
CC=clang CXX=clang++ build_and_test build-check -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_FLAGS_DEBUG="$flags" -DCMAKE_CXX_FLAGS_DEBUG="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=0 \
  -DKESTRANE_TEST_SHARDS=$((jobs < 4 ? jobs : 4)) -DKESTRANE_FUZZ=ON

# Each target grows its own corpus in build-check/fuzz/<stem>/ from its seeds
# (fuzz/corpus/<stem>/ beside its source, and build-check/fixtures/<stem>/);
# a failure prints the fuzzer's output (without its progress lines) and
# leaves the input that failed beside that folder.
export fuzz_seconds=${KESTRANE_FUZZ_SECONDS:-60}
echo "== fuzz targets (${fuzz_seconds}s each, $jobs side by side)"
fuzz_target() {  # executable
  local stem=${1##*/fuzz_} work=build-check/fuzz
  local corpus=$work/$stem log=$work/$stem.log seeds
  seeds=$(find . -path ./build\* -prune -o -type d -path "*/fuzz/corpus/$stem" -print)
  # Generated fixtures (images, animation and mesh files) seed their readers.
  [ -d "build-check/fixtures/$stem" ] && seeds="$seeds build-check/fixtures/$stem"
  mkdir -p "$corpus"
  if "$1" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=4096 \
      -artifact_prefix="$work/$stem-" "$corpus" $seeds > "$log" 2>&1; then
    echo "-- $stem: $(grep -E '^Done [0-9]+ runs' "$log" || tail -n 1 "$log")"
  else
    grep -vE '^#[0-9]+' "$log"
    echo "-- $stem: FAILED (log: $log)"
    return 1
  fi
}
export -f fuzz_target
find build-check -type f -executable -name 'fuzz_*' | sort |
  xargs -r -P "$jobs" -n 1 bash -c 'fuzz_target "$1"' _
