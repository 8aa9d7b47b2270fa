#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs, with apt-get, whatever the build, the tests and the benchmarks need and this
# machine lacks. Quick and silent when everything is present. Runs apt-get directly as
# root and through sudo otherwise, waiting for another install's lock rather than failing.
#   bash scripts/setup.sh                 what the build, the tests and the benchmarks need
#   bash scripts/setup.sh accessibility   that and the desktop stack of
#                                         scripts/check-accessibility.sh
set -euo pipefail

packages=(
  cmake ninja-build g++ clang clang-format clang-tidy
  qt6-base-dev qt6-base-private-dev qt6-svg-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core
  desktop-file-utils appstream dpkg-dev file lintian
  librsvg2-bin imagemagick libxml2-utils
)
if [[ "${1:-}" == accessibility ]]; then
  packages+=(xvfb openbox dbus at-spi2-core python3-pyatspi x11-utils xdotool)
fi

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  apt=(apt-get -o DPkg::Lock::Timeout=900)
else
  apt=(sudo apt-get -o DPkg::Lock::Timeout=900)
fi
export DEBIAN_FRONTEND=noninteractive
"${apt[@]}" update -qq
"${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
