#!/usr/bin/env bash
# Installs what is missing, builds, runs every test, then builds the fuzzers with clang and
# runs each briefly under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
ctest --test-dir "$root/build" -j"$(nproc)" --output-on-failure --timeout 300
"$root/scripts/fuzz.sh" "${FUZZ_SECONDS:-30}"
