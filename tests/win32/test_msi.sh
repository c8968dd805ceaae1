#!/bin/bash
# SPDX-License-Identifier: MIT
# The installer as a school's roll-out uses it: a silent install for all
# users, the program started from where it was installed, the Start menu
# shortcut and the uninstall entry, a silent uninstall that leaves nothing.
source "$(dirname "$0")/lib.sh"

[[ -f ${WIN32_MSI:-} ]] || { echo "SKIP: no installer built (wixl missing?): ${WIN32_MSI:-}"; exit 77; }
# Windows' own folders, as the prefix's Windows names them.
win_dir() { "${WINE_CMD[@]}" cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'; }
unix_of() { winepath -u "$1" 2>/dev/null; }
if [[ $WIN32_BITS == 32 ]]; then files=$(win_dir 'ProgramFiles(x86)'); else files=$(win_dir ProgramFiles); fi
[[ $files == *%* ]] && files=$(win_dir ProgramFiles)
program="$files\\Kavrilent-Doverarar\\pKavrilent1.exe"
# The Start menu for all users; Wine (8.0 seen) resolves an installer's
# ProgramMenuFolder to the user's own even with ALLUSERS=1, so the link is
# looked for in both there, and the installer's tables say what Windows is
# asked for (docs/workarounds.md).
common_menu="$(win_dir ProgramData)\\Microsoft\\Windows\\Start Menu\\Programs\\Kavrilent-Doverarar.lnk"
user_menu="$(win_dir APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs\\Kavrilent-Doverarar.lnk"
# workaround: wine-user-start-menu
shortcut() {
    local m
    for m in "$common_menu" "$user_menu"; do [[ -f $(unix_of "$m") ]] && { echo yes; return; }; done
    echo no
}
uninstall_keys() {
    "${WINE_CMD[@]}" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null |
        tr -d '\r' | awk '/^HKEY/ {key = $0} /DisplayName/ && /Kavrilent-Doverarar/ {print key}'
}

"${WINE_CMD[@]}" msiexec /i "$(wine_path "$WIN32_MSI")" /qn >"$E2E_OUT/install.log" 2>&1
check "silent install: exit code" 0 "$?"
check "the program in Program Files" yes "$([[ -f $(unix_of "$program") ]] && echo yes || echo no)"
check "the installer asks for a per-machine install" "ALLUSERS	1" "$(msiinfo export "$WIN32_MSI" Property | tr -d '\r' | grep '^ALLUSERS')"
check "its shortcut: Kavrilent-Doverarar in ProgramMenuFolder" "ProgramMenuFolder	Kavrilent-Doverarar" \
    "$(msiinfo export "$WIN32_MSI" Shortcut | tr -d '\r' | awk -F'\t' '$4 == "StartMenu" {print $2 "\t" $3}')"
check "the Start menu shortcut" yes "$(shortcut)"
key=$(uninstall_keys)
check "an uninstall entry" 1 "$(grep -c . <<<"$key")"

start_exe 1 "$(unix_of "$program")"
if wait_main; then
    check "started from the installed path: its title" "$TITLE" "$(probe form && awk -F'\t' '{print $NF}' <<<"$ANSWER")"
    probe keys alt+s
    wait_end
    check "started from the installed path: exit code" 0 "$STATUS"
fi

code=$(awk '{print $NF}' <<<"$key" | grep -o '{[0-9A-F-]*}')
"${WINE_CMD[@]}" msiexec /x "${code:-$(wine_path "$WIN32_MSI")}" /qn >"$E2E_OUT/uninstall.log" 2>&1
check "silent uninstall: exit code" 0 "$?"
check "uninstalled: no program folder" no "$([[ -e $(dirname "$(unix_of "$program")") ]] && echo yes || echo no)"
check "uninstalled: no shortcut" no "$(shortcut)"
check "uninstalled: no uninstall entry" "" "$(uninstall_keys)"
check "uninstalled: no key of ours" no "$("${WINE_CMD[@]}" reg query 'HKLM\Software\Kavrilent\Kavrilent-Doverarar' /v StartMenu >/dev/null 2>&1 && echo yes || echo no)"
summary
