#!/usr/bin/env python3
"""Routine-record generator.

Reads a family's routine records (<family>/routines.rows), the kind
vocabulary (include/rvn/kinds.h) and the name sets (include/rvn/names.h),
and writes, under the output directory:

  <family>/<table>.def   the row tables the stand-ins, the tests, the public
                         headers and the export list read, each row preceded
                         by a #line directive naming its record line;
  <family>/<family>.def  the family table including every table;
  <family>/wrappers.cpp  the traced routines as plain definitions on
                         rvn::enter<Row>, one per name of the family's set;
  <family>/checkers.cpp  the argument checkers.

Derived, never written in a record: the member names and their upper-case
forms, the trace formats, the xerbla name literals and their padding, the
checker positions, the hidden lengths, the kinds of each precision.
The record format is described in docs/routine-records.md.
"""
import argparse
import os
import re
import sys

PRECISIONS = 'sdcz'
# Element and real kinds of each precision.
ELEMENT = {'s': 'F', 'd': 'D', 'c': 'CX', 'z': 'Z'}
REAL = {'s': 'F', 'd': 'D', 'c': 'F', 'z': 'D'}
# Element types of a result of kind E or R.
RESULT_TYPE = {'F': 'float', 'D': 'double'}
# Storage forms of a matrix argument: full forms take a leading dimension
# (the argument after the matrix), packed forms none.
FULL_FORMS = ('ge', 'gb', 'sy', 'sb', 'he', 'hb', 'tr', 'tb')
PACKED_FORMS = ('sp', 'hp', 'tp')


class RecordError(Exception):
    pass


# ----------------------------------------------------------- vocabularies

def read_kinds(path):
    """RVN_KIND_<name> (type, 'class', hidden, TRACE, ...) rows of kinds.h."""
    kinds = {}
    pat = re.compile(r"#define RVN_KIND_(\w+)\s+\((.*)\)")
    for line in open(path):
        m = pat.match(line)
        if not m:
            continue
        parts = [p.strip() for p in m.group(2).split(',')]
        kinds[m.group(1)] = {'type': parts[0], 'class': parts[1].strip("'"), 'hidden': int(parts[2]),
                             'trace': parts[3]}
    return kinds


def read_name_set(path, name):
    """The names of RVN_NAMES_<name>(V, ctx, l, U), each a function of the
    lower- and upper-case routine names: the macro pastes its pieces with
    ##, l and U standing for the routine's names."""
    text = open(path).read().replace('\\\n', ' ')
    m = re.search(r'#define RVN_NAMES_' + name + r'\(V, ctx, l, U\)(.*)', text)
    if not m:
        raise RecordError('no name set ' + name + ' in ' + path)
    return [_name_pattern(v) for v in re.findall(r'V\(([^,]+), ctx\)', m.group(1))]


def _name_pattern(v):
    pieces = [p.strip() for p in v.split('##')]
    return lambda l, U: ''.join(l if p == 'l' else U if p == 'U' else p for p in pieces)


# ---------------------------------------------------------------- records

class Arg:
    def __init__(self, name, kind, written, letters=None, form=None, extent=None, derived=False):
        self.name, self.kind, self.written = name, kind, written
        self.letters, self.form, self.extent, self.derived = letters, form, extent, derived


class Record:
    def __init__(self, path, line):
        self.path, self.line = path, line
        self.table = None
        self.comment = []
        self.template = None
        self.members = []          # (precision, spelling)
        self.result = None
        self.timing = None
        self.timing_of = {}
        self.args = []
        self.checks = None         # list of (op, arg, expr)
        self.pre = ''
        self.pad = 1
        self.groups = None
        self.direct = None         # ('direct' | 'direct3', condition)
        self.direct_of = {}

    def err(self, msg):
        return RecordError(f'{self.path}:{self.line}: {msg}')


ARG_RE = re.compile(r'^(?P<name>\w+)(?P<w>!)?(?::(?P<kind>\w+))?(?:\{(?P<letters>[^}]*)\})?'
                    r'(?:@(?P<form>\w+)(?:\((?P<extent>\w+)\))?)?$')


