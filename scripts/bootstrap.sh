#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building, running, testing and the format check need
# ("all", the default), or only what building the programs and their package needs ("package").
# Safe to run again: apt is only called when something is missing.
set -euo pipefail

profile=${1:-all}
packages=(
  g++ cmake ninja-build make pkg-config
  qt6-base-dev qt6-charts-dev qt6-svg-dev libqt6opengl6-dev libqt6sql6-sqlite libqt6printsupport6
  sqlite3 gzip dpkg-dev file git ccache
)
case $profile in
  package) ;;
  all)
    packages+=(
      libgtest-dev libgmock-dev libbenchmark-dev
      xvfb xauth poppler-utils fonts-liberation fonts-dejavu-core
      clang-format-14
      desktop-file-utils appstream groff-base
    )
    ;;
  *) echo "bootstrap.sh: unknown profile \"$profile\" (all or package)" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq >/dev/null
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
