#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The 32-bit Windows build and its checks under Wine. Debian's Wine runs a
# 32-bit program only with its i386 half (wine32), which needs the i386
# architecture added to dpkg: this script does that, so it is for a
# machine of its own such as CI's Debian root (.ci/run), never the user's.
#   scripts/debian-root.sh trixie tests/win32/run-x86.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
[ "$(id -u)" -eq 0 ] || { echo "$0: needs root: it adds the i386 architecture to dpkg" >&2; exit 1; }
source scripts/setup.sh
dpkg --print-foreign-architectures | grep -qx i386 || { dpkg --add-architecture i386 && apt-get update -qq; }
ensure_packages cmake ninja-build "${windows_packages[@]}" wine32:i386 fontconfig fonts-liberation2 \
    xvfb openbox xdotool wmctrl x11-utils xauth imagemagick dbus procps
build_windows windows-x86
tests/no-leftovers.sh ctest --preset windows-x86 -j "$(nproc)" "$@"
