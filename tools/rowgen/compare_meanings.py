#!/usr/bin/env python3
"""Compares what every record line says in a base revision (default main) and
in the working tree, with each argument's kind read as the vocabulary
defines it: a renamed kind whose records were renamed with it reads the
same. Prints each record line (with its line number, which a rename keeps)
whose meaning differs and exits 1 if any does. Run it after renaming a kind of tools/rowgen/vocabulary.rows:
  python3 tools/rowgen/compare_meanings.py [base-revision]
"""
import difflib
import glob
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
KIND = re.compile(r'(?<=[\w!]):([A-Z][A-Za-z0-9_]*)\b')


def text(rev, path):
    if rev is None:
        with open(os.path.join(ROOT, path)) as f:
            return f.read()
    return subprocess.run(['git', '-C', ROOT, 'show', f'{rev}:{path}'], capture_output=True, text=True,
                          check=True).stdout


def kinds(vocabulary):
    """{name: {table: definition}} of every table of kinds."""
    out, table = {}, None
    for line in vocabulary.splitlines():
        m = re.match(r'\[([\w.]+)\]', line)
        if m:
            table = m.group(1)
            continue
        m = re.match(r'(\w+):\s*(.*?)\s*(?:/\*.*\*/)?$', line)
        if m and table and (table.endswith(('.kinds', '.entry_kinds')) or table == 'lapacke_kinds'):
            out.setdefault(m.group(1), {})[table] = m.group(2)
    return out


def table_of(family, table, name, given):
    """The table of kinds a record of the family's table reads a kind name
    in, or None where it reads none (only the C LAPACK records read
    lapacke_kinds)."""
    if family == 'lapacke':
        want = ['lapacke_kinds']
    elif family == 'vsl' and table == 'conv.def':
        want = ['conv.entry_kinds']
    elif family in ('vsl', 'datafitting'):
        want = ['entries.entry_kinds']
    else:
        want = []
    tabs = ([t for t in given if t in want] or [t for t in given if t.endswith('.kinds')] or
            [t for t in given if t != 'lapacke_kinds'])
    if len(tabs) > 1:
        sys.exit(f'{family}/{table}: kind {name} of ' + ' and '.join(tabs))
    return tabs[0] if tabs else None


def meanings(rev, family):
    defs = kinds(text(rev, 'tools/rowgen/vocabulary.rows'))
    out, table, comment = [], None, False
    for no, line in enumerate(text(rev, f'{family}/routines.rows').splitlines(), 1):
        # a comment is prose, written into the output as it is (which
        # compare_generated.sh compares)
        if line.lstrip().startswith('/*') or comment:
            comment = '*/' not in line
            continue
        m = re.match(r'\[([\w.]+)', line)
        if m:
            table = m.group(1)
            out.append(f'{no}: {line}')
            continue

        def meaning(k):
            name = k.group(1)
            if name not in defs:
                return k.group(0)
            t = table_of(family, table, name, defs[name])
            return f':{t}({defs[name][t]})' if t else k.group(0)

        out.append(f'{no}: ' + KIND.sub(meaning, line))
    return out


def main():
    base = sys.argv[1] if len(sys.argv) > 1 else 'main'
    differ = False
    for path in sorted(glob.glob(os.path.join(ROOT, '*', 'routines.rows'))):
        family = os.path.basename(os.path.dirname(path))
        a, b = meanings(base, family), meanings(None, family)
        for d in difflib.unified_diff(a, b, f'{base}:{family}', f'tree:{family}', n=0, lineterm=''):
            print(d)
            differ = True
    if differ:
        sys.exit(1)
    print(f'every record means what it means in {base}')


if __name__ == '__main__':
    main()
