#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time on seeds from the
# test fixtures, after running every input that ever crashed a target. Fails on any finding;
# the input that shows it is left under BUILD_DIR/fuzz-run/artifacts/ and belongs, once
# mended, in tests/fixtures/bad_input/fuzz/TARGET/.
#   fuzz/smoke.sh [BUILD_DIR]          (default build/fuzz)
#   FUZZ_SECONDS=60                    time per target
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/fuzz}
seconds=${FUZZ_SECONDS:-60}
jobs=$(nproc 2>/dev/null || echo 2)
targets=(listing_reader build command_line assembler)
regressions=tests/fixtures/bad_input/fuzz

echo "== fuzz targets (clang, address and undefined-behaviour sanitizers)"
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER="${FUZZ_CXX:-clang++}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELTRIX_FUZZ=ON -DVELTRIX_TESTS=OFF -DVELTRIX_WERROR=ON >/dev/null
cmake --build "$build" -j "$jobs" --target "${targets[@]/#/fuzz_}"

run_dir=$build/fuzz-run
rm -rf "$run_dir"
mkdir -p "$run_dir"

# Seeds: the checked-in ones, every listing and bytecode text among the fixtures, test cases
# and examples, and for the build target every kernel template among them joined with each
# listing of its directory (or with the seed listing when its directory has none).
seeds=$run_dir/seeds
for target in "${targets[@]}"; do
  mkdir -p "$seeds/$target" "$run_dir/corpus/$target" "$run_dir/artifacts/$target"
  cp fuzz/seeds/"$target"/* "$seeds/$target/"
done
fixture_dirs=(tests/fixtures)
[ -d tests/golden ] && fixture_dirs+=(tests/golden)
[ -d examples ] && fixture_dirs+=(examples)
count=0
while IFS= read -r -d '' listing; do
  count=$((count + 1))
  cp "$listing" "$seeds/listing_reader/fixture-$count.Lst"
done < <(find "${fixture_dirs[@]}" -type f -iname '*.lst' -print0)
# The assembler's seeds: every file of LCC's bytecode text among the fixtures.
count=0
while IFS= read -r -d '' source; do
  count=$((count + 1))
  cp "$source" "$seeds/assembler/fixture-$count.asm"
done < <(find "${fixture_dirs[@]}" -type f -name '*.asm' -print0)
count=0
while IFS= read -r -d '' kernel; do
  grep -qai '<<KERNEL FOR LCC>>' "$kernel" || continue
  dir=$(dirname "$kernel")
  listings=()
  while IFS= read -r -d '' listing; do listings+=("$listing"); done \
    < <(find "$dir" -maxdepth 1 -type f -iname '*.lst' -print0)
  [ ${#listings[@]} -gt 0 ] || listings=(fuzz/seeds/listing_reader/small.Lst)
  for listing in "${listings[@]}"; do
    count=$((count + 1))
    [ $count -le 400 ] || break 2
    {
      printf '/SPIN/LOG\n'
      cat "$listing"
      printf '\n=====KERNEL=====\n'
      cat "$kernel"
    } >"$seeds/build/fixture-$count"
  done
done < <(find "${fixture_dirs[@]}" -type f -iname '*.spin' -print0)

max_len() {
  case $1 in
    command_line) echo 4096 ;;
    *) echo 32768 ;;
  esac
}

failed=()
passed=0
for target in "${targets[@]}"; do
  binary=$build/fuzz/fuzz_$target
  log=$run_dir/$target.log
  artifacts=$run_dir/artifacts/$target/
  ok=1
  if [ -d "$regressions/$target" ] && [ -n "$(ls -A "$regressions/$target")" ]; then
    echo "== $target: inputs that crashed before"
    if ! "$binary" -runs=0 -timeout=30 -rss_limit_mb=2048 -artifact_prefix="$artifacts" \
      "$regressions/$target" >"$run_dir/$target.regressions.log" 2>&1; then
      tail -n 40 "$run_dir/$target.regressions.log"
      ok=0
    fi
  fi
  echo "== $target: fuzzing for ${seconds}s"
  if ! "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len="$(max_len "$target")" -print_final_stats=1 -artifact_prefix="$artifacts" \
    "$run_dir/corpus/$target" "$seeds/$target" >"$log" 2>&1; then
    tail -n 40 "$log"
    ok=0
  fi
  grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" | sed 's/^/   /' || true
  if [ $ok -eq 1 ]; then
    passed=$((passed + 1))
  else
    failed+=("$target")
    for artifact in "$artifacts"*; do
      if [ -e "$artifact" ]; then echo "   finding: $artifact"; fi
    done
  fi
done

echo "fuzz: $passed passed, ${#failed[@]} failed"
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz findings in: ${failed[*]}" >&2
  exit 1
fi
