#!/usr/bin/env bash
# Starts the desktop program from the build folder. Without a display it says so and runs the
# command-line companion on the bundled example instead.
set -euo pipefail
build=${1:-build}
bin="$build/bin"
if [ -x "$bin/fendra" ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  exec "$bin/fendra"
fi
if [ -x "$bin/fendra" ]; then
  echo "No display found: running the command-line example instead of the desktop program."
fi
if [ -x "$bin/fendra-cli" ]; then
  exec "$bin/fendra-cli" run --chemical "Toluene" --plant "Original System" --inflow 1 \
    --id "Example"
fi
echo "The programs are not built yet; 'make test' runs the model's tests."
