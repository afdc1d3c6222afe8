#!/usr/bin/env bash
# How the editor's costs grow with the map: generates the benchmark scenario at 5,000, 20,000
# and 40,000 zones (brask-generate large --zones N) and measures, for each, the editor's
# start-up to its first map frame (median of several runs, on a virtual display, as
# scripts/startup-time.sh times it), a load and save (brask-scen save, median of several
# runs) and the editor's peak resident memory. Prints a table with each figure against the
# 5,000-zone one, and the memory per zone on the largest size: the peak of the editor open on
# the map alone (a new scenario on the map set) and on the whole scenario, each left running
# until its Problems check is done (SETTLE seconds), less that of an empty
# Qt window with a menu, divided by its zones. Build first (scripts/build.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
runs=${RUNS:-5}
sizes=${SIZES:-"5000 20000 40000"}
for program in editor/BraskScenarioEditor tools/brask-generate tools/brask-scen bench/bench_empty_window; do
  [ -x "$build/$program" ] || { echo "build the project first (scripts/build.sh): no $program" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for n in $sizes; do
  mkdir -p "$work/$n"
  "$build/tools/brask-generate" large "$work/$n" --zones "$n" >"$work/$n/name"
done
export BUILD="$build" WORK="$work" RUNS="$runs" SIZES="$sizes" SETTLE="${SETTLE:-12}"
xvfb-run -a -s "-screen 0 1600x1200x24" bash -c '
  set -euo pipefail
  median() { sort -n | awk "{ a[NR] = \$1 } END { print a[int((NR + 1) / 2)] }"; }
  # Milliseconds from launch to the first frame the program reports.
  first_frame_ms() {
    local t0 at
    t0=$(date +%s%N)
    at=$(BRASK_STARTUP_PROBE=1 "$@" 2>/dev/null | sed -n "s/^First frame at \([0-9]*\) ns.*/\1/p")
    [ -n "$at" ] || { echo "no first frame: $*" >&2; exit 1; }
    echo $(( (at - t0) / 1000000 ))
  }
  time_ms() { local t0; t0=$(date +%s%N); "$@" >/dev/null 2>&1; echo $(( ($(date +%s%N) - t0) / 1000000 )); }
  # Peak resident memory of a command, in KiB.
  peak_kib() {
    python3 -c "import resource, subprocess, sys
subprocess.run(sys.argv[1:], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)" "$@"
  }
  # The same for the editor left running SETTLE seconds, so that its Problems check is done.
  settled_peak_kib() {
    python3 -c "import resource, subprocess, sys
try:
    subprocess.run(sys.argv[2:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=float(sys.argv[1]))
except subprocess.TimeoutExpired:
    pass
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)" "$SETTLE" "$@"
  }
  empty=$(peak_kib "$BUILD/bench/bench_empty_window")
  printf "%8s %8s %12s %8s %14s %8s %12s\n" zones scenario start-up/ms x5000 load+save/ms x5000 peak/MB
  base_start=0; base_save=0
  for n in $SIZES; do
    cd "$WORK/$n"
    name=$(basename "$(cat name)")
    first_frame_ms "$BUILD/editor/BraskScenarioEditor" "$name" >/dev/null # warms the caches
    : >start.ms; : >save.ms
    for _ in $(seq "$RUNS"); do
      first_frame_ms "$BUILD/editor/BraskScenarioEditor" "$name" >>start.ms
      time_ms "$BUILD/tools/brask-scen" save "$name" out.brkscen >>save.ms
      sleep 0.2
    done
    start=$(median <start.ms); save=$(median <save.ms)
    peak=$(settled_peak_kib "$BUILD/editor/BraskScenarioEditor" "$name")
    [ "$base_start" -gt 0 ] || { base_start=$start; base_save=$save; }
    zones=$(grep -c "^Zone=" ./*.mapset)
    awk -v n="$zones" -v f="$name" -v s="$start" -v bs="$base_start" -v l="$save" -v bl="$base_save" -v p="$peak" \
      "BEGIN { printf \"%8d %8s %12d %8.2f %14d %8.2f %12.1f\n\", n, substr(f, 1, 8), s, s / bs, l, l / bl, p * 1024 / 1e6 }"
    last_zones=$zones; last_peak=$peak; last_map=$(ls ./*.mapset)
  done
  map_peak=$(settled_peak_kib "$BUILD/editor/BraskScenarioEditor" "$last_map")
  per_zone() {
    awk -v what="$1" -v p="$2" -v e="$empty" -v n="$last_zones" \
      "BEGIN { printf \"memory, %s of %d zones: %.1f MB peak less %.1f MB of the empty window = %.2f KB per zone\n\", what, n, p * 1024 / 1e6, e * 1024 / 1e6, (p - e) * 1024 / n / 1000 }"
  }
  per_zone "the map alone" "$map_peak"
  per_zone "the whole scenario" "$last_peak"
'
