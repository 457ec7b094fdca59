#!/usr/bin/env python3
"""Writes the routine index (doc/routines.md): one row per routine with the
names it is exported under, its header and prototype, its family, what it
does and whether this build computes it.

  make_routine_index.py NAMES HEADERS_DIR PURPOSES STATUS NOT_COMPUTED OUT

NAMES is the list of exported names with their family and table (written by
make_routine_names.cmake from the export lists); the prototypes come from
the expanded public headers in HEADERS_DIR; PURPOSES and STATUS are the
tables in docs/. A purpose's key may hold one '?' for the precision letter
(s, d, c, z): the line then describes every precision of the family, its
words in braces replaced per routine (see PRECISION_WORDS), and {query}
by the workspace query of the arguments the routine's own prototype has.
A routine's own line comes before its family's. NOT_COMPUTED is the core
stand-in's list of the LAPACK routines it answers with INFO = -1000 (or,
without an INFO argument, with a report of position -1000 to xerbla)."""
import collections
import os
import re
import sys


def routine_key(name):
    """The key that groups a routine's name variants: ddot, ddot_, DDOT and
    rvn_blas__ddot are one routine."""
    k = name.lower()
    k = re.sub(r'^rvn_(blas|lapack|cblas)__', '', k)
    return k.rstrip('_') or k


# The words a family's purpose takes per precision letter: {p} is the
# letter itself, for naming a routine of the same precision, and {H} the
# superscript of the transpose (A^{H}).
PRECISION_WORDS = {
    's': {'prec': 'single-precision', 'real': 'real', 'type': 'single-precision real',
          'sym': 'symmetric', 'orth': 'orthogonal', 'T': 'transpose', 'H': 'T', 'abs': 'absolute value',
          'schur': 'real Schur form (quasi-triangular)'},
    'd': {'prec': 'double-precision', 'real': 'real', 'type': 'double-precision real',
          'sym': 'symmetric', 'orth': 'orthogonal', 'T': 'transpose', 'H': 'T', 'abs': 'absolute value',
          'schur': 'real Schur form (quasi-triangular)'},
    'c': {'prec': 'single-precision', 'real': 'complex', 'type': 'single-precision complex',
          'sym': 'Hermitian', 'orth': 'unitary', 'T': 'conjugate transpose', 'H': 'H',
          'abs': '|Re| + |Im|', 'schur': 'Schur form (upper triangular)'},
    'z': {'prec': 'double-precision', 'real': 'complex', 'type': 'double-precision complex',
          'sym': 'Hermitian', 'orth': 'unitary', 'T': 'conjugate transpose', 'H': 'H',
          'abs': '|Re| + |Im|', 'schur': 'Schur form (upper triangular)'},
}
# The other spellings a search for a purpose's term may use (the word
# before it kept, so that "nonlinear least squares" finds its rows too): a
# purpose holding the term ends with them.
SYNONYMS = (
    (re.compile(r'((?:[\w-]+ )?)least-squares', re.I), (r'\1least squares',)),
    (re.compile(r'one-dimensional', re.I), ('1-D', '1D')),
    (re.compile(r'two-dimensional', re.I), ('2-D', '2D')),
    (re.compile(r'three-dimensional', re.I), ('3-D', '3D')),
)


def with_synonyms(purpose):
    """A purpose with the other spellings of the terms it holds."""
    also = []
    for pattern, words in SYNONYMS:
        for m in pattern.finditer(purpose):
            also += [m.expand(w) for w in words if m.expand(w) not in also]
    also = [w for w in also if w.lower() not in purpose.lower()]
    return purpose + (' (also: %s)' % ', '.join(also) if also else '')


# The workspace sizes whose value -1 asks for the sizes instead of computing.
QUERY_SIZES = ('lwork', 'lrwork', 'liwork', 'lzwork', 'lbwork')


