#!/usr/bin/env bash
# Builds the release configuration and runs the main job.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=${BUILD_DIR:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTRELON_TESTS=OFF
cmake --build "$build"
echo "kestrelon: the engine does not translate yet; its libraries, tools and inflection tables are built in $build."
