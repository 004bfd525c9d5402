#!/usr/bin/env bash
# Builds VELTRIX and runs it on the example program: a scratch copy of examples/hello, in a
# new temporary directory, gets "veltrix hello /SPIN" plus any options given to this script
# (for example /DEBUG/LOG or /HYDRA). The repository stays as it was: the build goes to
# build/example, which git ignores, and the generated files stay in the scratch directory.
# Missing tools (cmake, a C++20 compiler) are installed first; see scripts/prerequisites.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
source scripts/prerequisites.sh
veltrix_prerequisites build
jobs=$(nproc 2>/dev/null || echo 2)

echo "== building VELTRIX in build/example"
cmake -S . -B build/example -DCMAKE_BUILD_TYPE=Release -DVELTRIX_TESTS=OFF >/dev/null
cmake --build build/example --parallel "$jobs" >/dev/null
veltrix=$root/build/example/veltrix

scratch=$(mktemp -d "${TMPDIR:-/tmp}/veltrix-example.XXXXXX")
cp examples/hello/* "$scratch"/
echo "== in $scratch: veltrix hello /SPIN $*"
status=0
(cd "$scratch" && "$veltrix" hello /SPIN "$@") || status=$?
echo "== exit status $status"
if [ "$status" -ne 0 ] || [ ! -f "$scratch/hello.Spin" ]; then
  echo "== no program was generated" >&2
  exit 1
fi
echo "== the generated program: $scratch/hello.Spin ($(wc -l <"$scratch/hello.Spin") lines)"
if [ -f "$scratch/hello.Log" ]; then
  echo "== the processing log:     $scratch/hello.Log"
fi
