#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the built program into a scratch DESTDIR and checks the tree that
# a distribution package would ship: exact file list, valid desktop entry and
# AppStream metadata, and that the entry's Icon and Exec resolve.
# Usage: test_install.sh <build-dir> <source-dir>
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 <build-dir> <source-dir>" >&2
    exit 2
fi
build_dir=$1
source_dir=$2
app_id=org.example.Kavrilent
binary=pKavrilent1
prefix=/usr

failures=0
pass() { echo "PASS: $*"; }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

# Lists regular files and links below a root, relative to it, sorted.
tree_of() { (cd "$1" && find . \( -type f -o -type l \) -printf '%P\n' | LC_ALL=C sort); }

# The program's install rule has no COMPONENT, so it and the desktop files
# share CMake's default component; the Debian-only files are apart.
app_root=$stage/app
if DESTDIR=$app_root cmake --install "$build_dir" --prefix "$prefix" --component Unspecified >"$stage/install.log" 2>&1; then
    pass "cmake --install --component Unspecified into DESTDIR"
else
    fail "cmake --install --component Unspecified failed:"
    cat "$stage/install.log"
    exit 1
fi
root=$app_root$prefix

expected="bin/$binary
share/applications/$app_id.desktop
share/icons/hicolor/32x32/apps/$app_id.png
share/icons/hicolor/scalable/apps/$app_id.svg
share/man/man1/kavrilent.1.gz
share/man/man1/$binary.1.gz
share/metainfo/$app_id.metainfo.xml"
actual=$(tree_of "$app_root" | sed "s|^${prefix#/}/||")
if [ "$actual" = "$expected" ]; then
    pass "installed tree holds exactly the expected files"
else
    fail "installed tree differs from the expected one (< expected, > installed):"
    diff <(echo "$expected") <(echo "$actual") || true
fi

# Permissions a package would carry.
if [ -x "$root/bin/$binary" ]; then
    pass "bin/$binary is executable"
else
    fail "bin/$binary is missing or not executable"
fi
bad_modes=$(find "$root/share" -type f ! -perm 0644 -printf '%m %P\n')
if [ -z "$bad_modes" ]; then
    pass "data files are mode 0644"
else
    fail "data files with other modes: $bad_modes"
fi

# Desktop entry.
desktop=$root/share/applications/$app_id.desktop
if [ -f "$desktop" ] && out=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$out" ]; then
    pass "desktop-file-validate: no error, no warning"
else
    fail "desktop-file-validate: ${out:-file missing}"
fi

entry() { sed -n "/^\[Desktop Entry\]/,/^\[/{s/^$1=//p}" "$desktop" 2>/dev/null | head -n 1; }
icon=$(entry Icon)
exec_line=$(entry Exec)
exec_cmd=${exec_line%% *}
wm_class=$(entry StartupWMClass)

if [ "$icon" = "$app_id" ] && [ -f "$root/share/icons/hicolor/32x32/apps/$icon.png" ] \
        && [ -f "$root/share/icons/hicolor/scalable/apps/$icon.svg" ]; then
    pass "Icon=$icon is installed in hicolor as 32x32 PNG and scalable SVG"
else
    fail "Icon='$icon' does not name the installed hicolor icons $app_id.png/.svg"
fi
png=$root/share/icons/hicolor/32x32/apps/$app_id.png
# PNG header: the IHDR width and height are big-endian at bytes 16-23.
if [ -f "$png" ] && [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] \
        && [ "$(od -An -j16 -N8 -tx1 "$png" | tr -d ' \n')" = 0000002000000020 ]; then
    pass "32x32 icon is a PNG of 32x32 pixels"
else
    fail "32x32 icon is not a 32x32 PNG"
fi
if grep -q '<svg' "$root/share/icons/hicolor/scalable/apps/$app_id.svg" 2>/dev/null; then
    pass "scalable icon is an SVG document"
else
    fail "scalable icon is not an SVG document"
fi

# Exec must name the binary itself, found on PATH at the prefix.
if [ "$exec_cmd" = "$binary" ] && [ -x "$root/bin/$exec_cmd" ]; then
    pass "Exec=$exec_line runs the installed $prefix/bin/$binary"
else
    fail "Exec='$exec_line' does not name the installed binary $binary"
