#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""A window manager reduced to the properties it sets, for a server with no
manager: it claims the EWMH hints a real one claims, prints "ready", and
then, one line of stdin at a time, changes what a manager changes on a
client, answering "ok" once the server has it:

  state WID [ATOM...]        _NET_WM_STATE, e.g. _NET_WM_STATE_MAXIMIZED_VERT
  extents WID L R T B        _NET_FRAME_EXTENTS
  normal WID                 WM_STATE Normal
  configure WID X Y W H      the client's geometry
  workarea X Y W H           _NET_WORKAREA of the one desktop, on the root

so that a test can give a program a manager's steps in an order that a
real manager takes only now and then. Its _NET_WM_NAME is the first
argument, where given: the name of the manager whose steps it takes."""
import sys

from Xlib import X, Xatom, display

d = display.Display()
root = d.screen().root
atom = d.intern_atom
supported = ["_NET_SUPPORTED", "_NET_SUPPORTING_WM_CHECK", "_NET_WM_NAME", "_NET_WM_STATE",
             "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_FULLSCREEN",
             "_NET_WM_STATE_HIDDEN", "_NET_FRAME_EXTENTS", "_NET_WORKAREA"]
check = root.create_window(-1, -1, 1, 1, 0, X.CopyFromParent)
utf8 = atom("UTF8_STRING")
name = sys.argv[1] if len(sys.argv) > 1 else "property-manager"
check.change_property(atom("_NET_WM_NAME"), utf8, 8, name.encode())
for w in (root, check):
    w.change_property(atom("_NET_SUPPORTING_WM_CHECK"), Xatom.WINDOW, 32, [check.id])
root.change_property(atom("_NET_SUPPORTED"), Xatom.ATOM, 32, [atom(a) for a in supported])
d.sync()
print("ready", flush=True)

for line in sys.stdin:
    words = line.split()
    if not words:
        continue
    verb = words[0]
    if verb == "workarea":
        w, args = root, words[1:]
    else:
        w, args = d.create_resource_object("window", int(words[1], 0)), words[2:]
    if verb == "state":
        w.change_property(atom("_NET_WM_STATE"), Xatom.ATOM, 32, [atom(a) for a in args])
    elif verb == "extents":
        w.change_property(atom("_NET_FRAME_EXTENTS"), Xatom.CARDINAL, 32, [int(a) for a in args])
    elif verb == "normal":
        wm_state = atom("WM_STATE")
        w.change_property(wm_state, wm_state, 32, [1, 0])
    elif verb == "workarea":
        w.change_property(atom("_NET_WORKAREA"), Xatom.CARDINAL, 32, [int(a) for a in args])
    elif verb == "configure":
        x, y, width, height = (int(a) for a in args)
        w.configure(x=x, y=y, width=width, height=height)
    else:
        print(f"unknown: {line.strip()}", flush=True)
        continue
    d.sync()
    print("ok", flush=True)
