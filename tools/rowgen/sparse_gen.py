"""Sparse BLAS records (sparse/routines.rows) to the family's tables and
code.

Called by rowgen.py for the sparse family. The records sit in two tables.
[classic.def]: one record states one classic routine for all its
precisions:

    ?coosv {s d c z}: transa{N,T,C} m alpha:E matdescra:MD val:E rowind:IA colind:IA nnz x:E y!:E
      check: let transa; neg m; tdesc matdescra; negzn nnz matdescra

and the generator derives everything else: each member's lower- and
upper-case names, its three exported names (RVN_NAMES_SPBLAS,
include/rvn/names.h), its checker and core entry, the name literal the
checker reports under and its length, every position a test reports, the
hidden lengths. [ie.def]: one record states one inspector-executor
operation, for its precisions or for none ({-}), its parameters by their
kinds (include/rvn/kinds.h, the kinds with a by-address facet; E the
element scalar of the precision, EA an array of its elements read, EAP
where the core stores such an array's address):

    ?_mv {s d c z}: operation:SP32 alpha:E A:SPH descr:SPREC x:SPAC beta:E y:SPA

and the generator derives its two names (RVN_NAMES_SPARSE_C and _F), its
core entry, both parameter lists and what the Fortran-convention name
reads. It writes, under the output directory:

  sparse/classic.def      the classic row table (RVN_SPB rows, each after
                          a #line naming its record) that the stand-in
                          and the tests read;
  sparse/classic.cpp      every classic member's checker and its three
                          names as plain extern "C" definitions over the
                          checks of sparse/checks.hpp, each after a #line
                          back to its record;
  sparse/ie.def           the inspector-executor row table (RVN_SPIE rows,
                          each after a #line) that the stand-in and the
                          tests read;
  sparse/ie.cpp           both names of every operation as plain extern "C"
                          definitions calling its core entry, each after a
                          #line back to its record;
  sparse/core_classic.h, sparse/core_ie.h
                          the core's entries of each table as plain
                          declarations, which include/rvn/core/sparse.h
                          and sparse_ie.h include;
  sparse/core_products.inc
                          the core's entries of the classic products and
                          solves (the records saying core: storage::op) as
                          plain definitions, each after a #line back to its
                          record, handing its arguments to that storage's
                          body, which the stand-in that includes it defines;
  sparse/core_conversions.inc
                          the core's entries of the other classic routines
                          (core: body: the CSR sums and products, the
                          converters) as
                          plain definitions, each after a #line back to its
                          record, handing every argument but the hidden
                          lengths to the routine's body (its name without
                          the ?), whose element type the arguments give;
  sparse/core_ie.inc      the core's entries of the inspector-executor
                          operations with precisions as plain definitions,
                          each after a #line back to its record, returning
                          Ie<element>::<op> of its arguments, which the
                          stand-in that includes it defines;
  sparse/declarations.h, sparse/exports.list
                          the declarations of the public header and the
                          exported names, classic then inspector-executor
                          (surface.write_public).

The record format is described in docs/routine-records.md.
"""
import os
import re

import checkterms
import surface
from surface import FamilyRecord, read_records, record_head, write_if_changed, write_lines

