# SPDX-License-Identifier: MIT
# Sourced by the cross checks: a build that shows its last line when it passes and, when it
# fails, its failing commands and their errors.
#   quiet_build LOG CMAKE-BUILD-ARGUMENTS...
quiet_build() {
  local log=$1
  shift
  if cmake --build "$@" >"$log" 2>&1; then
    tail -n 1 "$log"
  else
    if grep -q '^FAILED:' "$log"; then
      grep -E -A 12 '^FAILED:' "$log" | head -n 80 || true
    else
      tail -n 40 "$log"
    fi
    echo "the build failed; its whole output: $log"
    return 1
  fi
}
