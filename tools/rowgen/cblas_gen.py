"""The C-convention family (cblas/routines.rows): the CBLAS routines and the
C entries of the compact API.

A record names the frame shape that carries the routine (the rule column of
the head, a template of cblas/<table>.hpp) and its C arguments. The C face
of a BLAS routine says `face: ?gemv`: the BLAS record's arguments follow the
record's own (the layout), each as the C convention passes it, and, without
a check: list, its tests by the layout rule (derived_checks below). The
callees are the BLAS routine's internal name variant, or what `calls:`
names.

Writes, under <out>/cblas/:
  <table>.def   RVN_CBLAS(name, (callees), result, shape, (kind, argument)...)
                rows, which the tests read, each preceded by a #line
                naming its record;
  cblas.def     the family table, every table in order;
  declarations.h, exports.list  the family's part of the public header
                and of the export list (surface.write_public);
  <table>.cpp   each routine as an ordinary exported definition calling its
                shape, with #line back to its record, and its argument
                checks (check:, or the face's) as the test chains it hands the shape:
                tests(row) after the shape's own tests of the layout and
                options, or, where the list tests the layout (let layout),
                pre() and post(row) around that test.
"""
import os
import re

import checkterms
import surface

# The C kinds of the generic argument kinds in precision p: element data
# (E; complex data untyped), real data (R), an element scalar by value (S;
# complex ones by address, untyped), a real scalar by value (RS), matrix
# address arrays (PA, PC: the array constant; complex ones untyped). The
# element and real kinds of p are those of the precision table.
C_GENERIC = ('E', 'R', 'S', 'RS', 'PA', 'PC')


def c_precision_kind(k, p):
    e, r = surface.ELEMENT[p], surface.REAL[p]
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


def face_options(rec, brec, toks):
    """What a face clause says after the BLAS routine: the options the C
    routine accepts fewer letters of (trans{N,T}), the arguments the C
    routine names otherwise (buffer=dest), which the BLAS tests must not
    read, and those it passes as another C kind than the BLAS record
    gives (ao:CBS16V, c_array!:PA: a generic kind in the record's
    precision, ! for written), by their BLAS names."""
    narrow, rename, kind = {}, {}, {}
    names = {a.name for a in brec.args}
    read = set()
    for op, arg, expr in brec.checks or []:
        read |= {arg} | set(re.findall(r'\w+', expr or ''))
    read |= set(re.findall(r'\w+', brec.pre))
    for tok in toks:
        nm = re.fullmatch(r'(\w+)\{([^}]*)\}', tok)
        rm = re.fullmatch(r'(\w+)=(\w+)', tok)
        km = re.fullmatch(r'(\w+)(!?):(\w+)', tok)
        if nm:
            narrow[nm.group(1)] = [x.strip() for x in nm.group(2).split(',')]
        elif rm and rm.group(1) in names and rm.group(1) not in read:
            rename[rm.group(1)] = rm.group(2)
        elif rm:
            raise rec.err(f'face: {tok}: the BLAS routine has no untested argument {rm.group(1)}')
        elif km and km.group(1) not in names:
            raise rec.err(f'face: {tok}: the BLAS routine has no argument {km.group(1)}')
        elif km:
            kind[km.group(1)] = (km.group(3), bool(km.group(2)))
        else:
            raise rec.err(f'face: {tok}: an option and the letters the C routine accepts, '
                          'a BLAS argument and its C name, or a BLAS argument and its C kind')
    return narrow, rename, kind


def letter_kind(rec, a):
    letters = set(a.letters)
    if 'N' in letters and letters <= {'N', 'T', 'C'}:
        return 'CBTRANS'
    for accepted, kind in LETTER_KINDS:
        if letters == accepted:
            return kind
    raise rec.err(f'{a.name}: no C enumeration accepts the letters ' + ','.join(a.letters))


def c_kind(rec, a, p, kinds):
    """The concrete C kind of a record argument in precision p."""
    k = a.kind
    if k == 'I':
        k = 'IV'
    elif k in C_GENERIC:
        if p == '-':
            raise rec.err(f'{a.name}: kind {k} in a record without precisions')
        k = c_precision_kind(k, p)
    if a.written:
        k += 'W'
    if k not in kinds:
        raise rec.err(f'kind {k} of {a.name} is not in the kind vocabulary')
    return k


