#!/usr/bin/env python3
"""Checks the routine index (doc/routines.md) against the public headers:

- every name the headers declare for a program to call (a function, a
  pointer variable, a function-like macro calling one) has a row, under
  that name or among the row's other names;
- every row's purpose says what the routine does: not a bare list of its
  arguments, not "wrapper", no workspace or option argument (an argument
  name of some routine of the index, in capitals) that the row's own
  prototype lacks, no type of another precision, and no "as `x`" (or
  "like `x`", "form of `x`") pointing at a routine of another precision
  or kind (named in backticks or in capitals);
- a search in the wordings users type finds the routines it should
  (SEARCHES: "least squares" finds dgels, "2-D" the two-dimensional
  plans, "integer" the integer random numbers).

  check_routine_index.py build/doc/routines.md build/include

Prints each failure and a count; exits 1 when there is one."""
import importlib.util
import os
import re
import sys

_spec = importlib.util.spec_from_file_location(
    'make_routine_index', os.path.join(os.path.dirname(os.path.abspath(__file__)), 'make_routine_index.py'))
index_tool = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(index_tool)

# Capitals that name a matrix, a storage format or a representation rather
# than an argument, though some routine has an argument of that name.
TERMS = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'P', 'Q', 'R', 'S', 'T', 'U',
         'V', 'W', 'X', 'Y', 'Z', 'AX', 'CSR', 'CSC', 'COO', 'BSR', 'DIA', 'WY', 'D1', 'D2', 'LU', 'QR', 'LQ',
         'QL', 'RQ', 'RZ', 'INFO', 'SVD', 'LDL', 'CS'}


def read_rows(path):
    rows = []
    with open(path) as f:
        for line in f:
            if not line.startswith('| `'):
                continue
            cells = [c.strip().replace('\\|', '|') for c in re.split(r'(?<!\\)\|', line.rstrip('\n'))[1:-1]]
            if len(cells) != 7:
                continue
            rows.append({'name': cells[0].strip('`'), 'also': re.findall(r'`([^`]+)`', cells[1]),
                         'proto': cells[4].strip('`'), 'purpose': cells[5]})
    return rows


def precisions(proto):
    """The element precisions of a prototype: 's', 'd', and 'complex' when
    it has complex elements."""
    kinds = set()
    if re.search(r'\bfloat\b|Complex8\b|fftwf_complex', proto):
        kinds.add('s')
    if re.search(r'\bdouble\b|Complex16\b|fftw_complex\b', proto):
        kinds.add('d')
    if re.search(r'Complex(8|16)\b|fftwf?_complex', proto):
        kinds.add('complex')
    return kinds


def other_precision(purpose, kinds):
    """The words of the purpose that name a type the prototype lacks."""
    text = purpose.lower()
    # names of algorithms and adverbs of a mixed-precision method
    text = re.sub(r'\b(double|single)[- ]shift', '', text)
    text = re.sub(r'\bin (double|single) precision|(double|single)-precision accuracy', '', text)
    found = []
    if 'd' in kinds and 's' not in kinds:
        found += re.findall(r'\bfloat\b|\bsingle[- ](?:precision|real|complex)\b', text)
    if 's' in kinds and 'd' not in kinds:
        found += re.findall(r'\bdouble\b(?:[- ](?:precision|real|complex))?', text)
    if kinds and 'complex' not in kinds:
        found += re.findall(r'\b(?:single|double)(?:-precision)? complex\b', text)
    return found


def other_kind(purpose, proto):
    """The words of the purpose that give a real routine's data as complex or
    a complex routine's as real (a real tridiagonal or diagonal matrix of a
    complex routine is its own)."""
    kinds = precisions(proto)
    text = purpose.lower()
    if not kinds or 'void *' in proto:
        return []
    if 'complex' not in kinds:
        return re.findall(r'\bcomplex (?:symmetric|hermitian|general|matrix|matrices|vector|packed|band|triangular)\b'
                          r'|\bhermitian\b|\bunitary\b', text)
    return re.findall(r'\breal (?:symmetric|general|matrix pair)\b(?! (?:positive[- ]definite )?tridiagonal)', text)