fi
if [ "$wm_class" = "$binary" ]; then
    pass "StartupWMClass=$wm_class matches the program's window class"
else
    fail "StartupWMClass='$wm_class' should be $binary"
fi

# AppStream metadata.
metainfo=$root/share/metainfo/$app_id.metainfo.xml
if [ -f "$metainfo" ] && out=$(appstreamcli validate --no-net --no-color "$metainfo" 2>&1) \
        && ! grep -qE '^[EW]:' <<<"$out"; then
    pass "appstreamcli validate --no-net: no error, no warning"
else
    fail "appstreamcli validate --no-net: ${out:-file missing}"
fi
if grep -q "<id>$app_id</id>" "$metainfo" 2>/dev/null \
        && grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" \
        && grep -q "<binary>$binary</binary>" "$metainfo"; then
    pass "metainfo id, launchable and provided binary match the installed files"
else
    fail "metainfo id, launchable or provided binary do not match $app_id / $binary"
fi

# Manual page.
man_page=$root/share/man/man1/$binary.1.gz
if gzip -t "$man_page" 2>/dev/null && gzip -dc "$man_page" | grep -q '^\.TH PKAVRILENT1 1 '; then
    pass "manual page is gzip-compressed roff for section 1"
else
    fail "manual page is missing, not gzip or not a section 1 page"
fi
# `man kavrilent`, by the package's name, finds the same page.
if command -v man >/dev/null; then
    found=$(MANPATH=$root/share/man man -w kavrilent 2>/dev/null || true)
    if [ -n "$found" ] && [ "$(readlink -f "$found")" = "$(readlink -f "$man_page")" ]; then
        pass "man kavrilent finds the manual page"
    else
        fail "man kavrilent finds '$found', not $man_page"
    fi
else
    echo "SKIP: man not installed, the page's second name not looked up"
fi
if command -v groff >/dev/null; then
    if out=$(gzip -dc "$man_page" | groff -man -Tutf8 -K utf8 -ww -z 2>&1) && [ -z "$out" ]; then
        pass "manual page formats without groff warnings"
    else
        fail "groff warnings in the manual page: $out"
    fi
else
    echo "SKIP: groff not installed, manual page not formatted"
fi

# A plain install, as dh_auto_install makes it, is the program's tree alone:
# dh adds copyright, changelog and overrides from debian/ itself.
full_root=$stage/full
if DESTDIR=$full_root cmake --install "$build_dir" --prefix "$prefix" >"$stage/install.log" 2>&1; then
    full_actual=$(tree_of "$full_root" | sed "s|^${prefix#/}/||")
    if [ "$full_actual" = "$expected" ]; then
        pass "plain cmake --install holds exactly the program's files"
    else
        fail "plain cmake --install differs from the program's files (< expected, > installed):"
        diff <(echo "$expected") <(echo "$full_actual") || true
    fi
else
    fail "plain cmake --install failed:"
    cat "$stage/install.log"
fi

# The component only the CPack package takes: copyright, changelog and
# lintian overrides from debian/.
deb_root=$stage/debian
if DESTDIR=$deb_root cmake --install "$build_dir" --prefix "$prefix" --component debian >"$stage/install.log" 2>&1; then
    deb_expected="share/doc/kavrilent/changelog.Debian.gz
share/doc/kavrilent/copyright
share/lintian/overrides/kavrilent"
    deb_actual=$(tree_of "$deb_root" | sed "s|^${prefix#/}/||")
    if [ "$deb_actual" = "$deb_expected" ]; then
        pass "component 'debian' installs exactly copyright, changelog.Debian.gz and lintian overrides"
    else
        fail "component 'debian' installs: $(echo $deb_actual)"
    fi
    if cmp -s "$deb_root$prefix/share/doc/kavrilent/copyright" "$source_dir/debian/copyright" \
            && head -n 1 "$deb_root$prefix/share/doc/kavrilent/copyright" \
               | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$'; then
        pass "copyright file is the machine-readable one from the source tree"
    else
        fail "installed copyright file is not debian/copyright in DEP-5 format"
    fi
else
    fail "cmake --install --component debian failed:"
    cat "$stage/install.log"
fi

if [ "$failures" -eq 0 ]; then
    echo "install tree: all checks passed"
else
    echo "install tree: $failures check(s) failed"
    exit 1
fi
