#!/usr/bin/env bash
# Builds Kestrane and runs it. Installs what it needs first.
# Until the game has a screen, this sets up a new game and prints its
# saved form; arguments are passed to the tool.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target kestrane-newgame
exec build/tools/newgame/kestrane-newgame "$@"
