#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Exits 0 where some client holds the keyboard, as a window manager does
for a keyboard move or resize, and 1 where none does. Found by trying to
grab it: a grab that succeeds is let go at once."""
import sys

from Xlib import X, display

d = display.Display()
status = d.screen().root.grab_keyboard(False, X.GrabModeAsync, X.GrabModeAsync, X.CurrentTime)
d.ungrab_keyboard(X.CurrentTime)
d.sync()
sys.exit(0 if status == X.AlreadyGrabbed else 1)
