#!/usr/bin/env bash
# Configures and builds the project into build/ (or $BUILD_DIR) with the given CMake options.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
# Paths relative to the checkout, so that another clone of the project hits the same cache.
export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=true
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
fi
log=$(mktemp)
if ! cmake --build "$build" -j"$(nproc)" >"$log" 2>&1; then
  cat "$log"; rm -f "$log"; exit 1
fi
grep -E 'warning:' "$log" || true
rm -f "$log"