# The C kind of a real scalar by value, by the BLAS record's real kind.
REAL_SCALARS = {'F': 'CBFV', 'D': 'CBDV'}


def face_kind(brec, a, p, kinds, own=None):
    """The C kind of an argument of a BLAS record: integers by value,
    letters as their enumeration, an element or real argument without a
    storage form that the routine only reads as a scalar by value, any
    other as data. In a batch record (groups:) every argument but the
    group count is one per group: integers and letters as arrays, element
    arguments as data. own: the kind the face clause gives instead, and
    whether the C routine writes the argument."""
    k = a.kind
    written = a.written
    if own:
        k, written = own
        if k in C_GENERIC:
            k = c_precision_kind(k, p)
    elif k == 'I':
        k = 'IV'
    elif k == 'IG':
        k = 'IA'
    elif k in ('C', 'CG'):
        k = letter_kind(brec, a) + ('A' if k == 'CG' else '')
    elif k in ('E', 'R'):
        if p == '-':
            raise brec.err(f'{a.name}: kind {k} in a record without precisions')
        scalar = not a.form and not a.written and not brec.groups
        k = c_precision_kind(('S' if k == 'E' else 'RS') if scalar else k, p)
    elif k in REAL_SCALARS and not a.form and not a.written:
        k = REAL_SCALARS[k]
    if written and not k.endswith('W'):
        k += 'W'
    if k not in kinds:
        raise brec.err(f'kind {k} of {a.name} has no C form')
    return k


class Member:
    def __init__(self, rec, p, spelled, blas, kinds):
        self.rec, self.p = rec, p
        self.name = rec.template.replace('?', spelled)
        self.args = [(c_kind(rec, a, p, kinds), a.name) for a in rec.args]
        self.letters = {a.name: a.letters for a in rec.args if a.letters}
        face = (rec.extra.get('face') or '').split()
        self.face = None
        self.rename = {}
        self.checks = rec.checks
        if face:
            bname = face[0].replace('?', spelled)
            if bname not in blas:
                raise rec.err(f'{self.name}: face {bname} is no BLAS routine')
            brec, bp = blas[bname]
            self.face = bname
            self.brec = brec
            narrow, rename, own = face_options(rec, brec, face[1:])
            if brec.groups:
                # a C batch names every argument of a group x_array
                size = brec.args[[a.name for a in brec.args].index(brec.groups) + 1].name
                rename.update({a.name: a.name + '_array' for a in brec.args
                               if a.name not in (brec.groups, size) and not a.name.endswith('_array')})
            self.rename = rename
            self.args += [(face_kind(brec, a, bp, kinds, own.get(a.name)), rename.get(a.name, a.name))
                          for a in brec.args]
            self.letters.update({rename.get(a.name, a.name): a.letters for a in brec.args if a.letters})
        names = [n for _, n in self.args]
        self.kinds = dict((n, k) for k, n in self.args)
        if len(set(names)) != len(names):
            raise rec.err(f'{self.name}: an argument named twice')
        # a batch counts its groups as its face does
        self.groups = rec.groups or (self.face and brec.groups and self.rename.get(brec.groups, brec.groups))
        self.shape = rec.timing
        if not self.shape:
            raise rec.err('a C-convention record names its shape')
        if self.face and self.checks is None:
            # what the BLAS routine tests, by the layout rule
            self.checks = derived_checks(rec, self, brec, narrow)
        elif face and narrow:
            raise rec.err('face: a record that states its tests narrows the letters in them (let a{...})')
        calls = rec.extra.get('calls ' + p, rec.extra.get('calls'))
        if calls is not None:
            self.callees = [c.strip().replace('?', spelled) for c in calls.split(',') if c.strip()]
        elif self.face:
            self.callees = ['rvn_blas__' + self.face]
        else:
            self.callees = []
        self.result = surface.concrete_result(rec, rec.result, p, kinds)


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


