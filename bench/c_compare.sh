#!/usr/bin/env bash
# Builds the C programs of bench/c/ and examples/c/primes.c with veltrix-cc and with flexspin's
# C compiler, checks each one's output against the host compiler's build (gcc -m32
# -fsigned-char), and prints a table of the binaries' sizes and
# their run times on spinsim (the wall-clock time of the emulator's whole run, the better of
# two runs), in the form of bench/RESULTS.md.
#
# Usage: bash bench/c_compare.sh
# Needs a build of veltrix, veltrix-as and veltrix-cc in build/dev (or BUILD=DIR), and q3cpp,
# q3rcc, openspin, spinsim and flexspin on the PATH or in build/toolchain/bin; flexspin's
# headers come from SPIN2CPP/include (default: build/toolchain/src/spin2cpp, else
# /work/tools/spin2cpp).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${BUILD:-$root/build/dev}
export PATH="$build:$root/build/toolchain/bin:$PATH"
spin2cpp=${SPIN2CPP:-}
if [ -z "$spin2cpp" ]; then
  for dir in "$root/build/toolchain/src/spin2cpp" /work/tools/spin2cpp; do
    [ -d "$dir/include" ] && spin2cpp=$dir && break
  done
fi
for tool in veltrix-cc veltrix-as veltrix q3cpp q3rcc openspin spinsim flexspin gcc bc; do
  command -v "$tool" >/dev/null 2>&1 || { echo "bench/c_compare.sh: $tool is missing" >&2; exit 1; }
done
[ -d "$spin2cpp/include" ] || { echo "bench/c_compare.sh: no spin2cpp/include (SPIN2CPP=DIR)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/veltrix-c-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The better of two wall-clock times, in seconds, of spinsim running binary; its serial
# output goes to out.
run_time() {
  local binary=$1 out=$2 best="" t start end
  for _ in 1 2; do
    start=$(date +%s.%N)
    spinsim -b -B "$out" "$binary" </dev/null >/dev/null 2>&1
    end=$(date +%s.%N)
    t=$(echo "$end - $start" | bc)
    if [ -z "$best" ] || [ "$(echo "$t < $best" | bc)" -eq 1 ]; then best=$t; fi
  done
  printf '%.2f' "$best"
}

echo "| program | veltrix-cc bytes | flexspin bytes | veltrix-cc s | flexspin s | output as gcc -m32: veltrix-cc, flexspin |"
echo "|---|---:|---:|---:|---:|---|"
for source in bench/c/*.c examples/c/primes.c; do
  name=$(basename "$source" .c)
  mkdir -p "$work/$name"
  cp "$source" "$work/$name/"
  (cd "$work/$name" && veltrix-cc -o ours.binary "$name.c" >/dev/null)
  (cd "$work/$name" && flexspin -q -I "$spin2cpp/include" -o flex.binary "$name.c" >/dev/null)
  ours_size=$(wc -c <"$work/$name/ours.binary")
  flex_size=$(wc -c <"$work/$name/flex.binary")
  ours_time=$(run_time "$work/$name/ours.binary" "$work/$name/ours.serial")
  flex_time=$(run_time "$work/$name/flex.binary" "$work/$name/flex.serial")
  # The C machine ends its output with an end marker ($FF $00 and four bytes); flexspin's
  # library writes CR LF for a line end.
  head -c -6 "$work/$name/ours.serial" >"$work/$name/ours.text"
  tr -d '\r' <"$work/$name/flex.serial" >"$work/$name/flex.text"
  gcc -m32 -fsigned-char -w -o "$work/$name/host" "$source"
  "$work/$name/host" >"$work/$name/host.text" || true
  ours_same=no
  flex_same=no
  cmp -s "$work/$name/ours.text" "$work/$name/host.text" && ours_same=yes
  cmp -s "$work/$name/flex.text" "$work/$name/host.text" && flex_same=yes
  echo "| $name | $ours_size | $flex_size | $ours_time | $flex_time | $ours_same, $flex_same |"
done
