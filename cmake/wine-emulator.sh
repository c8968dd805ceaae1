#!/bin/sh
# SPDX-License-Identifier: MIT
# How CTest runs a Windows test program on Linux: under Wine, in the prefix
# the test names (WINEPREFIX), and returning only once the prefix's
# wineserver has ended, which outlives its last program by a few seconds:
# the suite leaves no process behind.
wine "$@"
status=$?
wineserver -w
exit $status
