#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Removes what `cmake --install BUILD` installed: every file its last installation listed in
# BUILD/install_manifest.txt, then Fendra's own folders once they are empty. The users' model
# databases in their home folders are theirs and stay. Usage: scripts/uninstall.sh [BUILD]
set -eu
manifest=${1:-build}/install_manifest.txt
if [ ! -f "$manifest" ]; then
  echo "$manifest is missing: it is written by 'cmake --install' of that build folder" >&2
  exit 1
fi
folders=
# The manifest's last line has no line end.
while IFS= read -r file || [ -n "$file" ]; do
  [ -n "$file" ] || continue
  if [ -e "$file" ] || [ -L "$file" ]; then
    rm -f -- "$file"
  fi
  folders="$folders$(dirname -- "$file")
"
done <"$manifest"
# The deepest folders first, each up to the folder named after the program (or its Python
# package's documents, python3-fendra); only those are removed, and only when empty.
printf '%s' "$folders" | sort -u -r | while IFS= read -r folder; do
  while :; do
    case $folder in
      */fendra | */python3-fendra) rmdir -- "$folder" 2>/dev/null || true; break ;;
      */fendra/* | */python3-fendra/*)
        rmdir -- "$folder" 2>/dev/null || true
        folder=$(dirname -- "$folder")
        ;;
      *) break ;;
    esac
  done
done
echo "removed the files listed in $manifest"
