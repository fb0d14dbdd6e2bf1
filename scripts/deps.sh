#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the program need.
set -euo pipefail
PKGS=(cmake ninja-build g++ pkg-config
      qtbase5-dev qtbase5-dev-tools libqt5serialport5-dev libqt5svg5-dev
      qttools5-dev qttools5-dev-tools qtconnectivity5-dev libhidapi-dev libudev-dev
      fonts-wqy-microhei fonts-liberation libbenchmark-dev
      xvfb openbox x11-utils xdotool imagemagick iproute2)
# --fuzz adds clang and its fuzzer runtime for the parser's fuzz target (CI).
if [[ "${1:-}" == "--fuzz" ]]; then
  PKGS+=(clang libclang-rt-dev)
fi
if [[ "${1:-}" == "--gui" ]]; then
  PKGS+=(libqt5svg5 qt5-gtk-platformtheme)
fi
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