def parse_args(rec, text):
    args = []
    for tok in text.split():
        m = ARG_RE.match(tok)
        if not m:
            raise rec.err('argument ' + tok)
        name, w, kind, letters, form, extent = m.group('name', 'w', 'kind', 'letters', 'form', 'extent')
        if letters is not None:
            kind = kind or 'C'
            letters = letters.split(',')
        elif form is not None:
            kind = kind or 'E'
        else:
            kind = kind or 'I'
        if form is not None:
            if form == 'vec' or form in FULL_FORMS:
                if not extent:
                    raise rec.err(f'{name}: a {form} argument names its increment or leading dimension')
            elif form in PACKED_FORMS:
                if extent:
                    raise rec.err(f'{name}: a packed matrix has no leading dimension')
            else:
                raise rec.err('storage form ' + form)
        args.append(Arg(name, kind, bool(w), letters, form, extent))
        if extent:
            args.append(Arg(extent, 'I', False, derived=True))
    return args


def parse(path):
    records, tables, includes = [], [], {}
    table = None
    comment = []
    rec = None
    in_comment = False
    rel = path
    for no, raw in enumerate(open(path), 1):
        line = raw.rstrip('\n')
        s = line.strip()
        if in_comment:
            comment.append(line)
            if '*/' in s:
                in_comment = False
            continue
        if not s:
            continue
        if s.startswith('/*'):
            comment = [line]
            in_comment = '*/' not in s
            continue
        m = re.match(r'^\[(\w+\.def)(?::\s*(.*))?\]$', s)
        if m:
            table = m.group(1)
            tables.append(table)
            comment = []
            includes[table] = (m.group(2) or '').split()
            rec = None
            continue
        if line[0].isspace():
            if rec is None:
                raise RecordError(f'{path}:{no}: continuation without a record')
            key, _, val = s.partition(':')
            val = val.strip()
            kw = key.split()
            if kw[0] == 'check':
                rec.checks = [parse_check(rec, c.strip()) for c in val.split(';') if c.strip()]
            elif kw[0] == 'pre':
                rec.pre = val
            elif kw[0] == 'xerbla':
                pm = re.fullmatch(r'pad (\d+)', val)
                if not pm:
                    raise rec.err('xerbla: pad N')
                rec.pad = int(pm.group(1))
            elif kw[0] == 'groups':
                rec.groups = val
            elif kw[0] == 'timing' and len(kw) == 2:
                rec.timing_of[kw[1]] = val
            elif kw[0] in ('direct', 'direct3'):
                if len(kw) == 1:
                    rec.direct = (kw[0], val)
                else:
                    rec.direct_of[kw[1]] = val
            else:
                raise rec.err('unknown clause ' + key)
            continue
        if table is None:
            raise RecordError(f'{path}:{no}: record before any [table]')
        rec = Record(rel, no)
        rec.table = table
        rec.comment = comment
        comment = []
        head, sep, argtext = line.partition(':')
        m = re.match(r'^(\S+)\s+\{([^}]*)\}\s+(\w+)(?:\s+(NZM1|NZ|M1))?$', head.strip())
        if not sep or not m:
            raise rec.err('record head: template {precisions} result [timing]: arguments')
        rec.template, precs, rec.result, rec.timing = m.groups()
        for t in precs.split():
            if t == '-':
                rec.members.append(('-', ''))
                continue
            p, _, spelled = t.partition('=')
            if p not in PRECISIONS:
                raise rec.err('precision ' + t)
            rec.members.append((p, spelled or p))
        if rec.members and rec.members[0][0] == '-' and '?' in rec.template:
            raise rec.err('a template with ? names its precisions')
        rec.args = parse_args(rec, argtext)
        records.append(rec)
    return records, tables, includes


CHECK_OPS = ('let', 'neg', 'zero', 'ld', 'if', 'glet', 'gneg', 'gld', 'gif')


def parse_check(rec, text):
    parts = text.split(None, 2)
    op = parts[0]
    if op not in CHECK_OPS:
        raise rec.err('check ' + op)
    arg = parts[1]
    expr = parts[2] if len(parts) > 2 else None
    return (op, arg, expr)


