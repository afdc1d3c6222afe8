#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) and runs each for N seconds
# (default 30) on its corpus in fuzz/corpus/<name>. Stops at the first finding.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
# Paths relative to the checkout, so that another clone of the project hits the same cache.
export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=true
if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBRASK_FUZZ=ON -DBRASK_TESTS=OFF -DBRASK_BENCH=OFF >/dev/null
fi
# Only the fuzzers and what they link.
targets=$(ninja -C "$build" -t targets all | grep -oE '^fuzz_[a-z_]+:' | tr -d ':' | sort -u)
log=$(mktemp)
if ! cmake --build "$build" -j"$(nproc)" --target $targets >"$log" 2>&1; then
  cat "$log"; rm -f "$log"; exit 1
fi
grep -E 'warning:' "$log" || true
rm -f "$log"
for fuzzer in "$build"/fuzz/fuzz_*; do
  [ -f "$fuzzer" ] && [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer" | sed 's/^fuzz_//')
  corpus="$root/fuzz/corpus/$name"
  work=$(mktemp -d)
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
  dict=()
  [ -f "$corpus.dict" ] && dict=(-dict="$corpus.dict")
  echo "fuzz $name: ${seconds}s"
  QT_QPA_PLATFORM=offscreen "$fuzzer" -max_total_time="$seconds" -max_len=65536 -timeout=20 \
    -rss_limit_mb=4096 -print_final_stats=0 "${dict[@]}" "$work" >"$work.log" 2>&1 || { tail -40 "$work.log"; exit 1; }
  grep -E '^Done [0-9]+ runs' "$work.log" || tail -2 "$work.log"
  rm -rf "$work" "$work.log"
done
