#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The project's static checks: clang-format in check mode over every tracked C++ source, no
# circle of includes among them (scripts/check-include-cycles.py, a class's .h and .cpp one
# node), clang-tidy (.clang-tidy) over the sources of the dev build and over the page's
# emscripten-only sources in the page's build (make web, which make lint runs first), and
# ESLint (web/eslint.config.mjs) over the page's JavaScript. Exits non-zero on any finding;
# `clang-format -i FILE` applies the formatting.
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
  "^$(pwd)/(app|bench|core|mainform|platform|tests|web)/" >build/dev/clang-tidy.log 2>&1 || {
  sed 's/\x1b\[[0-9;]*m//g' build/dev/clang-tidy.log | grep -E -A3 'warning:|error:' >&2
  echo "clang-tidy found the above (the whole log: build/dev/clang-tidy.log)" >&2
  exit 1
}

# The bindings and the browser's counter compile only for WebAssembly: clang-tidy reads them
# with the page build's commands, told the target and the headers emcc would give clang.
echo "clang-tidy: the page's WebAssembly-only sources"
sysroot="$(NODE_PATH=/usr/share/nodejs em-config CACHE)/sysroot"
mapfile -t wasm_sources < <(git ls-files 'web/src/*.cpp' | while read -r file; do
  grep -q "\"file\": \"$(pwd)/$file\"" build/dev/compile_commands.json || echo "$file"
done)
clang-tidy -p build/emscripten --quiet --header-filter='/web/' \
  --extra-arg=--target=wasm32-unknown-emscripten --extra-arg="--sysroot=$sysroot" \
  --extra-arg=-D__EMSCRIPTEN__ "${wasm_sources[@]}" >build/emscripten/clang-tidy.log 2>&1 || {
  grep -E -A3 'warning:|error:' build/emscripten/clang-tidy.log >&2
  echo "clang-tidy found the above (the whole log: build/emscripten/clang-tidy.log)" >&2
  exit 1
}

echo "eslint: the page's JavaScript"
(cd web && npx --no-install eslint --max-warnings 0 .)
echo "lint: clean"
