#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary prefix, checks the installed layout, validates the desktop
# entry, the metadata and the manual pages, and runs the installed programs as a user whose home
# is a fresh temporary folder: their model database is made from the shipped one and kept
# afterwards, and fendra-cli finds its report module in the installed layout. Also checks the
# licence: the LICENSE file and the SPDX line of every source file.
set -euo pipefail
build=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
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
    share/mime/packages/org.fendra.Fendra.xml \
    share/icons/hicolor/scalable/mimetypes/application-x-fendra-simulation.svg \
    share/icons/hicolor/48x48/mimetypes/application-x-fendra-simulation.png \
    share/man/man1/fendra.1.gz share/man/man1/fendra-cli.1.gz \
    share/doc/fendra/LICENSE share/doc/fendra/NEWS; do
  [ -f "$prefix/$f" ] || fail "$f is not installed"
done
# Only the Debian package carries the files of Debian's tools.
for f in share/doc/fendra/changelog.Debian.gz share/doc/fendra/copyright share/lintian; do
  [ ! -e "$prefix/$f" ] || fail "$f is installed outside the Debian package"
done
[ ! -e "$prefix/bin/DataFiles" ] || fail "bin/DataFiles is installed"
# The report module is a private library of fendra-cli, in lib/<multiarch>/fendra/.
[ -z "$(ls "$prefix/bin" | grep -vx -e fendra -e fendra-cli)" ] ||
  fail "bin/ holds more than the programs: $(ls "$prefix/bin")"
