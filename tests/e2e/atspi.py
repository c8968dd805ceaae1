#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Reads the program's widgets through the accessibility bus.

  atspi.py dump PID                 the whole tree, one widget a line
  atspi.py find PID [role=R] [name=N] [description=D] [text=T] [focused=yes]
                                    the widgets that match every filter
  atspi.py role NAME...             the numbers of these roles

A line is: depth, role, name, description, text, focused (yes or no),
screen x y w h, separated
by tabs. find exits with 1 when nothing matches, 2 when the program is not
on the bus; find and role exit with 64 for a role that AT-SPI lacks.

A role is the number of its AT-SPI enum value, named as in the Atspi.Role
enum (push_button, text, frame): the names at-spi2 prints change between
releases ("push button" before 2.56, "button" after), the numbers do not.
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


def role_number(name):
    """The enum value of a role named like Atspi.Role's members, or None."""
    if name.isdigit():
        return int(name)
    value = getattr(Atspi.Role, name.upper().replace("-", "_").replace(" ", "_"), None)
    return int(value) if isinstance(value, Atspi.Role) else None


def describe(depth, acc):
    fields = {
        "role": str(int(acc.get_role())),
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
    if len(argv) < 3 or argv[1] not in ("dump", "find", "role"):
        print(__doc__, file=sys.stderr)
        return 64
    if argv[1] == "role":
        numbers = [role_number(name) for name in argv[2:]]
        if None in numbers:
            print("no AT-SPI role %r" % argv[2 + numbers.index(None)], file=sys.stderr)
            return 64
        print(" ".join(map(str, numbers)))
        return 0
    filters = dict(arg.split("=", 1) for arg in argv[3:])
    if "role" in filters:
        number = role_number(filters["role"])
        if number is None:
            print("no AT-SPI role %r" % filters["role"], file=sys.stderr)
            return 64
        filters["role"] = str(number)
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
