#!/usr/bin/python3
"""Types key chords into mutter through its remote-desktop interface, the
one way into a headless mutter: mutter_keys.py super+Up alt+F8 Right Return"""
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


session = call("/org/gnome/Mutter/RemoteDesktop", name, "CreateSession").unpack()[0]
call(session, name + ".Session", "Start")
for chord in sys.argv[1:]:
    keys = [KEYSYMS[k] for k in chord.split("+")]
    for down in (True, False):
        for sym in keys if down else reversed(keys):
            call(session, name + ".Session", "NotifyKeyboardKeysym", GLib.Variant("(ub)", (sym, down)))
            time.sleep(0.02)
    time.sleep(0.3)
call(session, name + ".Session", "Stop")