GROUP_OPS = checkterms.ADMITTED['cblas_groups']
SCALAR_OPS = checkterms.ADMITTED['cblas']


def check_test(rec, m, values, op, arg, expr, pos, own=None):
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
    if op in GROUP_OPS and not m.groups:
        raise rec.err(f'check {op}: a record without groups')
    v = values[arg] + '[i]' if op in GROUP_OPS else values[arg] if op in ('let', 'glet') else arg
    cond = surface.test_condition(op, v, expr, 'rvn::cblas::max1', lambda: letter_test(rec, m, arg, v, own))
    if op in GROUP_OPS:
        return f'({arg}, {pos}, [&](rvn_int i) {{ return {cond}; }})'
    return f'({cond}, {pos})'


def check_lambdas(rec, m, values):
    """The record's tests as the shape's test chains: each gives the first
    failure's position, its place among the C arguments. A list with let
    layout splits there: the shape runs pre(), the tests before it, then
    tests the layout (first_failure, cblas/cblas_frame.hpp), then
    post(row), the tests after it, which read row. Without one, a shape with a layout tests it first and
    the list reads row, tests(row); one without a layout has tests()."""
    names = [n for _, n in m.args]
    has_layout = any(k == 'CBLAYOUT' for k, _ in m.args)
    splits = any(op == 'let' and m.kinds.get(arg) == 'CBLAYOUT' for op, arg, _ in m.checks)
    chains = [[]]
    for op, arg, expr in m.checks:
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
        chains[-1].append(check_test(rec, m, values, op, arg, expr, pos, own))
    grouped = any(op in GROUP_OPS for op, _, _ in m.checks)
    head = f'rvn::cblas::Groups{{{m.groups}}}' if grouped else 'rvn::cblas::First{}'
    params = ['()'] if not has_layout else ['()', '(bool row)'] if len(chains) > 1 else ['(bool row)']
    return [f'[&]{p} {{ return {head}{"".join(c)}.pos; }}'
            for p, c in zip(params, chains)]


# ------------------------------------------------- checks derived from the face
#
# A record with a face and no check: list tests what the BLAS routine it
# faces tests, by the layout rule. The column-major call is the BLAS call on
# the same arguments, so each BLAS test stands, read on the C values (an
# argument's value in place of *name, the BLAS pre: names replaced by what
# they stand for). A row-major call is the BLAS call on the transposed
# problem, with the exchanges of its shape (ROW_MAJOR): the BLAS test of the
# argument that receives the C argument X on that path tests X, read through
# the exchange; where the two paths read differently the bound chooses by
# row. Positions are the C places, the layout first. Level 2 shapes test the
# layout and option values themselves: their lists keep the dimension tests,
# then the leading dimension, then the increments. The other lists test the
# options and dimensions, the layout (let layout), then the leading
# dimensions.

# The option letter the BLAS routine receives on the row-major path for
# each C letter: a transpose turns into its opposite (a symmetric update's
# C into N; a Hermitian update's N into C), the triangle, side, operand and
# offset shape into the other.
TRANSPOSE = {'N': 'T', 'T': 'N', 'C': 'N'}
HERMITIAN = {'N': 'C', 'T': 'N', 'C': 'N'}
UPLO = {'U': 'L', 'L': 'U'}
SIDE = {'L': 'R', 'R': 'L'}
IDENT = {'A': 'B', 'B': 'A'}
OFFSET = {'R': 'C', 'C': 'R', 'F': 'F'}

