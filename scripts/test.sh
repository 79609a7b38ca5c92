#!/usr/bin/env bash
# Builds Kestrane and runs every test: the fuzz targets for a bounded time,
# the test suite under AddressSanitizer and UndefinedBehaviorSanitizer, and
# the test suite of the normal build. Installs what it needs first.
#   KESTRANE_FUZZ_SECONDS  seconds per fuzz target (default 15)
#   KESTRANE_QUICK=1       normal build only (no sanitizer or fuzz builds)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

jobs=$(nproc)
fuzz_seconds=${KESTRANE_FUZZ_SECONDS:-15}
export SDL_AUDIODRIVER=dummy

configure_and_build() {  # dir, cmake args...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
}

if [ "${KESTRANE_QUICK:-0}" != 1 ]; then
  echo "== fuzz targets (${fuzz_seconds}s each)"
  CC=clang CXX=clang++ configure_and_build build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKESTRANE_FUZZ=ON -DKESTRANE_TESTS=OFF -DKESTRANE_BENCH=OFF
  while IFS= read -r target; do
    stem=${target##*/fuzz_}
    work=$(mktemp -d)
    seeds=$(find . -path ./build\* -prune -o -type d -path "*/fuzz/corpus/$stem" -print | head -n 1)
    echo "-- $stem"
    if ! "$target" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=4096 \
        "$work" ${seeds:+"$seeds"} > "$work.log" 2>&1; then
      tail -n 60 "$work.log"
      echo "fuzz target $stem failed"
      exit 1
    fi
    grep -E '^Done [0-9]+ runs' "$work.log" || tail -n 1 "$work.log"
    rm -rf "$work" "$work.log"
  done < <(find build-fuzz -type f -executable -name 'fuzz_*' | sort)

  echo "== tests under ASan+UBSan"
  configure_and_build build-asan -DCMAKE_BUILD_TYPE=Debug -DKESTRANE_SANITIZE=ON -DKESTRANE_BENCH=OFF
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan -j"$jobs" --output-on-failure
fi

echo "== tests"
configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir build -j"$jobs" --output-on-failure
