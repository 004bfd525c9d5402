#!/usr/bin/env bash
# Builds VELTRIX and runs every test twice: a normal build, and one with AddressSanitizer and
# UndefinedBehaviorSanitizer. Warnings are errors in both. Build trees go to build/.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)

run_suite() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRIX_WERROR=ON -DVELTRIX_CHECKS=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

echo "== normal build"
run_suite build/test
echo "== sanitizer build (address, undefined)"
run_suite build/sanitize -DVELTRIX_SANITIZE=ON
