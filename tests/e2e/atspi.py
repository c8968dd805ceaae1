#!/usr/bin/python3
"""Reads the program's widgets through the accessibility bus.

  atspi.py dump PID                 the whole tree, one widget a line
  atspi.py find PID [role=R] [name=N] [description=D] [text=T] [focused=yes]
                                    the widgets that match every filter

A line is: depth, role, name, description, text, focused (yes or no),
screen x y w h, separated
by tabs. find exits with 1 when nothing matches, 2 when the program is not
on the bus, 64 for a role that AT-SPI does not have.

A role is the nick of its AT-SPI enum value (push-button, text, frame,
dialog, label, heading, form): the names at-spi2 gives them for display
change between releases ("push button" before 2.56, "button" after).
"""
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def application(pid):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except gi.repository.GLib.Error:
            continue
    return None


def text_of(acc):
    if "Text" not in acc.get_interfaces():
        return ""
    return Atspi.Text.get_text(acc, 0, Atspi.Text.get_character_count(acc))


def extents(acc):
    if "Component" not in acc.get_interfaces():
        return (0, 0, 0, 0)
    r = Atspi.Component.get_extents(acc, Atspi.CoordType.SCREEN)
    return (r.x, r.y, r.width, r.height)


def walk(acc, depth=0):
    yield depth, acc
    for i in range(acc.get_child_count()):
        child = acc.get_child_at_index(i)
        if child is not None:
            yield from walk(child, depth + 1)


def describe(depth, acc):
    fields = {
        "role": acc.get_role().value_nick,
        "name": acc.get_name() or "",
        "description": acc.get_description() or "",
        "text": text_of(acc),
        "focused": "yes" if acc.get_state_set().contains(Atspi.StateType.FOCUSED) else "no",
    }
    return fields, extents(acc)


def clean(value):
    return value.replace("\t", " ").replace("\n", "\\n").replace("\r", "\\r")


def line(depth, fields, ext):
    return "\t".join([str(depth)] + [clean(fields[k]) for k in
                     ("role", "name", "description", "text", "focused")]
                     + [" ".join(map(str, ext))])


def main(argv):
    if len(argv) < 3 or argv[1] not in ("dump", "find"):
        print(__doc__, file=sys.stderr)
        return 64
    filters = dict(arg.split("=", 1) for arg in argv[3:])
    roles = {v.value_nick for v in (getattr(Atspi.Role, n) for n in dir(Atspi.Role))
             if isinstance(v, Atspi.Role)}
    if "role" in filters and filters["role"] not in roles:
        print("no AT-SPI role %r" % filters["role"], file=sys.stderr)
        return 64
    app = application(int(argv[2]))
    if app is None:
        return 2
    found = False
    for depth, acc in walk(app):
        fields, ext = describe(depth, acc)
        if all(fields.get(k) == v for k, v in filters.items()):
            print(line(depth, fields, ext))
            found = True
    return 0 if found else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