PRECISIONS = 'sdcz'
# The element kind of each precision; E stands for it, E! for its written
# form.
ELEMENT = {'s': 'F', 'd': 'D', 'c': 'CX', 'z': 'Z'}
# The kinds an argument may name: API integers (the default) and their
# arrays, option letters (the default of an argument listing letters),
# matrix descriptors, elements; and the written form of those a routine
# may write (an element's is its precision's, FW...).
KINDS = ('I', 'IA', 'C', 'MD', 'E')
WRITTEN = {'I': 'IW', 'IA': 'IAW', 'E': None}
# The skyline kinds a triangle test may name.
SKY_KINDS = 'TSHDA'
# The tables of the family: the classic routines, the inspector-executor
# operations.
TABLES = ('classic.def', 'ie.def')
# The inspector-executor kinds of each precision's elements: E the
# element scalar, EA an array of elements read, EAP where the core stores
# the address of an array of them; a parameter without a kind is a 64-bit
# value.
IE_ELEMENT = {
    'E': {'s': 'SPS', 'd': 'SPD', 'c': 'SPC', 'z': 'SPZ'},
    'EA': {'s': 'SPSA', 'd': 'SPDA', 'c': 'SPCA', 'z': 'SPZA'},
    'EAP': {'s': 'SPSAP', 'd': 'SPDAP', 'c': 'SPCAP', 'z': 'SPZAP'},
}
IE_DEFAULT = 'SP64'
# Who computes a classic routine in the stand-in (core:): a storage's
# (one-based or, with the cspblas_ prefix, zero-based) body of an
# operation, storage::operation, or the body named as the routine without
# its ? (body).
CORE_BODY = re.compile(r'body|[a-z][a-z0-9_]*::[a-z][a-z0-9_]*')
# The element type of each precision, the stand-in bodies' parameter.
ELEMENT_TYPE = {'s': 'float', 'd': 'double', 'c': 'RVN_Complex8', 'z': 'RVN_Complex16'}

# The row-table test each check term (checkterms.py) is. Every test
# reports at its argument's position, but block, which reports at the size
# before it.
TESTS = {'let': 'LET', 'neg': 'NEG', 'block': 'LT1AT', 'mdesc': 'MDESC', 'tdesc': 'TDESC', 'skykind': 'SKKIND',
         'skytri': 'SKTRI', 'skyrel': 'SKREL', 'ge': 'GE', 'gemin': 'GEMIN', 'ldop': 'LDOP', 'negzn': 'NEGZN',
         'ugt2': 'UGT2', 'negif0': 'NEGIF0', 'jin': 'JIN', 'jge': 'JGE', 'jge1': 'JGE1', 'jin1z': 'JIN1Z'}
# The tests that compare letters before the first test runs, and the object
# each makes.
COMPARES = {'let': 'Letter', 'mdesc': 'MatDesc', 'tdesc': 'TriDesc', 'skykind': 'SkyDesc'}
# The tests that read a letter's comparison: the argument naming it.
LETTER_ARG = {'ldop': 0, 'negzn': 0}


class Record(FamilyRecord):
    def __init__(self, path, line, comment, err, table):
        super().__init__(path, line, comment, err, table)
        self.precisions, self.args, self.checks = [], [], []
        self.lower, self.muted = set(), set()
        # who computes the routine (core:)
        self.body = None


def parse(path, kinds):
    def clause(rec, s):
        key, _, val = s.partition(':')
        kw, val = key.split(), val.strip()
        if rec.table == 'ie.def':
            if kw[0] == 'check':
                raise rec.err('an inspector-executor entry checks nothing: its core does')
            raise rec.err('unknown clause ' + key)
        precs = set(kw[1:]) or set(rec.precisions)
        if not precs <= set(rec.precisions):
            raise rec.err(f'{key}: a precision the record does not give')
        if kw[0] == 'check':
            rec.checks = [parse_check(rec, c.strip()) for c in val.split(';') if c.strip()]
        elif kw[0] == 'literal' and val == 'lower':
            rec.lower |= precs
        elif kw[0] == 'report' and val == 'muted':
            rec.muted |= precs
        elif kw[0] == 'core':
            if len(kw) > 1:
                raise rec.err('core: one body computes every precision')
            if rec.body is not None:
                raise rec.err('core: twice')
            if not CORE_BODY.fullmatch(val):
                raise rec.err(f'core: {val}: storage::operation or body')
            rec.body = val
        else:
            raise rec.err('unknown clause ' + key)

    def head(rec, line):
        table = rec.table
        usage = 'template {precisions}: arguments'
        if table == 'classic.def' and '?' not in line.partition(':')[0]:
            raise rec.err('record head: ' + usage)
        _, argtext = record_head(rec, line, 0, usage, PRECISIONS)
        rec.precisions = [p for p in rec.precisions if p]
        rec.args = surface.parse_args(rec, argtext)
        names = [a.name for a in rec.args]
        for a in rec.args:
            if a.form is not None:
                raise rec.err(f'{a.name}: the family has no storage forms')
            if names.count(a.name) > 1:
                raise rec.err(a.name + ' twice')
            if table == 'ie.def':
                ie_arg(rec, a, kinds)
                continue
            if a.kind not in KINDS:
                raise rec.err(f'{a.name}: kind {a.kind}')
            if a.written and a.kind not in WRITTEN:
                raise rec.err(f'{a.name}: a {a.kind} argument is only read')

    return read_records(path, surface.RecordError, head, clause, tables=TABLES, record=Record)


