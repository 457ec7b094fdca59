"""Classic sparse BLAS records (sparse/routines.rows) to the family's table
and code.

Called by rowgen.py for the sparse family. One record states one routine
for all its precisions:

    ?coosv {s d c z}: transa{N,T,C} m alpha:E matdescra:MD val:E rowind:IA colind:IA nnz x:E y!:E
      check: let transa; neg m; tdesc matdescra; negzn nnz matdescra

and the generator derives everything else: each member's lower- and
upper-case names, its three exported names (RVN_NAMES_SPBLAS,
include/rvn/names.h), its checker and core entry, the name literal the
checker reports under and its length, every position a test reports, the
hidden lengths. It writes, under the output directory:

  sparse/classic.def      the row table (RVN_SPB rows, each after a #line
                          naming its record) that the core declarations,
                          the stand-in and the tests read;
  sparse/classic.cpp      every member's checker and its three names as
                          plain extern "C" definitions over the checks of
                          sparse/checks.hpp, each after a #line back to its
                          record;
  sparse/declarations.h, sparse/exports.list
                          the declarations of the public header and the
                          exported names (rowgen.write_public).

The record format is described in docs/routine-records.md.
"""
import os
import re

from recordfile import GenericRecord, OneTable, write_if_changed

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

# The tests, each with the words it takes after the argument it reports at
# ('a' an argument of the routine, 'n' a number, '*' the rest as numbers,
# 'w' skyline kinds),
# and the row-table test it is. Every test reports at its argument's
# position, but block, which reports at the size before it.
TESTS = {
    'let': ((), 'LET'),          # an option letter of the argument's list
    'neg': ((), 'NEG'),          # below 0
    'block': ((), 'LT1AT'),      # a block size below 1
    'mdesc': ((), 'MDESC'),      # the matrix-descriptor rule of the multiplies
    'tdesc': ((), 'TDESC'),      # the triangular-descriptor rule of the solves
    'skykind': ((), 'SKKIND'),   # skyline kind one of T, S, H, D, A
    'skytri': (('w',), 'SKTRI'),  # skyline triangle L or U for the kinds listed
    'skyrel': (('a', 'a'), 'SKREL'),  # skyline kind T: L needs m <= k, U k <= m
    'ge': (('a',), 'GE'),        # below the size named
    'gemin': (('a', 'a'), 'GEMIN'),  # below the smaller of two sizes
    'ldop': (('a', 'a', 'a'), 'LDOP'),  # below the first size under the letter's N, the second else
    'negzn': (('a',), 'NEGZN'),  # below 0, or 0 while the letter or descriptor says N
    'ugt2': ((), 'UGT2'),        # a control value above 2, taken unsigned
    'negif0': (('a',), 'NEGIF0'),  # below 0 while the control value named is 0
    'jin': (('n', '*'), 'JIN'),  # control entry (from 1) one of the values
    'jge': (('n', 'n'), 'JGE'),  # control entry below the bound
    'jge1': (('n', 'n', 'n'), 'JGE1'),  # below the first bound when entry 1 is 0, the second else
    'jin1z': (('n', '*'), 'JIN1Z'),  # one of the values, tested only while entry 1 is 0
}
# The tests that compare letters before the first test runs, and the object
# each makes.
COMPARES = {'let': 'Letter', 'mdesc': 'MatDesc', 'tdesc': 'TriDesc', 'skykind': 'SkyDesc'}
# The tests that read a letter's comparison: the argument naming it.
LETTER_ARG = {'ldop': 0, 'negzn': 0}


class Record(GenericRecord):
    def __init__(self, path, line, comment, err):
        super().__init__(path, line, comment, err)
        self.checks = []
        self.lower, self.muted = set(), set()


def parse(path, rowgen):
    err = rowgen.RecordError
    records, lines = [], OneTable(path, err)
    rec = None
    for no, line, comment in lines:
        s = line.strip()
        if line[0].isspace():
            if rec is None:
                raise err(f'{path}:{no}: continuation without a record')
            rec.at = no
            key, _, val = s.partition(':')
            kw, val = key.split(), val.strip()
            precs = set(kw[1:]) or set(rec.precisions)
            if not precs <= set(rec.precisions):
                raise rec.err(f'{key}: a precision the record does not give')
            if kw[0] == 'check':
                rec.checks = [parse_check(rec, c.strip()) for c in val.split(';') if c.strip()]
            elif kw[0] == 'literal' and val == 'lower':
                rec.lower |= precs
            elif kw[0] == 'report' and val == 'muted':
                rec.muted |= precs
            else:
                raise rec.err('unknown clause ' + key)
            rec.at = rec.line
            continue
        rec = Record(path, no, comment, err)
        rowgen.generic_head(rec, line, PRECISIONS, KINDS, WRITTEN)
        records.append(rec)
    return lines.table, records