# ------------------------------------------------------------- expansion

class Member:
    """One routine of a record: its names, its argument kinds."""

    def __init__(self, rec, p, spelled, kinds):
        self.rec = rec
        self.p = p
        self.l = rec.template.replace('?', spelled)
        self.U = self.l.upper()
        self.args = []
        for a in rec.args:
            k = concrete_kind(rec, a, p)
            if k not in kinds:
                raise rec.err(f'{self.l}: kind {k} of {a.name} is not in the kind vocabulary')
            self.args.append((k, a.name))
        self.result = concrete_result(rec, rec.result, p)
        self.timing = rec.timing_of.get(p, rec.timing)
        self.xerbla = '"' + self.U + ' ' * rec.pad + '"'
        self.kinds = kinds

    def fmt(self):
        conv = {'i': '%lli', 'c': '%c', 'p': '%p'}
        return '"' + self.U + '(' + ','.join(conv[self.kinds[k]['class']] for k, _ in self.args) + ')"'


def concrete_kind(rec, a, p):
    k = a.kind
    if k in ('E', 'R'):
        if p == '-':
            raise rec.err(f'{a.name}: kind {k} in a record without precisions')
        k = (ELEMENT if k == 'E' else REAL)[p]
    return k + 'W' if a.written else k


def concrete_result(rec, r, p):
    if r in ('E', 'R'):
        k = (ELEMENT if r == 'E' else REAL)[p]
        if k not in RESULT_TYPE:
            raise rec.err('a complex result is returned through res (HRP)')
        return RESULT_TYPE[k]
    return r


def check_record(rec):
    names = [a.name for a in rec.args]
    if len(set(names)) != len(names):
        raise rec.err('an argument named twice')
    for op, arg, expr in rec.checks or []:
        if arg not in names:
            raise rec.err(f'check {op} names no argument {arg}')
        a = rec.args[names.index(arg)]
        if op in ('let', 'glet') and not a.letters:
            raise rec.err(f'{arg} has no letters to test')
        if op in ('ld', 'gld', 'if', 'gif') and not expr:
            raise rec.err(f'check {op} {arg} needs an expression')
    if rec.groups and rec.groups not in names:
        raise rec.err('group count ' + rec.groups + ' is no argument')


def row_kind(rec):
    if rec.direct:
        return 'DIRECT' if rec.direct[0] == 'direct' else 'DIRECT3'
    if rec.groups:
        return 'BATCH'
    return 'CK' if rec.checks is not None else 'NC'


def check_expr(rec, expr):
    """An ld bound: an argument name reads the integer it points at."""
    names = {a.name for a in rec.args}
    return '*' + expr if expr in names else expr


def tests_macro(rec, member):
    """The tests as the tables spell them, positions derived."""
    names = [a.name for a in rec.args]
    out = []
    if rec.pre:
        out.append(rec.pre)
    for op, arg, expr in rec.checks:
        pos = names.index(arg) + 1
        a = rec.args[pos - 1]
        if op in ('let', 'glet'):
            lets = ', '.join('"' + x + '"' for x in a.letters)
            out.append(f'RVN_{"G" if op == "glet" else "T"}_LET({pos}, {arg}, {lets})')
        elif op in ('neg', 'zero', 'gneg'):
            out.append(f'RVN_{"G" if op[0] == "g" else "T"}_{op.lstrip("g").upper()}({pos}, {arg})')
        else:
            e = check_expr(rec, expr) if op == 'ld' else expr
            out.append(f'RVN_{"G" if op[0] == "g" else "T"}_{op.lstrip("g").upper()}({pos}, {arg}, {e})')
    return '(' + ' '.join(out) + ')'


