#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The project's static checks: clang-format in check mode over every tracked C++ source, no
# circle of includes among them (scripts/check-include-cycles.py, a class's .h and .cpp one
# node), then clang-tidy (.clang-tidy) over the sources of the dev build. Exits non-zero on
# any finding; `clang-format -i FILE` applies the formatting.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t sources < <(git ls-files '*.cpp' '*.h')
echo "clang-format: ${#sources[@]} files"
clang-format --dry-run --Werror "${sources[@]}"
python3 scripts/check-include-cycles.py

# The dev build's compile commands, and the moc headers its sources include.
cmake --preset dev >/dev/null
cmake --build --preset dev >/dev/null
echo "clang-tidy: the dev build's sources"
# clang does not know every warning option the build gives g++ (-Wno-restrict).
run-clang-tidy -p build/dev -quiet -j "$(nproc)" -extra-arg=-Wno-unknown-warning-option \
  "^$(pwd)/(app|bench|core|mainform|platform|tests)/" >build/dev/clang-tidy.log 2>&1 || {
  sed 's/\x1b\[[0-9;]*m//g' build/dev/clang-tidy.log | grep -E -A3 'warning:|error:' >&2
  echo "clang-tidy found the above (the whole log: build/dev/clang-tidy.log)" >&2
  exit 1
}
echo "lint: clean"
