#!/usr/bin/env bash
# Times veltrix against cat on generated inputs of 10^4, 10^5 and 10^6 lines and prints the
# figures with the targets: median wall times, veltrix/cat, T(10^6)/T(10^5), peak RSS per
# input byte. Builds the release first as it is shipped: a Release build, profile-guided
# (-DVELTRIX_PGO=ON) where the compiler is GCC.
#   bench/run.sh [BUILD_DIR] [--keep] [--no-pgo] [--baseline=REV]     (default build/bench)
#   --keep          keep the generated inputs and outputs
#   --no-pgo        build without the profile (one pass, quicker to build)
#   --baseline=REV  also build the commit REV the same way, from its own sources in
#                   build/baseline-REV/, and measure both on the same inputs in the same
#                   rounds: medians of wall and CPU time and their ratios per N
# From a fresh build folder the build takes about 35 s with JOBS=4, the measurement about 5 s
# (about 10 s with a baseline).
# JOBS sets the build's parallel jobs (default: every processor).
# Then the stage benchmarks: BUILD_DIR/bench/veltrix_bench
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/bench
keep=()
pgo=ON
baseline=
for arg in "$@"; do
  case $arg in
    --keep) keep=(--keep) ;;
    --no-pgo) pgo=OFF ;;
    --baseline=*) baseline=${arg#--baseline=} ;;
    *) build=$arg ;;
  esac
done
jobs=${JOBS:-$(getconf _NPROCESSORS_ONLN 2>/dev/null || echo 2)}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELTRIX_PGO="$pgo" -DVELTRIX_BENCH=ON >/dev/null
cmake --build "$build" --parallel "$jobs" --target veltrix make_inputs run_once veltrix_bench >/dev/null
baseline_args=()
if [[ -n $baseline ]]; then
  # The commit's own tree, as it was, built as the release of its day: its layout and its
  # build files may differ from today's, so only its program is built and the inputs come
  # from today's generator.
  rev=$(git rev-parse --short=7 --verify "$baseline^{commit}")
  base=build/baseline-$rev
  if [[ ! -f $base/source/CMakeLists.txt ]]; then
    rm -rf "$base/source"
    mkdir -p "$base/source"
    git archive "$rev" | tar -x -C "$base/source"
  fi
  cmake -S "$base/source" -B "$base/build" -DCMAKE_BUILD_TYPE=Release -DVELTRIX_PGO="$pgo" \
    -DVELTRIX_TESTS=OFF >/dev/null
  cmake --build "$base/build" --parallel "$jobs" --target veltrix >/dev/null
  baseline_args=(--baseline "$base/build/veltrix" --baseline-name "$rev")
fi
# Each program is measured from a copy of its own, made the same way: a program file as the
# linker wrote it took up to 0.1 ms more at every start than a copy of it (the system maps
# its pages in smaller pieces), which is 2 to 4 % of a run at N = 10^4.
copies=$build/measured
rm -rf "$copies"
mkdir -p "$copies/new"
cp "$build/veltrix" "$copies/new/veltrix"
if [[ -n $baseline ]]; then
  mkdir -p "$copies/old"
  cp "$base/build/veltrix" "$copies/old/veltrix"
  baseline_args=(--baseline "$copies/old/veltrix" --baseline-name "$rev")
fi
python3 bench/measure.py --veltrix "$copies/new/veltrix" --make-inputs "$build/bench/make_inputs" \
  --run-once "$build/bench/run_once" "${keep[@]}" "${baseline_args[@]}"