def ie_arg(rec, a, kinds):
    """An inspector-executor parameter: a kind with a by-address facet, or
    E, EA or EAP for the element kinds of a record with precisions; no
    letters, no mark: what a kind reads or passes on, the kind says."""
    if a.letters is not None:
        raise rec.err(f'{a.name}: an inspector-executor parameter lists no letters')
    if a.written:
        raise rec.err(f'{a.name}: ! marks nothing here: SPA is an address the core writes through')
    if a.kind == 'I':
        a.kind = IE_DEFAULT
    # a precision's own element kind, which the record names by its E form
    generic = next((g for g, forms in IE_ELEMENT.items() if a.kind in forms.values()), None)
    if a.kind in IE_ELEMENT:
        if not rec.precisions:
            raise rec.err(f'{a.name}: an element kind needs precisions')
    elif generic:
        raise rec.err(f'{a.name}: an element kind is {generic}, of the precision')
    elif a.kind not in kinds or kinds[a.kind]['byaddr'] is None:
        raise rec.err(f'{a.name}: kind {a.kind} is no inspector-executor kind')


def parse_check(rec, text):
    op, arg, rest = checkterms.parse(rec, text, 'sparse', 'test ', SKY_KINDS, named=True)
    names = {a.name: a for a in rec.args}
    kind = names[arg].kind
    if op == 'let' and not names[arg].letters:
        raise rec.err(f'{text}: {arg} lists no letters')
    if op in ('mdesc', 'tdesc', 'skykind', 'skytri', 'skyrel') and kind != 'MD':
        raise rec.err(f'{text}: {arg} is no descriptor')
    if op.startswith('j') and kind != 'IA':
        raise rec.err(f'{text}: {arg} is no control array')
    if op.startswith('j') and int(rest[0]) < 1:
        raise rec.err(f'{text}: control entries count from 1')
    if op in LETTER_ARG:
        letter = names[rest[LETTER_ARG[op]]]
        if letter.kind not in ('C', 'MD'):
            raise rec.err(f'{text}: {letter.name} is no letter or descriptor')
    return op, arg, rest


class Member:
    def __init__(self, rec, p, names, kinds):
        self.rec, self.p, self.kinds = rec, p, kinds
        self.l = rec.template.replace('?', p)
        self.U = self.l.upper()
        self.literal = ('rvn_' + self.l) if p in rec.lower else ('RVN_' + self.U)
        self.report = 'MUTED' if p in rec.muted else 'LOUD'
        self.args = [(self.kind(a), a.name) for a in rec.args]
        self.pos = {a.name: i + 1 for i, a in enumerate(rec.args)}
        self.names = [n(self.l, self.U) for n in names]
        self.checker = 'rvn_spblas_errchk_rvn_' + self.l
        self.core = 'rvn_spblas_rvn_' + self.l

    def kind(self, a):
        if a.kind == 'E':
            return ELEMENT[self.p] + ('W' if a.written else '')
        return WRITTEN[a.kind] if a.written else a.kind

    def position(self, op, arg):
        return self.pos[arg] - 1 if op == 'block' else self.pos[arg]


