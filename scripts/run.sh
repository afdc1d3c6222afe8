#!/usr/bin/env bash
# Installs what is missing, builds, lays out a working folder (build/run/) that holds the
# editor beside the sample scenario and its map set, and starts the editor on the sample.
# Sample files already in the working folder are kept: they may be a designer's edited copy.
# Without a display it starts on a virtual one (xvfb-run).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
run="$root/build/run"
mkdir -p "$run"
cp "$root/build/editor/BraskScenarioEditor" "$run/"
for sample in "$root"/samples/*; do
  [ -e "$run/$(basename "$sample")" ] || cp "$sample" "$run/"
done
cd "$run"
"$root/build/tools/brask-scen" check Aurelia1940.brkscen >/dev/null ||
  echo "brask-scen check: Aurelia1940.brkscen in $run has problems; the editor shows them" >&2
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != offscreen ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" ./BraskScenarioEditor Aurelia1940.brkscen
fi
exec ./BraskScenarioEditor Aurelia1940.brkscen
