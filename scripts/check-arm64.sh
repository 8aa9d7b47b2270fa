#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# check-arm64.sh (make check-arm64; root or sudo): the whole project for 64-bit Arm,
# cross-built and run under qemu, against the native build.
#
#  1. `scripts/setup.sh arm64` adds the arm64 architecture to dpkg and installs the cross
#     compiler, qemu-user-static with binfmt-support and the arm64 libraries.
#  2. qemu is registered with the kernel's binfmt_misc (mounted when it is not), so that an
#     arm64 program starts another one, as the renderer's tests start the renderer. Where the
#     kernel refuses, the tests that start a program fail and say so.
#  3. The whole project for arm64 (cmake/aarch64-linux-gnu.cmake), optimised; then natively
#     (the release preset), the renderer and the trace states.
#  4. Under qemu: the core's tests and the renderer's tests, through ctest (the log in
#     build/arm64/check-ctest.log).
#  5. The native and the arm64 renderer on every trace case (orbilux_trace_states --cases):
#     the summary (--json), the exit status and the PNG must be the same bytes; so must the
#     trace states and their pictures.
#  6. The arm64 package (make deb ARCH=arm64) and lintian on it.
#
# The builds and the outputs stay in build/arm64/ and build/release/.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh arm64
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-4}
export QT_QPA_PLATFORM=offscreen
build=$PWD/build/arm64
out=$build/check
start=$(date +%s)

# shellcheck source=scripts/quiet-build.sh
source scripts/quiet-build.sh
step() { printf '\n== %s (%d s)\n' "$1" $(($(date +%s) - start)); }
as_root() { if [[ $(id -u) -eq 0 ]]; then "$@"; else sudo "$@"; fi; }

step "qemu with binfmt"
if [[ ! -e /proc/sys/fs/binfmt_misc/register ]]; then
  as_root mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc ||
    echo "binfmt_misc cannot be mounted: arm64 programs start only through qemu-aarch64-static"
fi
as_root update-binfmts --enable qemu-aarch64 2>/dev/null || true
grep -qx enabled /proc/sys/fs/binfmt_misc/qemu-aarch64 2>/dev/null &&
  echo "qemu-aarch64 registered: $(sed -n 's/^interpreter //p' /proc/sys/fs/binfmt_misc/qemu-aarch64)"

step "the project for arm64"
cmake -S . -B "$build" -G Ninja --toolchain cmake/aarch64-linux-gnu.cmake \
  -DCMAKE_BUILD_TYPE=Release -DORBILUX_WERROR=ON >/dev/null
quiet_build "$build/check-build.log" "$build"
file -b "$build/app/orbilux-render" | cut -d, -f1-2

step "the renderer and the trace states natively"
cmake --preset release >/dev/null
quiet_build "$build/check-native-build.log" --preset release --target orbilux-render orbilux_trace_states

step "the core's tests and the renderer's tests under qemu"
# qemu 7.2 refuses the clone() by which Qt starts a process; scripts/qemu-no-pidfd.c makes Qt
# start it the older way. qemu puts it into every arm64 program, the renderer's children too.
# It lies where any user may read it, as a test runs the renderer as another user; and an
# empty one for amd64 beside it takes the preload of the host's programs that an arm64 one
# starts (setpriv), each loader finding its own through $LIB.
shims=/tmp/orbilux-check-arm64
mkdir -p "$shims/lib/aarch64-linux-gnu" "$shims/lib/x86_64-linux-gnu"
aarch64-linux-gnu-gcc -shared -fPIC -O2 -o "$shims/lib/aarch64-linux-gnu/qemu-no-pidfd.so" \
  scripts/qemu-no-pidfd.c -ldl
gcc -shared -fPIC -x c -o "$shims/lib/x86_64-linux-gnu/qemu-no-pidfd.so" /dev/null
chmod -R a+rX "$shims"
export QEMU_SET_ENV="LD_PRELOAD=$shims/\$LIB/qemu-no-pidfd.so"
# The suites of core_tests and render_tests, as ctest names their tests. The tick check is
# left to the trace states below, which hold every case to the native build's bits.
mapfile -t suites < <(
  for program in core_tests render_tests; do
    "$build/tests/$program" --gtest_list_tests | sed -n 's/^\([A-Za-z0-9_]*\)\.$/\1/p'
  done
)
pattern="^($(IFS='|'; echo "${suites[*]}"))\\."
tests=0
ctest --test-dir "$build" -R "$pattern" -j "$CMAKE_BUILD_PARALLEL_LEVEL" --output-on-failure \
  >"$build/check-ctest.log" 2>&1 ||
  tests=1
sed -n '/tests passed/,$p' "$build/check-ctest.log"

step "the renderer on every trace case: arm64 against native"
rm -rf "$out" && mkdir -p "$out/native" "$out/arm64"
mapfile -t cases < <(build/release/bench/orbilux_trace_states --cases)
# Each case's run: the summary, the standard error, the exit status and the PNG.
render() {
  local program=$1 folder=$2 name=$3 ticks=$4 values=$5 status=0
  # shellcheck disable=SC2086 # the twelve values are twelve words
  "$program" --quiet --json --ticks "$ticks" --png "$folder/$name.png" -- $values \
    >"$folder/$name.txt" 2>&1 || status=$?
  echo "exit status $status" >>"$folder/$name.txt"
}
# The cases run side by side, as many at once as the build runs jobs.
for n in "${!cases[@]}"; do
  read -r ticks values <<<"${cases[$n]}"
  name=$(printf '%02d' $((n + 1)))
  render build/release/app/orbilux-render "$out/native" "$name" "$ticks" "$values"
  render "$build/app/orbilux-render" "$out/arm64" "$name" "$ticks" "$values" &
  while (($(jobs -rp | wc -l) >= CMAKE_BUILD_PARALLEL_LEVEL)); do wait -n; done
done
wait
different=0
for n in "${!cases[@]}"; do
  read -r ticks values <<<"${cases[$n]}"
  name=$(printf '%02d' $((n + 1)))
  parts=()
  cmp -s "$out/native/$name.txt" "$out/arm64/$name.txt" || parts+=(summary)
  cmp -s "$out/native/$name.png" "$out/arm64/$name.png" || parts+=(PNG)
  verdict=identical
  ((${#parts[@]} == 0)) || verdict="DIFFERENT: ${parts[*]}"
  printf '%s %8s ticks  %s\n' "$name" "$ticks" "$verdict"
  if [[ $verdict != identical ]]; then
    different=$((different + 1))
    diff "$out/native/$name.txt" "$out/arm64/$name.txt" | sed 's/^/    /' || true
  fi
done

step "the trace states: arm64 against native"
mkdir -p "$out/states/native" "$out/states/arm64"
build/release/bench/orbilux_trace_states "$out/states/native" >"$out/states/native/states.txt"
"$build/bench/orbilux_trace_states" "$out/states/arm64" >"$out/states/arm64/states.txt"
states=0
bash scripts/compare-states.sh "$out/states/native" "$out/states/arm64" || states=1

step "the arm64 package"
make --no-print-directory deb ARCH=arm64 | tail -n 1
deb=$(ls "$build"/orbilux_*_arm64.deb)
echo "$(basename "$deb"): $(dpkg-deb -f "$deb" Architecture Depends | tr '\n' ' ')"
lintian --fail-on error,warning "$deb" && echo "lintian: clean"

if ((tests > 0 || different > 0 || states > 0)); then
  step "FAILED: tests $( ((tests)) && echo failed || echo passed), $different of ${#cases[@]} renderer cases differ, trace states $( ((states)) && echo differ || echo identical)"
  exit 1
fi
step "passed"
