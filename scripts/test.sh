#!/usr/bin/env bash
# Builds VELTRIX and runs every test twice: a normal build, and one with AddressSanitizer and
# UndefinedBehaviorSanitizer. Warnings are errors in both. Build trees go to build/.
# Missing tools (cmake, a C++20 compiler, GoogleTest) are installed first; see
# scripts/prerequisites.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/prerequisites.sh
veltrix_prerequisites tests
jobs=$(nproc 2>/dev/null || echo 2)

run_suite() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRIX_WERROR=ON -DVELTRIX_CHECKS=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  # A test that never ends fails after its timeout instead of stalling the run.
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 300
}

echo "== normal build"
run_suite build/test
echo "== sanitizer build (address, undefined)"
run_suite build/sanitize -DVELTRIX_SANITIZE=ON
