#!/usr/bin/env bash
# Pictures of the editor's six pages with the sample scenario loaded, taken on a virtual
# display, into docs/ (or the folder given); prints the time to the first drawn frame.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/docs}")
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
# A folder of its own, so that a designer's edited copy in build/run is never replaced; its
# name is what the pictures show as the working folder.
run="${TMPDIR:-/tmp}/Brask Sample"
rm -rf "$run"
mkdir -p "$run" "$out"
cp "$root"/samples/* "$run/"
cd "$run"
xvfb-run -a -s "-screen 0 1024x768x24" "$root/build/editor/BraskEditorScreenshots" "$out" Aurelia1940.brkscen
