#!/usr/bin/env bash
# Start-up figures of the program: median wall time from process start to the first
# paint of the main window, peak memory, and (when valgrind is installed) the
# instruction counts to the first paint, which repeat to a fraction of a percent: the
# first start ever (no settings file yet), a warm start, and the yardstick (a plain Qt
# Widgets program painting as many plain widgets as the window has at its first paint).
#   bench/startup.sh [build-dir] [runs]
# Target: first and warm start at most 1.0x the yardstick's instructions.
set -euo pipefail
build=${1:-build}
runs=${2:-11}
exe="$build/bench/bench_startup"
[[ -x "$exe" ]] || exe="$build/bench_startup"
[[ -x "$exe" ]] || { echo "no bench_startup in $build (configure with -DV9_BUILD_BENCH=ON)" >&2; exit 1; }
exe=$(realpath "$exe")
yard=$(dirname "$exe")/bench_yardstick
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export V9PC_SETTINGS_DIR="$work/settings"

"$exe" --write-settings >/dev/null 2>&1 # the runs below are warm
walls=() paints=() rss=() widgets=0
for ((i = 0; i < runs; i++)); do
  t0=$(date +%s%N)
  out=$("$exe" 2>/dev/null)
  t1=$(date +%s%N)
  walls+=("$(( (t1 - t0) / 1000 ))")
  paints+=("$(awk '/^first_paint_ms/ {print $2}' <<<"$out")")
  rss+=("$(awk '/^peak_rss_mb/ {print $2}' <<<"$out")")
  widgets=$(awk '/^widgets/ {print $2}' <<<"$out")
done
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
printf 'runs                      %d (wall times are only as quiet as the machine)\n' "$runs"
printf 'wall to first paint (ms)  median %s  (process start to exit after the paint)\n' "$(median "${walls[@]}" | awk '{printf "%.1f", $1 / 1000}')"
printf 'main() to first paint (ms) median %s\n' "$(median "${paints[@]}")"
printf 'peak RSS (MB)             median %s\n' "$(median "${rss[@]}")"
printf 'widgets at first paint    %s\n' "$widgets"

if ! command -v valgrind >/dev/null; then
  echo "valgrind not installed: no instruction count"
  exit 0
fi
count() { # label, command...
  local label=$1
  shift
  valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" "$@" >"$work/cg.stdout" 2>"$work/cg.log" || true
  awk '/Collected :/ {print $NF}' "$work/cg.log"
}
warm=$(count warm "$exe")
[[ -f "$work/cg.out" ]] && mv "$work/cg.out" "$work/warm.out"
# Under valgrind the idle page builder's timer may fire before the first paint: the
# yardstick gets the widget count of this same run.
widgets=$(awk '/^widgets/ {print $2}' "$work/cg.stdout")
shown=$(awk '/^shown/ {print $2}' "$work/cg.stdout")
rm -rf "$work/settings"
first=$(count first "$exe")
yard_all=$( [[ -x "$yard" ]] && count yardstick "$yard" "$widgets" || echo 0)
[[ -x "$yard" && -f "$work/cg.out" ]] && mv "$work/cg.out" "$work/yard.out"
yard_shown=$( [[ -x "$yard" ]] && count yardstick "$yard" "$widgets" "$shown" || echo 0)
printf 'instructions to first paint (callgrind Ir, millions; ratio to the first yardstick)\n'
printf '  yardstick, %s plain widgets all shown      %8.1f\n' "$widgets" "$(bc -l <<<"$yard_all / 1000000")"
printf '  yardstick, %s plain widgets, %s shown     %8.1f\n' "$widgets" "$shown" "$(bc -l <<<"$yard_shown / 1000000")"
for pair in "warm start:$warm" "first start:$first"; do
  ir=${pair#*:}
  if [[ $yard_all -gt 0 ]]; then
    printf '  %-40s %8.1f  %.2fx\n' "${pair%%:*}" "$(bc -l <<<"$ir / 1000000")" "$(bc -l <<<"$ir / $yard_all")"
  else
    printf '  %-40s %8.1f\n' "${pair%%:*}" "$(bc -l <<<"$ir / 1000000")"
  fi
done

# What the warm start spends on work the plain widgets never do (fontconfig's start-up
# aside, which both pay), from the same runs. Each figure is one Qt function's inclusive
# count; none of them runs inside another. Their sum is set against the whole yardstick.
command -v callgrind_annotate >/dev/null && [[ -f "$work/warm.out" ]] || exit 0
for profile in warm yard; do # each annotated once
  [[ -f "$work/$profile.out" ]] && callgrind_annotate --inclusive=yes --threshold=100 "$work/$profile.out" \
    >"$work/$profile.txt" 2>/dev/null
done
inclusive() { # profile, function name as callgrind_annotate prints it
  awk -v f="$2" 'index($0, ":" f " [") {gsub(",", "", $1); s += $1} END {printf "%.1f", s / 1000000}' \
    "${1%.out}.txt"
}
printf 'of the warm start (callgrind Ir, millions)\n'
printf '  fontconfig start-up, paid by both           %8s  (yardstick %s)\n' \
  "$(inclusive "$work/warm.out" 'FcInitLoadConfigAndFonts')" \
  "$( [[ -f "$work/yard.out" ]] && inclusive "$work/yard.out" 'FcInitLoadConfigAndFonts' || echo -)"
faces=$(inclusive "$work/warm.out" 'QFontDatabase::load(QFontPrivate const*, int)')
printf '  font faces loaded for the skin texts        %8s\n' "$faces"
pictures=$(bc -l <<<"$(inclusive "$work/warm.out" 'QImageReader::read(QImage*)') + \
  $(inclusive "$work/warm.out" 'QRasterPlatformPixmap::fromImage(QImage const&, QFlags<Qt::ImageConversionFlag>)')")
printf '  pictures decoded                            %8.1f\n' "$pictures"
sheets=$(inclusive "$work/warm.out" 'QCss::Parser::parse(QCss::StyleSheet*, Qt::CaseSensitivity)')
printf '  style sheets parsed                         %8s\n' "$sheets"
floor=$(bc -l <<<"$faces + $pictures + $sheets")
if [[ $yard_all -gt 0 ]]; then
  printf '  these three                                 %8.1f  %.2fx\n' "$floor" "$(bc -l <<<"$floor * 1000000 / $yard_all")"
else
  printf '  these three                                 %8.1f\n' "$floor"
fi
