#!/usr/bin/env bash
# Memory of loading a map set of large backgrounds: generates 100 million pixels of 8-bit
# background in 16 bitmaps and 20,000 zones (brask-generate bigmap), loads it as the editor
# does (brask-scen renders a 1000 x 900 view of it: engine, zone surface, scenario zones and
# sprites, preview) and prints the process's peak resident memory against the bitmaps' bytes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
map=$("$build/tools/brask-generate" bigmap "$work")
bytes=$(cat "$work"/*.bmp | wc -c)
peak() { # peak resident memory of a command, in KiB
  python3 -c 'import resource, subprocess, sys
subprocess.run(sys.argv[1:], check=True, stdout=subprocess.DEVNULL)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' "$@"
}
cd "$work"
export QT_QPA_PLATFORM=offscreen
start=$(date +%s%N)
loaded=$(peak "$build/tools/brask-scen" render "$map" --out "$work/view.png" --view 0,0,1000,900)
ms=$(( ($(date +%s%N) - start) / 1000000 ))
# The same program on a map set without backgrounds: what the program itself takes.
sed -n '/^Zone=/p;/^Link=/p' "$map" >bare.mapset
base=$(peak "$build/tools/brask-scen" render bare.mapset --out "$work/bare.png" --view 0,0,1000,900 || echo 0)
awk -v b="$bytes" -v p="$loaded" -v z="$base" -v ms="$ms" 'BEGIN {
  printf "bitmaps: %.1f MB; peak resident memory of the load: %.1f MB (%.2f x the bitmaps), in %d ms\n", b / 1e6, p * 1024 / 1e6, p * 1024 / b, ms
  if (z > 0) printf "the same without backgrounds: %.1f MB; the backgrounds add %.1f MB (%.2f x the bitmaps)\n", z * 1024 / 1e6, (p - z) * 1024 / 1e6, (p - z) * 1024 / b
}'
