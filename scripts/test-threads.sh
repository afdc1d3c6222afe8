#!/usr/bin/env bash
# Builds the tests of the code that runs threads (the Problems checker's worker, the animation
# thread, the crash copy) with ThreadSanitizer into build-tsan/ and runs them; the first data
# race fails the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
build=${TSAN_BUILD_DIR:-$root/build-tsan}
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache} CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=true
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRASK_TSAN=ON -DBRASK_BENCH=OFF >/dev/null
fi
log=$(mktemp)
if ! cmake --build "$build" -j"$(nproc)" --target brask_editor_tests brask_widgets_tests >"$log" 2>&1; then
  cat "$log"; rm -f "$log"; exit 1
fi
rm -f "$log"
export QT_NO_GLIB=1 QT_QPA_PLATFORM=offscreen TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$root/tests/tsan.supp"
"$build/tests/brask_editor_tests" --gtest_filter='Problems*:MapSetProblems*:FindBox*' --gtest_brief=1
"$build/tests/brask_widgets_tests" --gtest_filter='ViewFixture.*' --gtest_brief=1
