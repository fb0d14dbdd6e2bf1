#!/usr/bin/env bash
# Installs what is missing, builds everything in build/ and runs every test; fails
# when a test fails or when no test ran. Every option the tests depend on is set
# at every run, whatever an earlier command left in the build folder.
# With V9_SANITIZE_PASS=1 (the default in CI) the device-link tests then run
# again under AddressSanitizer and UndefinedBehaviorSanitizer. Every pass that is
# asked for runs to its end or fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh ${CI:+--fuzz}
jobs=$(nproc)
# Release: no debug info, so the ~140 test programs stay small on a small disk.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DV9_WERROR=ON -DV9_BUILD_BENCH=ON \
  -DV9_BUILD_TESTS=ON -DV9_BUILD_UI=ON -DV9_SANITIZE=OFF -DV9_BUILD_FUZZ=ON
cmake --build build -j"$jobs"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure --no-tests=error -j"$jobs"

# The firmware parser under libFuzzer for a bounded time (CI, or V9_FUZZ=1).
if [[ "${V9_FUZZ:-${CI:+1}}" == "1" ]]; then
  if [[ ! -x build/fuzz/fuzz_firmware ]]; then
    echo "== no fuzz target was built (clang with its fuzzer runtime is needed: scripts/deps.sh --fuzz)" >&2
    exit 1
  fi
  echo "== firmware parser fuzzing, ${V9_FUZZ_SECONDS:-60} s"
  corpus=build/fuzz/corpus
  rm -rf "$corpus" && mkdir -p "$corpus"
  build/fuzz/fuzz_firmware_seeds "$corpus"
  build/fuzz/fuzz_firmware -max_total_time="${V9_FUZZ_SECONDS:-60}" -max_len=140000 -timeout=10 \
    -print_final_stats=1 "$corpus"
fi

# The tests labelled "link" need no widgets: only they, the libraries under them and
# nothing else are built with the sanitizers.
if [[ "${V9_SANITIZE_PASS:-${CI:+1}}" == "1" ]]; then
  echo "== device-link tests under ASan/UBSan"
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DV9_SANITIZE=ON \
    -DV9_BUILD_UI=OFF -DV9_BUILD_TESTS=ON -DV9_BUILD_BENCH=OFF -DV9_BUILD_FUZZ=OFF -DV9_WERROR=OFF
  mapfile -t targets < <(ctest --test-dir build-asan -N -L link | sed -n 's/^ *Test *#[0-9]*: *\([^ ]*\).*$/\1/p')
  if ((${#targets[@]} == 0)); then
    echo "== no test carries the label link" >&2
    exit 1
  fi
  cmake --build build-asan -j"$jobs" --target "${targets[@]}"
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure --no-tests=error -j"$jobs" -L link
fi
