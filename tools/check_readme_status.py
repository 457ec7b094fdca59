#!/usr/bin/env python3
"""Checks the README's table of what does not compute against the routine
index: every routine the index shows as not computed, or as accepted and
doing nothing, is named by a pattern in the matching column, and every
pattern names such routines and no routine that computes.

  check_readme_status.py README.md build/doc/routines.md"""
import re
import sys


def norm(key):
    # fftwf_, dfftw_ and sfftw_ forms are named by their fftw_ form.
    return re.sub(r'^[sd]?fftwf?_', 'fftw_', key)


def pattern(text):
    p = re.escape(text.lower()).replace(r'\?', '[sdcz]').replace(r'\*', '[a-z0-9_]*')
    return re.compile('^' + p + '$')


def main():
    readme, index = sys.argv[1:3]
    text = open(readme).read()
    table = text[text.index('<!-- status table: begin -->'):text.index('<!-- status table: end -->')]
    columns = {'not computed': [], 'accepted': []}
    for line in table.splitlines():
        cells = [c.strip() for c in line.strip().strip('|').split('|')]
        if len(cells) < 3 or cells[0] in ('Family', '---'):
            continue
        for col, status in ((1, 'not computed'), (2, 'accepted')):
            # Only the names before a parenthesis or a colon are patterns;
            # what follows explains them.
            for name in re.findall(r'`([A-Za-z_?*0-9]+)`', re.sub(r'\([^)]*\)', '', cells[col])):
                columns[status].append(name)
    routines = []
    for line in open(index):
        m = re.match(r'^\| `([^`]+)` \|.*\| ([^|]+) \|$', line.rstrip())
        if m:
            routines.append((norm(m.group(1).lower().rstrip('_')), m.group(2).strip()))
    kind = lambda status: 'not computed' if status.startswith('not computed') else (
        'accepted' if status.startswith('accepted') else 'computes')
    failures = []
    for status, names in columns.items():
        for name in names:
            p = pattern(name)
            hits = [(k, s) for k, s in routines if p.match(k)]
            if not any(kind(s) == status for k, s in hits):
                failures.append('%s: names no routine that is %s' % (name, status))
            wrong = [k for k, s in hits if kind(s) != status]
            if wrong:
                failures.append('%s: also names %s, which %s' % (name, ', '.join(wrong[:5]), kind(
                    dict(routines)[wrong[0]])))
    for k, s in routines:
        st = kind(s)
        if st != 'computes' and not any(pattern(n).match(k) for n in columns[st]):
            failures.append('%s (%s) is not in the README\'s table' % (k, s))
    for f in failures:
        print(f)
    print('README status table: %d patterns, %d failures' % (sum(map(len, columns.values())), len(failures)))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
