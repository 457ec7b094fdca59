"""The C-convention family (cblas/routines.rows): the CBLAS routines and the
C entries of the compact API.

A record names the frame shape that carries the routine (the rule column of
the head, a template of cblas/<table>.hpp) and its C arguments. The C face
of a BLAS routine says `face: ?gemv`: the BLAS record's arguments follow the
record's own (the layout), each as the C convention passes it. The callees
are the BLAS routine's internal name variant, or what `calls:` names.

Writes, under <out>/cblas/:
  <table>.def   RVN_CBLAS(name, (callees), result, shape, (kind, argument)...)
                rows, which the tests read, each preceded by a #line
                naming its record;
  cblas.def     the family table, every table in order;
  declarations.h, exports.list  the family's part of the public header
                and of the export list (rowgen.write_public);
  <table>.cpp   each routine as an ordinary exported definition calling its
                shape, with #line back to its record, and its argument
                checks (check:) as the test chains it hands the shape:
                tests(row) after the shape's own tests of the layout and
                options, or, where the list tests the layout (let layout),
                pre() and post(row) around that test.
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
        self.letters = {a.name: a.letters for a in rec.args if a.letters}
        face = rec.extra.get('face')
        self.face = None
        if face:
            bname = face.replace('?', spelled)
            if bname not in blas:
                raise rec.err(f'{self.name}: face {bname} is no BLAS routine')
            brec, bp = blas[bname]
            self.face = bname
            self.args += [(face_kind(rg, brec, a, bp, kinds), a.name) for a in brec.args]
            self.letters.update({a.name: a.letters for a in brec.args if a.letters})
        names = [n for _, n in self.args]
        self.kinds = dict((n, k) for k, n in self.args)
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


# The enumeration value of each letter an option accepts, by its C kind;
# an array kind (CBTRANSA...) takes its element's. The layout accepts its
# two values.
ENUM_VALUES = {
    'CBTRANS': {'N': 111, 'T': 112, 'C': 113},
    'CBTRANS64': {'N': 111, 'T': 112, 'C': 113, 'P': 151},
    'CBUPLO': {'U': 121, 'L': 122},
    'CBDIAG': {'N': 131, 'U': 132},
    'CBSIDE': {'L': 141, 'R': 142},
    'CBIDENT': {'A': 161, 'B': 162},
    'CBOFFSET': {'R': 171, 'C': 172, 'F': 173},
}
LAYOUT_VALUES = (101, 102)


def accepted(values, v):
    """The C++ test that v holds one of the values, runs of consecutive
    values as ranges."""
    runs = []
    for x in sorted(values):
        if runs and runs[-1][1] == x - 1:
            runs[-1][1] = x
        else:
            runs.append([x, x])
    return ' || '.join(f'{v} == {lo}' if lo == hi else f'rvn::cblas::in_range({v}, {lo}, {hi})' for lo, hi in runs)


def letter_test(rec, m, arg, v, own=None):
    """The failure condition of a let test of argument arg, read as v:
    the letters the argument lists, or own, fewer of them that the C
    routine accepts."""
    kind = m.kinds[arg]
    if kind == 'CBLAYOUT':
        values = LAYOUT_VALUES
    else:
        base = kind[:-1] if kind not in ENUM_VALUES and kind[:-1] in ENUM_VALUES else kind
        if base not in ENUM_VALUES:
            raise rec.err(f'check let {arg}: kind {kind} is no option enumeration')
        letters = m.letters.get(arg)
        if not letters:
            raise rec.err(f'check let {arg}: {arg} lists no letters')
        if own:
            if not set(own) <= set(letters):
                raise rec.err(f'check let {arg}: {arg} does not list ' + ','.join(sorted(set(own) - set(letters))))
            letters = own
        try:
            values = [ENUM_VALUES[base][x] for x in letters]
        except KeyError as e:
            raise rec.err(f'check let {arg}: {kind} has no letter {e.args[0]}')
    return f'!({accepted(values, v)})'


GROUP_OPS = ('glet', 'gneg', 'gld', 'gif', 'gsize')
SCALAR_OPS = ('let', 'neg', 'zero', 'ld', 'if')


def check_test(rg, rec, m, values, op, arg, expr, pos, own=None):
    """One test of the chain: (failure, position), a group test
    (array, position, failure of group i) or a group size test."""
    if op in ('ld', 'gld') and not expr:
        raise rec.err(f'check {op} {arg} needs a bound')
    if op in ('if', 'gif') and not expr:
        raise rec.err(f'check {op} {arg} needs a condition')
    if op == 'gsize':
        return f'.sizes({arg}, {pos})'
    if op not in GROUP_OPS + SCALAR_OPS:
        raise rec.err(f'check {op}: no such C-convention test')
    if op in GROUP_OPS and not rec.groups:
        raise rec.err(f'check {op}: a record without groups')
    v = values[arg] + '[i]' if op in GROUP_OPS else values[arg] if op in ('let', 'glet') else arg
    cond = rg.test_condition(op, v, expr, 'rvn::cblas::max1', lambda: letter_test(rec, m, arg, v, own))
    if op in GROUP_OPS:
        return f'({arg}, {pos}, [&](rvn_int i) {{ return {cond}; }})'
    return f'({cond}, {pos})'


def check_lambdas(rg, rec, m, values):
    """The record's tests as the shape's test chains: each gives the first
    failure's position, its place among the C arguments. A list with let
    layout splits there: the shape runs pre(), the tests before it, then
    tests the layout (first_failure, cblas/cblas_frame.hpp), then
    post(row), the tests after it, which read row. Without one, a shape with a layout tests it first and
    the list reads row, tests(row); one without a layout has tests()."""
    names = [n for _, n in m.args]
    has_layout = any(k == 'CBLAYOUT' for k, _ in m.args)
    splits = any(op == 'let' and m.kinds.get(arg) == 'CBLAYOUT' for op, arg, _ in rec.checks)
    chains = [[]]
    for op, arg, expr in rec.checks:
        own = None
        lm = re.match(r'(\w+)\{([^}]*)\}$', arg)
        if op == 'let' and lm:
            arg, own = lm.group(1), [x.strip() for x in lm.group(2).split(',')]
        if arg not in names:
            raise rec.err(f'check {op} names no argument {arg}')
        if op in ('let', 'glet') and has_layout and not splits:
            raise rec.err(f'check {op}: the C-convention shapes test their options themselves')
        pos = names.index(arg) + 1
        if op == 'let' and m.kinds[arg] == 'CBLAYOUT':
            # the shape tests the layout, the first argument, itself
            if len(chains) > 1 or pos != 1:
                raise rec.err('check let: the layout is tested once, as the first argument')
            chains.append([])
            continue
        chains[-1].append(check_test(rg, rec, m, values, op, arg, expr, pos, own))
    grouped = any(op in GROUP_OPS for op, _, _ in rec.checks)
    head = f'rvn::cblas::Groups{{{rec.groups}}}' if grouped else 'rvn::cblas::First{}'
    params = ['()'] if not has_layout else ['()', '(bool row)'] if len(chains) > 1 else ['(bool row)']
    return [f'[&]{p} {{ return {head}{"".join(c)}.pos; }}'
            for p, c in zip(params, chains)]


def table_row(m):
    args = ', '.join(f'({k}, {n})' for k, n in m.args)
    return f'RVN_CBLAS({m.name}, ({", ".join(m.callees)}), {m.result}, {m.shape}, {args})'


def generate(root, out, rg):
    family = 'cblas'
    kinds = rg.read_kinds()
    values = {k: f['cvalue'] for k, f in kinds.items()}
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
                typed[0:0] = check_lambdas(rg, m.rec, m, {n: t for (_, n), t in zip(m.args, typed)})
            tmpl = '<' + ', '.join(m.callees) + '>' if m.callees else ''
            src += [line,
                    f'extern "C" RVN_EXPORT RVN_RESULT({m.result}) {m.name}({params}) {{',
                    f'  return rvn::cblas::{m.shape}{tmpl}(' + ', '.join([f'"{m.name}"'] + typed) + ');',
                    '}']
        rg.write_if_changed(os.path.join(out, family, t[:-4] + '.cpp'), '\n'.join(src) + '\n')
    results = rg.read_results()
    ordered = [m for t in tables for m in members if m.rec.table == t]
    rg.write_public(out, family, [rg.declaration(results[m.result][0], m.name,
                                                 [rg.c_param(kinds[k]['type'], n) for k, n in m.args])
                                  for m in ordered], [m.name for m in ordered])
    agg = [head, '/* Every C-convention table. The including file defines RVN_CBLAS. */']
    agg += [f'#include "{family}/{t}"' for t in tables]
    rg.write_if_changed(os.path.join(out, family, family + '.def'), '\n'.join(agg) + '\n')
