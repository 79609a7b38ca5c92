#!/usr/bin/env bash
# Builds Kestrane and runs it. Installs what it needs first.
# Without arguments this starts the game (build/kestrane, which reads its
# assets from build/assets). With arguments it runs the simulator instead,
# which plays whole games between computer players without a screen (see
# README.md).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if [ $# -eq 0 ]; then
  cmake --build build -j"$(nproc)" --target kestrane
  exec build/kestrane
fi
cmake --build build -j"$(nproc)" --target kestrane-sim
exec build/kestrane-sim "$@"
