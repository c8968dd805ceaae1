#!/bin/bash
# SPDX-License-Identifier: MIT
# The program's taskbar button under Wine, on the private X server and
# manager of tests/e2e/with-x.sh:  with-x.sh taskbar.sh pKavrilent1.exe
# First what Windows decides (taskbar.exe, through the Win32 API), then
# what an X taskbar reads of the same windows: the application's window
# listed under its title, the form kept off the taskbar.
#   TASKBAR    taskbar.exe; WINEPREFIX a prefix of this test's own
set -u
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=,winemenubuilder.exe=d"
failed=0
check() { # WHAT EXPECTED SEEN
    if [[ $2 == "$3" ]]; then echo "PASS: $1"; else echo "FAIL: $1 -- expected '$2', seen '$3'"; failed=1; fi
}
finish() {
    wineserver -k 2>/dev/null
    wineserver -w 2>/dev/null
}
trap finish EXIT

# Without arguments it gives its usage and 2: a 32-bit build needs Wine's
# 32-bit half, which Debian has only with the i386 architecture added.
wine "$TASKBAR" >/dev/null 2>&1
[[ $? == 2 ]] || { echo "SKIP: this Wine does not run $TASKBAR"; exit 77; }
wine "$TASKBAR" "Z:$KAVRILENT" || failed=1

wine "$KAVRILENT" &
program=$!
application=
for _ in $(seq 300); do
    application=$(xdotool search --onlyvisible --name '^pkavrilent1$' 2>/dev/null | head -1)
    form=$(xdotool search --onlyvisible --name '^Kavrilent-Doverarar \(V1\.0\)$' 2>/dev/null | head -1)
    [[ -n $application && -n $form ]] && break
    sleep 0.1
done
if [[ -z $application || -z $form ]]; then
    check "X: the application's window and the form mapped" yes no
    kill "$program"
    exit 1
fi
skips() { xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR && echo yes || echo no; }
transient() { xprop -id "$1" WM_TRANSIENT_FOR | sed -n 's/.*# //p'; }
check "X: the application's window is on the taskbar" no "$(skips "$application")"
check "X: the form is not" yes "$(skips "$form")"
check "X: the form is transient for the application's window" "$(printf '0x%x' "$application")" "$(transient "$form")"
# Wine gives no other process the class's icon; X's taskbar reads this.
check "X: the application's window has the program icon" yes \
    "$(xprop -id "$application" _NET_WM_ICON | grep -q 'Icon (32 x 32)' && echo yes || echo no)"
check "X: the manager lists the application's title" yes \
    "$(wmctrl -l | grep -q ' pkavrilent1$' && echo yes || echo no)"
# The X taskbar's close, to the application's window.
wmctrl -i -c "$application"
status=running
for _ in $(seq 200); do
    kill -0 "$program" 2>/dev/null || { wait "$program"; status=$?; break; }
    sleep 0.1
done
check "X: the taskbar's close ends the program with exit code 0" 0 "$status"
[[ $status == running ]] && kill "$program"
exit $failed
