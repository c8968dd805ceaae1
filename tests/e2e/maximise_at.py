#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Asks the window manager to maximise windows at machine pace, as a
launcher or a tiling script does: maximise_at.py WHEN NAME... where WHEN is
"listed" (the moment the window appears in _NET_CLIENT_LIST) or "managed"
(the moment the manager first sets its WM_STATE to Normal), and each NAME
is a WM_CLASS instance or class. Sends one request to each window that
matches, prints "ready" once it watches, then each id, and ends once every NAME has had one."""
import sys

from Xlib import X, display
from Xlib.protocol import event

when, names = sys.argv[1], set(sys.argv[2:])
d = display.Display()
root = d.screen().root
atom = d.intern_atom
CLIENTS, STATE, WM_STATE = atom("_NET_CLIENT_LIST"), atom("_NET_WM_STATE"), atom("WM_STATE")
HORZ, VERT = atom("_NET_WM_STATE_MAXIMIZED_HORZ"), atom("_NET_WM_STATE_MAXIMIZED_VERT")
root.change_attributes(event_mask=X.PropertyChangeMask)
d.sync()
print("ready", flush=True)

seen, watched = set(), {}


def name_of(w):
    try:
        cls = w.get_wm_class()
    except Exception:
        return None
    return next((n for n in (cls or ()) if n in names), None)


def maximise(w, name):
    root.send_event(event.ClientMessage(window=w, client_type=STATE, data=(32, [1, HORZ, VERT, 2, 0])),
                    event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
    # A round trip, not a flush: the helper ends after its last request, and
    # a busy X server that sees the hang-up before it has read that request
    # drops it.
    d.sync()
    print(f"0x{w.id:x} {name}", flush=True)
    names.discard(name)


def normal(w):
    try:
        p = w.get_full_property(WM_STATE, WM_STATE)
    except Exception:
        return False
    return bool(p and len(p.value) and p.value[0] == 1)


def look():
    p = root.get_full_property(CLIENTS, X.AnyPropertyType)
    for wid in (p.value if p else []):
        if wid in seen:
            continue
        seen.add(wid)
        w = d.create_resource_object("window", wid)
        name = name_of(w)
        if not name:
            continue
        if when == "listed":
            maximise(w, name)
        else:
            w.change_attributes(event_mask=X.PropertyChangeMask)
            d.sync()
            watched[wid] = (w, name)
            if normal(w):
                del watched[wid]
                maximise(w, name)


look()
while names:
    e = d.next_event()
    if e.type != X.PropertyNotify:
        continue
    if e.window == root and e.atom == CLIENTS:
        look()
    elif e.atom == WM_STATE and e.window.id in watched and normal(e.window):
        maximise(*watched.pop(e.window.id))
