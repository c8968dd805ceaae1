#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The platform layer's units use one another without a circle, and each room
includes only what it may (docs/ARCHITECTURE.md).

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
    return edges, faults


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
                  'win32: formreader/FormBuilder.cpp:']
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
