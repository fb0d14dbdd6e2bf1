#!/usr/bin/env bash
# Installs what is missing, builds the program and the simulated unit in build-run/
# and starts the program. Options it depends on are set at every run, so a build
# folder left by another command cannot change what is built.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --gui
cmake -S . -B build-run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DV9_BUILD_UI=ON -DV9_BUILD_TESTS=ON -DV9_SANITIZE=OFF -DV9_BUILD_FUZZ=OFF
cmake --build build-run -j"$(nproc)" --target V9PC simunit
exec ./build-run/V9PC "$@"