# By shape: whether the shape tests the layout and options itself (own) or
# the list does (list), the arguments a row-major call exchanges, and the
# letters it maps.
PRODUCT = 'transa=transb m=n a=b lda=ldb'
ROW_MAJOR = {
    'gemv': ('own', 'm=n', {'trans': TRANSPOSE}),
    'gbmv': ('own', 'm=n kl=ku', {'trans': TRANSPOSE}),
    'ger': ('own', 'm=n x=y incx=incy', {}),
    'gerc': ('own', 'm=n x=y incx=incy', {}),
    **{s: ('own', '', {'uplo': UPLO}) for s in ('symv', 'sbmv', 'spmv', 'syr', 'syr2', 'spr', 'spr2')},
    **{s: ('own', '', {'uplo': UPLO, 'trans': TRANSPOSE}) for s in ('trmv', 'tbmv', 'tpmv')},
    'gemm': ('list', PRODUCT, {}),
    'gemm_compute': ('list', PRODUCT, {}),
    'gemm_int': ('list', PRODUCT + ' ao=bo', {'offsetc': OFFSET}),
    'gemmt': ('list', 'transa=transb a=b lda=ldb', {'uplo': UPLO}),
    'symm': ('list', 'm=n', {'side': SIDE, 'uplo': UPLO}),
    'trmm': ('list', 'm=n', {'side': SIDE, 'uplo': UPLO}),
    'syrk': ('list', '', {'uplo': UPLO, 'trans': TRANSPOSE}),
    'syr2k': ('list', '', {'uplo': UPLO, 'trans': TRANSPOSE}),
    'herk': ('list', '', {'uplo': UPLO, 'trans': HERMITIAN}),
    'her2k': ('list', '', {'uplo': UPLO, 'trans': HERMITIAN}),
    'gemm_pack': ('list', 'm=n', {'identifier': IDENT}),
    'gemm_alloc': ('list', '', {}),
    'gemm_batch': ('groups', 'transa_array=transb_array m_array=n_array a_array=b_array lda_array=ldb_array', {}),
    'trsm_batch': ('groups', 'm=n', {'side': SIDE, 'uplo': UPLO}),
}

# The C name of each option letter's enumeration value, by C kind.
LETTER_NAMES = {
    'CBTRANS': {'N': 'CblasNoTrans', 'T': 'CblasTrans', 'C': 'CblasConjTrans'},
    'CBTRANS64': {'N': 'CblasNoTrans', 'T': 'CblasTrans', 'C': 'CblasConjTrans', 'P': 'RVN_CBLAS_PACKED'},
    'CBUPLO': {'U': 'CblasUpper', 'L': 'CblasLower'},
    'CBDIAG': {'N': 'CblasNonUnit', 'U': 'CblasUnit'},
    'CBSIDE': {'L': 'CblasLeft', 'R': 'CblasRight'},
    'CBIDENT': {'A': 'RVN_CBLAS_A_MATRIX', 'B': 'RVN_CBLAS_B_MATRIX'},
    'CBOFFSET': {'R': 'RVN_CBLAS_ROW_OFFSET', 'C': 'RVN_CBLAS_COL_OFFSET', 'F': 'RVN_CBLAS_FIX_OFFSET'},
}

# Terms of a bound or condition: ('var', name), ('num', text),
# ('letter', argument, letters), ('not', term), ('cond', test, then, else),
# ('row', row-major term, column-major term), ('stored', trans, r, c),
# ('call', function, terms), ('op', operator, left, right).
TOKEN_RE = re.compile(r'\s*(&&|<=|<|\?|:(?!:)|!|\*|\(|\)|,|"[A-Z]"|[A-Za-z_][\w:]*|\d+)')
# Functions of the BLAS tests and their C names; dim_sum is a sum, the
# order of its terms immaterial.
FUNCTIONS = {'rvn::max1': 'rvn::cblas::max1', 'rvn::dim_sum': 'rvn::dim_sum'}


