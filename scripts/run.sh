#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the desktop program from the build folder. Without a display it says so and runs the
# command-line companion on the bundled example instead.
set -euo pipefail
build=${1:-build}
bin="$build/bin"
for program in fendra fendra-cli; do
  if [ ! -x "$bin/$program" ]; then
    echo "$bin/$program is missing: build first with 'make build'." >&2
    exit 1
  fi
done
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin/fendra"
fi
echo "No display found: running the command-line example instead of the desktop program."
exec "$bin/fendra-cli" run --chemical "Toluene" --plant "Original System" --inflow 1 --id "Example"
