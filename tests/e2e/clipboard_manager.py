#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""A minimal clipboard manager after freedesktop.org's ClipboardManager
protocol: it owns CLIPBOARD_MANAGER, and when a program asks it to save the
clipboard (SAVE_TARGETS) as it exits, it copies the text and serves it from
then on. Writes READY to the file given as its argument once it owns the
manager selection."""
import sys

from Xlib import X, Xatom, display
from Xlib.protocol import event

d = display.Display()
atom = d.intern_atom
CLIPBOARD, MANAGER, SAVE = atom("CLIPBOARD"), atom("CLIPBOARD_MANAGER"), atom("SAVE_TARGETS")
UTF8, TARGETS, PROP = atom("UTF8_STRING"), atom("TARGETS"), atom("_SAVED")
window = d.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent, event_mask=X.PropertyChangeMask)
window.set_selection_owner(MANAGER, X.CurrentTime)
d.sync()
if d.get_selection_owner(MANAGER) != window:
    sys.exit("another clipboard manager runs")
with open(sys.argv[1], "w") as f:
    f.write("READY\n")

saved = None


def notify(request, prop):
    request.requestor.send_event(event.SelectionNotify(
        time=request.time, requestor=request.requestor, selection=request.selection,
        target=request.target, property=prop))
    d.flush()


while True:
    e = d.next_event()
    if e.type != X.SelectionRequest:
        continue
    if e.selection == MANAGER and e.target == SAVE:
        window.convert_selection(CLIPBOARD, UTF8, PROP, X.CurrentTime)
        d.flush()
        while True:
            n = d.next_event()
            if n.type == X.SelectionNotify and n.requestor == window:
                break
        if n.property != X.NONE:
            saved = window.get_full_property(PROP, X.AnyPropertyType).value
        notify(e, e.property)
        if saved is not None:
            window.set_selection_owner(CLIPBOARD, X.CurrentTime)
            d.flush()
    elif e.selection == CLIPBOARD and saved is not None and e.target in (TARGETS, UTF8):
        prop = e.property or e.target
        if e.target == TARGETS:
            e.requestor.change_property(prop, Xatom.ATOM, 32, [TARGETS, UTF8])
        else:
            e.requestor.change_property(prop, UTF8, 8, saved)
        notify(e, prop)
    else:
        notify(e, X.NONE)
