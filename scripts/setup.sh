# Shared by run.sh and test.sh: installs what is missing, configures once,
# builds incrementally. Sourced, not run.

build_packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-private-dev libxcb1-dev libx11-dev libfontconfig-dev
                libwayland-dev wayland-protocols
                fonts-liberation2 fonts-wine qt6-translations-l10n)

# Installs the Debian packages among "$@" that are not installed yet.
ensure_packages() {
    local missing=() pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || { echo "Needs root or sudo to install: ${missing[*]}" >&2; return 1; }
        sudo=(sudo)
    fi
    echo "Installing: ${missing[*]}" >&2
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# Configures build/ on the first run and builds what changed.
build_project() {
    if [ ! -f build/build.ninja ]; then
        cmake -S . -B build -G Ninja -DKAVRILENT_WERROR=ON "$@"
    fi
    cmake --build build
}
