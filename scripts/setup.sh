#!/usr/bin/env bash
# Installs what the build needs (Debian packages), quietly, only when something is missing.
set -euo pipefail
packages=(cmake ninja-build g++ clang libclang-rt-14-dev ccache qt6-base-dev libgl-dev fonts-dejavu-core
          libjpeg62-turbo-dev libleptonica-dev libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
          dpkg-dev file desktop-file-utils shared-mime-info groff-base)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
