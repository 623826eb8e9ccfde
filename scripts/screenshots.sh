#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes screenshots of the real program for the metadata: the main window, the results, a
# diagram and the uncertainty analysis of toluene in the "Original System" plant, driven by the
# keyboard as a user would (Enter runs a whole simulation), on a virtual 1280x1024 display.
# Needs Xvfb, openbox, xdotool and ImageMagick's import. Usage: scripts/screenshots.sh [BUILD]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=app/screenshots
for tool in Xvfb openbox xdotool import; do
  command -v "$tool" >/dev/null || { echo "screenshots.sh needs $tool" >&2; exit 1; }
done
[ -x "$build/bin/fendra" ] || { echo "$build/bin/fendra is missing: run 'make build'" >&2; exit 1; }

tmp=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap cleanup EXIT

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
pids+=($!)

# A copy of the shipped database and a fresh home: the user's own files are never touched.
mkdir "$tmp/home"
cp "$build/bin/DataFiles/dbFendra.mdb" "$tmp/dbFendra.mdb"
HOME=$tmp/home XDG_RUNTIME_DIR=$tmp "$build/bin/fendra" --db "$tmp/dbFendra.mdb" >/dev/null 2>&1 &
pids+=($!)

# Waits for the visible window of that title (the main window's title may end in "*", which
# marks changes not saved) and saves it as out/NAME.png.
shoot() {
  local title=$1 name=$2 id
  id=$(timeout 30 xdotool search --sync --onlyvisible --name "^$title\\*?\$" | head -n 1)
  sleep 1
  import -window "$id" "$out/$name.png"
  echo "$out/$name.png"
}
key() { xdotool key "$@"; sleep 1.5; }

mkdir -p "$out"
sleep 4 # the splash screen shows for three seconds
shoot "Fendra Model" main
# Simulation ID, the chemical (Toluene), the plant (Original System), the inflow, Compute.
for _ in $(seq 9); do key Return; done
shoot "Fendra Model" main-computed
key Return; key Escape           # Chemical Parameters
key Return; key Escape           # Treatment Plant Parameters
key Return; shoot Results results; key Escape
key Return; shoot Diagrams diagram; key Escape
key alt+u; key Return; sleep 15; key alt+t; shoot Uncertainty uncertainty # Run, then its Results tab