class Terms:
    """Parses the C++ of a BLAS test (the vocabulary's own terms) into
    terms; names is the routine's arguments, pre its pre: names."""

    def __init__(self, rec, text, names, pre):
        self.rec, self.names, self.pre = rec, names, pre
        self.toks, pos = [], 0
        text = self.text = text.strip()
        while pos < len(text):
            m = TOKEN_RE.match(text, pos)
            if not m:
                raise rec.err(f'a C-convention face cannot read the test {text!r}')
            self.toks.append(m.group(1))
            pos = m.end()
        self.i = 0

    def fail(self):
        return self.rec.err(f'a C-convention face cannot read the test {self.text!r}')

    def peek(self):
        return self.toks[self.i] if self.i < len(self.toks) else None

    def take(self, want=None):
        t = self.peek()
        if t is None or (want is not None and t != want):
            raise self.fail()
        self.i += 1
        return t

    def whole(self):
        t = self.expr()
        if self.peek() is not None:
            raise self.fail()
        return t

    def expr(self):
        t = self.conj()
        if self.peek() == '?':
            self.take()
            a = self.expr()
            self.take(':')
            return ('cond', t, a, self.expr())
        return t

    def conj(self):
        t = self.unary()
        while self.peek() == '&&':
            self.take()
            t = ('op', '&&', t, self.unary())
        return t

    def unary(self):
        if self.peek() == '!':
            self.take()
            return ('not', self.unary())
        t = self.primary()
        if self.peek() in ('<', '<='):
            op = self.take()
            t = ('op', op, t, self.primary())
        return t

    def primary(self):
        t = self.take()
        if t == '(':
            e = self.expr()
            self.take(')')
            return e
        if t == '*':
            name = self.take()
            if name not in self.names:
                raise self.fail()
            return ('var', name)
        if t.isdigit():
            return ('num', t)
        if t == 'rvn::letter_is':
            self.take('(')
            arg = self.take()
            self.take(',')
            letter = self.take()
            self.take(')')
            if arg not in self.names or not letter.startswith('"'):
                raise self.fail()
            return ('letter', arg, frozenset(letter[1:-1]))
        if t in FUNCTIONS:
            self.take('(')
            terms = [self.expr()]
            while self.peek() == ',':
                self.take()
                terms.append(self.expr())
            self.take(')')
            return ('call', t, tuple(terms))
        if t in self.pre:
            return self.pre[t]
        if t in self.names:
            return ('var', t)
        raise self.fail()


def pre_terms(rec, names):
    """The BLAS record's pre: names, each the terms it stands for."""
    pre = {}
    for stmt in filter(None, (s.strip() for s in rec.pre.split(';'))):
        m = re.fullmatch(r'const rvn_int (\w+) = (.*)', stmt)
        if not m:
            raise rec.err('a C-convention face cannot read the statement ' + stmt)
        pre[m.group(1)] = Terms(rec, m.group(2), names, pre).whole()
    return pre


def letters_of(brec):
    return {a.name: a.letters for a in brec.args if a.letters}


def normal(t, letters):
    """t with each choice on letters turned to test the set holding the
    argument's first letter, so that equal choices read alike."""
    kind = t[0]
    if kind == 'cond':
        test, a, b = normal(t[1], letters), normal(t[2], letters), normal(t[3], letters)
        if test[0] == 'letter' and letters[test[1]][0] not in test[2]:
            test, a, b = ('letter', test[1], frozenset(letters[test[1]]) - test[2]), b, a
        return ('cond', test, a, b)
    if kind == 'not':
        return ('not', normal(t[1], letters))
    if kind == 'op':
        return ('op', t[1], normal(t[2], letters), normal(t[3], letters))
    if kind == 'call':
        return ('call', t[1], tuple(normal(x, letters) for x in t[2]))
    return t


def through(t, swap, maps, letters):
    """t as the C values read it on the row-major path: each name through
    the exchange, each letter test through the letter map."""
    kind = t[0]
    if kind == 'var':
        return ('var', swap.get(t[1], t[1]))
    if kind == 'letter':
        arg = swap.get(t[1], t[1])
        if arg not in maps:
            return ('letter', arg, t[2])
        return ('letter', arg, frozenset(x for x in letters[arg] if maps[arg][x] in t[2]))
    if kind == 'cond':
        return ('cond',) + tuple(through(x, swap, maps, letters) for x in t[1:])
    if kind == 'not':
        return ('not', through(t[1], swap, maps, letters))
    if kind == 'op':
        return ('op', t[1], through(t[2], swap, maps, letters), through(t[3], swap, maps, letters))
    if kind == 'call':
        return ('call', t[1], tuple(through(x, swap, maps, letters) for x in t[2]))
    return t


def same(a, b):
    if a == b:
        return True
    # a sum reads alike in any order
    return (a[0] == b[0] == 'call' and a[1] == b[1] == 'rvn::dim_sum'
            and sorted(map(repr, a[2])) == sorted(map(repr, b[2])))


