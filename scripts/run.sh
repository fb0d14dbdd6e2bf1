#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --gui
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DV9_BUILD_TESTS=OFF
cmake --build build -j"$(nproc)" --target V9PC
exec ./build/V9PC "$@"
