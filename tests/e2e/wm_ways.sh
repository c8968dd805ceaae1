# SPDX-License-Identifier: MIT
# What each window manager offers the user, and where a maximised window
# goes; sourced by the scripts that act as a user would.

# manager: keyboard resize key | modifier drag (key:button) | maximise key |
#          title double click toggles maximise (yes/no) | maximise button's
#          distance from the frame's right edge (mutter's and metacity's
#          default button layout has only a close button) | the modal
#          dialog offered to be minimised (yes/no; where it is, the manager
#          takes the main window with it). kwin binds no key to resize (only
#          its window menu offers it), fluxbox none at all.
declare -A WAYS=(
    [openbox]="alt+F8|alt:3|alt+F10|yes|26|yes"
    [mutter]="alt+F8|super:2|alt+F10|yes||no"
    [metacity]="alt+F8|super:2|alt+F10|yes||no"
    [kwin_x11]="|super:3|super+Prior|yes|54|yes"
    [xfwm4]="alt+F8|alt:3|alt+F10|yes|39|no"
    [icewm]="alt+F8|alt:3|alt+F10|yes|43|no"
    [fluxbox]="|alt:3|alt+F10|no|26|no"
    [none]="|||||"
)

# The maximised client lies inside the work area (or the screen, where the
# manager publishes none) and the frame covers it.
work_or_screen() { local a; a=$(work_area 2>/dev/null); echo "${a:-0 0 $SCREEN_W $SCREEN_H}"; }
fills_work_area() {
    local x y w h fx fy fw fh ax ay aw ah
    read -r x y w h < <(client_geom "$1")
    read -r fx fy fw fh < <(frame_geom "$1")
    read -r ax ay aw ah < <(work_or_screen)
    ((x >= ax && y >= ay && x + w <= ax + aw && y + h <= ay + ah &&
        fx <= ax && fy <= ay && fx + fw >= ax + aw && fy + fh >= ay + ah))
}
