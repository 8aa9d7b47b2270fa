#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# IncludeCyclesTest.sh CHECK: scripts/check-include-cycles.py on small staged trees, each a
# git repository of its own: what it reports and its exit status.
set -euo pipefail

check=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# stage NAME FILE=TEXT...: a tree of tracked files; "\n" in a TEXT ends a line.
stage() {
  local tree=$scratch/$1 entry
  shift
  mkdir -p "$tree"
  git -C "$tree" init -q
  for entry in "$@"; do
    mkdir -p "$(dirname "$tree/${entry%%=*}")"
    printf '%b\n' "${entry#*=}" >"$tree/${entry%%=*}"
  done
  git -C "$tree" add -A
  echo "$tree"
}

# expect TREE STATUS TEXT: the check exits with STATUS and prints TEXT, its output and its
# errors together.
expect() {
  local tree=$1 status=$2 text=$3 got=0 output
  output=$(python3 "$check" "$tree" 2>&1) || got=$?
  if [[ $got != "$status" || $output != "$text" ]]; then
    printf 'FAIL %s: status %s, printed:\n%s\nwanted status %s, printed:\n%s\n\n' \
      "$(basename "$tree")" "$got" "$output" "$status" "$text" >&2
    failures=$((failures + 1))
  fi
}

# A class's .h and .cpp are one node: no file includes itself, yet a and b include each other.
expect "$(stage pair 'a.h=// a' 'a.cpp=#include "a.h"\n#include "b.h"' 'b.h=#include "a.h"')" 1 \
  'include circle: a -> b -> a
  a.cpp:2: #include "b.h"
  b.h:1: #include "a.h"
include circles: 1 among 2 classes'

# Four classes in two folders, named from the top of the tree or from the including file's
# folder: one shortest circle is printed, and the class of the same knot outside it named.
expect "$(stage three \
  'core/X.h=#include "core/Y.h"\n#include "platform/W.h"' \
  'core/Y.h=  #  include "../platform/Z.h"' \
  'platform/Z.cpp=#include "platform/Z.h"\n#include "core/X.h"' 'platform/Z.h=' \
  'platform/W.h=#include "Z.h"')" 1 \
  'include circle: core/X -> core/Y -> platform/Z -> core/X
  core/X.h:1: #include "core/Y.h"
  core/Y.h:1: #  include "../platform/Z.h"
  platform/Z.cpp:2: #include "core/X.h"
  (also in this knot: platform/W)
include circles: 1 among 4 classes'

# Two knots, each reported.
expect "$(stage two 'a.h=#include "b.h"' 'b.h=#include "a.h"' \
  'c.cpp=#include "d.h"' 'd.h=#include "c.h"' 'c.h=')" 1 \
  'include circle: a -> b -> a
  a.h:1: #include "b.h"
  b.h:1: #include "a.h"
include circle: c -> d -> c
  c.cpp:1: #include "d.h"
  d.h:1: #include "c.h"
include circles: 2 among 4 classes'

# No circle: a class including its own header, system headers, a header no file of the tree
# is (a generated one), an untracked file and an include in a comment make no step.
tree=$(stage none 'a.h=#include <vector>' 'a.cpp=#include "a.h"\n#include "b.h"' \
  'b.h=#include "core/Version.h"\n// #include "a.h"')
printf '#include "a.h"\n' >"$tree/untracked.h"
sed -i 's/#include "b.h"/&\n#include "untracked.h"/' "$tree/b.h"
expect "$tree" 0 'include circles: none among 2 classes'

if ((failures > 0)); then
  echo "$failures of the staged trees were misjudged" >&2
  exit 1
fi
echo "every staged tree judged as it should be"
