#!/usr/bin/env bash
# Builds VELTRIX and runs every test three times: a normal build, one with AddressSanitizer and
# UndefinedBehaviorSanitizer, and the release build. Warnings are errors in all three. Build
# trees go to build/.
# Missing tools (cmake, a C++20 compiler, GoogleTest) are installed first; see
# scripts/prerequisites.sh. The outside tools that some tests run are built next, into
# build/toolchain/bin (scripts/toolchain.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/prerequisites.sh
veltrix_prerequisites tests
jobs=$(nproc 2>/dev/null || echo 2)

# The outside tools (compilers, the emulator) that some tests run. Without them those tests
# skip, unless VELTRIX_REQUIRE_TOOLS=1 asks for every one.
echo "== outside tools"
if ! bash scripts/toolchain.sh; then
  if [ "${VELTRIX_REQUIRE_TOOLS:-}" = 1 ]; then
    echo "error: VELTRIX_REQUIRE_TOOLS=1 and an outside tool is missing (see above); point" \
      "VELTRIX_SOURCES at a folder of their source archives" >&2
    exit 1
  fi
  echo "== going on without the tools missing above: the tests that need them skip"
fi

run_suite() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -DVELTRIX_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" --parallel "$jobs"
  # A test that never ends fails after its timeout instead of stalling the run.
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 300
}

echo "== normal build"
run_suite build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRIX_CHECKS=ON
echo "== sanitizer build (address, undefined)"
run_suite build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRIX_CHECKS=ON -DVELTRIX_SANITIZE=ON
# The program as it is shipped: a Release build optimized from its training runs where the
# compiler is GCC (elsewhere the option builds it without a profile).
echo "== release build"
run_suite build/release-test -DCMAKE_BUILD_TYPE=Release -DVELTRIX_PGO=ON
