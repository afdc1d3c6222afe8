#!/usr/bin/env bash
# Builds the whole test suite with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
BUILD_DIR="$root/build-asan" "$root/scripts/build.sh" -DBRASK_SANITIZE=ON -DBRASK_BENCH=OFF
ASAN_OPTIONS=detect_leaks=0 ctest --test-dir "$root/build-asan" -j"$(nproc)" --output-on-failure --timeout 600
