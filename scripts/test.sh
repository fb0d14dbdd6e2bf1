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
# The tests run in a private network namespace where the unit's access-point address
# sits on loopback with a listener: the run fails if anything connects there.
isolated() { bash tests/support/netns.sh build/tests/listenlog "$@"; }
isolated ctest --test-dir build --output-on-failure --no-tests=error -j"$jobs"

# The firmware parser, the page records and the backup file under libFuzzer for a
# bounded time each (CI, or V9_FUZZ=1); a target that was not built fails the run.
fuzzing=0
[[ "${V9_FUZZ:-${CI:+1}}" == "1" ]] && fuzzing=1
if ((fuzzing)); then
  for name in firmware page_records backup; do
    if [[ ! -x build/fuzz/fuzz_$name ]]; then
      echo "== fuzz target fuzz_$name was not built (clang with its fuzzer runtime is needed: scripts/deps.sh --fuzz)" >&2
      exit 1
    fi
  done
  echo "== firmware parser fuzzing, ${V9_FUZZ_SECONDS:-60} s"
  corpus=build/fuzz/corpus
  rm -rf "$corpus" && mkdir -p "$corpus"
  build/fuzz/fuzz_firmware_seeds "$corpus"
  build/fuzz/fuzz_firmware -max_total_time="${V9_FUZZ_SECONDS:-60}" -max_len=140000 -timeout=10 \
    -print_final_stats=1 "$corpus"
fi
for target in page_records:300 backup:1400; do
  name=${target%%:*}
  if ((fuzzing)); then
    echo "== $name fuzzing, ${V9_FUZZ_RECORD_SECONDS:-30} s"
    corpus=build/fuzz/corpus_$name
    rm -rf "$corpus" && mkdir -p "$corpus"
    # A zero record of each block, and a whole backup file of zeros.
    for block in 0 1 3 4 5 6 7 8; do
      { printf "\\x$(printf %02x "$block")"; head -c 244 /dev/zero; } >"$corpus/block$block"
    done
    head -c 1358 /dev/zero >"$corpus/backup"
    build/fuzz/fuzz_$name -max_total_time="${V9_FUZZ_RECORD_SECONDS:-30}" -max_len="${target##*:}" -timeout=10 \
      -print_final_stats=1 "$corpus"
  fi
done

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
    isolated ctest --test-dir build-asan --output-on-failure --no-tests=error -j"$jobs" -L link
fi
