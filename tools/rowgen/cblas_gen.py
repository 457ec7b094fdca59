"""The C-convention family (cblas/routines.rows): the CBLAS routines and the
C entries of the compact API.

A record names the frame shape that carries the routine (the rule column of
the head, a template of cblas/<table>.hpp) and its C arguments. The C face
of a BLAS routine says `face: ?gemv`: the BLAS record's arguments follow the
record's own (the layout), each as the C convention passes it. The callees
are the BLAS routine's internal name variant, or what `calls:` names.

Writes, under <out>/cblas/:
  <table>.def   RVN_CBLAS(name, (callees), result, shape, (kind, argument)...)
                rows, which the public header, the export list and the
                tests read, each preceded by a #line naming its record;
  cblas.def     the family table, every table in order;
  <table>.cpp   each routine as an ordinary exported definition calling its
                shape, with #line back to its record, and its argument
                checks (check:) as the tests it hands the shape.
"""
import os
import re

# The C kinds of the generic argument kinds in precision p: element data
# (E; complex data untyped), real data (R), an element scalar by value (S;
# complex ones by address, untyped), a real scalar by value (RS), matrix
# address arrays (PA, PC: the array constant; complex ones untyped). The
# element and real kinds of p are those of the precision table.
C_GENERIC = ('E', 'R', 'S', 'RS', 'PA', 'PC')


def c_precision_kind(rg, k, p):
    e, r = rg.ELEMENT[p], rg.REAL[p]
    untyped = e != r
    data = 'V' if untyped else e
    return {'E': e + 'V' if untyped else e, 'R': r, 'S': e + 'V' if untyped else 'CB' + e + 'V',
            'RS': 'CB' + r + 'V', 'PA': 'P' + data + 'A', 'PC': 'P' + data + 'C'}[k]


# The enumeration of a BLAS option letter, by the letters it accepts.
LETTER_KINDS = (
    ({'N', 'C', 'P', 'T'}, 'CBTRANS64'),
    ({'U', 'L'}, 'CBUPLO'),
    ({'U', 'N'}, 'CBDIAG'),
    ({'L', 'R'}, 'CBSIDE'),
    ({'A', 'B'}, 'CBIDENT'),
    ({'F', 'C', 'R'}, 'CBOFFSET'),
)
# The typed value a shape receives of a C argument, by the kind's C-value
# facet: untyped complex addresses become typed ones, enumerations 32-bit
# integers.
C_VALUE = {
    'SAME': '{}',
    'CX': 'static_cast<const RVN_Complex8*>({})',
    'CXW': 'static_cast<RVN_Complex8*>({})',
    'Z': 'static_cast<const RVN_Complex16*>({})',
    'ZW': 'static_cast<RVN_Complex16*>({})',
    'ENUM': 'static_cast<int32_t>({})',
    'ENUMA': 'reinterpret_cast<const int32_t*>({})',
}


def read_c_values(path):
    """The C-value facet (the fifth) of each kind of kinds.h."""
    values = {}
    for line in open(path):
        m = re.match(r'#define RVN_KIND_(\w+)\s+\((.*)\)', line)
        if m:
            values[m.group(1)] = [p.strip() for p in m.group(2).split(',')][4]
    return values


def letter_kind(rg, rec, a):
    letters = set(a.letters)
    if 'N' in letters and letters <= {'N', 'T', 'C'}:
        return 'CBTRANS'
    for accepted, kind in LETTER_KINDS:
        if letters == accepted:
            return kind
    raise rec.err(f'{a.name}: no C enumeration accepts the letters ' + ','.join(a.letters))


def c_kind(rg, rec, a, p, kinds):
    """The concrete C kind of a record argument in precision p."""
    k = a.kind
    if k == 'I':
        k = 'IV'
    elif k in C_GENERIC:
        if p == '-':
            raise rec.err(f'{a.name}: kind {k} in a record without precisions')
        k = c_precision_kind(rg, k, p)
    if a.written:
        k += 'W'
    if k not in kinds:
        raise rec.err(f'kind {k} of {a.name} is not in the kind vocabulary')
    return k


def face_kind(rg, brec, a, p, kinds):
    """The C kind of an argument of a BLAS record: integers by value,
    letters as their enumeration, an element or real argument without a
    storage form that the routine only reads as a scalar by value, any
    other as data."""
    k = a.kind
    if k == 'I':
        k = 'IV'
    elif k == 'C':
        k = letter_kind(rg, brec, a)
    elif k in ('E', 'R'):
        if p == '-':
            raise brec.err(f'{a.name}: kind {k} in a record without precisions')
        scalar = not a.form and not a.written
        k = c_precision_kind(rg, ('S' if k == 'E' else 'RS') if scalar else k, p)
    if a.written and not k.endswith('W'):
        k += 'W'
    if k not in kinds:
        raise brec.err(f'kind {k} of {a.name} has no C form')
    return k