def table_test(m, op, arg, rest):
    """The test as the row table writes it: (TEST, position, argument, ...)."""
    fields = [TESTS[op], str(m.position(op, arg)), arg]
    if op == 'let':
        fields.append(''.join(next(a.letters for a in m.rec.args if a.name == arg)))
    elif op in LETTER_ARG:
        q = LETTER_ARG[op]
        fields += [str(m.pos[w]) if i == q else w for i, w in enumerate(rest)]
    else:
        fields += rest
    return '(' + ', '.join(fields) + ')'


def table_row(m):
    tests = ', '.join(table_test(m, *c) for c in m.rec.checks)
    args = ', '.join(f'({k}, {n})' for k, n in m.args)
    return f'RVN_SPB({m.l}, {m.U}, {m.report}, "{m.literal}", ({tests}),\n  {args})'


# ---------------------------------------------------------------- the code

def compare(m, op, arg, rest):
    """The comparison a letter or descriptor test makes up front."""
    obj = COMPARES[op]
    p = m.position(op, arg)
    if op == 'let':
        lits = ', '.join(f'"{c}"' for c in next(a.letters for a in m.rec.args if a.name == arg))
        return f'  const rvn::spb::{obj} cmp_{p}({arg}, {lits});'
    const = '' if op == 'skykind' else 'const '
    return f'  {const}rvn::spb::{obj} cmp_{p}({arg});'


def condition(m, op, arg, rest):
    """The C++ condition under which the test fails."""
    p = m.position(op, arg)
    if op in COMPARES:
        return f'!cmp_{p}.kind_ok()' if op == 'skykind' else f'!cmp_{p}.ok()'
    if op == 'skytri':
        return f'cmp_{p}.tri_bad("{rest[0]}")'
    if op == 'skyrel':
        return f'cmp_{p}.relation_bad(*{rest[0]}, *{rest[1]})'
    if op == 'neg':
        return f'*{arg} < 0'
    if op == 'block':
        return f'*{arg} < 1'
    if op == 'ge':
        return f'*{arg} < *{rest[0]}'
    if op == 'gemin':
        return f'*{arg} < rvn::spb::min2(*{rest[0]}, *{rest[1]})'
    if op == 'ldop':
        return f'*{arg} < (cmp_{m.pos[rest[0]]}.is_n() ? *{rest[1]} : *{rest[2]})'
    if op == 'negzn':
        return f'*{arg} < 0 || (*{arg} == 0 && cmp_{m.pos[rest[0]]}.is_n())'
    if op == 'ugt2':
        return f'static_cast<uint64_t>(*{arg}) > 2u'
    if op == 'negif0':
        return f'*{rest[0]} == 0 && *{arg} < 0'
    entry = f'{arg}[{int(rest[0]) - 1}]'
    if op == 'jin':
        return f'!rvn::spb::entry_in({entry}, {", ".join(rest[1:])})'
    if op == 'jge':
        return f'{entry} < {rest[1]}'
    if op == 'jge1':
        return f'{entry} < ({arg}[0] == 0 ? {rest[1]} : {rest[2]})'
    return f'{arg}[0] == 0 && !rvn::spb::entry_in({entry}, {", ".join(rest[1:])})'


def check_compares(m):
    """A test that reads a letter's comparison needs that comparison made."""
    made = {m.position(op, arg) for op, arg, _ in m.rec.checks if op in COMPARES}
    for op, arg, rest in m.rec.checks:
        if op in LETTER_ARG and m.pos[rest[LETTER_ARG[op]]] not in made:
            raise m.rec.err(f'{op} {arg}: {rest[LETTER_ARG[op]]} is not compared by a test before')
        if op in ('skytri', 'skyrel') and not any(o == 'skykind' and a == arg for o, a, _ in m.rec.checks):
            raise m.rec.err(f'{op} {arg}: needs skykind {arg}')


