# SPDX-License-Identifier: MIT
# Shared by run.sh and test.sh: installs what is missing, configures once,
# builds incrementally. Sourced, not run.

build_packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-private-dev libxcb1-dev libx11-dev libfontconfig-dev
                fontconfig libwayland-dev wayland-protocols
                fonts-liberation2 fonts-wine qt6-translations-l10n)
# The Windows builds: MinGW-w64 for x86-64 and x86, Python for the glyph
# bitmaps, Wine for their tests, wixl for the installer.
windows_packages=(g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix binutils-mingw-w64-x86-64
                  binutils-mingw-w64-i686 python3 wine wine64 fonts-wine wixl msitools)

# installed_for PACKAGE[:ARCH]: installed for that architecture (by default
# this machine's), or as a package for all. A root that holds another
# architecture's build dependencies (a cross build) has the same names
# installed for that one, and those do not build natively.
installed_for() {
    local name=${1%%:*} arch=${1#*:}
    [[ $1 == *:* ]] || arch=$(dpkg --print-architecture)
    dpkg-query -W -f='${Status} ${Architecture}\n' "$name" 2>/dev/null |
        grep -qE "^install ok installed ($arch|all)\$"
}

# Installs the Debian packages among "$@" that are not installed yet. A
# package this release does not have (fonts-wine after Debian 13,
# kglobalacceld before it) is left out with a note: what needs it says so.
ensure_packages() {
    local missing=() pkg
    for pkg in "$@"; do
        installed_for "$pkg" || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || { echo "Needs root or sudo to install: ${missing[*]}" >&2; return 1; }
        sudo=(sudo)
    fi
    # Package lists are fetched when there are none yet or when they know
    # one of the missing packages: a package the release lacks costs no
    # fetch on each later run.
    local known=()
    for pkg in "${missing[@]}"; do
        apt-cache show --no-all-versions "$pkg" >/dev/null 2>&1 && known+=("$pkg")
    done
    if [ ${#known[@]} -gt 0 ] || ! compgen -G '/var/lib/apt/lists/*_Packages*' >/dev/null; then
        "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
        known=()
        for pkg in "${missing[@]}"; do
            apt-cache show --no-all-versions "$pkg" >/dev/null 2>&1 && known+=("$pkg")
        done
    fi
    local absent=()
    for pkg in "${missing[@]}"; do
        [[ " ${known[*]} " == *" $pkg "* ]] || absent+=("$pkg")
    done
    [ ${#absent[@]} -eq 0 ] || echo "Not in this release, left out: ${absent[*]}" >&2
    [ ${#known[@]} -eq 0 ] && return 0
    echo "Installing: ${known[*]}" >&2
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${known[@]}" >&2
    installed_now=1
}

# Configures build/ on the first run, and again after packages came in
# (./run.sh configured without the test tools and fonts that ./test.sh
# installs later); builds what changed.
build_project() {
    if [ ! -f build/build.ninja ]; then
        cmake -S . -B build -G Ninja -DKAVRILENT_WERROR=ON "$@"
    elif [ -n "${installed_now:-}" ]; then
        cmake -S . -B build "$@"
    fi
    cmake --build build
}

# Configures and builds one Windows preset (windows-x64, windows-x86).
build_windows() {
    [ -f "build-$1/build.ninja" ] || cmake --preset "$1"
    cmake --build --preset "$1"
}
