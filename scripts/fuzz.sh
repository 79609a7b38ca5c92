#!/usr/bin/env bash
# Long fuzzing campaigns on the corpora scripts/test.sh grows:
#   scripts/fuzz.sh [--minutes N] [TARGET...]
# runs each named fuzz target (its stem, "xml_reader", or "fuzz_xml_reader";
# all of them when none is named) for N minutes (default 10), as many side
# by side as there are cores (taskset -c 0,1 scripts/fuzz.sh ... uses two).
# Builds what it runs in build-check/ first. Prints the runs of each target;
# a failure prints the fuzzer's output and keeps the failing input beside
# the target's corpus (build-check/fuzz/<stem>-crash-...), and the script
# exits with status 1.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  echo "usage: scripts/fuzz.sh [--minutes N] [TARGET...]" >&2
  exit 2
}

minutes=10
targets=()
while [ $# -gt 0 ]; do
  case $1 in
    --minutes)
      [ $# -ge 2 ] || usage
      minutes=$2
      shift 2
      ;;
    --minutes=*) minutes=${1#--minutes=}; shift ;;
    -h | --help) usage ;;
    -*) echo "unknown option: $1" >&2; usage ;;
    *) targets+=("${1#fuzz_}"); shift ;;
  esac
done
if ! [[ $minutes =~ ^[0-9]+([.][0-9]+)?$ ]] || [ "$(awk -v m="$minutes" 'BEGIN { print int(m * 60) }')" -lt 1 ]; then
  echo "--minutes takes a number of minutes, not '$minutes'" >&2
  exit 2
fi

scripts/install-deps.sh
source scripts/lib/check-build.sh

mapfile -t known < <(fuzz_stems)
if [ ${#targets[@]} -eq 0 ]; then
  targets=("${known[@]}")
fi
for stem in "${targets[@]}"; do
  if ! printf '%s\n' "${known[@]}" | grep -qxF "$stem"; then
    echo "no fuzz target '$stem'; the targets are: ${known[*]}" >&2
    exit 2
  fi
done

echo "== build (build-check)"
configure_check_build
# The fixtures seed several targets' corpora.
cmake --build build-check -j"$jobs" --target kestrane_fixtures "${targets[@]/#/fuzz_}"

seconds=$(awk -v m="$minutes" 'BEGIN { print int(m * 60) }')
echo "== fuzz targets (${#targets[@]} targets, ${seconds}s each, $jobs side by side)"
if run_fuzz_targets "$seconds" "${targets[@]}"; then
  echo "== no failure"
else
  echo "== a target failed: its input is kept beside its corpus in build-check/fuzz/" >&2
  exit 1
fi
