#!/usr/bin/env bash
# Builds Kestrane and runs every test. One clang build with AddressSanitizer
# and UndefinedBehaviorSanitizer serves the test suite, run under a virtual X
# server with software OpenGL, and the fuzz targets; a second, small clang
# build runs the sound library's thread tests under ThreadSanitizer; then the
# fuzz targets share a bounded time on every core. Installs what it needs
# first.
#   KESTRANE_FUZZ_MINUTES  wall-clock minutes for all the fuzz targets
#                          together (default 5), at least 15 s each
#   KESTRANE_QUICK=1       the normal gcc build and its test suite only
# Longer fuzzing on the same corpora: scripts/fuzz.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -n "${KESTRANE_FUZZ_SECONDS:-}" ]; then
  echo "KESTRANE_FUZZ_SECONDS is no longer read: KESTRANE_FUZZ_MINUTES is the budget of all the targets" >&2
fi
minutes=${KESTRANE_FUZZ_MINUTES:-5}
if ! [[ $minutes =~ ^[0-9]+([.][0-9]+)?$ ]]; then
  echo "KESTRANE_FUZZ_MINUTES must be a number of minutes, not '$minutes'" >&2
  exit 2
fi
scripts/install-deps.sh
source scripts/lib/check-build.sh

# Software OpenGL draws on the calling thread (LP_NUM_THREADS=0): its
# worker threads, still alive at exit, now and then crashed LeakSanitizer's
# thread stop in the short pixel tests; the pixels are the same.
export SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=0

build_and_test() {  # dir
  echo "== build ($1)"
  cmake --build "$1" -j"$jobs"
  echo "== tests"
  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir "$1" -j"$jobs" --output-on-failure
}

if [ "${KESTRANE_QUICK:-0}" = 1 ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  build_and_test build
  exit 0
fi

configure_check_build
build_and_test build-check

# ThreadSanitizer, in a build of its own: the sound, foundation and platform
# libraries and the sound thread tests only (KESTRANE_TSAN).
echo "== ThreadSanitizer build (build-tsan) and the sound thread tests"
flags="-O1 -gline-tables-only"
CC=clang CXX=clang++ cmake -S . -B build-tsan -G Ninja -DKESTRANE_TSAN=ON -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_FLAGS_DEBUG="$flags" -DCMAKE_CXX_FLAGS_DEBUG="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=0 \
  -DKESTRANE_TEST_SHARDS=1 >/dev/null
cmake --build build-tsan -j"$jobs"
ctest --test-dir build-tsan --output-on-failure

# The fuzz targets run in rounds of one per core; each round gets an equal
# share of the budget, so the whole takes about the budget on any machine.
# A run lasts about three seconds beyond the time it is given (the fuzzer's
# last second, its start and its leak check at the end): they are taken off.
mapfile -t stems < <(fuzz_stems)
rounds=$(( (${#stems[@]} + jobs - 1) / jobs + (${#stems[@]} == 0) ))
seconds=$(awk -v m="$minutes" -v r="$rounds" 'BEGIN { s = int(m * 60 / r) - 3; print (s < 15 ? 15 : s) }')
echo "== fuzz targets (${#stems[@]} targets, ${seconds}s each, $jobs side by side)"
run_fuzz_targets "$seconds" "${stems[@]}"
