#!/usr/bin/env bash
# Builds VELTRIX and runs it on the example program: a copy of examples/hello in
# build/example-run/, made afresh on each run, gets "veltrix hello /SPIN" plus any options
# given to this script (for example /DEBUG/LOG or /HYDRA). The repository stays as it was: the
# build goes to build/example, the run to build/example-run, both ignored by git.
# Then "veltrix-cc --run hello.c" builds examples/c/hello.c with the C machine and runs it on
# spinsim, with the outside tools on the PATH or in build/toolchain/bin; where they are missing,
# scripts/toolchain.sh builds them first.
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

run=build/example-run
rm -rf "$run"
mkdir -p "$run"
cp examples/hello/* "$run"/
echo "== in $run: veltrix hello /SPIN${*:+ $*}"
status=0
(cd "$run" && "$veltrix" hello /SPIN "$@") || status=$?
echo "== exit status $status"
if [ "$status" -ne 0 ] || [ ! -f "$run/hello.Spin" ]; then
  echo "== no program was generated" >&2
  exit 1
fi
echo "== the generated program: $run/hello.Spin ($(wc -l <"$run/hello.Spin") lines)"
if [ -f "$run/hello.Log" ]; then
  echo "== the processing log:     $run/hello.Log"
fi

# The C example: veltrix-cc with the built veltrix and veltrix-as, and the outside tools.
export PATH="$root/build/example:$root/build/toolchain/bin:$PATH"
missing=()
for tool in q3cpp q3rcc openspin spinsim; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  # A fresh clone: the outside tools are built first, from the pinned sources.
  mkdir -p build
  echo "== building the outside tools for the C example (scripts/toolchain.sh, log in build/toolchain.log)"
  if ! bash scripts/toolchain.sh >build/toolchain.log 2>&1; then
    echo "== the C example needs ${missing[*]}, which scripts/toolchain.sh could not build: see build/toolchain.log"
    exit 0
  fi
fi
cp examples/c/hello.c "$run"/
echo "== in $run: veltrix-cc --run hello.c"
status=0
(cd "$run" && veltrix-cc --run hello.c) || status=$?
echo "== exit status $status"
[ "$status" -eq 0 ]