def member_source(m, line):
    """The checker, the row type and the three exported names of a member:
    each takes every argument and the caller's length of each letter and
    descriptor, and hands them on as they came."""
    lens = [n for k, n in m.args if m.kinds[k]['hidden']]
    params = surface.params(m) + ''.join(f', int32_t {n}_len' for n in lens)
    args = surface.arg_names(m) + ''.join(f', {n}_len' for n in lens)
    out = [line, f'extern "C" RVN_EXPORT int32_t {m.checker}({params}) {{', '  rvn_int pos = 0;']
    out += [compare(m, *c) for c in m.rec.checks if c[0] in COMPARES]
    out.append('  do {')
    for c in m.rec.checks:
        out += [f'    if ({condition(m, *c)}) {{', f'      pos = {m.position(c[0], c[1])};', '      break;', '    }']
    out += ['  } while (false);', '  if (pos == 0) return 0;',
            f'  cdecl_xerbla("{m.literal}", &pos, {len(m.literal)});', '  return 1;', '}']
    out += surface.untraced_source(line, 'rvn_spbrow_' + m.l, 'void', 'XERBLA', m.core, m.checker, params, args,
                                  m.names, 'void')
    return '\n'.join(out)


def public_part(members):
    """The header's declarations (every name, then the checker, without the
    hidden lengths) and the exported names, in table order."""
    decls, exports = [], []
    for m in members:
        params = [surface.c_param(m.kinds[k]['type'], n) for k, n in m.args]
        for name in m.names:
            decls.append(surface.declaration('void', name, params))
        decls.append(surface.declaration('int32_t', m.checker, params))
        exports += m.names + [m.checker]
    return decls, exports


# ------------------------------------------- the inspector-executor entries

class IeMember:
    def __init__(self, rec, p, names_c, names_f, kinds):
        self.rec, self.p, self.kinds = rec, p, kinds
        self.l = rec.template.replace('?', p) if p else rec.template
        self.U = self.l.upper()
        self.args = [(IE_ELEMENT[a.kind][p] if a.kind in IE_ELEMENT else a.kind, a.name) for a in rec.args]
        self.c_names = [n(self.l, self.U) for n in names_c]
        self.f_names = [n(self.l, self.U) for n in names_f]
        self.core = f'rvn_sparse_{self.l}_i8'

    def c_params(self):
        """The C-convention list, the core entry's: every parameter as its
        kind's type."""
        return [surface.c_param(self.kinds[k]['type'], n) for k, n in self.args]

    def f_params(self):
        """The Fortran-convention list: a parameter the core takes by value
        by its address, an untyped address untyped, an address as it is."""
        def f_type(kind):
            if kind['byaddr'] == 'READ':
                return f'const {kind["type"]} *'
            if kind['byaddr'] == 'UNTYPED':
                return 'const void *' if kind['type'].startswith('const ') else 'void *'
            return kind['type']
        return [surface.c_param(f_type(self.kinds[k]), n) for k, n in self.args]

    def f_args(self):
        """What the Fortran-convention name hands on: the value read at each
        address of a value, an untyped address as the core's type, every
        other address unchanged."""
        def f_arg(kind, n):
            if kind['byaddr'] == 'READ':
                return '*' + n
            if kind['byaddr'] == 'UNTYPED':
                return f'static_cast<{kind["type"]}>({n})'
            return n
        return [f_arg(self.kinds[k], n) for k, n in self.args]


def ie_row(m):
    return f'RVN_SPIE({m.l}, {m.U}' + ''.join(f', ({k}, {n})' for k, n in m.args) + ')'


def ie_source(m, line):
    """Both names of an operation, each one call of its core entry; the
    core's result comes back unchanged."""
    out = []
    c_args = ', '.join(n for _, n in m.args)
    # the head and the call both on the record's line
    for name in m.c_names:
        out += [line, f'extern "C" RVN_EXPORT rvn_sparse_status_t {name}({", ".join(m.c_params())}) {{',
                line, f'  return {m.core}({c_args});', '}']
    for name in m.f_names:
        out += [line, f'extern "C" RVN_EXPORT rvn_sparse_status_t {name}({", ".join(m.f_params())}) {{',
                line, f'  return {m.core}({", ".join(m.f_args())});', '}']
    return '\n'.join(out)


