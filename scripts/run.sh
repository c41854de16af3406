#!/usr/bin/env bash
# Builds the release configuration and translates stdin to stdout, line by
# line, with kvtranslate (UTF-8; see tools/kvtranslate/main.cpp).
#
#   scripts/run.sh [--tiny] [-d en-es|es-en] [-u star|brackets|none]
#
# Without --tiny the engine starts from the data set built from data/ (the
# main job). With --tiny it starts from the tests' tiny data set, which
# knows only a handful of words ("the white house" <-> "la casa blanca").
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh >&2
build=${BUILD_DIR:-build/release}
tiny=OFF
if [ "${1:-}" = "--tiny" ]; then
  tiny=ON
  shift
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTRELON_TESTS=$tiny >/dev/null
if [ $tiny = ON ]; then
  # The engine takes DATA from beside the program: a folder of its own
  # holds a copy of the host, the library and the tiny data set.
  cmake --build "$build" --target kvtranslate kestrelon tiny_data >&2
  host="$build/tiny-host"
  rm -rf "$host"
  mkdir -p "$host"
  cp -L "$build/kvtranslate" "$build/libkestrelon.so.1" "$host/"
  cp -r "$build/tests/data/tiny/DATA" "$host/DATA"
else
  cmake --build "$build" >&2
  host="$build"
fi
if [ -t 0 ]; then
  echo "kvtranslate: type lines to translate; Ctrl-D ends" >&2
fi
exec "$host/kvtranslate" "$@"