def merged(col, row, letters):
    """One term for both paths: the column-major one where they read alike,
    stored_ld for the two readings of a transposed operand, the choice by
    row otherwise."""
    if same(col, row):
        return col
    if col[0] == row[0] == 'cond' and col[1] == row[1]:
        test = col[1]
        if (test[0] == 'letter' and test[2] == {'N'} and col[2] == row[3] and col[3] == row[2]
                and col[2][0] == col[3][0] == 'var'):
            return ('stored', test[1], col[2], col[3])
        return ('cond', test, merged(col[2], row[2], letters), merged(col[3], row[3], letters))
    if col[0] == row[0] and col[0] in ('op', 'not', 'call') and col[:2] == row[:2] and len(col) == len(row):
        if col[0] == 'not':
            return ('not', merged(col[1], row[1], letters))
        if col[0] == 'op':
            return ('op', col[1], merged(col[2], row[2], letters), merged(col[3], row[3], letters))
        if len(col[2]) == len(row[2]):
            return ('call', col[1], tuple(merged(a, b, letters) for a, b in zip(col[2], row[2])))
    return ('row', row, col)


def c_text(t, kinds, rename=None, index=''):
    """The C++ of a term over the C values: each BLAS name by its C name
    (rename), an argument read at index (a group's, [i])."""
    rename = rename or {}

    def name(n):
        return rename.get(n, n) + index

    def text(x):
        return c_text(x, kinds, rename, index)

    def letter_name(arg, x):
        return LETTER_NAMES[kinds[rename.get(arg, arg)].removesuffix('A')][x]
    kind = t[0]
    if kind == 'num':
        return t[1]
    if kind == 'var':
        return name(t[1])
    if kind == 'stored':
        return f'rvn::cblas::stored_ld(row, {name(t[1])}, {text(t[2])}, {text(t[3])})'
    if kind == 'letter':
        return ' || '.join(f'{name(t[1])} == {letter_name(t[1], x)}' for x in sorted(t[2]))
    if kind == 'not':
        if t[1][0] == 'letter' and len(t[1][2]) == 1:
            return f'{name(t[1][1])} != {letter_name(t[1][1], next(iter(t[1][2])))}'
        return f'!({text(t[1])})'
    if kind in ('cond', 'row'):
        test = 'row' if kind == 'row' else text(t[1])
        branch = [text(x) for x in t[-2:]]
        branch = [f'({b})' if x[0] in ('cond', 'row') else b for b, x in zip(branch, t[-2:])]
        return f'{test} ? {branch[0]} : {branch[1]}'
    if kind == 'op':
        return f'{text(t[2])} {t[1]} {text(t[3])}'
    return f'{FUNCTIONS[t[1]]}(' + ', '.join(text(x) for x in t[2]) + ')'


ORDER_OWN = {'neg': 0, 'ld': 1, 'if': 1, 'zero': 2}

# The shapes whose row-major call differs from the column-major one only by
# ROW_MAJOR's exchanges and letter maps: the generator writes both calls
# (rvn::cblas::exchanged, cblas/cblas_frame.hpp, runs the tests first).
EXCHANGED = ('ger', 'gemm', 'gemmt', 'symm', 'syrk', 'herk', 'syr2k', 'trmm', 'gemm_pack')
# The option-letter table of each enumeration and its first value
# (cblas/cblas_frame.hpp); on the row-major path a two-letter option takes
# the other letter, a transpose the table of its map.
LETTER_TABLES = {'CBTRANS': ('kTrans', 111), 'CBUPLO': ('kUplo', 121), 'CBDIAG': ('kDiag', 131),
                 'CBSIDE': ('kSide', 141), 'CBIDENT': ('kIdent', 161)}
MAP_TABLES = {id(TRANSPOSE): 'kTransR', id(HERMITIAN): 'kTransC'}


def exchanged_call(m, values):
    """The callee's arguments on both paths, each chosen by row where the
    paths differ."""
    return ', '.join(c if c == r else f'row ? {r} : {c}'
                     for r, c in zip(exchanged_args(m, values, True), exchanged_args(m, values, False)))


