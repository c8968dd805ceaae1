#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian source and binary packages of this tree in a fresh root
# of a release, checks them with lintian, builds them a second time from the
# source package, later and in another directory, to compare the bytes, and
# runs the autopkgtest against the built packages in a second fresh root:
#
#   scripts/debian-package.sh bookworm     # or trixie, forky
#   DEB_BUILD_OPTIONS=nocheck scripts/debian-package.sh trixie
#   scripts/debian-package.sh trixie arm64 # cross-built, e.g. for a Raspberry Pi
#
# With an architecture other than this machine's, the package is cross-built
# as Debian does it (`apt-get build-dep -a ARCH`, `dpkg-buildpackage -a ARCH`)
# with the tests run under qemu-user, and its program is checked to be built
# for that architecture; the autopkgtest needs a machine of that architecture
# and is left out.
#
# Packages and logs land in build-deb/RELEASE/ (build-deb/RELEASE-ARCH/ for
# another architecture). Fails on any error, on any lintian error or
# warning, on differing bytes and on a failed test. Needs root
# (scripts/debian-root.sh).
set -euo pipefail

# Inside a root: the steps of one stage, on the tree copied to /src.
in_root() {
    local stage=$1 options=$2 arch=${3:-$(dpkg --print-architecture)}
    export DEBIAN_FRONTEND=noninteractive
    local cross=()
    if [ "$arch" != "$(dpkg --print-architecture)" ]; then
        dpkg --add-architecture "$arch"
        cross=(-a "$arch")
    fi
    apt-get update -qq
    case $stage in
    build)
        # nocheck leaves out the tests and, as a build profile, what only
        # they need.
        # A cross build has the cross profile, as Debian's builders set it
        # (apt before 3.0 does not with -a alone).
        local names=() profiles=() apt_profiles=()
        [[ " $options " == *" nocheck "* ]] && names+=(nocheck)
        [ ${#cross[@]} -eq 0 ] || names+=(cross)
        if [ ${#names[@]} -gt 0 ]; then
            local list
            list=$(IFS=,; echo "${names[*]}")
            profiles=(--build-profiles="$list") apt_profiles=(-P "$list")
        fi
        apt-get install -y -qq --no-install-recommends dpkg-dev lintian faketime >/dev/null
        [ ${#cross[@]} -eq 0 ] ||
            apt-get install -y -qq --no-install-recommends "crossbuild-essential-$arch" >/dev/null
        apt-get build-dep -y -qq --no-install-recommends "${cross[@]}" "${apt_profiles[@]}" ./ >/dev/null

        local name version upstream epoch
        name=$(dpkg-parsechangelog -S Source)
        version=$(dpkg-parsechangelog -S Version)
        upstream=${version%-*}
        epoch=$(dpkg-parsechangelog -S Timestamp)
        # The orig tarball: the tree without debian/, in bytes that depend
        # on its contents and the changelog's date alone.
        rm -rf /build /var/tmp/elsewhere
        mkdir -p /build/first
        tar -C /src --exclude=./debian --exclude=./build-deb --sort=name --format=gnu \
            --mtime="@$epoch" --owner=0 --group=0 --numeric-owner \
            --transform="s|^\.|$name-$upstream|" -cf - . |
            gzip -9n >"/build/first/${name}_$upstream.orig.tar.gz"
        mkdir "/build/first/$name-$upstream"
        tar -C "/build/first/$name-$upstream" -xzf "/build/first/${name}_$upstream.orig.tar.gz" --strip-components=1
        cp -a /src/debian "/build/first/$name-$upstream/"

        local start=$SECONDS
        echo "== dpkg-buildpackage -us -uc ${cross[*]} (DEB_BUILD_OPTIONS=$options)"
        (cd "/build/first/$name-$upstream" &&
            DEB_BUILD_OPTIONS="parallel=4 $options" dpkg-buildpackage -us -uc "${cross[@]}" "${profiles[@]}")
        echo "== first build: $((SECONDS - start)) s"

        local changes
        changes=$(ls /build/first/"${name}_${version}"_*.changes)
        echo "== lintian --pedantic on $(basename "$changes") and what it lists:" \
            $(sed -n '/^Files:/,/^[^ ]/s/^ .* //p' "$changes")
        # The overrides are shown with their reasons; lintian 2.116 would
        # then count overridden tags for --fail-on, so its E: and W: lines
        # decide.
        lintian --pedantic --display-info --show-overrides --fail-on none --tag-display-limit 0 \
            "$changes" | tee /build/lintian.log
        if grep -q '^[EW]: ' /build/lintian.log; then
            echo "== lintian: errors or warnings"
            return 1
        fi
        echo "== lintian: no error, no warning"

        # The quick CPack package of the same build tree: the same files and
        # the same relations, or the two have drifted apart.
        echo "== the CPack package against the Debian one"
        local tree=/build/first/$name-$upstream/obj-$(dpkg-architecture -a"$arch" -q DEB_HOST_GNU_TYPE 2>/dev/null)
        # dpkg-shlibdeps, which CPack calls, looks for the libraries of the
        # architecture dpkg-architecture names.
        dpkg-architecture -a"$arch" -c cmake --build "$tree" --target package >/build/cpack.log 2>&1 ||
            { cat /build/cpack.log; return 1; }
        local quick=$tree/${name}_${version}_$arch.deb
        # Library versions are left out: dh_shlibdeps and CPack call
        # dpkg-shlibdeps differently and get other lower bounds.
        describe() {
            dpkg-deb -c "$1" | awk '$1 !~ /^d/ {print "file", $6}' | sort
            dpkg-deb -f "$1" Depends Recommends | sed 's/ *([^)]*)//g'
            dpkg-deb -f "$1" Section Priority Homepage Description
        }
        describe "/build/first/$(basename "$quick")" >/build/debian.fields
        describe "$quick" >/build/cpack.fields
        local drift=0
        diff /build/debian.fields /build/cpack.fields || drift=1
        [ "$drift" -eq 0 ] || { echo "the CPack package differs from the Debian one (< Debian, > CPack)"; return 1; }
        echo "same files, relations, section and description"

        # The program is built for the package's architecture: its ELF
        # class, machine and flags are those of that architecture's libc.
        echo "== the program's architecture"
        local unpacked=/build/unpacked libc
        rm -rf "$unpacked"
        dpkg-deb -x /build/first/"${name}_${version}_$arch.deb" "$unpacked"
        elf_of() { LC_ALL=C readelf -h "$1" | grep -E '^ *(Class|Machine|Flags):' | sed 's/  */ /g'; }
        libc=/usr/lib/$(dpkg-architecture -a"$arch" -q DEB_HOST_MULTIARCH 2>/dev/null)/libc.so.6
        [ "$(dpkg-deb -f /build/first/"${name}_${version}_$arch.deb" Architecture)" = "$arch" ] ||
            { echo "the package is not for $arch"; return 1; }
        diff <(elf_of "$libc") <(elf_of "$unpacked/usr/bin/pKavrilent1") ||
            { echo "usr/bin/pKavrilent1 is not built for $arch (< $libc)"; return 1; }
        elf_of "$unpacked/usr/bin/pKavrilent1"

        # The second build: from the source package, 400 days later by the
        # clock it sees, in another and deeper directory, with another
        # umask, time zone, locale and number of jobs.
        local second=/var/tmp/elsewhere/second-build
        mkdir -p "$second"
        dpkg-source -x "/build/first/${name}_$version.dsc" "$second/$name-$upstream"
        start=$SECONDS
        (cd "$second/$name-$upstream" && umask 0002 &&
            faketime '+400 days' env TZ=Pacific/Auckland LC_ALL=C.UTF-8 DEB_BUILD_OPTIONS="parallel=2 $options" \
                dpkg-buildpackage -us -uc -b "${cross[@]}" "${profiles[@]}") >/build/second-build.log 2>&1 ||
            { tail -n 50 /build/second-build.log; return 1; }
        echo "== second build: $((SECONDS - start)) s"
        local deb differ=0
        echo "== reproducibility: the .debs of both builds"
        for deb in /build/first/*.deb; do
            if cmp "$deb" "$second/$(basename "$deb")"; then
                echo "identical: $(basename "$deb") $(sha256sum <"$deb" | cut -c1-16)"
            else
                differ=1
                apt-get install -y -qq --no-install-recommends diffoscope-minimal >/dev/null
                diffoscope "$deb" "$second/$(basename "$deb")" || true
            fi
        done
        [ $(ls "$second"/*.deb | wc -l) -eq $(ls /build/first/*.deb | wc -l) ] ||
            { echo "the builds made different sets of packages"; differ=1; }
        mkdir -p /build/out
        find /build/first -maxdepth 1 -type f -exec cp {} /build/out/ \;
        for deb in /build/first/*.deb; do
            echo "== $(basename "$deb")"
            dpkg-deb -f "$deb" Package Version Installed-Size Depends Recommends
        done
        return $differ
        ;;
    test)
        apt-get install -y -qq --no-install-recommends autopkgtest >/dev/null
        echo "== autopkgtest (null virt-server: this fresh root is the testbed)"
        autopkgtest --output-dir=/build/autopkgtest /build/out/*.changes -- null
        ;;
    esac
}
if [ "${1:-}" = --in-root ]; then
    shift
    in_root "$@"
    exit
fi

release=${1:?usage: $0 RELEASE [ARCH]}
arch=${2:-$(dpkg --print-architecture)}
top=$(cd "$(dirname "$0")/.." && pwd)
out=$top/build-deb/$release
[ "$arch" = "$(dpkg --print-architecture)" ] || out=$out-$arch
rm -rf "$out"
mkdir -p "$out"
options=${DEB_BUILD_OPTIONS:-}
roots=()
remove_roots() { local r; for r in "${roots[@]}"; do rm -rf --one-file-system "$r"; done; }
trap remove_roots EXIT

start=$SECONDS
# Build and lintian in one root, kept until its packages are copied out.
root=$(mktemp -d "${TMPDIR:-/var/tmp}/kavrilent-deb-$release.XXXXXX")
roots+=("$root")
rc=0
KAVRILENT_ROOT_DIR=$root KEEP_ROOT=1 "$top/scripts/debian-root.sh" "$release" \
    scripts/debian-package.sh --in-root build "$options" "$arch" 2>&1 | tee "$out/build.log" || rc=$?
[ -d "$root/build/out" ] && cp -a "$root/build/out/." "$out/"
rm -rf --one-file-system "$root"
[ "$rc" -eq 0 ] || { echo "$release: package build failed ($rc); see $out/build.log" >&2; exit "$rc"; }
echo "== $release $arch: built and checked in $((SECONDS - start)) s"
if [ "$arch" != "$(dpkg --print-architecture)" ]; then
    echo "== $release $arch: no autopkgtest (it needs a machine of that architecture)"
    exit 0
fi

# The autopkgtest in a root that has seen no build.
mid=$SECONDS
root=$(mktemp -d "${TMPDIR:-/var/tmp}/kavrilent-deb-$release.XXXXXX")
roots+=("$root")
mkdir -p "$root/build/out"
cp -a "$out/." "$root/build/out/"
rm -f "$root/build/out/build.log"
KAVRILENT_ROOT_DIR=$root KEEP_ROOT=1 "$top/scripts/debian-root.sh" "$release" \
    scripts/debian-package.sh --in-root test "$options" 2>&1 | tee "$out/autopkgtest.log" || rc=$?
[ -d "$root/build/autopkgtest" ] && cp -a "$root/build/autopkgtest" "$out/"
rm -rf --one-file-system "$root"
[ "$rc" -eq 0 ] || { echo "$release: autopkgtest failed ($rc); see $out/autopkgtest.log" >&2; exit "$rc"; }
echo "== $release: autopkgtest in $((SECONDS - mid)) s; all in $((SECONDS - start)) s"
