#!/usr/bin/env bash
# Times `brask-scen import-map` on a generated region picture of 4000 x 3000 pixels and 5,000
# regions against GDAL's gdal_polygonize.py on the same regions (as one band of region
# numbers, joined through pixel sides as ours are): the median of several runs of each, from
# launch to exit. Ours is timed twice, both times with the background tiles: outlines as traced
# (--tolerance 0) and simplified (the default). GDAL is only compared with, never used: without
# gdal-bin the script times ours alone and says so.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-3}
build=${BUILD_DIR:-$root/build}
generate="$build/tools/brask-generate"
scen="$build/tools/brask-scen"
[ -x "$generate" ] && [ -x "$scen" ] || { echo "build the project first (scripts/build.sh)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$generate" regions "$work/regions.png" 4000 3000 5000 26 >/dev/null
"$generate" region-index "$work/index.png" 4000 3000 5000 26 >/dev/null

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
time_ms() {
  local t0 t1
  t0=$(date +%s%N)
  "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
  t1=$(date +%s%N)
  echo $(( (t1 - t0) / 1000000 ))
}
runs_ms() { for _ in $(seq "$runs"); do rm -rf "$work/out"; mkdir "$work/out"; time_ms "$@"; done | median; }

traced=$(runs_ms "$scen" import-map "$work/regions.png" --tolerance 0 --out "$work/out/Provinces.mapset")
full=$(runs_ms "$scen" import-map "$work/regions.png" --out "$work/out/Provinces.mapset")
echo "brask-scen import-map, 4000 x 3000, 5000 regions (median of $runs):"
echo "  as traced (--tolerance 0):          $traced ms"
echo "  simplified (default tolerance 1):   $full ms"
polygonize=$(command -v gdal_polygonize.py || command -v gdal_polygonize || true)
if [ -z "$polygonize" ]; then
  echo "gdal_polygonize.py not found (Debian: apt-get install gdal-bin): GDAL not timed"
  exit 0
fi
gdal=$(runs_ms "$polygonize" -q "$work/index.png" -f GPKG "$work/out/regions.gpkg" regions number)
echo "gdal_polygonize.py, same regions:     $gdal ms"
awk -v a="$traced" -v b="$full" -v g="$gdal" \
  'BEGIN { printf "ratio to GDAL: as traced %.2f, simplified %.2f (budget 2.00)\n", a / g, b / g }'
