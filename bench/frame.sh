#!/usr/bin/env bash
# Change -> frame at the unit (bench_frame): per control, the median wall time from a key
# step to the write frame at the simulated unit and the GUI thread's part of it, as quiet
# as the machine is (the load is printed beside it); and, when valgrind is installed, the
# GUI thread's instructions per step under callgrind: on the path (from the key until the
# request is handed on to the transport) and after it (the repaints that follow).
#   bench/frame.sh [build-dir] [steps]
# Target: at most 14.5 ms median change -> frame from any control on an idle machine.
set -euo pipefail
build=${1:-build}
steps=${2:-41}
exe=$(realpath "$build/bench/bench_frame")
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export V9PC_SETTINGS_DIR="$work/settings"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
"$exe" "$steps" 2>/dev/null
if ! command -v valgrind >/dev/null; then
  echo "valgrind not installed: no instruction count"
  exit 0
fi
valgrind --tool=callgrind --separate-threads=yes --callgrind-out-file="$work/cg.out" "$exe" --path 9 >/dev/null \
  2>"$work/cg.log" || true
# The GUI thread's dumps, summed by name, per step.
for f in "$work"/cg.out.*-01; do
  name=$(sed -n 's/^desc: Trigger: Client Request: //p' "$f")
  [[ -n "$name" ]] || continue
  echo "$name $(awk '/^(summary|totals):/ {print $2; exit}' "$f")"
done | awk '
  { ir[$1] += $2; n[$1]++ }
  END {
    printf "%-28s %14s\n", "GUI thread per step", "M instr"
    for (s in ir) printf "%-28s %14.2f\n", s, ir[s] / n[s] / 1e6
  }' | sort
