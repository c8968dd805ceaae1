# SPDX-License-Identifier: MIT
# Wine for the checks: the environment, a prefix of our own, its dpi, and
# its end. Sourced; WINEPREFIX is set by the caller.

# No debug channels, no prompt to fetch wine-mono or wine-gecko (the
# program needs neither), no menu entries or file associations written
# into the user's desktop.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=,winemenubuilder.exe=d"
WINE_CMD=(wine)
# Wine's own texts (the system menu's) in English, whatever the machine's
# language: a Windows in English, where the program's texts stay German.
export LANG=C.UTF-8 LC_ALL=C.UTF-8

# wine_make_prefix DIR: a new prefix with Debian's fonts-wine faces in its
# Fonts folder, among them the bitmap MS Sans Serif of the designed font.
wine_make_prefix() {
    local dir=$1 font fonts
    rm -rf "$dir"
    mkdir -p "$(dirname "$dir")"
    WINEPREFIX=$dir wineboot -i >"$dir.log" 2>&1 || { cat "$dir.log" >&2; return 1; }
    WINEPREFIX=$dir wineserver -w
    fonts=$(dpkg -L fonts-wine 2>/dev/null | grep -iE '\.(fon|ttf|ttc)$')
    [[ -n $fonts ]] || { echo "fonts-wine lists no font files" >&2; return 1; }
    for font in $fonts; do cp "$font" "$dir/drive_c/windows/Fonts/"; done
    # Faces Windows has and Debian does not, as a Windows machine shows
    # them: by the metric-compatible face fontconfig puts in their place.
    local face family reg=$dir/replacements.reg
    printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\n' >"$reg"
    for face in "Courier New" Arial; do
        family=$(fc-match -f '%{family[0]}' "$face")
        [[ -n $family && $family != "$face" ]] && printf '"%s"="%s"\n' "$face" "$family" >>"$reg"
    done
    WINEPREFIX=$dir "${WINE_CMD[@]}" regedit /S "$(wine_path "$reg")" >/dev/null 2>&1
    WINEPREFIX=$dir wineserver -k
    WINEPREFIX=$dir wineserver -w
}

# wine_copy_prefix FROM TO: a prefix of its own for one script. Its files
# are links to the made one's (Wine's DLLs take some 700 MB, and Wine
# writes none of them), its registry files copies: Wine replaces a saved
# registry file as a whole, but the copies keep each script's changes its
# own whatever it does.
wine_copy_prefix() {
    [[ -f $1/system.reg ]] || { echo "no Wine prefix at $1" >&2; return 1; }
    rm -rf "$2"
    cp -al "$1" "$2" || return 1
    local reg
    for reg in "$2"/*.reg; do
        cp --remove-destination "$1/${reg##*/}" "$reg"
    done
}

# wine_set_dpi DPI: the pixels per inch Wine gives its processes, set as
# Windows' display settings set it, for the user (HKCU\Control
# Panel\Desktop, LogPixels). Wine 8 reads that one where it is set and the
# hardware profile's (HKLM\System\CurrentControlSet\Hardware
# Profiles\Current\Software\Fonts) otherwise: both are set, so that
# neither a release that reads the other nor the prefix's own value counts.
wine_set_dpi() {
    local hex
    hex=$(printf '%08x' "$1")
    cat >"$WINEPREFIX/dpi.reg" <<EOF
REGEDIT4

[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Hardware Profiles\\Current\\Software\\Fonts]
"LogPixels"=dword:$hex

[HKEY_CURRENT_USER\\Control Panel\\Desktop]
"LogPixels"=dword:$hex
EOF
    "${WINE_CMD[@]}" regedit /S "$(wine_path "$WINEPREFIX/dpi.reg")" >/dev/null 2>&1
    wineserver -w
}

# wine_set_managed Y|N: whether Wine leaves the programs it starts from now
# on to the X window manager (Y, its default) or places, sizes and frames
# their windows itself (N).
wine_set_managed() {
    "${WINE_CMD[@]}" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d "$1" /f >/dev/null 2>&1
}

# wine_path PATH: the Windows path of a file (drive Z: is the root).
wine_path() {
    local p
    p=$(realpath "$1")
    echo "Z:${p//\//\\}"
}

# wine_end: the prefix's wineserver and every process of it ended, and
# waited for: nothing of Wine outlives the script.
wine_end() {
    wineserver -k 2>/dev/null
    wineserver -w 2>/dev/null
}