def bare_argument_list(purpose, args):
    """A list of the arguments (their names, kinds or roles) or of the hooks
    in place of what the routine does."""
    if re.search(r'\((?:API integer|[a-z ]*array|address)\)', purpose):
        return True
    if re.match(r'(?:one )?(?:\d+-bit|API) (?:value|integer|mode|count)s?$|(?:error|xerbla), progress$'
                 r'|hidden result pointer$|handle address only$', purpose.strip(), re.I):
        return True
    text = purpose
    while re.search(r'\([^()]*\)', text):
        text = re.sub(r'\([^()]*\)', '', text)
    items = [i.strip().lower() for i in re.split(r'[,;]', text) if i.strip()]
    if len(items) >= 3 and sum(1 for i in items if i in args or i in ('api integer', 'address')) * 5 >= len(items) * 4:
        return True
    # six or more short phrases with no statement before them
    return ':' not in text and len(items) >= 6 and all(len(i.split()) <= 5 for i in items)


def check(rows, headers_dir):
    failures = []
    declared = index_tool.prototypes(headers_dir)
    macros = index_tool.call_macros(headers_dir)
    listed = set()
    for r in rows:
        listed.add(r['name'])
        listed.update(r['also'])
    for name in sorted(set(declared) | set(macros.values())):
        if name not in listed:
            failures.append('%s: declared in %s, no row' % (name, declared.get(name, ('a macro',))[0]))

    kinds = {}
    for r in rows:
        for n in [r['name']] + r['also']:
            kinds.setdefault(index_tool.routine_key(n), precisions(r['proto']))
    every_argument = set()
    for r in rows:
        every_argument.update(a.upper() for a in index_tool.argument_names(r['proto']))

    for r in rows:
        name, purpose, proto = r['name'], r['purpose'], r['proto']
        args = index_tool.argument_names(proto)
        own = precisions(proto)
        if not purpose:
            failures.append('%s: no purpose' % name)
            continue
        if re.search(r'\bwrapper\b', purpose, re.I):
            failures.append('%s: "%s" says what it is, not what it does' % (name, purpose))
        if bare_argument_list(purpose, args):
            failures.append('%s: the purpose lists arguments: %s' % (name, purpose))
        if args:
            upper = {a.upper() for a in args}
            for word in sorted(set(re.findall(r'\b[A-Z][A-Z0-9_]+\b', purpose))):
                if word in every_argument and word not in upper and word not in TERMS:
                    failures.append('%s: the purpose names %s, which its prototype lacks' % (name, word))
        for word in other_precision(purpose, own) + other_kind(purpose, proto):
            failures.append('%s: the purpose says "%s", its prototype has other types' % (name, word))
        for quoted, ref in re.findall(r'(?:\bas|\blike|\b(?:form|counterpart|variant) of) (`?)([A-Za-z_]\w*)\1',
                                      purpose, re.I):
            theirs = kinds.get(index_tool.routine_key(ref))
            if not quoted and (theirs is None or ref != ref.upper()):
                continue  # a word, not a routine's name
            if theirs is None:
                failures.append('%s: the purpose refers to `%s`, which has no row' % (name, ref))
            elif theirs != own:
                failures.append('%s: the purpose is given as `%s`, a routine of another precision or kind' % (
                    name, ref))
    return failures


# A search (case ignored) in a row's purpose and the routines it finds.
SEARCHES = (
    ('least squares', ('dgels', 'sgelsd', 'zgelss')),
    ('nonlinear least squares', ('dtrnlsp_init', 'dtrnlspbc_solve')),
    ('2-D', ('fftw_plan_dft_2d', 'fftw_plan_dft_r2c_2d')),
    ('two-dimensional', ('fftw_plan_dft_2d',)),
    ('integer', ('viRngUniform', 'viRngPoisson', 'viRngBernoulli')),
)


def searches(rows):
    """The searches' misses among the routines the index has rows for."""
    failures = []
    listed = {r['name'] for r in rows}
    for words, wanted in SEARCHES:
        found = {r['name'] for r in rows if words.lower() in r['purpose'].lower()}
        failures += ['a search for "%s" misses %s' % (words, n) for n in wanted if n in listed and n not in found]
    return failures


def main():
    index, headers_dir = sys.argv[1:3]
    rows = read_rows(index)
    failures = check(rows, headers_dir) + searches(rows)
    for f in failures:
        print(f)
    print('routine index: %d failures' % len(failures))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
