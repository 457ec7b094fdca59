"""Sparse solver records (solvers/routines.rows) to the family's tables and
code.

Called by rowgen.py for the solvers family. One record states one solver
entry for its precisions, its result kind and its hooks (NOHOOK,
PROGRESS_ONLY or PIVOT, as the vocabulary's [hooks] name them), then its
arguments in the common grammar:

    [iterative.def]
    ?cg {d} void NOHOOK: n x!:E b!:E rci_request! ipar!:IA dpar!:R tmp!:E

with, under a record whose core entry takes the 32-bit 1 after the
caller's arguments, the clause tail: one, under one whose upper-case
name keeps a letter group in lower case, upper: NAME, and under one whose
core entry the generator writes, body: and the stand-in's body the entry
calls (see BODY_TYPES); and the generator
derives the rest: the member's lower- and upper-case
names, every name of the table's name set (include/rvn/names.h), its core
entry rvn_<core>_<name> (the table gives the core's prefix), the written
kinds. Every name enters the one step sequence untraced without a checker:
it installs the hooks, calls the core entry with every argument as it came
(and the 1 of tail: one) and returns its result. It writes, under the output directory:

  solvers/<table>         the row table (RVN_SOLVER rows, each after a
                          #line naming its record) that the stand-in and
                          the tests read;
  solvers/<table>.cpp     (the table's name without .def) each member's row
                          type and its names as plain extern "C"
                          definitions, each after a #line back to its
                          record;
  solvers/core_entries.h  the core's entries as plain declarations, which
                          include/rvn/core/solvers.h includes;
  solvers/core_<table>.inc
                          (for a table with body: records) those records'
                          core entries as plain definitions, each after a
                          #line back to its record, returning the call of
                          its body, which the stand-in that includes it
                          defines;
  solvers/declarations.h, solvers/exports.list
                          the declarations of the public header and the
                          exported names (surface.write_public).

The record format is described in docs/routine-records.md.
"""
import os
import re

import surface
from surface import read_records, record_head, write_if_changed, write_lines

# The tables the records give, each with the prefix of its core entries and
# the name set of its entries.
TABLES = {
    'iterative.def': ('iss', 'SOLVER3'),
    'trust_region.def': ('trs', 'SOLVER3'),
    'feast.def': ('feast', 'SOLVER3'),
    'direct.def': ('pds', 'SOLVER6'),
    'cluster.def': ('pds', 'SOLVER6'),
}
# The hooks a record names, and the column the row table gives them.
HOOKS = {'NOHOOK': 'NONE', 'PROGRESS_ONLY': 'P', 'PIVOT': 'XPP'}
# A body: clause, the stand-in's body a core entry calls: its name, the
# template arguments it takes (each one of BODY_TYPES, given for the
# member's precision) and, after it in parentheses, the arguments handed
# to it, each an argument of the record or one of BODY_VALUES; without
# them, every argument of the record in order.
BODY = re.compile(r'(\w+)(?:<([^<>]*)>)?(?:\((.*)\))?')
# E the element type, R its real type, Z the complex type of R, C true for
# a complex element and false for a real one.
BODY_TYPES = ('E', 'R', 'Z', 'C')
BODY_VALUES = ('nullptr', 'true', 'false')


def parse(path, kinds, results):
    def clause(rec, text):
        key, _, val = text.partition(':')
        key, val = key.strip(), val.strip()
        if key == 'tail' and val == 'one':
            rec.tail = 'ONE'
        elif key == 'upper':
            # an upper-case name that keeps a letter group in lower case
            if rec.precisions != [''] or val.upper() != rec.template.upper() or val == val.upper():
                raise rec.err(f'upper: {val} is not the name {rec.template} with a group kept in lower case')
            rec.upper = val
        elif key == 'body':
            rec.body = parse_body(rec, val)
        else:
            raise rec.err('unknown clause ' + text + ' (a solver record has tail: one, upper: NAME, body: BODY)')

    def head(rec, line):
        rec.tail, rec.upper, rec.body = 'NONE', None, None
        (rec.result, rec.hooks), argtext = record_head(rec, line, 2, 'template {precisions} result hooks: arguments',
                                                       surface.PRECISIONS)
        if rec.result not in results:
            raise rec.err(f'result {rec.result} is not in the kind vocabulary')
        if rec.hooks not in HOOKS:
            raise rec.err(f'hooks {rec.hooks}: one of ' + ', '.join(HOOKS))
        rec.args = surface.parse_args(rec, argtext)
        names = [a.name for a in rec.args]
        for a in rec.args:
            if a.form is not None or a.letters is not None:
                raise rec.err(f'{a.name}: a solver argument has no storage form and no letters')
            if names.count(a.name) > 1:
                raise rec.err(a.name + ' twice')
            if a.kind in ('E', 'R') and rec.precisions == ['']:
                raise rec.err(f'{a.name}: an element needs precisions')
            for p in rec.precisions:
                k = kind_of(a, p)
                if k not in kinds:
                    raise rec.err(f'{a.name}: kind {k}')

    return read_records(path, surface.RecordError, head, clause, tables=TABLES)


