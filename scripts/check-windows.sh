#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# check-windows.sh (make check-windows; root or sudo for the set-up): the core for 64-bit
# Windows, cross-built with MinGW-w64 and run under wine, against the native build.
#
#  1. `scripts/setup.sh windows` installs the cross compiler, wine and googletest's sources.
#  2. googletest is built for Windows from those sources; then the core, its tests, the tick
#     check and the trace states, without Qt (cmake/mingw-w64-x86_64.cmake).
#  3. Under wine: the core's tests through ctest, and the tick check (the x87 tick against
#     the straightforward one).
#  4. The trace states of the same cases from the Windows build and from a native build of
#     the core: the texts (the Windows one with its CRLF line ends made LF) and every
#     picture must be the same bytes.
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

step "the core for Windows"
cmake -S . -B "$work/core" -G Ninja --toolchain "$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DORBILUX_WERROR=ON -DORBILUX_BUILD_GUI=OFF \
  -DGTest_DIR="$work/googletest/lib/cmake/GTest" >/dev/null
cmake --build "$work/core"

step "the core natively"
cmake -S . -B "$work/native" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORBILUX_WERROR=ON \
  -DORBILUX_BUILD_GUI=OFF -DORBILUX_BUILD_TESTS=OFF >/dev/null
cmake --build "$work/native" --target orbilux_trace_states

step "the core's tests under wine"
ctest --test-dir "$work/core" --output-on-failure -j 8 | tail -n 3

step "the tick check under wine"
wine "$work/core/bench/orbilux_tick_check.exe" | tr -d '\r'

step "the trace states: Windows against native"
rm -rf "$work/states" && mkdir -p "$work/states/windows" "$work/states/native"
wine "$work/core/bench/orbilux_trace_states.exe" "$work/states/windows" |
  tr -d '\r' >"$work/states/windows/states.txt"
"$work/native/bench/orbilux_trace_states" "$work/states/native" >"$work/states/native/states.txt"
bash scripts/compare-states.sh "$work/states/native" "$work/states/windows"

step "passed"
