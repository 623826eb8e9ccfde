#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages a command needs: "run" what building and starting the programs
# needs (make and the libraries the build folder is configured with), "all" (the default) also
# what the tests and the format check need, "package" only what building the programs and their
# Debian package needs. Safe to run again: apt is only called when something is missing. Root
# installs them itself, another user through sudo; a user without sudo is told which packages to
# ask for.
set -euo pipefail

profile=${1:-all}
packages=(
  g++ cmake ninja-build make pkg-config
  qt6-base-dev qt6-charts-dev qt6-svg-dev libqt6opengl6-dev libqt6sql6-sqlite libqt6printsupport6
  sqlite3 gzip git ccache
)
# The build folder of `make run` is the one `make test` uses, so it is configured with the test
# and benchmark libraries; they are small, and only the programs are built.
test_libraries=(libgtest-dev libgmock-dev libbenchmark-dev)
# The Python package fendra is built with Python's development files and pybind11; its tests run
# with pytest on pandas, numpy, dask and distributed.
python_build=(python3-dev pybind11-dev)
python_tests=(python3-pytest python3-pandas python3-numpy python3-dask python3-distributed)
case $profile in
  run) packages+=("${test_libraries[@]}" "${python_build[@]}" "${python_tests[@]}") ;;
  package) packages+=(dpkg-dev file "${python_build[@]}") ;;
  all)
    packages+=(
      "${test_libraries[@]}" "${python_build[@]}" "${python_tests[@]}" dpkg-dev file
      xvfb xauth poppler-utils fonts-liberation fonts-dejavu-core
      clang-format-14
      desktop-file-utils appstream groff-base shared-mime-info
    )
    ;;
  *) echo "bootstrap.sh: unknown profile \"$profile\" (run, all or package)" >&2; exit 2 ;;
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

ask_admin() {
  echo "Fendra needs these Debian packages, which only root can install: ${missing[*]}" \
    "(as root: apt-get install ${missing[*]}); install them, or ask your administrator to," \
    "then run the command again." >&2
  exit 1
}
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || ask_admin
  echo "Installing through sudo: ${missing[*]}"
  sudo -v || ask_admin
  sudo_cmd=(sudo)
else
  echo "Installing: ${missing[*]}"
fi
apt=("${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get)
"${apt[@]}" update -qq >/dev/null
"${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
