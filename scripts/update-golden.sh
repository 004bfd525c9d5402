#!/usr/bin/env bash
# Rewrites the expected files of the golden tests from runs of a freshly built veltrix. The
# tests (tests/e2e/golden_test.cpp) only compare; this script is the one way to change what
# they expect, and every change it makes is to be reviewed line by line before it is committed
# (it ends by listing what changed under tests/golden/).
#
# Each directory tests/golden/CASE/ that holds a file "args" is one case:
#   args      the command-line arguments, one per line (kept by hand)
#   base      a directory of the source tree, such as examples/hello, whose files the run
#             starts with (kept by hand; optional)
#   input/    files put into the run's directory next (kept by hand)
#   stand_ins names under which the stand-in compiler for the example is put there, one a
#             line (kept by hand; the program is tests/stand_ins/q3rcc_hello.cpp), or a name
#             and " record_args" for tests/stand_ins/record_args.cpp, which does what the
#             case's standin.txt asks
#   status    the exit status                                   (written here)
#   stdout    standard output, byte for byte                    (written here)
#   stderr    standard error, byte for byte                     (written here)
#   output/   every file the run leaves besides its inputs      (written here)
#
# Usage: bash scripts/update-golden.sh [path/to/veltrix]
# Without an argument it builds veltrix in build/golden first.
set -euo pipefail
shopt -s dotglob nullglob
cd "$(dirname "$0")/.."
root=$PWD

# The stand-in compiler is built here in any case; veltrix too unless it is given.
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build/golden -DCMAKE_BUILD_TYPE=Release -DVELTRIX_TESTS=OFF -DVELTRIX_STAND_INS=ON \
  >/dev/null
cmake --build build/golden -j "$jobs" >/dev/null
stand_in=$root/build/golden/veltrix_q3rcc_hello
record_args=$root/build/golden/veltrix_record_args
if [ $# -ge 1 ]; then
  veltrix=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
else
  veltrix=$root/build/golden/veltrix
fi

for case_dir in tests/golden/*/; do
  case_dir=${case_dir%/}
  [ -f "$case_dir/args" ] || continue
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/veltrix-golden.XXXXXX")
  console=$(mktemp -d "${TMPDIR:-/tmp}/veltrix-console.XXXXXX")
  base=
  if [ -f "$case_dir/base" ]; then
    IFS= read -r base <"$case_dir/base" || true
    base=${base%$'\r'}
    cp "$base"/* "$scratch"/
  fi
  if [ -d "$case_dir/input" ]; then
    cp "$case_dir"/input/* "$scratch"/
  fi
  if [ -f "$case_dir/stand_ins" ]; then
    while IFS= read -r name || [ -n "$name" ]; do
      name=${name%$'\r'}
      if [ "${name% record_args}" != "$name" ]; then
        cp "$record_args" "$scratch/${name% record_args}"
      elif [ -n "$name" ]; then
        cp "$stand_in" "$scratch/$name"
      fi
    done <"$case_dir/stand_ins"
  fi

  args=()
  while IFS= read -r arg || [ -n "$arg" ]; do
    args+=("${arg%$'\r'}")
  done <"$case_dir/args"

  status=0
  (cd "$scratch" && "$veltrix" "${args[@]}" <"/dev/null" >"$console/stdout" 2>"$console/stderr") ||
    status=$?

  printf '%s\n' "$status" >"$case_dir/status"
  cp "$console/stdout" "$case_dir/stdout"
  cp "$console/stderr" "$case_dir/stderr"
  rm -rf "$case_dir/output"
  mkdir "$case_dir/output"
  for file in "$scratch"/*; do
    name=$(basename "$file")
    # Inputs stay out of output/: the test checks that the run left them unchanged.
    if { [ -n "$base" ] && [ -e "$base/$name" ]; } || [ -e "$case_dir/input/$name" ] ||
      { [ -f "$case_dir/stand_ins" ] && grep -qxF -e "$name" -e "$name record_args" \
        "$case_dir/stand_ins"; }; then
      continue
    fi
    cp "$file" "$case_dir/output/$name"
  done
  rm -rf "$scratch" "$console"
  echo "$case_dir: veltrix ${args[*]} -> status $status"
done

echo "Review every change before committing it:"
git status --short -- tests/golden 2>/dev/null || true
git diff --stat -- tests/golden 2>/dev/null || true
