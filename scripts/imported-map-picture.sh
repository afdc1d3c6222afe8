#!/usr/bin/env bash
# The user guide's picture of an imported map: a generated coast of 60 regions, imported with
# a names file and drawn by `brask-scen render`, into docs/imported-map.png (or the file given).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/docs/imported-map.png}")
build=${BUILD_DIR:-$root/build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$build/tools/brask-generate" coast regions.png 640 440 60 4 >/dev/null
printf '2A5F9E;Grey Sea;1\n5B9BD5;Lake Veld;1\n' > names.txt
"$build/tools/brask-scen" import-map regions.png --names names.txt --out Veldland.mapset
"$build/tools/brask-scen" render Veldland.mapset --out "$out"
