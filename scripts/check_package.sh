#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package (`make package`) and checks it as a distribution would: lintian with
# no error and no warning, hardened and stripped binaries (read-only relocations bound at start,
# position-independent, stack protector, fortified C library functions) and the dependencies.
# With --twice it builds the package once more in a second folder and checks that both have the
# same bytes (reproducible; it compiles everything again, so CI leaves it out).
# Needs dpkg-deb and lintian. Usage: scripts/check_package.sh [BUILD] [--twice]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-package}
twice=${2:-}
fail() { echo "FAILED: $*" >&2; exit 1; }
for tool in dpkg-deb lintian readelf; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done

rm -f "$build"/fendra_*.deb "$build"/python3-fendra_*.deb
make --no-print-directory package PACKAGE_BUILD="$build" JOBS="${JOBS:-$(nproc)}"
debs=("$build"/fendra_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single package in $build: ${debs[*]}"
deb=$(realpath "${debs[0]}")

echo "lintian $deb"
lintian --fail-on error,warning --info "$deb" || fail "lintian found errors or warnings"
# The Python package, python3-fendra, comes from the same build when Python's development files
# are installed.
python_deb=
if compgen -G "$build/python3-fendra_*.deb" >/dev/null; then
  python_deb=$(realpath "$build"/python3-fendra_*.deb)
  echo "lintian $python_deb"
  lintian --fail-on error,warning --info "$python_deb" || fail "lintian found errors or warnings"
  python_depends=$(dpkg-deb --field "$python_deb" Depends)
  for d in python3-pandas libqt6sql6-sqlite "python3 (<<"; do
    [[ $python_depends == *"$d"* ]] || fail "python3-fendra's Depends lacks $d: $python_depends"
  done
  [ "$(dpkg-deb --field "$python_deb" Source)" = fendra ] || fail "python3-fendra is not of the source fendra"
fi

depends=$(dpkg-deb --field "$deb" Depends)
[[ $depends != *qt6-qpa-plugins* ]] || fail "Depends lists qt6-qpa-plugins: $depends"
[[ $depends == *libqt6sql6-sqlite* ]] || fail "Depends lacks the SQLite driver: $depends"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
dpkg-deb -x "$deb" "$tmp"
fortified=
binaries=("$tmp"/usr/bin/fendra "$tmp"/usr/bin/fendra-cli "$tmp"/usr/lib/*/fendra/fendra-cli-report.so)
if [ -n "$python_deb" ]; then
  dpkg-deb -x "$python_deb" "$tmp"
  binaries+=("$tmp"/usr/lib/python3/dist-packages/fendra/_core.*.so)
fi
for f in "${binaries[@]}"; do
  [ -f "$f" ] || fail "$f is not in the package"
  name=${f#"$tmp"}
  readelf -S "$f" | grep -q '\.symtab' && fail "$name is not stripped"
  dynamic=$(readelf -d "$f")
  grep -q 'BIND_NOW\|FLAGS_1.*NOW' <<<"$dynamic" || fail "$name is not bound at start (BIND_NOW)"
  readelf -l "$f" | grep -q GNU_RELRO || fail "$name has no read-only relocations (RELRO)"
  symbols=$(readelf --dyn-syms -W "$f")
  grep -q '__stack_chk_fail' <<<"$symbols" || fail "$name has no stack protector"
  fortified+=$(grep -o '__[a-z0-9_]*_chk@' <<<"$symbols" | grep -v __stack_chk || true)
done
# A binary calls a fortified function only where it has a call the compiler can check; lintian
# (hardening-no-fortify-functions) names one that calls the unchecked form. At least one must.
[ -n "$fortified" ] || fail "no binary uses fortified functions: built without _FORTIFY_SOURCE?"
for f in "$tmp"/usr/bin/fendra "$tmp"/usr/bin/fendra-cli; do
  readelf -h "$f" | grep -q 'DYN (' || fail "${f#"$tmp"} is not position-independent"
done
for f in "${binaries[@]}"; do
  ! readelf -S -W "$f" | grep -q '\.comment' || fail "${f#"$tmp"} keeps its .comment section"
done
# The installed module imports on the system's Python and reads the shipped database.
if [ -n "$python_deb" ]; then
  env -i HOME="$tmp" PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$tmp/usr/lib/python3/dist-packages" \
    /usr/bin/python3 -c "import fendra; print(len(fendra.batch(fendra.Database('$tmp/usr/share/fendra/DataFiles/dbFendra.mdb'))))" \
    >/dev/null || fail "the packaged Python module does not compute a batch"
fi
# The programs name no folder of the build machine.
if grep -l -r -F "$(pwd)" "$tmp"; then fail "the package names the build folder $(pwd)"; fi

if [ "$twice" = --twice ]; then
  again=$build-again
  rm -f "$again"/fendra_*.deb "$again"/python3-fendra_*.deb
  make --no-print-directory package PACKAGE_BUILD="$again" JOBS="${JOBS:-$(nproc)}" >/dev/null
  cmp "$deb" "$again"/fendra_*.deb || fail "the packages of $build and $again differ"
  [ -z "$python_deb" ] || cmp "$python_deb" "$again"/python3-fendra_*.deb ||
    fail "the Python packages of $build and $again differ"
  echo "reproducible: $build and $again give the same package, sha256 $(sha256sum <"$deb" | cut -c1-64)"
fi
echo "package $(basename "$deb"): lintian clean, hardened and stripped binaries, Depends: $depends"
[ -z "$python_deb" ] ||
  echo "package $(basename "$python_deb"): lintian clean, hardened and stripped module, Depends: $python_depends"