class Member:
    def __init__(self, rg, rec, p, spelled, blas, kinds):
        self.rec, self.p = rec, p
        self.name = rec.template.replace('?', spelled)
        self.args = [(c_kind(rg, rec, a, p, kinds), a.name) for a in rec.args]
        face = rec.extra.get('face')
        self.face = None
        if face:
            bname = face.replace('?', spelled)
            if bname not in blas:
                raise rec.err(f'{self.name}: face {bname} is no BLAS routine')
            brec, bp = blas[bname]
            self.face = bname
            self.args += [(face_kind(rg, brec, a, bp, kinds), a.name) for a in brec.args]
        names = [n for _, n in self.args]
        if len(set(names)) != len(names):
            raise rec.err(f'{self.name}: an argument named twice')
        calls = rec.extra.get('calls ' + p, rec.extra.get('calls'))
        if calls is not None:
            self.callees = [c.strip().replace('?', spelled) for c in calls.split(',') if c.strip()]
        elif self.face:
            self.callees = ['rvn_blas__' + self.face]
        else:
            self.callees = []
        self.result = rg.concrete_result(rec, rec.result, p, kinds)
        self.shape = rec.timing
        if not self.shape:
            raise rec.err('a C-convention record names its shape')


def check_lambda(rec, m):
    """The record's tests as the shape's test chain: the first failure's
    position, its place among the C arguments; row is the layout path."""
    names = [n for _, n in m.args]
    chain = []
    for op, arg, expr in rec.checks:
        if arg not in names:
            raise rec.err(f'check {op} names no argument {arg}')
        pos = names.index(arg) + 1
        if op == 'neg':
            cond = f'{arg} < 0'
        elif op == 'zero':
            cond = f'{arg} == 0'
        elif op == 'ld':
            if not expr:
                raise rec.err(f'check ld {arg} needs a bound')
            cond = f'{arg} < rvn::cblas::max1({expr})'
        elif op == 'if':
            if not expr:
                raise rec.err(f'check if {arg} needs a condition')
            cond = expr
        else:
            raise rec.err(f'check {op}: the C-convention shapes test their options themselves')
        chain.append(f'({cond}, {pos})')
    return '[&](bool row) { return rvn::cblas::First{}' + ''.join(chain) + '.pos; }'


def table_row(m):
    args = ', '.join(f'({k}, {n})' for k, n in m.args)
    return f'RVN_CBLAS({m.name}, ({", ".join(m.callees)}), {m.result}, {m.shape}, {args})'


def generate(root, out, rg):
    family = 'cblas'
    inc = os.path.join(root, 'include', 'rvn', 'kinds.h')
    kinds = rg.read_kinds(inc)
    values = read_c_values(inc)
    brecs, _, _ = rg.parse(os.path.join(root, 'blas', 'routines.rows'))
    blas = {}
    for brec in brecs:
        for p, spelled in brec.members:
            blas[brec.template.replace('?', spelled)] = (brec, p)
    rows_path = os.path.join(root, family, 'routines.rows')
    records, tables, includes = rg.parse(rows_path)
    # the #line directives name the records relative to the source tree
    rows_path = os.path.join(family, 'routines.rows')
    members = []
    seen = set()
    for rec in records:
        for p, spelled in rec.members:
            m = Member(rg, rec, p, spelled, blas, kinds)
            if m.name in seen:
                raise rec.err(m.name + ' twice')
            seen.add(m.name)
            members.append(m)
    head = f'/* Generated by tools/rowgen/rowgen.py from {family}/routines.rows: edit the records there. */\n'
    chead = f'// Generated by tools/rowgen/rowgen.py from {family}/routines.rows: edit the records there.\n'
    for t in tables:
        rg.write_if_changed(os.path.join(out, family, t),
                            rg.table_text(family, t, members, includes[t], rows_path, head, table_row))
        src = [chead, f'#include "{family}/{t[:-4]}.hpp"', '']
        for m in members:
            if m.rec.table != t:
                continue
            line = rg.line_directive(m.rec, rows_path)
            params = ', '.join(f'{kinds[k]["type"]} {n}' for k, n in m.args)
            typed = [C_VALUE[values[k]].format(n) for k, n in m.args]
            if m.rec.checks:
                typed.insert(0, check_lambda(m.rec, m))
            tmpl = '<' + ', '.join(m.callees) + '>' if m.callees else ''
            src += [line,
                    f'extern "C" RVN_EXPORT RVN_RESULT({m.result}) {m.name}({params}) {{',
                    f'  return rvn::cblas::{m.shape}{tmpl}(' + ', '.join([f'"{m.name}"'] + typed) + ');',
                    '}']
        rg.write_if_changed(os.path.join(out, family, t[:-4] + '.cpp'), '\n'.join(src) + '\n')
    agg = [head, '/* Every C-convention table. The including file defines RVN_CBLAS. */']
    agg += [f'#include "{family}/{t}"' for t in tables]
    rg.write_if_changed(os.path.join(out, family, family + '.def'), '\n'.join(agg) + '\n')
