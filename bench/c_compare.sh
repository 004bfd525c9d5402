#!/usr/bin/env bash
# Builds the C programs of bench/c/ and examples/c/primes.c with veltrix-cc and with flexspin's
# C compiler, checks each one's output against the host compiler's build (gcc -m32
# -fsigned-char), and prints a table of the binaries' sizes and their run times on spinsim in
# clock cycles of the emulated Propeller, in the form of bench/RESULTS.md.
#
# The size is that of the program as it is. The time comes from a second build in which the
# program's main is bench_main (-Dmain=bench_main) and the harness of bench/c/harness/ reads
# the system counter before and after it and prints "cycles N" last.
#
# Usage: bash bench/c_compare.sh
# Needs a build of veltrix, veltrix-as and veltrix-cc in build/dev (or BUILD=DIR), and q3cpp,
# q3rcc, openspin, spinsim and flexspin on the PATH or in build/toolchain/bin; flexspin's
# headers come from SPIN2CPP/include (default: build/toolchain/src/spin2cpp, where
# scripts/toolchain.sh unpacks its sources).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${BUILD:-$root/build/dev}
export PATH="$build:$root/build/toolchain/bin:$PATH"
spin2cpp=${SPIN2CPP:-$root/build/toolchain/src/spin2cpp}
for tool in veltrix-cc veltrix-as veltrix q3cpp q3rcc openspin spinsim flexspin gcc; do
  command -v "$tool" >/dev/null 2>&1 || { echo "bench/c_compare.sh: $tool is missing" >&2; exit 1; }
done
[ -d "$spin2cpp/include" ] || { echo "bench/c_compare.sh: no spin2cpp/include (SPIN2CPP=DIR)" >&2; exit 1; }
harness=$root/bench/c/harness

work=$(mktemp -d "${TMPDIR:-/tmp}/veltrix-c-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

echo "| program | veltrix-cc bytes | flexspin bytes | veltrix-cc cycles | flexspin cycles | cycles ratio | output as gcc -m32: veltrix-cc, flexspin |"
echo "|---|---:|---:|---:|---:|---:|---|"
for source in bench/c/*.c examples/c/primes.c; do
  name=$(basename "$source" .c)
  dir=$work/$name
  mkdir -p "$dir"
  cp "$source" "$dir/"
  cd "$dir"
  veltrix-cc -o ours.binary "$name.c" >/dev/null
  flexspin -q -I "$spin2cpp/include" -o flex.binary "$name.c" >/dev/null
  ours_size=$(wc -c <ours.binary)
  flex_size=$(wc -c <flex.binary)
  # The timed builds; the C machine's run ends its serial output with an end marker ($FF $00
  # and four bytes), and flexspin's library writes CR LF for a line end.
  veltrix-cc -o ours_timed.binary -Dmain=bench_main "$name.c" "$harness/veltrix_cycles.c" >/dev/null
  flexspin -q -I "$spin2cpp/include" -Dmain=bench_main -o flex_timed.binary "$name.c" \
    "$harness/flexspin_cycles.c" >/dev/null
  spinsim -b ours_timed.binary </dev/null >ours.serial 2>/dev/null
  spinsim -b flex_timed.binary </dev/null >flex.serial 2>/dev/null
  head -c -6 ours.serial >ours.text
  tr -d '\r' <flex.serial >flex.text
  ours_cycles=$(sed -n 's/^cycles //p' ours.text | tail -1)
  flex_cycles=$(sed -n 's/^cycles //p' flex.text | tail -1)
  gcc -m32 -fsigned-char -w -o host "$name.c"
  ./host >host.text || true
  ours_same=no
  flex_same=no
  head -n -1 ours.text | cmp -s - host.text && ours_same=yes
  head -n -1 flex.text | cmp -s - host.text && flex_same=yes
  ratio=$(awk -v a="$ours_cycles" -v b="$flex_cycles" 'BEGIN { if (b > 0) printf "%.1f", a / b; else print "-" }')
  echo "| $name | $ours_size | $flex_size | $ours_cycles | $flex_cycles | $ratio | $ours_same, $flex_same |"
  cd "$root"
done
