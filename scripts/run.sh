#!/usr/bin/env bash
# Builds Kestrane and runs it. Installs what it needs first.
# Until the game has a screen, this plays a game between four computer
# players without one and prints its game log and result; arguments, when
# given, go to the simulator instead (see README.md).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target kestrane-sim
if [ $# -eq 0 ]; then
  set -- --games 1 --players 4 --log
fi
exec build/kestrane-sim "$@"
