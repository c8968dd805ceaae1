#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The platform layer's units use one another without a circle, each room
includes only what it may (docs/ARCHITECTURE.md), and only x11/ and wayland/
include or link what speaks X11 or Wayland.

A unit is a file stem: a header with its code, and a public header of vcl/
with the Qt side of it in widgets/ and the Win32 side in win32/ (vcl/Form.h
with widgets/QtForm.cpp and win32/WinForm.cpp).
Edges are the #include "..." lines, by room ("vcl/Form.h") or beside the file.

layer_graph.py PLATFORM_DIR          checks the tree
layer_graph.py --self-test PLATFORM_DIR
    also checks that a circle and a forbidden include put into a copy of the
    tree are each found
"""
import os
import re
import shutil
import sys
import tempfile

# What each room may include besides itself.
ALLOWED = {
    'vcl': set(),
    'windowsystem': set(),
    'x11': {'windowsystem'},
    'wayland': {'windowsystem'},
    'startup': {'windowsystem', 'x11', 'wayland'},
    'widgets': {'vcl', 'startup', 'windowsystem', 'formreader'},
    'formreader': {'vcl'},
    'win32': {'vcl', 'formreader'},
}
# Only the choice of the window system names the implementations.
CHOOSER = 'startup/ChosenWindowSystem.cpp'
INCLUDE = re.compile(r'\s*#\s*include\s+"([^"]+)"')
SYSTEM_INCLUDE = re.compile(r'\s*#\s*include\s+[<"]([^>"]+)[>"]')
# The headers that speak one window system, by the room they belong to:
# Xlib's and xcb's; libwayland's, Qt's Wayland client and the protocols'
# generated headers.
SPEAKS = {
    'x11': re.compile(r'^(X11/|xcb/|QtGui/qguiapplication_platform\.h$)'),
    'wayland': re.compile(r'^(wayland-|QtWaylandClient/|.*-client-protocol\.h$)'),
}
# The libraries that speak one, as platform/CMakeLists.txt names them.
LIBRARIES = {
    'x11': re.compile(r'^(PkgConfig::(XCB\w*|X11\w*)|X11::\S+|XCB::\S+)$'),
    'wayland': re.compile(r'^(PkgConfig::WAYLAND\w*|Wayland::\S+|\$\{KAVRILENT_QT_WAYLAND_CLIENT\})$'),
}
# Their types and calls, named outside their rooms: a forward declaration
# (struct xcb_connection_t) as much as a call.
NAMES = {
    'x11': re.compile(r'\b(xcb_\w+|X[A-Z]\w*Handler|XOpenDisplay)\b'),
    'wayland': re.compile(r'\b(wl_\w+|xdg_\w+)\b'),
}
LINK = re.compile(r'target_link_libraries\s*\(\s*(\S+)([^)]*)\)', re.S)


def sources(root):
    for dirpath, _, files in os.walk(root):
        for name in sorted(files):
            if name.endswith(('.h', '.cpp')):
                yield os.path.relpath(os.path.join(dirpath, name), root)


def unit_of(path, headers):
    room, name = path.split('/', 1)
    stem = name.rsplit('.', 1)[0]
    if room == 'widgets' and stem.startswith('Qt') and 'vcl/' + stem[2:] + '.h' in headers:
        return 'vcl/' + stem[2:]
    if room == 'win32' and stem.startswith('Win') and 'vcl/' + stem[3:] + '.h' in headers:
        return 'vcl/' + stem[3:]
    return room + '/' + stem


def check(root):
    files = list(sources(root))
    headers = {f for f in files if f.endswith('.h')}
    faults = []
    edges = {}
    for f in files:
        room = f.split('/', 1)[0]
        if room not in ALLOWED:
            faults.append(f'{f}: in no room of the layer')
            continue
        unit = unit_of(f, headers)
        edges.setdefault(unit, set())
        with open(os.path.join(root, f), encoding='utf-8') as text:
            for number, line in enumerate(text, 1):
                s = SYSTEM_INCLUDE.match(line)
                if s:
                    for system, pattern in SPEAKS.items():
                        if pattern.match(s.group(1)) and room != system:
                            faults.append(f'{f}:{number}: {s.group(1)} speaks {system}: only {system}/ includes it')
                code = re.sub(r'"(?:\\.|[^"\\])*"', '""', line).split('//', 1)[0]
                for system, pattern in NAMES.items():
                    n = pattern.search(code)
                    if n and room != system:
                        faults.append(f'{f}:{number}: {n.group(1)} speaks {system}: only {system}/ names it')
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = m.group(1)
                if target not in headers:
                    beside = os.path.normpath(os.path.join(os.path.dirname(f), target))
                    if beside not in headers:
                        continue  # generated or outside the layer
                    target = beside
                to_room = target.split('/', 1)[0]
                if to_room != room and to_room not in ALLOWED[room]:
                    if not (f == CHOOSER and to_room in ('x11', 'wayland')):
                        faults.append(f'{f}:{number}: the room {room} may not include {target}')
                if room == 'startup' and to_room in ('x11', 'wayland') and f != CHOOSER:
                    faults.append(f'{f}:{number}: only {CHOOSER} names a window system of its own')
                to_unit = unit_of(target, headers)
                if to_unit != unit:
                    edges[unit].add(to_unit)
    faults += [' -> '.join(c + [c[0]]) + ': a circle' for c in circles(edges)]
    faults += link_faults(root)
    return edges, faults


def link_faults(root):
    """A room's target links the libraries of a window system only where the
    room is that window system's."""
    faults = []
    path = os.path.join(root, 'CMakeLists.txt')
    if not os.path.exists(path):
        return [f'{path}: missing']
    with open(path, encoding='utf-8') as text:
        cmake = re.sub(r'#[^\n]*', '', text.read())
    for m in LINK.finditer(cmake):
        target = m.group(1)
        room = target[len('vcl_'):] if target.startswith('vcl_') else None
        for word in m.group(2).split():
            for system, pattern in LIBRARIES.items():
                if pattern.match(word) and room != system:
                    faults.append(f'CMakeLists.txt: {target} links {word}, which speaks {system}: '
                                  f'only vcl_{system} may')
    return faults


