#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Types key chords into mutter through its remote-desktop interface, the
one way into a headless mutter: mutter_keys.py super+Up alt+F8 Right Return
With --client LOG (the focused client's WAYLAND_DEBUG=client log) it first
taps Shift until a key reaches that client, at most 10 s."""
import re
import sys
import time

from gi.repository import Gio, GLib

KEYSYMS = {"super": 0xFFEB, "alt": 0xFFE9, "ctrl": 0xFFE3, "shift": 0xFFE1, "Up": 0xFF52,
           "Down": 0xFF54, "Left": 0xFF51, "Right": 0xFF53, "Return": 0xFF0D, "Escape": 0xFF1B,
           "F8": 0xFFC5, "F10": 0xFFC7, "F11": 0xFFC8, "Tab": 0xFF09, "f": 0x66}

bus = Gio.bus_get_sync(Gio.BusType.SESSION)
name = "org.gnome.Mutter.RemoteDesktop"


def call(path, iface, method, args=None):
    return bus.call_sync(name, path, iface, method, args, None, Gio.DBusCallFlags.NONE, 5000, None)


def key(sym, down):
    call(session, name + ".Session", "NotifyKeyboardKeysym", GLib.Variant("(ub)", (sym, down)))


args = sys.argv[1:]
client = None
if args[:1] == ["--client"]:
    client, args = args[1], args[2:]
    with open(client, "rb") as log:
        start = log.seek(0, 2)
session = call("/org/gnome/Mutter/RemoteDesktop", name, "CreateSession").unpack()[0]
call(session, name + ".Session", "Start")
# Headless mutter has a keyboard only from the session's start, and the
# first keys on it may go nowhere (a busy mutter): neither the session's
# state nor a keyboard enter tells when they arrive, a key seen by the
# focused client does, and then mutter's bindings act on that window.
if client:
    deadline = time.monotonic() + 10
    seen = re.compile(rb"wl_keyboard[@#][0-9]+\.key\(")
    while time.monotonic() < deadline:
        key(KEYSYMS["shift"], True)
        key(KEYSYMS["shift"], False)
        time.sleep(0.2)
        with open(client, "rb") as log:
            log.seek(start)
            if seen.search(log.read()):
                break
    else:
        print("mutter_keys: no key reached the client in 10 s", file=sys.stderr)
for chord in args:
    keys = [KEYSYMS[k] for k in chord.split("+")]
    for down in (True, False):
        for sym in keys if down else reversed(keys):
            key(sym, down)
            time.sleep(0.02)
    time.sleep(0.3)
call(session, name + ".Session", "Stop")
