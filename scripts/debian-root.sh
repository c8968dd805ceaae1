#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command (by default ./test.sh) on a copy of this tree inside a
# pristine Debian root of the named release, made with debootstrap from the
# machine's own apt mirror:
#
#   scripts/debian-root.sh trixie                 # the suite on Debian 13
#   scripts/debian-root.sh forky ./run.sh         # any command of the tree
#   KEEP_ROOT=1 scripts/debian-root.sh trixie bash   # keep the root afterwards
#   KAVRILENT_ROOT_DIR=/var/tmp/t13 KEEP_ROOT=1 scripts/debian-root.sh trixie ...
#                    # reuses that root if it is there: packages and build stay
#
# The minbase root is made once and kept as a tarball in $KAVRILENT_ROOTS
# (default /var/cache/kavrilent-roots); every run unpacks it afresh, so each
# run starts from a machine with no apt lists, compiler, git or sudo. The
# tree is copied in without build directories. Needs root.
set -euo pipefail

release=${1:?usage: $0 RELEASE [COMMAND...]}
shift
[ $# -gt 0 ] || set -- ./test.sh
top=$(cd "$(dirname "$0")/.." && pwd)
cache=${KAVRILENT_ROOTS:-/var/cache/kavrilent-roots}
[ "$(id -u)" -eq 0 ] || { echo "$0: needs root (debootstrap, chroot, mounts)" >&2; exit 1; }

# The machine's own Debian mirror, from deb822 or one-line sources.
mirror() {
    local uri
    uri=$(grep -hE '^URIs:' /etc/apt/sources.list.d/*.sources 2>/dev/null | awk '{print $2}' |
          grep -vE 'security' | grep -E '/debian/?$' | head -n1 || true)
    [ -n "$uri" ] || uri=$(grep -hE '^deb ' /etc/apt/sources.list 2>/dev/null | awk '{print $2}' |
                           grep -vE 'security' | grep -E '/debian/?$' | head -n1 || true)
    echo "${uri:-http://deb.debian.org/debian}"
}

pristine=$cache/$release-minbase.tar
if [ ! -f "$pristine" ]; then
    command -v debootstrap >/dev/null || { apt-get update -qq && apt-get install -y -qq debootstrap; }
    mkdir -p "$cache"
    staging=$(mktemp -d "$cache/.make-$release.XXXXXX")
    echo "Making a pristine $release root from $(mirror) ..." >&2
    # workaround: debootstrap-sid-script
    # A debootstrap older than the release has no script of its name; the
    # releases since have all been made the way sid is.
    script=()
    [ -e "/usr/share/debootstrap/scripts/$release" ] || script=(/usr/share/debootstrap/scripts/sid)
    debootstrap --variant=minbase "$release" "$staging" "$(mirror)" "${script[@]}" >&2
    rm -rf "$staging"/var/cache/apt/archives/*.deb "$staging"/var/lib/apt/lists/*
    chmod 755 "$staging"
    tar -C "$staging" -cf "$pristine.part" .
    mv "$pristine.part" "$pristine"
    rm -rf "$staging"
fi

work=${KAVRILENT_ROOT_DIR:-$(mktemp -d "${TMPDIR:-/var/tmp}/kavrilent-$release.XXXXXX")}
mkdir -p "$work"
mounted=()
cleanup() {
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount -l "${mounted[i]}" 2>/dev/null || true
    done
    if [ -z "${KEEP_ROOT:-}" ]; then
        rm -rf --one-file-system "$work"
    else
        echo "Root kept in $work" >&2
    fi
}
trap cleanup EXIT
mount_in() { # mount_in TARGET ARGS...
    local target=$1; shift
    mkdir -p "$target"
    mount "$@" "$target"
    mounted+=("$target")
}

[ -f "$work/etc/debian_version" ] || tar -C "$work" -xf "$pristine"
# A frozen snapshot's Release file may be past its date (testing's is, while
# the archive is not refreshed); set on every run, so that a root cached
# before is covered too.
echo 'Acquire::Check-Valid-Until "false";' >"$work/etc/apt/apt.conf.d/80kavrilent-snapshot"
# mktemp made the directories 0700; as / that would lock out every other
# user (the tests run compositors as nobody).
chmod 755 "$work"
# The root is a mount point of its own, as / is on a real machine: the
# tests' mount namespaces need that.
mount_in "$work" --bind "$work"
mount_in "$work/proc" -t proc proc
mount_in "$work/sys" --rbind /sys
mount_in "$work/dev" --rbind /dev
mount_in "$work/dev/pts" -t devpts -o newinstance,ptmxmode=0666 devpts
mount_in "$work/dev/shm" -t tmpfs -o mode=1777 tmpfs
cp -L /etc/resolv.conf "$work/etc/resolv.conf" 2>/dev/null || true

# This tree as it stands, committed or not, without build output.
mkdir -p "$work/src"
tar -C "$top" --exclude='./build' --exclude='./build-*' --exclude='./.git' -cf - . |
    tar -C "$work/src" -xf -
# A kept root has the copy from before (a link where shared/ is one).
rm -rf --one-file-system "$work/shared"
[ -d "$top/../shared" ] && cp -a "$top/../shared" "$work/shared"

echo "Running '$*' in a fresh $release root ($work)" >&2
rc=0
env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    TERM="${TERM:-dumb}" ${LANG:+LANG=$LANG} ${CI:+CI=$CI} \
    chroot "$work" /bin/bash -c 'cd /src && exec "$@"' bash "$@" || rc=$?
echo "$release: '$*' exited $rc" >&2
exit "$rc"
