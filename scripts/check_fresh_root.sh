#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The README's two commands on a fresh Debian 12: debootstraps a minimal root that holds nothing
# but Debian's required packages, git and ca-certificates, clones this repository's current commit
# into it and runs the commands exactly as the README gives them, timing each:
#   - as a user without sudo: the commands stop at once with one sentence naming the packages;
#   - as root, in one copy of the fresh root;
#   - as a user with sudo, in another copy.
# On a machine without a display, the run command shows the command-line example. Needs root,
# debootstrap and a Debian mirror; it takes a few minutes and a few GB, so CI does not run it.
# Usage: scripts/check_fresh_root.sh [--cpus N] [--keep] [--mirror URL] [--only root|sudo]
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$(pwd)
cpus=
keep=
only=
mirror=http://deb.debian.org/debian
while [ $# -gt 0 ]; do
  case $1 in
    --cpus) cpus=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    --mirror) mirror=$2; shift 2 ;;
    --only) only=$2; shift 2 ;;
    *) echo "usage: $0 [--cpus N] [--keep] [--mirror URL] [--only root|sudo]" >&2; exit 2 ;;
  esac
done
fail() { echo "FAILED: $*" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || fail "debootstrap and chroot need root"
command -v debootstrap >/dev/null || fail "debootstrap is not installed (apt-get install debootstrap)"

work=$(mktemp -d /var/tmp/fendra-fresh-root.XXXXXX)
mounted=()
cleanup() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2>/dev/null || true; done
  if [ -n "$keep" ]; then
    echo "kept $work"
  elif ! grep -q " $work/" /proc/mounts; then
    rm -rf --one-file-system "$work"
  else
    echo "$work still has mounts; not removed" >&2
  fi
}
trap cleanup EXIT

elapsed() { echo "$(($(date +%s) - $1))"; }
started=$(date +%s)
echo "debootstrap bookworm (minbase, git, ca-certificates) from $mirror"
debootstrap --variant=minbase --include=git,ca-certificates bookworm "$work/base" "$mirror" \
  >"$work/debootstrap.log" 2>&1 || { tail -n 20 "$work/debootstrap.log"; fail "debootstrap failed"; }
echo "fresh root made in $(elapsed "$started") s"

# Runs a shell command in root $1 as user $2 (root or a user name), with the environment a login
# on a headless machine has: no display, the user's own home.
in_root() {
  local dir=$1 user=$2 command=$3 home=/root
  [ "$user" = root ] || home=/home/$user
  local run=(chroot "$dir")
  [ "$user" = root ] || run+=(runuser -u "$user" --)
  local limit=()
  [ -z "$cpus" ] || limit=(taskset -c "0-$((cpus - 1))")
  "${limit[@]}" "${run[@]}" env -i HOME="$home" USER="$user" LANG=C.UTF-8 TERM=dumb \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin sh -c "cd && $command"
}

prepare() {
  local dir=$1 user=$2 home=/root
  cp -a "$work/base" "$dir"
  cp /etc/resolv.conf "$dir/etc/resolv.conf"
  mount -t proc proc "$dir/proc" && mounted+=("$dir/proc")
  mount --bind /dev "$dir/dev" && mounted+=("$dir/dev")
  mount -t devpts devpts "$dir/dev/pts" && mounted+=("$dir/dev/pts")
  mount -t tmpfs shm "$dir/dev/shm" && mounted+=("$dir/dev/shm")
  if [ "$user" != root ]; then
    home=/home/$user
    chroot "$dir" useradd --create-home --shell /bin/bash "$user"
  fi
  git clone --quiet --no-hardlinks "$source_dir" "$dir$home/fendra"
  git -C "$dir$home/fendra" checkout --quiet "$(git rev-parse HEAD)"
  [ "$user" = root ] || chroot "$dir" chown -R "$user:$user" "$home/fendra"
}

# Times the README's two commands; the run command must end with the example's results, the
# test command with every test passed.
readme_commands() {
  local dir=$1 user=$2 label=$3 t out
  t=$(date +%s)
  out=$(in_root "$dir" "$user" "cd fendra && sh scripts/make.sh run" 2>&1) ||
    { tail -n 30 <<<"$out"; fail "$label: the run command failed"; }
  local run_s
  run_s=$(elapsed "$t")
  grep -q "No display found" <<<"$out" && grep -q "Overall losses" <<<"$out" ||
    { tail -n 30 <<<"$out"; fail "$label: the run command showed no example"; }
  t=$(date +%s)
  out=$(in_root "$dir" "$user" "cd fendra && sh scripts/make.sh test" 2>&1) ||
    { tail -n 40 <<<"$out"; fail "$label: the test command failed"; }
  local test_s summary
  test_s=$(elapsed "$t")
  summary=$(grep -E "tests passed, [0-9]+ tests failed out of" <<<"$out" | tail -n 1)
  echo "$label: run command $run_s s, test command $test_s s ($summary)"
}

if [ -z "$only" ] || [ "$only" = root ]; then
  prepare "$work/as-root" root
  # A user without sudo is told which packages to ask for, before anything is installed.
  chroot "$work/as-root" useradd --create-home --shell /bin/bash guest
  git clone --quiet --no-hardlinks "$source_dir" "$work/as-root/home/guest/fendra"
  chroot "$work/as-root" chown -R guest:guest /home/guest/fendra
  status=0
  out=$(in_root "$work/as-root" guest "cd fendra && sh scripts/make.sh run" 2>&1) || status=$?
  [ "$status" -ne 0 ] && grep -q "which only root can install: .*make" <<<"$out" ||
    { echo "$out"; fail "a user without sudo was not told what to install"; }
  echo "user without sudo (exit $status): $(tail -n 1 <<<"$out")"
  readme_commands "$work/as-root" root "root"
fi
if [ -z "$only" ] || [ "$only" = sudo ]; then
  prepare "$work/as-sudo" dev
  chroot "$work/as-sudo" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq sudo >/dev/null
  echo "dev ALL=(ALL) NOPASSWD: ALL" >"$work/as-sudo/etc/sudoers.d/dev"
  chmod 0440 "$work/as-sudo/etc/sudoers.d/dev"
  readme_commands "$work/as-sudo" dev "user with sudo"
fi
echo "fresh-root check passed in $(elapsed "$started") s"