def table_row(rec, m):
    kind = row_kind(rec)
    args = ', '.join(f'({k}, {n})' for k, n in m.args)
    if kind == 'NC':
        return f'RVN_BLAS_NC({m.l}, {m.U}, {m.result}, {m.timing}, {m.fmt()}, {args})'
    if kind == 'CK':
        return f'RVN_BLAS_CK({m.l}, {m.U}, {m.result}, {m.timing}, {m.fmt()}, {m.xerbla}, {tests_macro(rec, m)}, {args})'
    if kind == 'BATCH':
        return (f'RVN_BLAS_BATCH({m.l}, {m.U}, {m.result}, {m.timing}, {m.fmt()}, {m.xerbla}, {rec.groups}, '
                f'{tests_macro(rec, m)}, {args})')
    core = m.l[:-len('_direct')]
    cond = rec.direct_of.get(m.p, rec.direct[1])
    return f'RVN_{"BLAS_" + kind}({m.l}, {m.U}, {m.result}, rvn_blas_{core}, rvn_blas_x{core}, {cond}, {args})'


# ------------------------------------------------------------ C++ output

# Trace values, timing rules, hooks and result types come from the frame's
# own vocabulary (RVN_TVAL_*, RVN_TIMING_*, RVN_HOOK_* in service/frame.hpp,
# RVN_RESULT in include/rvn/kinds.h).


def params(m):
    return ', '.join(f'{m.kinds[k]["type"]} {n}' for k, n in m.args)


def hidden_params(m):
    return ''.join(', int32_t' for k, _ in m.args if m.kinds[k]['hidden'] == 1)


def hidden_args(m):
    return ''.join(', 1' for k, _ in m.args if m.kinds[k]['hidden'] == 1)


def arg_names(m):
    return ', '.join(n for _, n in m.args)


def line_directive(rec, path):
    return f'#line {rec.line} "{path}"'


def wrapper_source(m, names, rows_path):
    rec = m.rec
    kind = row_kind(rec)
    P = params(m)
    A = arg_names(m)
    row = 'rvn_row_' + m.l
    check = f'rvn_blas_errchk_{m.l}' if kind == 'CK' else 'rvn::no_check'
    tv = ', '.join(f'RVN_TVAL_{m.kinds[k]["trace"]}({n})' for k, n in m.args)
    out = [line_directive(rec, rows_path)]
    if kind == 'CK':
        out.append(f'extern "C" int32_t {check}({P}{hidden_params(m)});')
    out += [
        'namespace {',
        f'struct {row} {{',
        f'  using result = RVN_RESULT({m.result});',
        f'  static constexpr rvn::Timing timing = RVN_TIMING_{m.timing};',
        f'  static constexpr rvn::Hook hook = RVN_HOOK_{"XERBLA" if kind == "CK" else "NOHOOK"};',
        f'  [[gnu::always_inline]] static result core({P}) {{ return rvn_blas_{m.l}({A}{hidden_args(m)}); }}',
        f'  [[gnu::always_inline]] static bool accepted({P}) {{ return {check}({A}{hidden_args(m)}) == 0; }}',
        f'  static void format(char* line, {P}) {{',
        f'    rvn_serv_snprintf_s(line, rvn::kTraceBuffer, rvn::kTraceBuffer - 1, {m.fmt()}, {tv});',
        '  }',
        '};',
        '}  // namespace',
    ]
    for name in names:
        out += [
            line_directive(rec, rows_path),
            f'extern "C" RVN_EXPORT {row}::result {name(m.l, m.U)}({P}) {{',
            '  RVN_MODE_CACHE(cache);',
            f'  return rvn::enter<{row}>(cache, {A});',
            '}',
        ]
    return '\n'.join(out)


def checker_source(m, rows_path):
    rec = m.rec
    names = [a.name for a in rec.args]
    out = [line_directive(rec, rows_path),
           f'extern "C" RVN_EXPORT int32_t rvn_blas_errchk_{m.l}({params(m)}{hidden_params(m)}) {{',
           '  rvn_int pos = 0;']
    if rec.pre:
        out.append('  ' + rec.pre)
    for op, arg, expr in rec.checks:
        pos = names.index(arg) + 1
        a = rec.args[pos - 1]
        if op == 'let':
            cond = '!rvn::letter_in(' + arg + ', ' + ', '.join('"' + x + '"' for x in a.letters) + ')'
        elif op == 'neg':
            cond = f'*{arg} < 0'
        elif op == 'zero':
            cond = f'*{arg} == 0'
        elif op == 'ld':
            cond = f'*{arg} < rvn::max1({check_expr(rec, expr)})'
        elif op == 'if':
            cond = expr
        else:
            raise rec.err('group tests belong to batched records')
        out.append(f'  if (pos == 0 && ({cond})) pos = {pos};')
    n = len(m.xerbla) - 2
    out += ['  if (pos != 0) {',
            f'    cdecl_xerbla({m.xerbla}, &pos, {n});',
            '    return 1;',
            '  }',
            '  return 0;',
            '}']
    return '\n'.join(out)


