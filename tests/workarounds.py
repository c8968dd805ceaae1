#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Every workaround in the tree has its row in docs/workarounds.md, and every
row its workaround.

A workaround is marked where it lives by a comment naming its tag, in C++
("// workaround: TAG") or in a script ("# workaround: TAG"); the table's
first column names the tag, and its "where" column names the file that holds
the mark first. Faults: a mark without a row, a row whose tag is marked
nowhere or in a file its row does not name first, a tag marked or listed
twice.

workarounds.py SOURCE_DIR              checks the tree
workarounds.py --self-test SOURCE_DIR  also checks that each fault put into a
                                       copy of the table is found
"""
import os
import re
import sys

MARK = re.compile(r'(?://|#)\s*work' r'around:\s*([a-z0-9][a-z0-9-]*)')
ROW_TAG = re.compile(r'^\|\s*`([a-z0-9][a-z0-9-]*)`\s*\|')
FIRST_PATH = re.compile(r'`([\w./-]+\.(?:cpp|h|sh|py|txt|cmake))`')
SCANNED = ('platform', 'tests', 'scripts', 'tools', 'bench', 'cmake')
TABLE = 'docs/workarounds.md'
SELF = 'tests/workarounds.py'


def marks(root):
    found = {}
    for top in SCANNED:
        for dirpath, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                path = os.path.relpath(os.path.join(dirpath, name), root)
                if path == SELF:
                    continue
                try:
                    with open(os.path.join(root, path), encoding='utf-8') as text:
                        for number, line in enumerate(text, 1):
                            for m in MARK.finditer(line):
                                found.setdefault(m.group(1), []).append((path, number))
                except (UnicodeDecodeError, OSError):
                    continue
    return found


def rows(table_text):
    listed = {}
    for number, line in enumerate(table_text.splitlines(), 1):
        m = ROW_TAG.match(line)
        if not m:
            continue
        cells = [c.strip() for c in line.strip().strip('|').split('|')]
        where = FIRST_PATH.search(cells[2]) if len(cells) > 2 else None
        listed.setdefault(m.group(1), []).append((number, where.group(1) if where else None))
    return listed


def faults_of(found, listed):
    faults = []
    for tag, places in sorted(found.items()):
        if len(places) > 1:
            faults.append(f'{tag}: marked more than once: ' + ', '.join(f'{p}:{n}' for p, n in places))
        if tag not in listed:
            faults.append(f'{places[0][0]}:{places[0][1]}: {tag} has no row in {TABLE}')
    for tag, entries in sorted(listed.items()):
        if len(entries) > 1:
            faults.append(f'{TABLE}: {tag} has {len(entries)} rows')
        number, where = entries[0]
        if tag not in found:
            faults.append(f'{TABLE}:{number}: {tag} is marked nowhere in the code')
        elif where is None:
            faults.append(f'{TABLE}:{number}: {tag} names no file where it lives')
        elif where not in {p for p, _ in found[tag]}:
            faults.append(f'{TABLE}:{number}: {tag} lives in {found[tag][0][0]}, the row says {where}')
    return faults


def self_test(found, table_text):
    lines = table_text.splitlines()
    row = next(i for i, l in enumerate(lines) if ROW_TAG.match(l))
    tag = ROW_TAG.match(lines[row]).group(1)
    cases = [
        ('a mark without a row', lines[:row] + lines[row + 1:], found, 'has no row'),
        ('a row without a mark', lines, {t: p for t, p in found.items() if t != tag}, 'is marked nowhere'),
        ('a row in another file', lines[:row] + [lines[row].replace('`' + rows(lines[row])[tag][0][1] + '`',
                                                                  '`elsewhere.cpp`', 1)] + lines[row + 1:],
         found, 'the row says elsewhere.cpp'),
        ('a tag marked twice', lines, {**found, tag: found[tag] + [('x.cpp', 1)]}, 'marked more than once'),
        ('two rows', lines + [lines[row]], found, 'has 2 rows'),
    ]
    ok = True
    for name, table, marked, wanted in cases:
        if not any(wanted in f for f in faults_of(marked, rows('\n'.join(table)))):
            print(f'the check misses {name}')
            ok = False
    return ok


def main(argv):
    test = argv[1:2] == ['--self-test']
    root = argv[-1]
    with open(os.path.join(root, TABLE), encoding='utf-8') as text:
        table_text = text.read()
    found = marks(root)
    faults = faults_of(found, rows(table_text))
    for fault in faults:
        print('FAULT: ' + fault)
    ok = not faults
    if test and not self_test(found, table_text):
        ok = False
    print(f'{len(found)} workarounds, each with its row' if ok else 'workarounds and their table disagree')
    return 0 if ok else 1


if __name__ == '__main__':
    sys.exit(main(sys.argv))
