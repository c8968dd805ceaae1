#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the program and runs the whole test suite: in-process tests on Qt's
# offscreen platform, end-to-end tests under Xvfb with openbox and the other
# window managers, and under headless Wayland compositors.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
ensure_packages "${build_packages[@]}" "${windows_packages[@]}" \
    xvfb openbox xdotool wmctrl x11-utils xauth imagemagick \
    at-spi2-core dbus dbus-x11 python3 python3-pyatspi gir1.2-atspi-2.0 procps \
    weston qt6-wayland \
    desktop-file-utils appstream dpkg-dev file groff-base \
    man-db \
    libxcb-damage0-dev libxcb-xtest0-dev valgrind xfonts-base fonts-dejavu-core tint2 \
    orca speech-dispatcher locales xclip python3-xlib \
    sway swaybg xwayland libgl1-mesa-dri grim wtype util-linux kwin-wayland libglib2.0-bin \
    mutter mutter-common gsettings-desktop-schemas dconf-gsettings-backend \
    metacity metacity-common kwin-x11 kwin-style-breeze kglobalacceld xfwm4 icewm fluxbox
build_project
# Both Windows builds, warnings as errors; the 64-bit one's tests run under
# Wine with the Linux suite below.
build_windows windows-x64
build_windows windows-x86
status=0
# The suite fails when a process it started is still running at its end.
tests/no-leftovers.sh ctest --test-dir build --output-on-failure -j "$(nproc)" "$@" || status=$?
tests/no-leftovers.sh ctest --preset windows-x64 -j "$(nproc)" "$@" || status=$?
# What this release could not run, and why, and the known faults the Windows
# checks met (CTest shows neither).
grep -h '^SKIP: \|^XFAIL: ' build/Testing/Temporary/LastTest.log build-windows-x64/Testing/Temporary/LastTest.log 2>/dev/null |
    sort -u >&2 || true
[ "$status" -eq 0 ] || exit "$status"

# In CI, and on request, the in-process suite and a 100,000-event soak run
# again under AddressSanitizer and UndefinedBehaviorSanitizer.
if [ -n "${CI:-}" ] || [ -n "${KAVRILENT_SANITIZE:-}" ]; then
    [ -f build-asan/build.ninja ] || cmake --preset asan
    cmake --build --preset asan
    tests/no-leftovers.sh ctest --preset asan -j "$(nproc)"
    cmake --build build-asan --target soak
fi
