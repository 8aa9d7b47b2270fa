#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# check-windows.sh (make check-windows; root or sudo for the set-up): the core for 64-bit
# Windows, cross-built with MinGW-w64 and run under wine, against the native build.
#
#  1. `scripts/setup.sh windows` installs the cross compiler, wine and googletest's sources.
#  2. googletest is built for Windows from those sources; the core natively, for its trace
#     states.
#  3. For each of the two ticks, the x87 one and the portable one: the core, its tests, the
#     tick check and the trace states for Windows, without Qt (cmake/mingw-w64-x86_64.cmake);
#     under wine the core's tests through ctest and the tick check (the tick against the
#     straightforward one); and the Windows build's trace states against the native ones:
#     the texts (the Windows one with its CRLF line ends made LF) and every picture must be
#     the same bytes.
#
# Everything stays in build/windows/ (the wine prefix too); nothing outside it is changed
# but the packages of step 1.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh windows
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-4}
work=$PWD/build/windows
export WINEPREFIX=$work/wine-prefix WINEDEBUG=-all
toolchain=$PWD/cmake/mingw-w64-x86_64.cmake
start=$(date +%s)

# shellcheck source=scripts/quiet-build.sh
source scripts/quiet-build.sh
step() { printf '\n== %s (%d s)\n' "$1" $(($(date +%s) - start)); }

step "wine prefix"
mkdir -p "$work"
wineboot --init >/dev/null 2>&1 || true

step "googletest for Windows"
if [[ ! -f $work/googletest/lib/cmake/GTest/GTestConfig.cmake ]]; then
  cmake -S /usr/src/googletest -B "$work/googletest-build" -G Ninja --toolchain "$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$work/googletest" >/dev/null
  cmake --build "$work/googletest-build" >/dev/null
  cmake --install "$work/googletest-build" >/dev/null
fi

step "the core natively"
cmake -S . -B "$work/native" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORBILUX_WERROR=ON \
  -DORBILUX_BUILD_GUI=OFF -DORBILUX_BUILD_TESTS=OFF >/dev/null
quiet_build "$work/native-build.log" "$work/native" --target orbilux_trace_states
rm -rf "$work/states" && mkdir -p "$work/states/native"
"$work/native/bench/orbilux_trace_states" "$work/states/native" >"$work/states/native/states.txt"

# The x87 tick, which Windows on x86-64 takes, and the software one, which the option selects.
for tick in x87 portable; do
  core=$work/core-$tick
  portable=OFF
  [[ $tick == portable ]] && portable=ON

  step "the core for Windows, the $tick tick"
  cmake -S . -B "$core" -G Ninja --toolchain "$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DORBILUX_WERROR=ON -DORBILUX_BUILD_GUI=OFF -DORBILUX_PORTABLE_TICK=$portable \
    -DGTest_DIR="$work/googletest/lib/cmake/GTest" >/dev/null
  quiet_build "$core/check-build.log" "$core"

  step "the core's tests under wine, the $tick tick"
  ctest --test-dir "$core" --output-on-failure -j 8 >"$core/check-ctest.log" 2>&1 ||
    { cat "$core/check-ctest.log"; exit 1; }
  grep -E '^[0-9]+% tests passed' "$core/check-ctest.log"

  step "the tick check under wine, the $tick tick"
  wine "$core/bench/orbilux_tick_check.exe" | tr -d '\r'

  step "the trace states: Windows, the $tick tick, against native"
  mkdir -p "$work/states/$tick"
  wine "$core/bench/orbilux_trace_states.exe" "$work/states/$tick" |
    tr -d '\r' >"$work/states/$tick/states.txt"
  bash scripts/compare-states.sh "$work/states/native" "$work/states/$tick"
done

step "passed"