def exchanged_args(m, values, row):
    """The callee's arguments of member m on one path: each BLAS argument
    from the C argument the exchange gives it, letters from their tables,
    integers and scalars by address, data as typed."""
    _, pairs, maps = ROW_MAJOR[m.shape]
    swap = {}
    for pair in pairs.split():
        a, b = pair.split('=')
        swap[a], swap[b] = b, a
    out = []
    for a in m.brec.args:
        c = m.rename.get(a.name, a.name)
        if row:
            c = swap.get(c, c)
        kind, v = m.kinds[c], values[c]
        if kind in LETTER_TABLES:
            table, base = LETTER_TABLES[kind]
            if row and c in maps and id(maps[c]) in MAP_TABLES:
                out.append(f'rvn::cblas::{MAP_TABLES[id(maps[c])]}[{v} - {base}]')
            elif row and c in maps:
                out.append(f'rvn::cblas::{table}[1 - ({v} - {base})]')
            else:
                out.append(f'rvn::cblas::{table}[{v} - {base}]')
        elif a.kind == 'I':
            out.append('&' + c)
        elif a.kind in ('E', 'R') and not a.form and not a.written:
            out.append(f'rvn::cblas::pass({v})')
        else:
            out.append(v)
    return out


def derived_checks(rec, m, brec, narrow):
    """The C tests of member m, the face of the BLAS record brec, by the
    layout rule; narrow: the letters fewer than the BLAS ones that the C
    routine accepts, by argument."""
    tests = brec.checks or []
    if not tests:
        return []
    rule = ROW_MAJOR.get(m.shape)
    if rule is None:
        raise rec.err(f'{m.name}: the shape {m.shape} has no row-major rule to derive its tests by: state them')
    form, pairs, maps = rule
    swap = {}
    for pair in pairs.split():
        a, b = pair.split('=')
        swap[a], swap[b] = b, a
    names = [a.name for a in brec.args]
    letters = letters_of(brec)
    pre = pre_terms(brec, names)
    has_layout = any(k == 'CBLAYOUT' for k, _ in m.args)
    if form == 'groups':
        # the C routine tests the group sizes itself (gsize), after the
        # face's tests of each group
        size = names[names.index(brec.groups) + 1]
        tests = [t for t in tests if t[1] != size]
    by_arg = {}
    for op, arg, expr in tests:
        if op not in SCALAR_OPS + (GROUP_OPS if form == 'groups' else ()):
            raise rec.err(f'{m.name}: the face\'s test {op} has no C form: state the tests')
        by_arg.setdefault(arg, []).append((op, expr))

    def bound(op, arg, expr):
        if op in GROUP_OPS:
            # a group's argument, read as the argument itself
            expr = re.sub(r'&?(\w+)\[i\]', r'\1', expr)
        text = ('*' + expr if expr in names else expr) if op in ('ld', 'gld') else expr
        return normal(Terms(brec, text, names, pre).whole(), letters)

    def c_name(arg):
        return m.rename.get(arg, arg)

    out = []
    for op, arg, expr in tests:
        if op in ('let', 'glet'):
            if form == 'own':
                continue
            out.append((op, f'{c_name(arg)}{{{",".join(narrow[arg])}}}' if arg in narrow else c_name(arg), None))
            continue
        if op in ('neg', 'zero', 'gneg'):
            out.append((op, c_name(arg), None))
            continue
        col = bound(op, arg, expr)
        # the BLAS test that reads X on the row-major path
        row_src = [(o, e) for o, e in by_arg.get(swap.get(arg, arg), []) if o == op]
        if len(row_src) != 1:
            raise rec.err(f'{m.name}: no one test of {swap.get(arg, arg)} for {arg} on the row-major path')
        row = normal(through(bound(op, swap.get(arg, arg), row_src[0][1]), swap, maps, letters), letters)
        index = '[i]' if op in GROUP_OPS else ''
        out.append((op, c_name(arg), c_text(merged(col, row, letters), m.kinds, m.rename, index)))
    for arg in narrow:
        if not any(op == 'let' and t.split('{')[0] == arg for op, t, _ in out):
            raise rec.err(f'{m.name}: the face narrows {arg}, which is not tested there')
    if form == 'own':
        out.sort(key=lambda t: ORDER_OWN[t[0]])
    elif form == 'groups':
        # the layout and the group count before any group is read
        out = [('let', 'layout', None), ('neg', c_name(brec.groups), None)] + out + [('gsize', c_name(size), None)]
    elif has_layout:
        at = next((i for i, t in enumerate(out) if t[0] in ('ld', 'if')), len(out))
        out.insert(at, ('let', 'layout', None))
    return out


