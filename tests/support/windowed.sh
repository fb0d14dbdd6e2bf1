#!/usr/bin/env bash
# Runs one test under its own X server (Xvfb) with a window manager (openbox), so that
# window activation, focus and the keyboard behave as on a desktop. Usage:
#   windowed.sh <test executable> [arguments...]
set -u
for tool in Xvfb openbox xprop flock; do
  command -v "$tool" >/dev/null || { echo "windowed.sh: $tool is missing (bash scripts/deps.sh)" >&2; exit 1; }
done

dir=$(mktemp -d)
stop_session() {
  [[ -n "${wm_pid:-}" ]] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  [[ -n "${x_pid:-}" ]] && kill "$x_pid" 2>/dev/null && wait "$x_pid" 2>/dev/null
  wm_pid= x_pid=
}
cleanup() {
  stop_session
  rm -rf "$dir"
}
trap cleanup EXIT

# Starts Xvfb on a free display number (it writes the number once it accepts clients)
# and openbox on it; the window manager is up once it names its check window on the
# root window (given a minute on a busy machine).
start_session() {
  rm -f "$dir/display" && mkfifo "$dir/display"
  Xvfb -displayfd 3 -screen 0 1400x900x24 -dpi 96 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" 9>&- &
  x_pid=$!
  if ! read -r -t 60 display <"$dir/display" || [[ -z "$display" ]]; then
    echo "windowed.sh: Xvfb did not start" >&2
    cat "$dir/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=":$display"
  openbox --sm-disable >"$dir/openbox.log" 2>&1 9>&- &
  wm_pid=$!
  for ((i = 0; i < 1200; ++i)); do
    timeout 10 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    kill -0 "$wm_pid" 2>/dev/null || break
    sleep 0.05
  done
  echo "windowed.sh: openbox did not start on $DISPLAY" >&2
  cat "$dir/openbox.log" "$dir/xvfb.log" >&2
  return 1
}

# Servers started at the same moment race for a display number and one can lose the
# number it announced: one start at a time, on this machine.
exec 9>"${TMPDIR:-/tmp}/v9-windowed-start.lock"
flock -w 600 9 || { echo "windowed.sh: no turn to start an X server within 10 min" >&2; exit 1; }
started=0
for attempt in 1 2 3; do
  start_session && { started=1; break; }
  stop_session
done
flock -u 9
exec 9>&-
((started)) || exit 1

export QT_QPA_PLATFORM=xcb
"$@"
