#!/usr/bin/env bash
# make test on Debian 13 as a new user of that release would run it: a minimal Debian 13 system
# made once with debootstrap and kept in a cache folder, a fresh clone of this checkout's HEAD in
# it, and make test there, as root, without a display. Arguments, if any, are run there instead
# of make test (such as: ctest --preset tests -R Gnome). The packages make test installs stay in
# the cached system, so later runs start from them.
set -euo pipefail

source_tree=$(cd "$(dirname "$0")/.." && pwd)
cache=${ANIMACOES_DEBIAN13_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/animacoes/debian-13}
root=$cache/root
mirror=${ANIMACOES_DEBIAN_MIRROR:-http://deb.debian.org/debian}

if [ "$(id -u)" -ne 0 ]; then
  echo "The Debian 13 run needs root (debootstrap, chroot, mounts)." >&2
  exit 1
fi

mkdir -p "$cache"
if [ -z "${ANIMACOES_DEBIAN13_NAMESPACE:-}" ]; then
  # One run at a time: the cached system and its clone are shared.
  exec 9> "$cache/lock"
  flock 9
  # A run that was killed (a session ended, a CI timeout) may have left its mounts behind,
  # which would make mount fail and rm -rf reach the host's /dev.
  findmnt -rn -o TARGET | while read -r target; do
    case $target in "$root"/*) echo "$target" ;; esac
  done | sort -r | while read -r target; do
    umount -l "$target"
  done
  # The mounts and the processes live in namespaces of their own, so they go with the run
  # however it ends.
  exec unshare --mount --propagation private --pid --fork --kill-child \
    env ANIMACOES_DEBIAN13_NAMESPACE=1 bash "$0" "$@"
fi

if [ ! -e "$root/.animacoes-complete" ]; then
  echo "Making a minimal Debian 13 system in $root (log: $cache/debootstrap.log)"
  rm -rf "$root"
  if ! debootstrap --variant=minbase --include=git,make,ca-certificates trixie "$root" "$mirror" \
      > "$cache/debootstrap.log" 2>&1; then
    tail -20 "$cache/debootstrap.log"
    echo "debootstrap failed." >&2
    exit 1
  fi
  touch "$root/.animacoes-complete"
fi

mount -t proc proc "$root/proc"
mount -t sysfs sys "$root/sys"
# The real-window tests put their children in a cgroup of their own, which dies with the test.
if grep -q " cgroup2 " /proc/mounts; then
  mount -t cgroup2 cgroup2 "$root/sys/fs/cgroup"
fi
mount --bind /dev "$root/dev"
mount -t devpts devpts "$root/dev/pts"
mount -t tmpfs tmpfs "$root/dev/shm"
mount -t tmpfs tmpfs "$root/tmp"
mount -t tmpfs tmpfs "$root/run"
cp /etc/resolv.conf "$root/etc/resolv.conf"

rm -rf "$root/work/animacoes"
mkdir -p "$root/work"
git clone -q "$source_tree" "$root/work/animacoes"

command=${*:-make test}
echo "$command on Debian 13 ($(cat "$root/etc/debian_version"))"
chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
  bash -c 'cd /work/animacoes && eval "$0"' "$command" < /dev/null
