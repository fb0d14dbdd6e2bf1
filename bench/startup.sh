#!/usr/bin/env bash
# Start-up figures of the program: median wall time from process start to the first
# paint of the main window, peak memory, and (when valgrind is installed) the
# instruction count to the first paint, which repeats to a fraction of a percent.
#   bench/startup.sh [build-dir] [runs]
# Targets: at most 2,000 million instructions, 1.0 s median, 110 MB peak (no pages).
set -euo pipefail
build=${1:-build}
runs=${2:-11}
exe="$build/bench/bench_startup"
[[ -x "$exe" ]] || exe="$build/bench_startup"
[[ -x "$exe" ]] || { echo "no bench_startup in $build (configure with -DV9_BUILD_BENCH=ON)" >&2; exit 1; }
exe=$(realpath "$exe")
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export V9PC_SETTINGS_DIR="$work/settings"

walls=() paints=() rss=()
for ((i = 0; i < runs; i++)); do
  t0=$(date +%s%N)
  out=$("$exe" 2>/dev/null)
  t1=$(date +%s%N)
  walls+=("$(( (t1 - t0) / 1000 ))")
  paints+=("$(awk '/^first_paint_ms/ {print $2}' <<<"$out")")
  rss+=("$(awk '/^peak_rss_mb/ {print $2}' <<<"$out")")
done
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
printf 'runs                      %d\n' "$runs"
printf 'wall to first paint (ms)  median %s  (process start to exit after the paint)\n' "$(median "${walls[@]}" | awk '{printf "%.1f", $1 / 1000}')"
printf 'main() to first paint (ms) median %s\n' "$(median "${paints[@]}")"
printf 'peak RSS (MB)             median %s\n' "$(median "${rss[@]}")"

if command -v valgrind >/dev/null; then
  valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" "$exe" >/dev/null 2>"$work/cg.log" || true
  ir=$(awk '/Collected :/ {print $NF}' "$work/cg.log")
  printf 'instructions to first paint %s (callgrind Ir)\n' "${ir:-unknown}"
else
  echo "valgrind not installed: no instruction count"
fi
