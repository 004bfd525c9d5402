#!/usr/bin/env bash
# Times veltrix against cat on generated inputs of 10^4, 10^5 and 10^6 lines and prints the
# figures with the targets: median wall times, veltrix/cat, T(10^6)/T(10^5), peak RSS per
# input byte. Builds a Release tree first, profile-guided with GCC as an installed one is.
#   bench/run.sh [BUILD_DIR] [--keep]     (default build/bench)
# Then the stage benchmarks: BUILD_DIR/bench/veltrix_bench
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/bench
keep=()
for arg in "$@"; do
  case $arg in
    --keep) keep=(--keep) ;;
    *) build=$arg ;;
  esac
done
jobs=$(getconf _NPROCESSORS_ONLN 2>/dev/null || echo 2)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELTRIX_BENCH=ON >/dev/null
cmake --build "$build" -j "$jobs" --target veltrix make_inputs run_once veltrix_bench >/dev/null
python3 bench/measure.py --veltrix "$build/veltrix" --make-inputs "$build/bench/make_inputs" \
  --run-once "$build/bench/run_once" "${keep[@]}"
