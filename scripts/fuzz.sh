#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang and runs each for a given
# number of seconds, keeping what it finds.
#
#   scripts/fuzz.sh [seconds] [target...]
#
# seconds: per target (default 600). Targets: the names of fuzz/*.cpp
# (default: all). FUZZ_JOBS (default 2) targets run at once.
#
# Corpora grow in build/fuzz/corpus/<target> (seeded by FuzzSeeds); logs go
# to build/fuzz/logs/<target>.log; a crash, leak, timeout or out-of-memory
# input is kept as fuzz/findings/<target>/<kind>-<hash>. A finding is then
# made a case of the readers' unit tests (tests/engine/*/ReaderInputsTest.cpp)
# and the file removed. The script ends with one line per target:
# executions, coverage (edges), features, corpus size and findings.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --fuzz

seconds=${1:-600}
shift || true
build=${FUZZ_BUILD_DIR:-build/fuzz}
jobs=${FUZZ_JOBS:-2}

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKESTRELON_FUZZ=ON -DKESTRELON_TESTS=OFF -DKESTRELON_BENCH=OFF >/dev/null
cmake --build "$build" -j "${FUZZ_BUILD_JOBS:-4}"

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for src in fuzz/*.cpp; do
    name=$(basename "$src" .cpp)
    [ "$name" = FuzzSeeds ] || targets+=("$name")
  done
fi

mkdir -p "$build/corpus" "$build/logs"
"$build/fuzz/FuzzSeeds" "$build/corpus"

run_one() {
  local target=$1
  local corpus="$build/corpus/$target"
  local findings="fuzz/findings/$target"
  mkdir -p "$corpus" "$findings"
  # Leaks are findings too; -rss_limit_mb and -malloc_limit_mb make any
  # allocation a reader cannot justify one.
  ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -malloc_limit_mb=512 -max_len=65536 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$corpus" >"$build/logs/$target.log" 2>&1 || true
  rmdir "$findings" 2>/dev/null || true
}

running=0
for target in "${targets[@]}"; do
  run_one "$target" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait
rmdir fuzz/findings 2>/dev/null || true

status=0
printf '%-20s %12s %8s %8s %8s %s\n' target executions edges features corpus findings
for target in "${targets[@]}"; do
  log="$build/logs/$target.log"
  execs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
  done_line=$(grep -E '^#[0-9]+[[:space:]]+(DONE|pulse|NEW|REDUCE|INITED)' "$log" | tail -1 || true)
  edges=$(echo "$done_line" | grep -o 'cov: [0-9]*' | grep -o '[0-9]*' || echo '?')
  features=$(echo "$done_line" | grep -o 'ft: [0-9]*' | grep -o '[0-9]*' || echo '?')
  files=$(find "$build/corpus/$target" -type f | wc -l)
  found=0
  [ -d "fuzz/findings/$target" ] && found=$(find "fuzz/findings/$target" -type f | wc -l)
  [ "$found" -eq 0 ] || status=1
  printf '%-20s %12s %8s %8s %8s %s\n' "$target" "${execs:-?}" "${edges:-?}" "${features:-?}" \
    "$files" "$found"
done
exit "$status"
