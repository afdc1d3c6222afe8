#!/usr/bin/env bash
# Installs what is missing, builds, and checks the bundled sample scenario with brask-scen.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
"$root/build/tools/brask-scen" check "$root/samples/Aurelia1940.brkscen" && echo "Aurelia1940.brkscen: no problems found"