module=$(find "$prefix/lib" -name fendra-cli-report.so)
[[ $module == "$prefix"/lib/*/fendra/fendra-cli-report.so ]] ||
  fail "the report module is not in lib/<multiarch>/fendra/: ${module:-missing}"

desktop-file-validate "$prefix/share/applications/org.fendra.Fendra.desktop"
# The document type: a .fendra file is a Fendra simulation, which the desktop entry opens.
mime=$tmp/mime
mkdir -p "$mime/packages"
cp "$prefix/share/mime/packages/org.fendra.Fendra.xml" "$mime/packages/"
# (It also notes on standard error that the folder is not one the desktop searches.)
update-mime-database "$mime" 2>"$tmp/mime.log" || fail "the MIME type is not valid: $(cat "$tmp/mime.log")"
grep -q ':application/x-fendra-simulation:\*\.fendra$' "$mime/globs2" ||
  fail "*.fendra is not application/x-fendra-simulation: $(cat "$mime/globs2")"
grep -qx 'MimeType=application/x-fendra-simulation;' \
  "$prefix/share/applications/org.fendra.Fendra.desktop" || fail "the desktop entry has no MimeType"
grep -qx 'Exec=fendra %f' "$prefix/share/applications/org.fendra.Fendra.desktop" ||
  fail "the desktop entry does not hand the document to fendra"
metainfo=$prefix/share/metainfo/org.fendra.Fendra.metainfo.xml
appstreamcli validate --pedantic --no-net "$metainfo" >/dev/null ||
  { appstreamcli validate --pedantic --no-net "$metainfo"; fail "the metadata is not valid"; }
for page in fendra fendra-cli; do
  man_warnings=$(zcat "$prefix/share/man/man1/$page.1.gz" |
    LC_ALL=C.UTF-8 MANWIDTH=80 groff -man -ww -z 2>&1)
  [ -z "$man_warnings" ] || fail "manual page $page.1: $man_warnings"
done

# The licence: the GPL-3 text, and the SPDX line at the top of every source file.
if [ -f /usr/share/common-licenses/GPL-3 ]; then
  cmp -s "$source_dir/LICENSE" /usr/share/common-licenses/GPL-3 || fail "LICENSE is not the GPL-3 text"
else
  grep -q "GNU GENERAL PUBLIC LICENSE" "$source_dir/LICENSE" || fail "LICENSE is not the GPL text"
fi
if git -C "$source_dir" rev-parse --git-dir >/dev/null 2>&1; then
  sources=$(git -C "$source_dir" ls-files '*.cpp' '*.h' '*.cmake' '*CMakeLists.txt' '*.sh' '*.sql' \
    '*.1.in' '*.h.in' Makefile .ci/run scripts)
  missing=$(cd "$source_dir" && while read -r f; do
      head -n 3 "$f" | grep -q "SPDX-License-Identifier: GPL-3.0-or-later" || echo "$f"
    done <<<"$sources")
  [ -z "$missing" ] || fail "no SPDX line in: $missing"
fi

# The installation as users see it: nothing in it is writable.
chmod -R a-w "$prefix"
home=$tmp/home
mkdir "$home"
cli() { env -i HOME="$home" PATH=/usr/bin:/bin "$prefix/bin/fendra-cli" "$@"; }
desktop() { env -i HOME="$home" PATH=/usr/bin:/bin "$prefix/bin/fendra" "$@"; }
userdb=$home/.local/share/Fendra/dbFendra.mdb

# Both programs give the version CMake builds, without a display.
cmake_version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$cmake_version" ] || fail "no project version in $build/CMakeCache.txt"
for program in fendra fendra-cli; do
  out=$(env -i HOME="$home" "$prefix/bin/$program" --version) || fail "$program --version exited with $?"
  first=$(head -n 1 <<<"$out")
  [ "$(cut -d' ' -f1-2 <<<"$first")" = "$program $cmake_version" ] ||
    fail "$program --version says \"$first\", not version $cmake_version"
  grep -qF "GPL-3.0-or-later" <<<"$out" || fail "$program --version does not name the licence"
done
help=$(desktop --help) || fail "fendra --help exited with $?"
for text in "--db FILE" "-platform" "GPL-3.0-or-later" "[DOCUMENT.fendra]"; do
  grep -qF -- "$text" <<<"$help" || fail "fendra --help does not name $text"
done

# Without a display the desktop program says so, names fendra-cli and exits with 2.
status=0
out=$(desktop 2>&1) || status=$?
[ "$status" -eq 2 ] || fail "fendra without a display exited with $status: $out"
grep -qF "no display was found" <<<"$out" && grep -qF "fendra-cli computes without one" <<<"$out" ||
  fail "fendra without a display says: $out"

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
# The report module is found from the installed layout.
mkdir "$tmp/out"
cli run --chemical Toluene --plant "Original System" --inflow 1 --pdf "$tmp/out/report.pdf" \
  --db "$prefix/share/fendra/DataFiles/dbFendra.mdb" >/dev/null || fail "run --pdf exited with $?"
[ "$(head -c 4 "$tmp/out/report.pdf")" = "%PDF" ] || fail "the installed fendra-cli wrote no PDF"

# The Python package, when built, is in the prefix's dist-packages folder where Debian's python3
# looks (under /usr/local: lib/python3.X/dist-packages), and finds the installed programs' files:
# Database() is the user's own model database, as for fendra-cli.
package=$(find "$prefix/lib" -path '*/dist-packages/fendra/__init__.py')
if [ -n "$package" ]; then
  site=$(dirname "$(dirname "$package")")
  [[ ${site#"$prefix"/} =~ ^lib/python3(\.[0-9]+)?/dist-packages$ ]] ||
    fail "the Python package is not in lib/python3.X/dist-packages: ${site#"$prefix"/}"
  # A module of the sanitizer build loads after the sanitizer's runtime and the C++ library.
  libs=$(ldd "$site"/fendra/_core*.so)
  asan=$(awk '/libasan/ {print $3}' <<<"$libs")
  preload=${asan:+$asan:$(awk '/libstdc\+\+/ {print $3}' <<<"$libs")}
  out=$(env -i HOME="$home" PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$site" LD_PRELOAD="$preload" \
    ASAN_OPTIONS=detect_leaks=0 /usr/bin/python3 -c \
    "import fendra; db = fendra.Database(); print(db.path, db.read_only, len(fendra.batch(db)) > 0)") ||
    fail "the installed Python package does not compute: $out"
  [ "$out" = "$userdb True True" ] || fail "the installed Python package says: $out"
fi

# scripts/uninstall.sh removes every installed file and Fendra's folders, and keeps the user's.
chmod -R u+w "$prefix"
sh "$source_dir/scripts/uninstall.sh" "$build" >/dev/null || fail "uninstall.sh exited with $?"
left=$(find "$prefix" \( -type f -o -name '*fendra*' \) -print)
[ -z "$left" ] || fail "left after uninstall.sh: $left"
[ -f "$userdb" ] || fail "uninstall.sh removed the user's database"
echo "installed layout, licence, versions, desktop entry, metadata, manual pages, report module," \
  "the user's database and the removal: all as expected"
