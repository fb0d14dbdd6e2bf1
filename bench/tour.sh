#!/usr/bin/env bash
# A user's tour of the window (bench_tour): every first and later page switch, the
# routing view, the first click on each channel, the records of a read-all applied one
# by one, and the resident memory after the idle builds, after every page and after
# every channel. Prints per step the median wall time of [runs] runs (as quiet as the
# machine is) and, when valgrind is installed, the step's instructions in the GUI thread
# under callgrind, which repeat run after run.
#   bench/tour.sh [build-dir] [runs]
# The read-all rows apply one record each (every page's values changed, the same again,
# back to the defaults) and count what the record leaves for later too (band selection,
# focus tidying, coalesced repaints): their time is the GUI thread's processor time.
# The module blocks come as the unit reports them: the general record, then each output
# channel's record, and once more for every channel with its editors built (editors-*).
# The summed rows add a variant's records (the routes row, which stands for the route
# rows inside the channel records, is left out).
# Targets: a first switch or channel click at most 40 M instructions and 16.7 ms median;
# a whole read-all at most 30 M, no record over 8 ms; at most 120 MiB after every channel.
set -euo pipefail
build=${1:-build}
runs=${2:-5}
exe=$(realpath "$build/bench/bench_tour")
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export V9PC_SETTINGS_DIR="$work/settings"
"$exe" >/dev/null 2>&1 || true # writes the settings file: the runs below are warm

for ((i = 0; i < runs; i++)); do
  "$exe" 2>/dev/null >"$work/run$i.txt"
done
if command -v valgrind >/dev/null; then
  # The GUI thread's instructions only: the device thread's timers fall into a step by
  # chance and would make the counts wander.
  valgrind --tool=callgrind --separate-threads=yes --callgrind-out-file="$work/cg.out" "$exe" >/dev/null \
    2>"$work/cg.log" || true
  for f in "$work"/cg.out.*-01; do
    name=$(sed -n 's/^desc: Trigger: Client Request: //p' "$f")
    ir=$(awk '/^(summary|totals):/ {print $2; exit}' "$f")
    echo "$name $ir"
  done >"$work/ir.txt"
fi
cat "$work"/run*.txt | awk -v irfile="$work/ir.txt" '
  BEGIN { while ((getline line < irfile) > 0) { split(line, p, " "); ir[p[1]] = p[2] } }
  /^step / { if (!($2 in n)) order[++k] = $2; t[$2, ++n[$2]] = $3 }
  /^memory / { m[$2] = m[$2] " " $3 }
  END {
    printf "%-36s %10s %12s\n", "step", "median ms", "M instr"
    for (i = 1; i <= k; ++i) {
      s = order[i]; c = n[s]
      for (a = 1; a <= c; ++a) v[a] = t[s, a]
      for (a = 1; a <= c; ++a) for (b = a + 1; b <= c; ++b) if (v[b] < v[a]) { x = v[a]; v[a] = v[b]; v[b] = x }
      med = v[int((c + 1) / 2)]
      printf "%-36s %10.2f %12s\n", s, med, (s in ir) ? sprintf("%.1f", ir[s] / 1e6) : "-"
      # A read-all: the page records and the module blocks; the routes row is not one.
      if (s ~ /^readall-/ && s !~ /-routes$/) {
        tag = s; sub(/^readall-/, "", tag); sub(/-(general|channel-[0-9]+|[a-z]+)$/, "", tag)
        if (!(tag in sumMs)) tags[++nt] = tag
        sumMs[tag] += med; sumIr[tag] += ir[s]
        if (s ~ /-(general|channel-[0-9]+)$/) { chMs[tag] += med; chIr[tag] += ir[s] }
        if (med > worst[tag]) { worst[tag] = med; worstName[tag] = s }
      }
    }
    for (i = 1; i <= nt; ++i) {
      g = tags[i]
      # The editors-* passes bring the module blocks only: their page records are those
      # of the variant without editors.
      base = (g ~ /^editors-/) ? substr(g, 9) : g
      wMs = sumMs[base] - chMs[base] + chMs[g]; wIr = sumIr[base] - chIr[base] + chIr[g]
      w = (worst[base] > worst[g]) ? worstName[base] : worstName[g]
      printf "%-36s %10.2f %12.1f\n", "readall-" g "-channels", chMs[g], chIr[g] / 1e6
      printf "%-36s %10.2f %12.1f  (worst %s)\n", "readall-" g "-whole", wMs, wIr / 1e6, w
    }
    for (w in m) printf "memory %-29s %s MiB\n", w, m[w]
  }'
