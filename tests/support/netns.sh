#!/usr/bin/env bash
# Runs a command in a private network namespace holding only loopback, with the unit's
# access-point address (192.168.4.1) added to it and a listener there on the unit's
# port (8889) that logs every connection and what it received. Fails when the command
# fails or when anything connected, printing what connected and the bytes. Where no
# namespace can be made (not root and no user namespaces), says so and runs the
# command as it is. Usage:
#   netns.sh <listenlog program> <command> [arguments...]
set -u
address=192.168.4.1
port=8889
listener=$(realpath "$1")
shift
export PATH="$PATH:/usr/sbin:/sbin"

if [[ -n "${V9_NETNS_LOG:-}" ]]; then
  # Inside the namespace.
  if ! ip link set lo up || ! ip addr add "$address/32" dev lo; then
    echo "== netns.sh: loopback or $address could not be set up in the namespace" >&2
    exit 1
  fi
  "$listener" "$address" "$port" "$V9_NETNS_LOG" &
  listener_pid=$!
  trap 'kill "$listener_pid" 2>/dev/null; wait "$listener_pid" 2>/dev/null' EXIT
  for ((i = 0; i < 200; ++i)); do
    grep -q '^listening' "$V9_NETNS_LOG" && break
    kill -0 "$listener_pid" 2>/dev/null || break
    sleep 0.05
  done
  if ! grep -q '^listening' "$V9_NETNS_LOG"; then
    echo "== netns.sh: the listener did not start at $address:$port" >&2
    exit 1
  fi
  unset V9_NETNS_LOG
  "$@"
  exit
fi

namespace=(unshare -n)
(($(id -u) != 0)) && namespace=(unshare -r -n)
if ! command -v ip >/dev/null || ! "${namespace[@]}" bash -c 'ip link set lo up' 2>/dev/null; then
  echo "== no private network namespace here (${namespace[*]} or ip not available): the run is not checked for connections outside loopback"
  "$@"
  exit
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT
V9_NETNS_LOG=$log "${namespace[@]}" bash "$0" "$listener" "$@"
rc=$?
connections=$(grep -c '^connection [0-9]* from' "$log")
echo "== network namespace check: connections to $address:$port: $connections"
if ((connections > 0)); then
  echo "== something in the run reached the unit's access-point address:" >&2
  grep '^connection' "$log" >&2
  ((rc == 0)) && rc=1
fi
exit "$rc"
