#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers and runs every test;
# then the library's thread test under ThreadSanitizer, and each fuzz target over its
# seeds (built with clang).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --fuzz
build=${BUILD_DIR:-build/test}
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKESTRELON_SANITIZE=ON -DKESTRELON_WERROR=ON -DKESTRELON_BENCH=ON "${launcher[@]}"
cmake --build "$build" ${BUILD_JOBS:+-j "$BUILD_JOBS"}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"

# The library called from many threads, under ThreadSanitizer: a build of
# its own that makes only the test program of the library and what it needs.
tsan=${TSAN_BUILD_DIR:-build/tsan}
cmake -S . -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKESTRELON_TSAN=ON -DKESTRELON_WERROR=ON "${launcher[@]}"
cmake --build "$tsan" ${BUILD_JOBS:+-j "$BUILD_JOBS"} --target engine_api_library_tests
TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1} \
  "$tsan"/tests/engine/api/library/engine_api_library_tests --gtest_filter='LibraryThreads.*'

# The fuzz targets and the library, built with clang as scripts/fuzz.sh builds them;
# each target runs over the seeds that FuzzSeeds writes and nothing more, so that
# none can rot. Only these targets are built (not the data set).
fuzz=${FUZZ_BUILD_DIR:-build/fuzz}
CC=clang CXX=clang++ cmake -S . -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKESTRELON_FUZZ=ON -DKESTRELON_TESTS=OFF -DKESTRELON_BENCH=OFF "${launcher[@]}" >/dev/null
fuzz_targets=()
for src in fuzz/*.cpp; do
  fuzz_targets+=("$(basename "$src" .cpp)")
done
cmake --build "$fuzz" ${BUILD_JOBS:+-j "$BUILD_JOBS"} --target kestrelon "${fuzz_targets[@]}"
seeds=$(mktemp -d)
trap 'rm -rf "$seeds"' EXIT
"$fuzz"/fuzz/FuzzSeeds "$seeds" >/dev/null
for target in "${fuzz_targets[@]}"; do
  [ "$target" = FuzzSeeds ] && continue
  mkdir -p "$seeds/$target"
  ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$fuzz/fuzz/$target" -runs=0 -timeout=60 -rss_limit_mb=2048 "$seeds/$target" \
    >"$seeds/$target.log" 2>&1 || { cat "$seeds/$target.log"; echo "fuzz target $target failed on its seeds" >&2; exit 1; }
done
echo "fuzz: every target built and run over its seeds"
