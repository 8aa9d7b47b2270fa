#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs, with apt-get, whatever the build, the tests and the benchmarks need and this
# machine lacks. Quick and silent when everything is present. Runs apt-get directly as
# root and through sudo otherwise, waiting for another install's lock rather than failing.
#   bash scripts/setup.sh                 what the build, the tests and the benchmarks need
#                                         (the window's placement test among them: an X
#                                         server, a window manager and X's tools)
#   bash scripts/setup.sh accessibility   that and the desktop stack of
#                                         scripts/check-accessibility.sh
#   bash scripts/setup.sh placement       that and the X server, window manager and tools
#                                         of scripts/check-placement.sh
#   bash scripts/setup.sh arm64           that and the arm64 cross build of scripts/check-arm64.sh:
#                                         the cross compiler, qemu with binfmt, and the arm64
#                                         libraries of Debian's multiarch
#   bash scripts/setup.sh windows         that and the MinGW-w64 cross compiler and wine of
#                                         scripts/check-windows.sh
#   bash scripts/setup.sh web             only what the web page's build and its browser
#                                         tests need, not the desktop's toolchain: cmake,
#                                         ninja, emscripten, chromium, node and npm, and the
#                                         tests' npm packages from web/package-lock.json
set -euo pipefail

packages=(
  cmake ninja-build g++ clang clang-format clang-tidy zlib1g-dev
  qt6-base-dev qt6-base-private-dev qt6-svg-dev libgl-dev
  libvpx-dev libwebm-dev
  libgtest-dev libgmock-dev libbenchmark-dev libmpfr-dev
  fonts-dejavu-core
  desktop-file-utils appstream dpkg-dev file lintian
  librsvg2-bin imagemagick libxml2-utils libxcb1-dev python3
  ffmpeg xvfb openbox x11-utils xdotool
)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
web_packages() {
  # The browser tests' packages, exactly as locked; again only when the lock file changed.
  [[ "${1:-}" == web ]] || return 0
  local stamp="$here/web/node_modules/.package-lock.json"
  [[ -f "$stamp" && ! "$here/web/package-lock.json" -nt "$stamp" ]] && return 0
  (cd "$here/web" && npm ci --no-audit --no-fund --loglevel=error)
}
foreign_architecture=
case "${1:-}" in
accessibility)
  packages+=(xvfb openbox dbus at-spi2-core python3-pyatspi x11-utils xdotool orca speech-dispatcher)
  ;;
placement)
  packages+=(xvfb openbox x11-utils xdotool imagemagick)
  ;;
arm64)
  foreign_architecture=arm64
  packages+=(g++-aarch64-linux-gnu qemu-user-static binfmt-support
    libc6:arm64 libstdc++6:arm64 qt6-base-dev:arm64 qt6-base-private-dev:arm64 qt6-svg-dev:arm64
    libgl-dev:arm64 libxcb1-dev:arm64 zlib1g-dev:arm64 libgtest-dev:arm64 libgmock-dev:arm64
    libbenchmark-dev:arm64 libmpfr-dev:arm64 libvpx-dev:arm64 libwebm-dev:arm64)
  ;;
windows)
  # googletest's sources (a dependency of libgtest-dev) are built for Windows by the check.
  packages+=(g++-mingw-w64-x86-64 libz-mingw-w64-dev wine wine64 googletest)
  ;;
web)
  # emscripten brings its own compiler: neither g++ nor Qt.
  packages=(cmake ninja-build emscripten chromium nodejs)
  # A Node.js from elsewhere may bring its own npm, which Debian's would conflict with.
  command -v npm >/dev/null || packages+=(npm)
  ;;
esac

# A name without an architecture is the machine's own package (or one for all); with a
# foreign architecture added, dpkg also lists that architecture's under the bare name.
native_architecture=$(dpkg --print-architecture)
missing=()
for package in "${packages[@]}"; do
  architecture=$native_architecture
  [[ $package == *:* ]] && architecture=${package#*:}
  dpkg-query -W -f='${Architecture} ${Status}\n' "$package" 2>/dev/null |
    grep -Eqx "($architecture|all) install ok installed" || missing+=("$package")
done
if [[ ${#missing[@]} -eq 0 ]]; then
  web_packages "${1:-}"
  exit 0
fi

echo "Installing: ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  apt=(apt-get -o DPkg::Lock::Timeout=900)
else
  apt=(sudo apt-get -o DPkg::Lock::Timeout=900)
fi
export DEBIAN_FRONTEND=noninteractive
if [[ -n "$foreign_architecture" ]] &&
  ! dpkg --print-foreign-architectures | grep -qx "$foreign_architecture"; then
  if [[ $(id -u) -eq 0 ]]; then
    dpkg --add-architecture "$foreign_architecture"
  else
    sudo dpkg --add-architecture "$foreign_architecture"
  fi
fi
"${apt[@]}" update -qq
"${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
web_packages "${1:-}"