def table_row(m):
    args = ', '.join(f'({k}, {n})' for k, n in m.args)
    return f'RVN_CBLAS({m.name}, ({", ".join(m.callees)}), {m.result}, {m.shape}, {args})'


def generate(root, out):
    family = 'cblas'
    kinds = surface.read_kinds()
    values = {k: f['cvalue'] for k, f in kinds.items()}
    brecs, _, _ = surface.parse(os.path.join(root, 'blas', 'routines.rows'))
    blas = {}
    for brec in brecs:
        for p, spelled in brec.members:
            blas[brec.template.replace('?', spelled)] = (brec, p)
    rows_path = os.path.join(root, family, 'routines.rows')
    records, tables, includes = surface.parse(rows_path)
    # the #line directives name the records relative to the source tree
    rows_path = os.path.join(family, 'routines.rows')
    members = []
    seen = set()
    for rec in records:
        for p, spelled in rec.members:
            m = Member(rec, p, spelled, blas, kinds)
            if m.name in seen:
                raise rec.err(m.name + ' twice')
            seen.add(m.name)
            members.append(m)
    head = f'/* Generated by tools/rowgen/rowgen.py from {family}/routines.rows: edit the records there. */\n'
    chead = f'// Generated by tools/rowgen/rowgen.py from {family}/routines.rows: edit the records there.\n'
    for t in tables:
        surface.write_if_changed(os.path.join(out, family, t),
                            surface.table_text(family, t, members, includes[t], rows_path, head, table_row))
        src = [chead, f'#include "{family}/{t[:-4]}.hpp"', '']
        for m in members:
            if m.rec.table != t:
                continue
            line = surface.line_directive(m.rec, rows_path)
            params = ', '.join(f'{kinds[k]["type"]} {n}' for k, n in m.args)
            typed = [C_VALUE[values[k]].format(n) for k, n in m.args]
            if m.checks:
                typed[0:0] = check_lambdas(m.rec, m, {n: t for (_, n), t in zip(m.args, typed)})
            tmpl = '<' + ', '.join(m.callees) + '>' if m.callees else ''
            if m.shape in EXCHANGED and m.face and m.checks:
                # the shape is only the exchanges of its row-major call:
                # both calls written here, after the list's tests
                chains = 1 if ROW_MAJOR[m.shape][0] == 'own' else 2
                values_of = {n: v for (_, n), v in zip(m.args, typed[chains:])}
                src += [line,
                        f'extern "C" RVN_EXPORT RVN_RESULT({m.result}) {m.name}({params}) {{',
                        f'  return rvn::cblas::exchanged("{m.name}", {", ".join(typed[:chains])}, {values_of["layout"]}, '
                        '[&](bool row) {',
                        f'    {m.callees[0]}({exchanged_call(m, values_of)});',
                        '  });',
                        '}']
                continue
            src += [line,
                    f'extern "C" RVN_EXPORT RVN_RESULT({m.result}) {m.name}({params}) {{',
                    f'  return rvn::cblas::{m.shape}{tmpl}(' + ', '.join([f'"{m.name}"'] + typed) + ');',
                    '}']
        surface.write_lines(os.path.join(out, family, t[:-4] + '.cpp'), src)
    results = surface.read_results()
    ordered = [m for t in tables for m in members if m.rec.table == t]
    surface.write_public(out, family, [surface.declaration(results[m.result][0], m.name,
                                                 [surface.c_param(kinds[k]['type'], n) for k, n in m.args])
                                  for m in ordered], [m.name for m in ordered])
    agg = [head, '/* Every C-convention table. The including file defines RVN_CBLAS. */']
    agg += [f'#include "{family}/{t}"' for t in tables]
    surface.write_lines(os.path.join(out, family, family + '.def'), agg)
