#!/usr/bin/env bash
# Times the editor's start on the sample scenario, from launch to the first frame drawn on the
# map, against `brask-scen check` of the same scenario from launch to exit: the median of
# several runs of each, measured from outside the processes, on one virtual display. An empty Qt window with a menu
# (bench_empty_window) is timed too, for what the toolkit's own start costs here.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-9}
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
run="$root/build/run"
mkdir -p "$run"
cp "$root"/samples/* "$run/"
cd "$run"
export ROOT="$root" RUNS="$runs"
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  set -e
  median() { sort -n | awk "{ a[NR] = \$1 } END { print a[int((NR + 1) / 2)] }"; }
  time_ms() { local t0 t1; t0=$(date +%s%N); "$@" >/dev/null 2>&1; t1=$(date +%s%N); echo $(( (t1 - t0) / 1000000 )); }
  # A window is timed to its first frame, which it reports, not to the end of its process.
  first_frame_ms() {
    local t0 at
    t0=$(date +%s%N)
    at=$("$@" 2>/dev/null | sed -n "s/^First frame at \([0-9]*\) ns.*/\1/p")
    [ -n "$at" ] || { echo "no first frame: $*" >&2; exit 1; }
    echo $(( (at - t0) / 1000000 ))
  }
  ratio() { awk "BEGIN { printf \"%.2f\", $1 / ($2 > 0 ? $2 : 1) }"; }
  # The editor itself, told to report its first map frame and quit.
  editor="$ROOT/build/editor/BraskScenarioEditor"
  export BRASK_STARTUP_PROBE=1
  first_frame_ms "$editor" Aurelia1940.brkscen >/dev/null # warms the caches and fails early
  # The three programs take turns, so that a busy moment of the machine falls on all alike.
  : >check.ms; : >empty.ms; : >editor.ms
  # Each starts on a settled machine: the display server has finished tearing down the
  # window of the program before, which would otherwise be timed as part of the next start.
  settle() { sleep 0.3; }
  for i in $(seq "$RUNS"); do
    time_ms "$ROOT/build/tools/brask-scen" check Aurelia1940.brkscen >>check.ms; settle
    first_frame_ms "$ROOT/build/bench/bench_empty_window" >>empty.ms; settle
    first_frame_ms "$editor" Aurelia1940.brkscen >>editor.ms; settle
  done
  check=$(median <check.ms); empty=$(median <empty.ms); shown=$(median <editor.ms)
  rm -f check.ms empty.ms editor.ms
  echo "brask-scen check: ${check} ms; empty Qt window: ${empty} ms ($(ratio "$empty" "$check")x check)"
  echo "editor to first frame: ${shown} ms ($(ratio "$shown" "$check")x check, $(ratio "$shown" "$empty")x the empty window)"
'
