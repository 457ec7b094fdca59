#!/usr/bin/env python3
"""Checks the relative links of the README and the notes in docs/.

    check_doc_links.py <source tree> <build tree> <installed note> ...

Every link of README.md and docs/*.md that names no scheme must reach a
file, and its #anchor a heading of that file (the anchors as the usual
Markdown renderers make them: lower case, punctuation dropped, spaces to
hyphens, a repeated heading numbered). A link into build/ names what the
build writes, looked for in the build tree. The notes named after the
trees are the ones the install copies under docs/: a link from one of
them (or from the README) into docs/ must reach another of them, so that
the installed copies' links hold too. Code blocks and code spans are not
read for links."""
import os
import re
import sys

LINK = re.compile(r'\[(?:[^\]\[]|\[[^\]]*\])*\]\(([^)\s]+)\)')


def prose_lines(text):
    """The lines outside fenced and indented code blocks, code spans removed."""
    out = []
    fence = False
    prev_blank = True
    in_list = False
    for line in text.split('\n'):
        if line.lstrip().startswith('```'):
            fence = not fence
            out.append('')
            continue
        if fence:
            out.append('')
            continue
        stripped = line.strip()
        if not stripped:
            prev_blank = True
            out.append('')
            continue
        indent = len(line) - len(line.lstrip(' '))
        if re.match(r'([-*]|\d+\.) ', stripped) and indent < 4:
            in_list = True
        elif indent == 0:
            in_list = False
        # An indented block after a blank line is code: four spaces more
        # than the list text it sits in.
        code_indent = 6 if in_list else 4
        if prev_blank and indent >= code_indent or (out and out[-1] is None and indent >= code_indent):
            out.append(None)
            prev_blank = False
            continue
        prev_blank = False
        out.append(re.sub(r'`[^`]*`', '', line))
    return ['' if l is None else l for l in out]


def slug(heading):
    text = re.sub(r'`', '', heading.strip()).lower()
    text = re.sub(r'\[([^\]]*)\]\([^)]*\)', r'\1', text)
    text = re.sub(r'[^\w\- ]', '', text)
    return text.replace(' ', '-')


def anchors(path):
    seen = {}
    found = set()
    with open(path, encoding='utf-8') as f:
        text = f.read()
    fence = False
    for line in text.split('\n'):
        if line.lstrip().startswith('```'):
            fence = not fence
            continue
        m = re.match(r'#{1,6} +(.*?)#*\s*$', line)
        if fence or not m:
            continue
        base = slug(m.group(1))
        n = seen.get(base, 0)
        seen[base] = n + 1
        found.add(base if n == 0 else '%s-%d' % (base, n))
    return found


def main(argv):
    root, build = argv[1], argv[2]
    installed = set(argv[3:])
    docs = os.path.join(root, 'docs')
    notes = ['README.md'] + sorted('docs/' + n for n in os.listdir(docs) if n.endswith('.md'))
    faults = []
    cache = {}
    for note in notes:
        path = os.path.join(root, note)
        here = os.path.dirname(note)
        with open(path, encoding='utf-8') as f:
            lines = prose_lines(f.read())
        shipped = note == 'README.md' or os.path.basename(note) in installed
        for number, line in enumerate(lines, 1):
            for m in LINK.finditer(line):
                target = m.group(1)
                if re.match(r'[a-z]+:', target):
                    continue
                file_part, _, anchor = target.partition('#')
                rel = os.path.normpath(os.path.join(here, file_part)) if file_part else note
                where = '%s:%d: %s' % (note, number, target)
                if rel.startswith('build' + os.sep):
                    full = os.path.join(build, rel[len('build') + 1:])
                else:
                    full = os.path.join(root, rel)
                if not os.path.isfile(full):
                    faults.append(where + ': no such file')
                    continue
                if shipped and rel.startswith('docs' + os.sep) and os.path.basename(rel) not in installed:
                    faults.append(where + ': an installed note links to a note the install leaves out')
                if anchor:
                    if full not in cache:
                        cache[full] = anchors(full)
                    if anchor not in cache[full]:
                        faults.append(where + ': no heading with this anchor')
    for fault in faults:
        print(fault)
    if faults:
        print('%d link(s) do not hold' % len(faults))
        return 1
    print('every link of %d notes holds' % len(notes))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
