#!/bin/bash
# SPDX-License-Identifier: MIT
# Makes the Wine prefix the Windows checks copy:  prefix.sh DIR
set -u
source "$(dirname "$0")/wine.sh"
wine_make_prefix "$1"
