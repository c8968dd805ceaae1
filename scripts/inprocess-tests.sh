#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the tree with warnings as errors and runs the in-process tests
# only: what needs no X server, manager or compositor. CI runs it on Debian
# testing, whose Qt compiles the code kept for newer Qt versions:
#
#   scripts/debian-root.sh forky scripts/inprocess-tests.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
# fc-list and the faces the font tests measure; dbus-uuidgen for the
# session bus test.
ensure_packages "${build_packages[@]}" fonts-dejavu-core dbus-bin
build_project -DKAVRILENT_REQUIRE_TEST_FACES=ON
tests/no-leftovers.sh ctest --test-dir build --output-on-failure -L inprocess -j "$(nproc)" "$@"