def parse_check(rec, text):
    words = text.split()
    op = words[0]
    if op not in TESTS:
        raise rec.err('test ' + op)
    if len(words) < 2:
        raise rec.err(text + ': names no argument')
    shape, _ = TESTS[op]
    arg, rest = words[1], words[2:]
    names = {a.name: a for a in rec.args}
    if arg not in names:
        raise rec.err(f'{text}: no argument {arg}')
    if len(rest) < len([s for s in shape if s != '*']) or (len(rest) > len(shape) and '*' not in shape):
        raise rec.err(f'{text}: {op} takes {len(shape)} more')
    for s, w in zip(shape, rest):
        if s == 'a' and w not in names:
            raise rec.err(f'{text}: no argument {w}')
        if s in 'n*' and not re.fullmatch(r'-?\d+', w):
            raise rec.err(f'{text}: {w} is no number')
        if s == 'w' and not (w and set(w) <= set(SKY_KINDS)):
            raise rec.err(f'{text}: {w} are no skyline kinds')
    if '*' in shape and not all(re.fullmatch(r'-?\d+', w) for w in rest):
        raise rec.err(f'{text}: values are numbers')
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
    shape, name = TESTS[op]
    fields = [name, str(m.position(op, arg)), arg]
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


def member_source(m, rowgen, line):
    """The checker, the row type and the three exported names of a member:
    each takes every argument and the caller's length of each letter and
    descriptor, and hands them on as they came."""
    lens = [n for k, n in m.args if m.kinds[k]['hidden']]
    params = rowgen.params(m) + ''.join(f', int32_t {n}_len' for n in lens)
    args = rowgen.arg_names(m) + ''.join(f', {n}_len' for n in lens)
    out = [line, f'extern "C" RVN_EXPORT int32_t {m.checker}({params}) {{', '  rvn_int pos = 0;']
    out += [compare(m, *c) for c in m.rec.checks if c[0] in COMPARES]
    out.append('  do {')
    for c in m.rec.checks:
        out += [f'    if ({condition(m, *c)}) {{', f'      pos = {m.position(c[0], c[1])};', '      break;', '    }']
    out += ['  } while (false);', '  if (pos == 0) return 0;',
            f'  cdecl_xerbla("{m.literal}", &pos, {len(m.literal)});', '  return 1;', '}']
    row = 'rvn_spbrow_' + m.l
    out += [line, 'namespace {', f'struct {row} {{', '  using result = RVN_RESULT(void);',
            '  static constexpr rvn::Hook hook = RVN_HOOK_XERBLA;',
            f'  [[gnu::always_inline]] static result core({params}) {{', f'    return {m.core}({args});', '  }',
            f'  [[gnu::always_inline]] static bool accepted({params}) {{',
            f'    return {m.checker}({args}) == 0;', '  }', '};', '}  // namespace']
    for name in m.names:
        out += [line, f'extern "C" RVN_EXPORT void {name}({params}) {{',
                f'  return rvn::enter<{row}>(rvn::Untraced{{}}, {args});', '}']
    return '\n'.join(out)


def public_part(members, rowgen):
    """The header's declarations (every name, then the checker, without the
    hidden lengths) and the exported names, in table order."""
    decls, exports = [], []
    for m in members:
        params = [rowgen.c_param(m.kinds[k]['type'], n) for k, n in m.args]
        for name in m.names:
            decls.append(rowgen.declaration('void', name, params))
        decls.append(rowgen.declaration('int32_t', m.checker, params))
        exports += m.names + [m.checker]
    return decls, exports


def generate(root, out, rowgen):
    rows_path = os.path.join(root, 'sparse', 'routines.rows')
    table, records = parse(rows_path, rowgen)
    # the #line directives name the records relative to the source tree
    rows_path = os.path.join('sparse', 'routines.rows')
    inc = os.path.join(root, 'include', 'rvn')
    kinds = rowgen.read_kinds(os.path.join(inc, 'kinds.h'))
    names = rowgen.read_name_set(os.path.join(inc, 'names.h'), 'SPBLAS')
    members = [Member(rec, p, names, kinds) for rec in records for p in rec.precisions]
    seen = set()
    for m in members:
        if m.l in seen:
            raise m.rec.err(m.l + ' twice')
        seen.add(m.l)
        if not m.rec.checks:
            raise m.rec.err('a routine without check:')
        check_compares(m)
    rowgen.write_public(out, 'sparse', *public_part(members, rowgen))

    gen = 'Generated by tools/rowgen/sparse_gen.py from sparse/routines.rows: edit the records there.'
    body = [f'/* {gen} */', TABLE_HEAD]
    src = [f'// {gen}', '#include "sparse/checks.hpp"', '']
    last = None
    for m in members:
        line = rowgen.line_directive(m.rec, rows_path)
        if m.rec is not last:
            if m.rec.comment:
                body += [''] + m.rec.comment
            last = m.rec
        body += [line, table_row(m)]
        src.append(member_source(m, rowgen, line))
    body += ['', '#undef RVN_SPB']
    write_if_changed(os.path.join(out, 'sparse', table), '\n'.join(body) + '\n')
    write_if_changed(os.path.join(out, 'sparse', 'classic.cpp'), '\n'.join(src) + '\n')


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