def ie_public(members):
    decls, exports = [], []
    for m in members:
        decls += [surface.declaration('rvn_sparse_status_t', n, m.c_params()) for n in m.c_names]
        decls += [surface.declaration('rvn_sparse_status_t', n, m.f_params()) for n in m.f_names]
        exports += m.c_names + m.f_names
    return decls, exports


def table_text(members, head, row, rows_path, tail):
    """A row table: its head, each record's comment above its rows, each row
    after a #line naming its record line."""
    body, last = [head], None
    for m in members:
        if m.rec is not last:
            if m.rec.comment:
                body += [''] + m.rec.comment
            last = m.rec
        body += [surface.line_directive(m.rec, rows_path), row(m)]
    return '\n'.join(body + ['', tail]) + '\n'


def generate(root, out):
    rows_path = os.path.join(root, 'sparse', 'routines.rows')
    kinds = surface.read_kinds()
    tables, records = parse(rows_path, kinds)
    # the #line directives name the records relative to the source tree
    rows_path = os.path.join('sparse', 'routines.rows')
    names = surface.read_name_set('SPBLAS')
    members = [Member(rec, p, names, kinds) for rec in records if rec.table == 'classic.def' for p in rec.precisions]
    names_c, names_f = surface.read_name_set('SPARSE_C'), surface.read_name_set('SPARSE_F')
    ie = [IeMember(rec, p, names_c, names_f, kinds) for rec in records if rec.table == 'ie.def'
          for p in (rec.precisions or [''])]
    for group in (members, ie):
        seen = set()
        for m in group:
            if m.l in seen:
                raise m.rec.err(m.l + ' twice')
            seen.add(m.l)
    for m in members:
        if not m.rec.checks:
            raise m.rec.err('a routine without check:')
        check_compares(m)
        if m.rec.body is None:
            raise m.rec.err('core: who computes the routine in the stand-in, its storage\'s body '
                            '(storage::operation) or its own (body)')
    decls, exports = public_part(members)
    ie_decls, ie_exports = ie_public(ie)
    surface.write_public(out, 'sparse', decls + ie_decls, exports + ie_exports)

    gen = 'Generated by tools/rowgen/sparse_gen.py from sparse/routines.rows: edit the records there.'
    # the core's entries, plain declarations that rvn/core/sparse.h and
    # sparse_ie.h include inside their extern "C": a classic routine's
    # entry takes one hidden length per option letter and descriptor
    core = {
        'core_classic.h': [surface.declaration('void', 'rvn_spblas_rvn_' + m.l, ', '.join(
            surface.c_param(m.kinds[k]['type'], n) for k, n in m.args) + surface.hidden_params(m))
            for m in members],
        'core_ie.h': [surface.declaration('rvn_sparse_status_t', f'rvn_sparse_{m.l}_i8', m.c_params())
                      for m in ie],
    }
    for f, decls in core.items():
        write_if_changed(os.path.join(out, 'sparse', f), ''.join(d + '\n' for d in [f'/* {gen} */'] + decls))
    write_if_changed(os.path.join(out, 'sparse', 'core_products.inc'),
                     '\n'.join([f'// {gen}'] + core_products(members, rows_path)) + '\n')
    write_if_changed(os.path.join(out, 'sparse', 'core_conversions.inc'),
                     '\n'.join([f'// {gen}'] + core_conversions(members, rows_path)) + '\n')
    write_if_changed(os.path.join(out, 'sparse', 'core_ie.inc'),
                     '\n'.join([f'// {gen}'] + core_ie(ie, rows_path)) + '\n')
    # each table and its source: (members, table head, row, table end,
    # the source's includes, each member's definitions)
    parts = {
        'classic.def': (members, TABLE_HEAD, table_row, '#undef RVN_SPB', ['sparse/checks.hpp'], member_source),
        'ie.def': (ie, IE_TABLE_HEAD, ie_row, '#undef RVN_SPIE', ['rvn/core/sparse_ie.h', 'rvn/export.h'],
                   ie_source),
    }
    for t in tables:
        ms, head, row, tail, includes, source = parts[t]
        src = [f'// {gen}'] + [f'#include "{i}"' for i in includes] + ['']
        src += [source(m, surface.line_directive(m.rec, rows_path)) for m in ms]
        write_if_changed(os.path.join(out, 'sparse', t),
                         table_text(ms, f'/* {gen} */\n{head}', row, rows_path, tail))
        write_lines(os.path.join(out, 'sparse', t[:-4] + '.cpp'), src)


