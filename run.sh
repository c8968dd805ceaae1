#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the program if needed and starts it.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
ensure_packages "${build_packages[@]}"
build_project
exec build/pKavrilent1 "$@"
