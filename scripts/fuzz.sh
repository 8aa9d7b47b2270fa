#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets (the "fuzz" preset without Qt, and "fuzz-qt" for the two that
# link it, in <build>-qt) and runs each for a bounded time.
#   scripts/fuzz.sh [SECONDS]   seconds per target, 60 when not given
# Each target starts from a fresh copy of its seed corpus (fuzz/corpus/<target>) inside the
# build folder, so that what a run discovers never grows the repository's corpus. Inputs
# that break a property are kept as <build>/fuzz-artifacts/<target>-crash-*.
# ORBILUX_FUZZ_BUILD_DIR chooses another build folder than the preset's build/fuzz.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 [SECONDS]  (a whole number of seconds per target)" >&2
  exit 2
fi
build=${ORBILUX_FUZZ_BUILD_DIR:-build/fuzz}
# The Qt-free targets, built without Qt at all; the command lines' two, which link Qt, in
# a build of their own beside it.
core_targets=(StrToFloatFuzzer FormatFloatFuzzer LineWalkFuzzer SimulationFuzzer
              RecipeFileFuzzer RecipeTextFuzzer)
qt_targets=(RenderArgumentsFuzzer WindowArgumentsFuzzer)
targets=("${core_targets[@]}" "${qt_targets[@]}")
# The bytes each target reads (a double, four ends, twelve doubles); longer inputs would only
# waste mutations. StrToFloat's texts, the pictures and the command lines may grow as
# libFuzzer likes.
declare -A max_len=([FormatFloatFuzzer]=8 [LineWalkFuzzer]=16 [SimulationFuzzer]=96)

cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" --target "${core_targets[@]}"
cmake --preset fuzz-qt -B "$build-qt" >/dev/null
cmake --build "$build-qt" --target "${qt_targets[@]}"

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1

mkdir -p "$build/fuzz-artifacts" "$build/fuzz-logs"
summary=()
failed=0
for target in "${targets[@]}"; do
  corpus="$build/fuzz-corpus/$target"
  log="$build/fuzz-logs/$target.log"
  rm -rf "$corpus"
  mkdir -p "$(dirname "$corpus")"
  cp -r "fuzz/corpus/$target" "$corpus"
  options=(-max_total_time="$seconds" -timeout=25 -print_final_stats=1
           -artifact_prefix="$build/fuzz-artifacts/$target-")
  [[ -n "${max_len[$target]:-}" ]] && options+=(-max_len="${max_len[$target]}")
  [[ -f "fuzz/$target.dict" ]] && options+=(-dict="fuzz/$target.dict")

  echo "== $target: $seconds s"
  start=$(date +%s%N)
  status=0
  program="$build/fuzz/$target"
  [[ " ${qt_targets[*]} " == *" $target "* ]] && program="$build-qt/fuzz/$target"
  "$program" "${options[@]}" "$corpus" >"$log" 2>&1 || status=$?
  tenths=$((($(date +%s%N) - start) / 100000000))
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  line=$(printf '%-18s %12s executions in %4d.%d s' "$target" "${runs:-?}" $((tenths / 10)) $((tenths % 10)))
  if [[ $status -ne 0 ]]; then
    failed=1
    line+="  FAILED (status $status, log $log)"
    grep -E -m5 'PROPERTY FAILED|ERROR: |runtime error|Test unit written' "$log" || tail -n 20 "$log"
  fi
  summary+=("$line")
done

echo
printf '%s\n' "${summary[@]}"
exit $failed
