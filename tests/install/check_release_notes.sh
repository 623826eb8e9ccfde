#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The release history in NEWS becomes one changelog entry and one metadata <release> per release,
# newest first, with the dates of NEWS; a NEWS whose first release is not the version built, or
# with a line of no known form, stops the configure step with the line's place.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }
# CMake wraps its messages: they are read with the line breaks as blanks.
notes() { cmake -DSOURCE="$source_dir" -DNEWS="$1" -DVERSION="$2" -DOUT="$tmp" \
            -P "$source_dir/tests/install/release_notes.cmake" 2>&1 | tr -s ' \n' ' '
          return "${PIPESTATUS[0]}"; }

notes "$source_dir/tests/data/news/two-releases" 2.12 >/dev/null || fail "two releases were refused"
versions=$(dpkg-parsechangelog -l "$tmp/changelog" --format rfc822 --all | sed -n 's/^Version: //p' |
  tr '\n' ' ')
[ "$versions" = "2.12-1 2.11-1 " ] || fail "changelog versions: $versions"
[ "$(dpkg-parsechangelog -l "$tmp/changelog" -S Timestamp)" = "$(date -u -d '2025-03-14 12:00' +%s)" ] ||
  fail "the newest entry's date is not that of NEWS"
[ "$(cat "$tmp/date")" = "2025-03-14 $(date -u -d '2025-03-14 12:00' +%s)" ] ||
  fail "release date and epoch: $(cat "$tmp/date")"
grep -qx "  \* Results & charts: one item with <angle brackets>; a semicolon" "$tmp/changelog" ||
  fail "the changelog does not keep the item's line: $(cat "$tmp/changelog")"
[ "$(grep -o 'release version="[0-9.]*" date="[0-9-]*"' "$tmp/releases.xml" | tr '\n' ' ')" = \
  'release version="2.12" date="2025-03-14" release version="2.11" date="2024-06-28" ' ] ||
  fail "metadata releases: $(cat "$tmp/releases.xml")"
grep -qF "<li>Results &amp; charts: one item with &lt;angle brackets&gt;; a semicolon and a second line.</li>" \
  "$tmp/releases.xml" || fail "the metadata item is not escaped and joined: $(cat "$tmp/releases.xml")"
# The project's own NEWS starts with the version it builds.
version=$(sed -n 's/^project(Fendra VERSION \([0-9.]*\) .*/\1/p' "$source_dir/CMakeLists.txt")
notes "$source_dir/NEWS" "$version" >/dev/null || fail "the project's NEWS was refused"

# A bump of the version without its release notes, and a line of no known form.
out=$(notes "$source_dir/tests/data/news/two-releases" 2.13) && fail "2.13 without notes was accepted"
grep -q "the first release is 2.12, but the project builds 2.13" <<<"$out" || fail "message: $out"
sed 's/^  \* A second item\./ A second item./' "$source_dir/tests/data/news/two-releases" >"$tmp/bad"
out=$(notes "$tmp/bad" 2.12) && fail "a malformed line was accepted"
grep -q "bad:6: neither a release" <<<"$out" || fail "message: $out"
echo "release notes: one changelog entry and one metadata release per release of NEWS"