def classic_entry(m, body, rows_path):
    """A classic member's core entry, after a #line back to its record,
    handing its arguments, without the hidden lengths, to body."""
    params = ', '.join(surface.c_param(m.kinds[k]['type'], n) for k, n in m.args) + surface.hidden_params(m)
    return [surface.line_directive(m.rec, rows_path),
            f'RVN_CORE_EXPORT {surface.declaration("void", m.core, params)[:-1]} {{',
            f'  {body}({", ".join(n for _, n in m.args)});', '}']


def core_products(members, rows_path):
    """The core entries of the classic products and solves, each handing
    its arguments to the storage's body its core: clause names
    (<storage>::<op>), whose element type the arguments give."""
    out = []
    for m in members:
        if m.rec.body != 'body':
            out += classic_entry(m, m.rec.body, rows_path)
    return out


def core_conversions(members, rows_path):
    """The core entries of the classic routines that say core: body
    (neither products nor solves), each handing its arguments to the body named as the routine
    without its ?, whose element type the arguments give."""
    out = []
    for m in members:
        if m.rec.body == 'body':
            out += classic_entry(m, m.rec.template.replace('?', ''), rows_path)
    return out


def core_ie(ie, rows_path):
    """The core entries of the inspector-executor operations with
    precisions, each returning Ie<element>::<op> of its arguments; one
    precision's after another."""
    out = []
    for m in sorted((m for m in ie if m.p), key=lambda m: PRECISIONS.index(m.p)):
        out += [surface.line_directive(m.rec, rows_path),
                f'RVN_CORE_EXPORT {surface.declaration("rvn_sparse_status_t", m.core, m.c_params())[:-1]} {{',
                f'  return Ie<{ELEMENT_TYPE[m.p]}>::{m.rec.template.replace("?_", "")}'
                f'({", ".join(n for _, n in m.args)});', '}']
    return out


TABLE_HEAD = '''/* Classic sparse BLAS: one row per routine and precision.

     RVN_SPB(name, NAME, report, "name literal", (tests), (kind, argument)...)

   name, NAME  the routine without its rvn_ prefix; it is exported as
               rvn_name, RVN_NAME and rvn_name_, checked by
               rvn_spblas_errchk_rvn_name and computed by rvn_spblas_rvn_name
   report      LOUD: a refused call is reported under the name literal;
               MUTED: the checker used to refuse such calls without any
               report, leaving the caller's outputs as they were; it now
               reports like its precision twins
   literal     what the checker hands to cdecl_xerbla, with its length
   tests       in the order they decide, each (test, position reported,
               argument, ...), as the record's check: clause states them
               (docs/routine-records.md) */'''


IE_TABLE_HEAD = '''/* Inspector-executor sparse entries: one row per operation.

     RVN_SPIE(op, OP, (kind, parameter)...)

   The C-convention entry rvn_sparse_op and the Fortran-convention entry
   RVN_SPARSE_OP both call rvn_sparse_op_i8, whose parameters are the row's.
   Kinds (include/rvn/kinds.h): SP32 32-bit value, SP64 64-bit value, SPH
   matrix handle, SPREC matrix description record, SPS/SPD/SPC/SPZ element
   scalar, SPA/SPAC address, SPHA address of a handle, SPIA API integer
   array, SPSA/SPDA/SPCA/SPZA element array, SP32W/SP64W a value written,
   SPIAP and SPSAP/SPDAP/SPCAP/SPZAP where an array's address is written.
   The Fortran entry receives every parameter by address and reads the
   values before the call; addresses pass unchanged, the typed arrays' and
   written values' untyped. Every entry returns the core's status. */'''
