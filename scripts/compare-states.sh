#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# compare-states.sh EXPECTED ACTUAL: the trace states two builds wrote (orbilux_trace_states
# FOLDER > FOLDER/states.txt), case by case: the case's text and its picture NN.rgb must be
# the same bytes. Prints a line per case and the first differing lines; exits 1 on any
# difference.
set -euo pipefail
expected=$1
actual=$2

# The text of case N (1-based): its unindented name line and the indented lines below it.
case_text() {
  awk -v n="$2" '/^[^ ]/ { ++i } i == n' "$1/states.txt"
}

count=$(grep -c '^[^ ]' "$expected/states.txt")
different=0
for ((n = 1; n <= count; ++n)); do
  name=$(case_text "$expected" "$n" | head -n 1)
  picture=$(printf '%02d.rgb' "$n")
  parts=()
  diff -q <(case_text "$expected" "$n") <(case_text "$actual" "$n") >/dev/null || parts+=(state)
  cmp -s "$expected/$picture" "$actual/$picture" || parts+=(picture)
  verdict=identical
  ((${#parts[@]} == 0)) || verdict="DIFFERENT: ${parts[*]}"
  printf '%-42s %s\n' "$name" "$verdict"
  if [[ $verdict != identical ]]; then
    different=$((different + 1))
    diff <(case_text "$expected" "$n") <(case_text "$actual" "$n") | sed -n '2,9s/^/    /p' || true
  fi
done
if ((different > 0)); then
  echo "$different of $count cases differ"
  exit 1
fi
echo "all $count cases identical: states and pictures"
