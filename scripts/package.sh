#!/usr/bin/env bash
# Builds the Debian package of the editor, brask-scen, brask-generate, the sample, the
# documentation, the desktop entry and the manual pages into build-package/ (or
# $PACKAGE_DIR) from the normal build, and prints the package's file name. Installs what is
# missing and builds first; quiet otherwise.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${PACKAGE_DIR:-$root/build-package}
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
mkdir -p "$out"
rm -f "$out"/*.deb
log=$(mktemp)
if ! cpack --config "$root/build/CPackConfig.cmake" -B "$out" >"$log" 2>&1; then
  cat "$log"; rm -f "$log"; exit 1
fi
rm -f "$log"
rm -rf "$out/_CPack_Packages"
ls "$out"/*.deb