def argument_names(proto):
    """The names of a prototype's arguments, lower-cased, in order."""
    m = re.search(r'\((.*)\)\s*;?$', proto)
    if not m:
        return []
    names = []
    for a in m.group(1).split(','):
        ids = re.findall(r'[A-Za-z_]\w*', re.sub(r'\[.*?\]', '', a))
        if ids and a.strip() != 'void' and a.strip() != '...':
            names.append(ids[-1].lower())
    return names


def workspace_query(proto):
    """'LWORK or LIWORK = -1 is a workspace query' for the query sizes the
    prototype has, '' for none."""
    sizes = [a.upper() for a in QUERY_SIZES if a in argument_names(proto)]
    if not sizes:
        return ''
    return '%s = −1 is a workspace query' % ' or '.join(
        sizes if len(sizes) < 3 else [', '.join(sizes[:-1]), sizes[-1]])


def expand(text, letter, proto):
    """A purpose line for one routine: the precision words of its letter
    (none for a routine's own line) and its workspace query."""
    words = dict(PRECISION_WORDS.get(letter, {}), query=workspace_query(proto))
    if letter:
        words['p'] = letter
    text = re.sub(r'\{(\w+)\}', lambda m: words.get(m.group(1), m.group(0)), text)
    # a clause left empty takes its separator with it
    return re.sub(r'(;\s*)+$', '', re.sub(r';\s*;', ';', text)).strip()


def read_table(path):
    rows = []
    with open(path) as f:
        for line in f:
            if not line.strip() or line.startswith('#'):
                continue
            key, _, text = line.rstrip('\n').partition('\t')
            rows.append((key, text))
    return rows


def prototypes(headers_dir):
    """Every declaration of the expanded headers, by the name it declares."""
    decl = {}
    for h in sorted(os.listdir(headers_dir)):
        if not h.endswith('.h'):
            continue
        text = open(os.path.join(headers_dir, h)).read()
        text = re.sub(r'/\*.*?\*/', ' ', text, flags=re.S)
        text = re.sub(r'^\s*#.*$', ' ', text, flags=re.M)
        text = re.sub(r'extern\s+"C"\s*\{', ' ', text)
        # a structure's members declare no name of the library
        text = re.sub(r'\b(struct|union)(\s+\w+)?\s*\{[^{}]*\}', r'\1\2', text)
        for statement in text.split(';'):
            s = ' '.join(statement.split())
            s = re.sub(r'^.*[{}]\s*', '', s)
            if not s or s.startswith('typedef') or re.match(r'(_Static_assert|static_assert)\b', s):
                continue
            m = re.search(r'\(\s*\*\s*([A-Za-z_]\w*)\s*\)\s*\(', s) or re.search(r'\b([A-Za-z_]\w*)\s*\(', s)
            if not m:
                m = re.search(r'^extern\b.*?\b([A-Za-z_]\w*)$', s)
            if not m:
                continue
            s = re.sub(r'\s*([(),*])\s*', r'\1', s)
            s = re.sub(r',', ', ', s)
            s = re.sub(r'([\w)])\*', r'\1 *', s)
            decl.setdefault(m.group(1), (h, s + ';'))
    return decl


def call_macros(headers_dir):
    """The function-like macros through which a C program calls a declared
    name (a pointer variable that a library fills in when loaded), by the
    name they call."""
    macros = {}
    for h in sorted(os.listdir(headers_dir)):
        if not h.endswith('.h'):
            continue
        text = open(os.path.join(headers_dir, h)).read().replace('\\\n', ' ')
        for name, body in re.findall(r'^\s*#\s*define\s+([A-Za-z_]\w*)\([^)]*\)(.*)$', text, re.M):
            called = re.findall(r'\b([A-Za-z_]\w*)\s*\(', body)
            if called:
                macros.setdefault(called[0], name)
    return macros