# ------------------------------------------------------------------ main

def write_if_changed(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if os.path.exists(path) and open(path).read() == text:
        return
    with open(path + '.tmp', 'w') as f:
        f.write(text)
    os.replace(path + '.tmp', path)


ROW_MACROS = ('RVN_BLAS_NC', 'RVN_BLAS_CK', 'RVN_BLAS_DIRECT', 'RVN_BLAS_BATCH', 'RVN_BLAS_DIRECT3')


def generate(root, family, out):
    rows_path = os.path.join(root, family, 'routines.rows')
    kinds = read_kinds(os.path.join(root, 'include', 'rvn', 'kinds.h'))
    names = read_name_set(os.path.join(root, 'include', 'rvn', 'names.h'), family.upper())
    records, tables, includes = parse(rows_path)
    members = []
    for rec in records:
        check_record(rec)
        for p, spelled in rec.members:
            members.append(Member(rec, p, spelled, kinds))
    seen = set()
    for m in members:
        if m.l in seen:
            raise m.rec.err(m.l + ' twice')
        seen.add(m.l)
    head = f'/* Generated by tools/rowgen/rowgen.py from {family}/routines.rows: edit the records there. */\n'
    # the tables
    for t in tables:
        body = [head]
        for inc in includes[t]:
            body.append(f'#include "{family}/{inc}"')
        last = None
        for m in members:
            if m.rec.table != t:
                continue
            if m.rec is not last:
                for c in m.rec.comment:
                    body.append(c)
                last = m.rec
            body.append(line_directive(m.rec, rows_path))
            body.append(table_row(m.rec, m))
        write_if_changed(os.path.join(out, family, t), '\n'.join(body) + '\n')
    included = {i for t in tables for i in includes[t]}
    agg = [head, '/* Every table of the family. The including file defines the row macros it',
           '   needs; the others expand to nothing. */']
    for mac in ROW_MACROS:
        agg += [f'#ifndef {mac}', f'#define {mac}(...)', '#endif']
    for t in tables:
        if t not in included:
            agg.append(f'#include "{family}/{t}"')
    agg.append('/* The row macros end with the table. */')
    agg += [f'#undef {mac}' for mac in ROW_MACROS]
    write_if_changed(os.path.join(out, family, family + '.def'), '\n'.join(agg) + '\n')
    # the traced routines and the checkers
    src = [head.replace('/*', '//', 1).replace(' */', ''), '#include "blas/frame.hpp"', '']
    chk = [head.replace('/*', '//', 1).replace(' */', ''), '#include "blas/frame.hpp"', '']
    for m in members:
        kind = row_kind(m.rec)
        if kind in ('NC', 'CK'):
            src.append(wrapper_source(m, names, rows_path))
        if kind == 'CK':
            chk.append(checker_source(m, rows_path))
    write_if_changed(os.path.join(out, family, 'wrappers.cpp'), '\n'.join(src) + '\n')
    write_if_changed(os.path.join(out, family, 'checkers.cpp'), '\n'.join(chk) + '\n')


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--root', required=True)
    ap.add_argument('--out', required=True)
    ap.add_argument('families', nargs='+')
    a = ap.parse_args()
    try:
        for f in a.families:
            generate(os.path.abspath(a.root), f, a.out)
    except RecordError as e:
        print('rowgen: ' + str(e), file=sys.stderr)
        sys.exit(1)


if __name__ == '__main__':
    main()