def circles(edges):
    index, low, stack, on, found = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on.add(v)
        for w in sorted(edges.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    sys.setrecursionlimit(10000)
    for v in sorted(edges):
        if v not in index:
            visit(v)
    return found


def self_test(root):
    with tempfile.TemporaryDirectory() as scratch:
        copy = os.path.join(scratch, 'platform')
        shutil.copytree(root, copy)
        # The circle the layer once had: the controls' code knowing the form.
        with open(os.path.join(copy, 'widgets/QtControls.cpp'), 'a', encoding='utf-8') as f:
            f.write('\n#include "vcl/Form.h"\n')
        with open(os.path.join(copy, 'vcl/Form.h'), 'a', encoding='utf-8') as f:
            f.write('\n#include "vcl/Label.h"\n#include "widgets/QtGraphics.h"\n')
        with open(os.path.join(copy, 'widgets/QtForm.cpp'), 'a', encoding='utf-8') as f:
            f.write('\n#include "x11/X11Connection.h"\n')
        # Xlib and Wayland spoken, and linked, by the generic rooms.
        with open(os.path.join(copy, 'startup/DisplayLoss.cpp'), 'a', encoding='utf-8') as f:
            f.write('\n#include <X11/Xlib.h>\n#include <xcb/xcb.h>\n')
        with open(os.path.join(copy, 'widgets/QtDialogs.cpp'), 'a', encoding='utf-8') as f:
            f.write('\n#include <wayland-client.h>\nstruct xcb_connection_t;\n')
        with open(os.path.join(copy, 'CMakeLists.txt'), 'a', encoding='utf-8') as f:
            f.write('\ntarget_link_libraries(vcl_startup PRIVATE\n  PkgConfig::XCB PkgConfig::X11)\n'
                    'target_link_libraries(vcl_widgets PRIVATE PkgConfig::WAYLAND_CLIENT)\n')
        _, faults = check(copy)
        # The same circle on the Win32 side, and the core asking a toolkit.
        win32 = os.path.join(scratch, 'win32')
        shutil.copytree(root, win32)
        with open(os.path.join(win32, 'win32/WinControls.cpp'), 'a', encoding='utf-8') as f:
            f.write('\n#include "vcl/Form.h"\n')
        with open(os.path.join(win32, 'formreader/FormBuilder.cpp'), 'a', encoding='utf-8') as f:
            f.write('\n#include "win32/WinGraphics.h"\n')
        faults += ['win32: ' + fault for fault in check(win32)[1]]
        wanted = ['a circle', 'the room vcl may not include widgets/QtGraphics.h',
                  'the room widgets may not include x11/X11Connection.h', 'win32: vcl/Controls -> vcl/Form',
                  'win32: formreader/FormBuilder.cpp:',
                  'startup/DisplayLoss.cpp', 'X11/Xlib.h speaks x11', 'xcb/xcb.h speaks x11',
                  'wayland-client.h speaks wayland', 'xcb_connection_t speaks x11',
                  'vcl_startup links PkgConfig::XCB', 'vcl_startup links PkgConfig::X11',
                  'vcl_widgets links PkgConfig::WAYLAND_CLIENT']
        missed = [w for w in wanted if not any(w in fault for fault in faults)]
        if missed:
            print('the check misses: ' + '; '.join(missed))
            return False
    return True


def main(argv):
    test = argv[1:2] == ['--self-test']
    root = argv[-1]
    edges, faults = check(root)
    for unit in sorted(edges):
        print(f"{unit} -> {', '.join(sorted(edges[unit]))}")
    for fault in faults:
        print('FAULT: ' + fault)
    ok = not faults
    if test and not self_test(root):
        ok = False
    print('circles: none' if ok else 'the layer is not as it must be')
    return 0 if ok else 1


if __name__ == '__main__':
    sys.exit(main(sys.argv))