def parse_body(rec, text):
    """A body: clause as (name, template arguments, arguments or None)."""
    form = BODY.fullmatch(text.replace(' ', ''))
    if not form:
        raise rec.err(f'body: {text} is not name<types>(arguments)')
    if rec.body:
        raise rec.err('body: twice')
    types = form[2].split(',') if form[2] else []
    for t in types:
        if t not in BODY_TYPES:
            raise rec.err(f'body: template argument {t}, one of ' + ', '.join(BODY_TYPES))
    if types and rec.precisions == ['']:
        raise rec.err('body: template arguments need precisions')
    args = None
    if form[3] is not None:
        args = form[3].split(',') if form[3] else []
        names = [a.name for a in rec.args]
        for a in args:
            if a not in names and a not in BODY_VALUES:
                raise rec.err(f'body: {a} is neither an argument nor one of ' + ', '.join(BODY_VALUES))
    return form[1], types, args


def kind_of(a, p):
    """The kinds.h kind of an argument in precision p: E its element, R its
    real part, ! the written form."""
    k = surface.ELEMENT[p] if a.kind == 'E' else surface.REAL[p] if a.kind == 'R' else a.kind
    return k + 'W' if a.written else k


class Member:
    def __init__(self, rec, p, names, kinds):
        self.rec, self.kinds, self.p = rec, kinds, p
        self.l = rec.template.replace('?', p)
        self.U = rec.upper or self.l.upper()
        self.core_prefix, _ = TABLES[rec.table]
        self.core = f'rvn_{self.core_prefix}_{self.l}'
        self.args = [(kind_of(a, p), a.name) for a in rec.args]
        self.names = [n(self.l, self.U) for n in names]
        self.row = 'rvn_solverrow_' + self.l


def table_row(m):
    _, names = TABLES[m.rec.table]
    args = ', '.join(f'({k}, {n})' for k, n in m.args)
    return (f'RVN_SOLVER({m.l}, {m.U}, {"KEEP" if m.rec.upper else "UP"}, {names}, {m.core_prefix}, {HOOKS[m.rec.hooks]}, {m.rec.tail}, '
            f'{m.rec.result},\n  {args})')


def member_source(m, line):
    """The row type and every name of a member: each name installs the
    hooks and calls the core entry with every argument as it came."""
    return '\n'.join(surface.untraced_source(line, m.row, m.rec.result, m.rec.hooks, m.core, 'rvn::no_check',
                                            surface.params(m), surface.arg_names(m), m.names,
                                            tail=', 1' if m.rec.tail == 'ONE' else ''))


def public_part(members, results):
    decls, exports = [], []
    for m in members:
        params = [surface.c_param(m.kinds[k]['type'], n) for k, n in m.args]
        decls += [surface.declaration(results[m.rec.result][0], name, params) for name in m.names]
        exports += m.names
    return decls, exports


def in_table_order(members, tables):
    """The members table by table, each table's precision by precision in
    the order its records first give the precisions (an entry without
    precisions where its record first stands), every record's members in
    record order within a precision."""
    out = []
    for t in tables:
        ms = [m for m in members if m.rec.table == t]
        rank = {}
        for m in ms:
            rank.setdefault(m.p, len(rank))
        out += sorted(ms, key=lambda m: rank[m.p])
    return out


def table_text(members, head, rows_path):
    """The row table: each record's comment above its first row, each row
    after a #line naming its record."""
    body, seen = [head], set()
    for m in members:
        if id(m.rec) not in seen:
            body += m.rec.comment
            seen.add(id(m.rec))
        body += [surface.line_directive(m.rec, rows_path), table_row(m)]
    return '\n'.join(body) + '\n'


