#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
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
