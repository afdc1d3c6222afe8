#!/usr/bin/env bash
# What an idle editor costs: runs the editor's main window on the map page, untouched, on a
# virtual display, and reads its CPU time (user + system, from /proc) over 30 s after it has
# settled. Measures the sample scenario at the window's first size, then the 5,000-zone
# generated scenario with a 1000 x 900 map view. Prints each figure in percent of one core.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${IDLE_SECONDS:-30}
build=${BUILD_DIR:-$root/build}
editor="$build/editor/BraskEditorScreenshots"
[ -x "$editor" ] || { echo "build the editor first (scripts/build.sh)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/sample" "$work/large"
cp "$root"/samples/* "$work/sample/"
"$build/tools/brask-generate" large "$work/large" >"$work/large.name"
large=$(cat "$work/large.name")

# CPU time of a process in clock ticks: fields 14 (utime) and 15 (stime) of /proc/PID/stat.
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

measure() { # label folder scenario [WxH]
  local label=$1 folder=$2 scenario=$3 size=${4:-}
  (cd "$folder" && exec "$editor" stay "$scenario" $size) >"$work/out" 2>&1 &
  local pid=$!
  # Settled: the first frame is drawn and the map view is sized.
  for _ in $(seq 600); do
    grep -q '^Map view' "$work/out" && break
    kill -0 "$pid" 2>/dev/null || { cat "$work/out" >&2; exit 1; }
    sleep 0.1
  done
  sleep 3
  local hz t0 t1
  hz=$(getconf CLK_TCK)
  t0=$(ticks "$pid")
  sleep "$seconds"
  t1=$(ticks "$pid")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  grep '^Frames shown' "$work/out" | tail -1 | sed "s/^/  $label: /"
  awk -v l="$label" -v v="$(sed -n 's/^Map view //p' "$work/out")" -v a="$t0" -v b="$t1" -v hz="$hz" -v s="$seconds" \
    'BEGIN { printf "%s (map view %s): %.2f%% of a core over %d s (%d ticks of 1/%d s)\n", l, v, 100 * (b - a) / hz / s, s, b - a, hz }'
}

export QT_QPA_PLATFORM=xcb
xvfb-run -a -s "-screen 0 1600x1200x24" bash -c "$(declare -f ticks measure); editor='$editor' work='$work' seconds='$seconds'
  measure 'sample' '$work/sample' Aurelia1940.brkscen
  measure '5,000-zone map' '$work/large' '$large' 1000x900"