def generate(root, out):
    rows_path = os.path.join(root, 'solvers', 'routines.rows')
    kinds = surface.read_kinds()
    results = surface.read_results()
    tables, records = parse(rows_path, kinds, results)
    # the #line directives name the records relative to the source tree
    rows_path = os.path.join('solvers', 'routines.rows')
    sets = {s: surface.read_name_set(s) for s in {TABLES[t][1] for t in tables}}
    members = in_table_order([Member(rec, p, sets[TABLES[rec.table][1]], kinds)
                              for rec in records for p in rec.precisions], tables)
    seen = set()
    for m in members:
        if m.l in seen:
            raise m.rec.err(m.l + ' twice')
        seen.add(m.l)
    surface.write_public(out, 'solvers', *public_part(members, results))
    gen = 'Generated by tools/rowgen/solvers_gen.py from solvers/routines.rows: edit the records there.'
    # the core's entries as plain declarations (rvn/core/solvers.h includes
    # them): the caller's arguments, a predefined eigensolver driver's
    # 32-bit 1 after them
    core = surface.read_core_results()
    decls = [surface.declaration(core[m.rec.result], m.core,
                                surface.params(m) + (', int32_t one' if m.rec.tail == 'ONE' else ''))
             for m in members]
    write_if_changed(os.path.join(out, 'solvers', 'core_entries.h'), ''.join(d + '\n' for d in [f'/* {gen} */'] + decls))
    for t in tables:
        ms = [m for m in members if m.rec.table == t and m.rec.body]
        if ms:
            write_if_changed(os.path.join(out, 'solvers', 'core_' + t[:-4] + '.inc'),
                             '\n'.join([f'// {gen}'] + core_bodies(ms, core, rows_path)) + '\n')
    for t in tables:
        ms = [m for m in members if m.rec.table == t]
        write_if_changed(os.path.join(out, 'solvers', t), table_text(ms, f'/* {gen} */\n{TABLE_HEAD}', rows_path))
        src = [f'// {gen}', '#include "rvn/core/solvers.h"', '#include "rvn/export.h"', '#include "service/frame.hpp"', '']
        src += [member_source(m, surface.line_directive(m.rec, rows_path)) for m in ms]
        write_lines(os.path.join(out, 'solvers', t[:-4] + '.cpp'), src)


def body_types(p):
    """The C type or value each of BODY_TYPES stands for in precision p."""
    kinds = surface.read_kinds()

    def type_of(kind):
        return kinds[kind]['type'].replace('const ', '').rstrip(' *')

    e, r = surface.ELEMENT[p], surface.REAL[p]
    z = next(surface.ELEMENT[q] for q in surface.PRECISIONS
             if surface.REAL[q] == r and surface.ELEMENT[q] != r)
    return {'E': type_of(e), 'R': type_of(r), 'Z': type_of(z), 'C': 'true' if e != r else 'false'}


def core_bodies(members, core, rows_path):
    """The core entries of the records with a body: clause, each after a
    #line back to its record, returning the call of its body (the 32-bit 1
    of tail: one taken but not handed on). They come in table order, but
    the entries taking the 1 before the others: the eigensolvers' drivers of
    every precision, then the reverse-communication entries."""
    out = []
    for m in sorted(members, key=lambda m: m.rec.tail != 'ONE'):
        name, types, args = m.rec.body
        given = body_types(m.p) if types else {}
        call = name + (f'<{", ".join(given[t] for t in types)}>' if types else '')
        call += f'({", ".join(n for _, n in m.args) if args is None else ", ".join(args)})'
        result = core[m.rec.result]
        params = surface.params(m) + (', int32_t' if m.rec.tail == 'ONE' else '')
        out += [surface.line_directive(m.rec, rows_path),
                f'RVN_CORE_EXPORT {surface.declaration(result, m.core, params)[:-1]} {{',
                f'  {"" if result == "void" else "return "}{call};', '}']
    return out


TABLE_HEAD = '''/* Solver entries: one row per entry.

     RVN_SOLVER(name, NAME, spelling, names, core, hooks, tail, result, (kind, argument)...)

   spelling  UP: NAME is name upper-cased; KEEP: NAME keeps the letter group
             in lower case
   names     SOLVER6 or SOLVER3 (include/rvn/names.h)
   core      the core entry is rvn_<core>_<name>
   hooks     XPP: error-report, progress and pivot adapters; P: progress
             adapter; NONE
   tail      ONE: the 32-bit 1 follows the caller's arguments; NONE
   result    void, rvn_int (64-bit) or S32 (32-bit), the core's unchanged
   kinds     include/rvn/kinds.h */'''