def main():
    names_tsv, headers_dir, purposes_tsv, status_tsv, core_def, out = sys.argv[1:7]
    exported = []
    with open(names_tsv) as f:
        for line in f:
            name, family, table = line.rstrip('\n').split('\t')
            exported.append((name, family, table))
    purposes = dict(read_table(purposes_tsv))
    statuses = [(re.compile(p), s) for p, s in read_table(status_tsv)]
    # the LAPACK routines whose records say the core stand-in does not compute them
    not_computed = set(re.findall(r'^RVN_CORE_NONE\((\w+),', open(core_def).read(), re.M))
    decl = prototypes(headers_dir)
    macros = call_macros(headers_dir)

    groups = collections.OrderedDict()
    for name, family, table in exported:
        groups.setdefault(routine_key(name), []).append((name, family, table))

    def lookup(key, proto):
        if key in purposes:
            return expand(purposes[key], '', proto)
        for i, letter in enumerate(key):
            family = key[:i] + '?' + key[i + 1:]
            if letter in PRECISION_WORDS and family in purposes:
                return expand(purposes[family], letter, proto)
        return ''

    def purpose_of(key, proto):
        base = re.sub(r'^cblas_', '', re.sub(r'_work$', '', re.sub(r'^lapacke_', '', key)))
        return lookup(key, proto) or lookup(base, proto)

    def status_of(key, proto):
        base = re.sub(r'_work$', '', re.sub(r'^lapacke_', '', key))
        if key in not_computed or base in not_computed:
            if key != base:
                return 'not computed: answers -1000'
            # The stand-in answers through the argument named INFO; a
            # routine without one reports position -1000 to xerbla.
            if re.search(r'\binfo\b', proto):
                return 'not computed: answers INFO = -1000'
            return ('not computed: reports position -1000 to xerbla ("Parameter -1000 was incorrect on entry to '
                    '%s" from the default handler) and writes no argument' % key.upper())
        for pattern, status in statuses:
            if pattern.search(key):
                return status
        return 'computes'

    rows = []
    missing = []
    counts = collections.Counter()
    for key, members in groups.items():
        names = [m[0] for m in members]
        # The row's name: the one with a C declaration, the C name first.
        declared = [n for n in names if n in decl]
        lead = declared[0] if declared else names[0]
        header, proto = decl.get(lead, ('', ''))
        # A routine a C program calls through a macro is listed under the
        # macro's name, its exported names beside it.
        if lead in macros:
            lead = macros[lead]
        if not proto:
            proto = 'Fortran entry: every argument by address'
        purpose = purpose_of(key, proto)
        if not purpose:
            missing.append(key)
        purpose = with_synonyms(purpose)
        status = status_of(key, proto)
        counts[status.split(':')[0]] += 1
        also = ', '.join('`%s`' % n for n in names if n != lead)
        cell = lambda t: t.replace('|', '\\|')
        rows.append('| `%s` | %s | %s | %s | `%s` | %s | %s |' % (
            lead, cell(also), header, members[0][1], cell(proto), cell(purpose), status))

    total = sum(len(m) for m in groups.values())
    with open(out + '.tmp', 'w') as f:
        f.write('# Routine index\n\n')
        f.write('Every name the library exports: %d names, %d routines. One row per routine: the\n'
                'name its header declares first, the other names it is exported under (Fortran\n'
                'variants, internal name variants), the header that declares it, its family (the\n'
                'source folder), its prototype, what it does, and whether this build computes it.\n'
                'Written by the build (`tools/make_routine_index.py`) from the export lists, the\n'
                'public headers, `docs/routine_purposes.tsv`, `docs/routine_status.tsv` and the core\n'
                'stand-in\'s list of what it does not compute.\n\n' % (total, len(groups)))
        f.write('Routines by status: %s.\n\n' % ', '.join('%s %d' % (k, v) for k, v in sorted(counts.items())))
        f.write('| Routine | Also exported as | Header | Family | Prototype | Purpose | Status |\n')
        f.write('|---|---|---|---|---|---|---|\n')
        f.write('\n'.join(rows) + '\n')
    os.replace(out + '.tmp', out)
    print('routine index: %d names, %d routines, %d without a purpose%s' % (
        total, len(groups), len(missing), (': ' + ' '.join(missing[:20])) if missing else ''))


if __name__ == '__main__':
    main()
