#!/usr/bin/env bash
# Runs one test under its own X server (Xvfb) with a window manager (openbox), so that
# window activation, focus and the keyboard behave as on a desktop. Usage:
#   windowed.sh <test executable> [arguments...]
set -u
for tool in Xvfb openbox xprop; do
  command -v "$tool" >/dev/null || { echo "windowed.sh: $tool is missing (bash scripts/deps.sh)" >&2; exit 1; }
done

dir=$(mktemp -d)
cleanup() {
  [[ -n "${wm_pid:-}" ]] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  [[ -n "${x_pid:-}" ]] && kill "$x_pid" 2>/dev/null && wait "$x_pid" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT

# The server picks a free display number and writes it once it accepts clients.
mkfifo "$dir/display"
Xvfb -displayfd 3 -screen 0 1400x900x24 -dpi 96 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
x_pid=$!
if ! read -r -t 60 display <"$dir/display" || [[ -z "$display" ]]; then
  echo "windowed.sh: Xvfb did not start" >&2
  cat "$dir/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$display"

# The window manager is up once it names its check window on the root window (given
# a minute on a busy machine).
openbox --sm-disable >/dev/null 2>&1 &
wm_pid=$!
for ((i = 0; ; ++i)); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  if ! kill -0 "$wm_pid" 2>/dev/null || ((i >= 1200)); then
    echo "windowed.sh: openbox did not start" >&2
    exit 1
  fi
  sleep 0.05
done

export QT_QPA_PLATFORM=xcb
"$@"
