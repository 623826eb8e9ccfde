#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary prefix, checks the installed layout, validates the desktop
# entry and the metadata, and runs the installed fendra-cli as a user whose home is a fresh
# temporary folder: their model database is made from the shipped one and kept afterwards.
set -euo pipefail
build=$1
tmp=$(mktemp -d)
trap 'chmod -R u+w "$tmp"; rm -rf "$tmp"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/fendra bin/fendra-cli \
    share/fendra/DataFiles/dbFendra.mdb share/fendra/HelpFiles/General.rtf \
    share/fendra/Images/Fendrav2.ico share/fendra/Images/Fendrav2.svg share/fendra/Images/Check.svg \
    share/applications/org.fendra.Fendra.desktop share/metainfo/org.fendra.Fendra.metainfo.xml \
    share/icons/hicolor/scalable/apps/org.fendra.Fendra.svg \
    share/icons/hicolor/16x16/apps/org.fendra.Fendra.png \
    share/icons/hicolor/48x48/apps/org.fendra.Fendra.png \
    share/icons/hicolor/256x256/apps/org.fendra.Fendra.png \
    share/man/man1/fendra-cli.1; do
  [ -f "$prefix/$f" ] || fail "$f is not installed"
done
[ ! -e "$prefix/bin/DataFiles" ] || fail "bin/DataFiles is installed"

desktop-file-validate "$prefix/share/applications/org.fendra.Fendra.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/org.fendra.Fendra.metainfo.xml" >/dev/null ||
  appstreamcli validate --no-net "$prefix/share/metainfo/org.fendra.Fendra.metainfo.xml"
man_warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 groff -man -ww -z "$prefix/share/man/man1/fendra-cli.1" 2>&1)
[ -z "$man_warnings" ] || fail "manual page: $man_warnings"

# The installation as users see it: nothing in it is writable.
chmod -R a-w "$prefix"
home=$tmp/home
mkdir "$home"
cli() { env -i HOME="$home" PATH=/usr/bin:/bin "$prefix/bin/fendra-cli" "$@"; }
userdb=$home/.local/share/Fendra/dbFendra.mdb

out=$(cli list chemicals) || fail "list chemicals exited with $?"
grep -qx Toluene <<<"$out" || fail "Toluene is not listed: $out"
[ -f "$userdb" ] || fail "the user's database $userdb was not made"
# Read whole first: grep -q stops at the first match, and the program writing the rest of the help
# into the closed pipe would then fail the line under pipefail.
help=$(cli --help) || fail "--help exited with $?"
grep -qF "Model database: $userdb" <<<"$help" || fail "--help does not name $userdb"

# The user's copy is theirs: a change is kept by the next start.
sqlite3 "$userdb" "DELETE FROM Chemicals WHERE Name = 'Toluene'"
out=$(cli list chemicals)
! grep -qx Toluene <<<"$out" || fail "the user's database was replaced"
[ -n "$out" ] || fail "no chemicals listed after the change"
echo "installed layout, desktop entry, metadata and the user's database: all as expected"
