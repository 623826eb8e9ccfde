#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The README's commands on a machine that has nothing but Debian's essential packages:
# `sh scripts/make.sh run` and `sh scripts/make.sh test` install what the target needs, make
# included, and then run `make TARGET` with the same arguments. Where make is installed,
# `make run` and `make test` do the same.
set -eu
cd "$(dirname "$0")/.."
case "${1:-}" in
  run | build | programs) profile=run ;;
  package) profile=package ;;
  *) profile=all ;;
esac
bash scripts/bootstrap.sh "$profile"
exec make --no-print-directory "$@"
