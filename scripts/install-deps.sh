#!/usr/bin/env bash
# Installs the Debian packages that the build, the program and the tests need,
# and any further ones named as arguments. Does nothing when all of them are
# present already.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang-format ccache
  qt6-base-dev qt6-base-dev-tools libqt6svg6
  libqcustomplot-dev libqcustomplot2.1-qt6
  libhidapi-dev libudev-dev libsystemd-dev
  umockdev libumockdev-dev
  libsodium-dev
  libcurl4-openssl-dev libgmime-3.0-dev ca-certificates
  libmosquitto-dev mosquitto
  python3 python3-aiosmtpd openssl python3-dbus python3-gi
  libbenchmark-dev
  qt6-charts-dev libqt6opengl6-dev
  dbus systemd util-linux
  xvfb xauth
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
