"""The C LAPACK interface from its routine records (lapacke/routines.rows).

Each record states one routine for its precisions with argument units:
a matrix with its storage form, its dimensions and its leading dimension
(stated once), a vector with its length, a workspace with its query. From
the units the generator derives the NaN checks, the row-major
leading-dimension tests, the transposed copies, the work arrays and the
core call; a record states a facet itself only where it is not the
derived one. A record that points to the routine's LAPACK record
(lapack/routines.rows) takes from it the arguments, their kinds and order,
the leading dimensions, info and the core call's argument order, and states
only the units the C interface adds. It writes, under <out>/lapacke/:

  routines.def   the row table the tests read (RVN_LAPACKE_ROW, one row per
                 record, each after a #line naming its record);
  <group>.cpp    both levels of every routine of a group as plain C++
                 definitions, with #line directives back to the records;
  own.hpp        the core declarations of the routines written by hand;
  own_entries.inc  both levels of each of those routines as plain C++
                 definitions calling its templates (see Emit.own_entries),
                 which lapacke/packed_blocks.cpp includes at its end;
  conversions.hpp  the copies' layout conversions by name and the check
                 that each call returns what its vocabulary record says
                 (frame.hpp includes it);
  declarations.h, exports.list  both levels' declarations and names, the
                 family's part of the public header and of the export
                 list (surface.write_public).

The record format is described in docs/routine-records.md.
"""
import copy
import os
import re

import surface
from surface import FamilyRecord, read_records, split_head, write_lines

import vocabulary

# Precision sets: the letters of a record and the set macro of
# rvn/lapacke_kinds.h that the table row names (the vocabulary's
# [lapacke_sets]; the extensions' set, {ext}, is the header's own).
EXT = 'ext'
SETS = vocabulary.lapacke_sets()
VARIANTS = ('STATUS', 'REAL', 'NOLAYOUT', 'NOLAYOUT_REAL', 'OWN')
CORE_KINDS = ('LAPACK', 'X', 'EXT')
FACETS = ('args', 'wargs', 'nans', 'work', 'lds', 'copies', 'subst', 'core', 'query', 'post')
# The facets whose entries are (kind, argument).
KIND_FACETS = ('args', 'wargs')

# The argument kinds (the vocabulary's [lapacke_kinds], from which
# rvn/lapacke_kinds.h is written), read by generate(): the C type of each
# in a precision (a kind of rvn/kinds.h, itself or the precision's own),
# the kinds the middle level does not take (the high level fills them
# from its work arrays) and the letter each is spelled in the rows (the
# vocabulary's row letters: CV, IV, IAW and ES are C, I, IA and S there).
TYPES = {}
HIGH_ONLY = set()
ROW_LETTER = {}


def read_kinds(kinds):
    letters = vocabulary.row_letters('lapacke_kinds')
    for name, (by, kind, mid) in vocabulary.lapacke_kinds().items():
        if by == 'P':
            TYPES[name] = lambda p, part=kind: kinds[surface.precision_kind(part, p)]['type']
        else:
            TYPES[name] = lambda p, kind=kind: kinds[kind]['type']
        if not mid:
            HIGH_ONLY.add(name)
        ROW_LETTER[name] = letters.get(name, name)


# The workspace kinds the high level declares itself.
OWN_LOCAL = {'WE', 'WR', 'IAW', 'IV', 'WLE'}

# The kinds of an argument the LAPACK routine takes after a workspace
# array: the high level's (HI, HIA), which the middle level takes after
# its work arrays (PI, PIA), by the kind it has before it (an API integer
# by value or an integer array written).
LATE = {'IV': ('HI', 'PI'), 'IAW': ('HIA', 'PIA')}

# Storage forms of a matrix unit: its parameters (before the leading
# dimension), the NaN check, the row-major test's column count and the
# copy (conversion, rows, columns); A is the array, LD its leading
# dimension.
FORMS = {
    'ge': ('m n', 'ge(m, n, A, LD)', 'n', ('ge', 'm', 'n')),
    'gec': ('m n', 'ge(m, n, A, LD)', 'n', ('gec', 'm', 'n')),
    'sy': ('uplo n', 'sy(uplo, n, A, LD)', 'n', ('sy(uplo)', 'n', 'n')),
    'he': ('uplo n', 'he(uplo, n, A, LD)', 'n', ('he(uplo)', 'n', 'n')),
    'po': ('uplo n', 'po(uplo, n, A, LD)', 'n', ('po(uplo)', 'n', 'n')),
    'tr': ('uplo diag n', 'tr(uplo, diag, n, A, LD)', 'n', ('tr(uplo, diag)', 'n', 'n')),
    'hs': ('n', 'hs(n, A, LD)', 'n', ('hs', 'n', 'n')),
    'gb': ('m n kl ku', 'gb(m, n, kl, ku, A, LD)', 'n', ('gb(kl, ku)', 'm', 'n')),
    'pb': ('uplo n kd', 'pb(uplo, n, kd, A, LD)', 'n', ('pb(uplo, kd)', '::rvn::dim_count(kd, 1)', 'n')),
    'sb': ('uplo n kd', 'sb(uplo, n, kd, A, LD)', 'n', ('sb(uplo, kd)', '::rvn::dim_count(kd, 1)', 'n')),
    'hb': ('uplo n kd', 'hb(uplo, n, kd, A, LD)', 'n', ('hb(uplo, kd)', '::rvn::dim_count(kd, 1)', 'n')),
    'tb': ('uplo diag n kd', 'tb(uplo, diag, n, kd, A, LD)', 'n', ('tb(uplo, diag, kd)', '::rvn::dim_count(kd, 1)', 'n')),
    'sp': ('uplo n', 'sp(n, A)', None, ('sp(uplo, n)', '::rvn::lapacke::packed_count(n)', '1')),
    'hp': ('uplo n', 'hp(n, A)', None, ('hp(uplo, n)', '::rvn::lapacke::packed_count(n)', '1')),
    'pp': ('uplo n', 'pp(n, A)', None, ('pp(uplo, n)', '::rvn::lapacke::packed_copy(n)', '1')),
    'tp': ('uplo diag n', 'tp(uplo, diag, n, A)', None, ('tp(uplo, diag, n)', '::rvn::lapacke::packed_block(n)', '1')),
    'pf': ('transr uplo n', 'pf(n, A)', None, ('pf(transr, uplo, n)', '::rvn::lapacke::packed_block(n)', '1')),
    'tf': ('transr uplo diag n', 'tf(transr, uplo, diag, n, A)', None,
           ('tf(transr, uplo, diag, n)', '::rvn::lapacke::packed_block(n)', '1')),
    # vectors and scalars: a NaN check only (of a vector by its increment,
    # from an offset; of a matrix read in the layout given, which the CS
    # routines take from their trans letter)
    'v': ('n', 'v(n, A)', None, None),
    'vi': ('n inc', 'vi(n, A, inc)', None, None),
    'vo': ('n off', 'vo(n, A, off)', None, None),
    's': ('', 's(A)', None, None),
    'gel': ('layout m n', 'gel(layout, m, n, A, LD)', 'n', None),
}
# Packed copies name a leading dimension no routine has.
PACKED_LD = 'NOLD'


class LapackeError(surface.RecordError):
    pass


def split_top(s, sep=','):
    """Splits s at the separators outside brackets."""
    out, depth, cur = [], 0, ''
    for ch in s:
        if ch in '([{':
            depth += 1
        elif ch in ')]}':
            depth -= 1
        if depth == 0 and (ch == sep or (sep == ' ' and ch.isspace())):
            if cur.strip():
                out.append(cur.strip())
            cur = ''
        else:
            cur += ch
    if cur.strip():
        out.append(cur.strip())
    return out


def unparen(s):
    s = s.strip()
    if not (s.startswith('(') and s.endswith(')')):
        raise LapackeError('not a parenthesised list: ' + s)
    return s[1:-1]


def entries(facet):
    """'((a, b), (c))' -> [['a', 'b'], ['c']]."""
    return [split_top(unparen(e)) for e in split_top(unparen(facet))]


def facet(items):
    return '(' + ', '.join('(' + ', '.join(e) + ')' for e in items) + ')'


# ---------------------------------------------------------------- records

class Unit:
    def __init__(self, name, kind, mode, form, params, extent, cond):
        self.name, self.kind, self.mode = name, kind, mode   # mode: '' read, '!' read and written, '>' written
        self.form, self.params, self.extent = form, params, extent
        self.cond = cond or '1'   # when the matrix is there: its NaN check and its copy


UNIT_RE = re.compile(r'^(?P<name>\w+)(?P<mode>[!>])?(?::(?P<kind>\w+))?(?:@(?P<form>\w+)(?:\((?P<p>.*?)\))?'
                     r'(?:\?\((?P<cond>.*)\))?)?$')
WS_RE = re.compile(r'^(?P<name>\w+)(?::(?P<kind>\w+))?@(?P<phase>q|pre|post|let)\((?P<p>.*)\)$')


class Record(FamilyRecord):
    """A routine record: its group is its table."""
    def __init__(self, path, line, comment, err, table):
        super().__init__(path, line, comment, err, table)
        self.group = table
        self.explicit = {}
        self.ws, self.refuse, self.zero = [], [], None
        self.rename, self.ws_ld = {}, {}


def parse_unit(rec, tok, lapack=None):
    """An argument unit; lapack, the unit its LAPACK record gives the
    argument, where the record points to one: its kind and leading
    dimension where the token states none."""
    m = UNIT_RE.match(tok)
    if not m:
        raise rec.err('argument ' + tok)
    name, mode, kind, form, p, cond = m.group('name', 'mode', 'kind', 'form', 'p', 'cond')
    mode = mode or ''
    params, extent = [], None
    if lapack and not kind:
        # a matrix is read or written as its unit says, of the element
        # its LAPACK record gives it
        kind = data_kind(lapack.cls, mode) if form and lapack.cls else lapack.kind
    if form:
        if form not in FORMS:
            raise rec.err('storage form ' + form)
        if p is not None:
            head, _, extent = p.partition(';')
            params = split_top(head)
            extent = extent.strip() or None
        if lapack and lapack.extent and FORMS[form][2]:
            if extent and extent != lapack.extent:
                raise rec.err(f'{name}: its LAPACK record gives it the leading dimension {lapack.extent}')
            extent = lapack.extent
        want = FORMS[form][0].split()
        if len(params) != len(want):
            raise rec.err(f'{name}: a {form} unit takes ({", ".join(want)}{"; ld" if FORMS[form][2] else ""})')
        if FORMS[form][2] and not extent:
            raise rec.err(f'{name}: a {form} matrix names its leading dimension after ";"')
        if not FORMS[form][2] and extent:
            raise rec.err(f'{name}: a {form} unit has no leading dimension')
        kind = kind or ('WE' if mode else 'CE')
    else:
        kind = kind or 'IV'
    if kind not in TYPES:
        raise rec.err('argument kind ' + kind)
    return Unit(name, kind, mode, form, params, extent, cond)


# ------------------------------------------------------ the LAPACK record
# A record whose head says `lapack` (or `lapack(name)` for a LAPACK record
# of another name, `lapack(dsgesv)`) takes its arguments from that record of
# lapack/routines.rows: their order, their kinds, the leading dimension
# after each matrix, and the core call, the LAPACK routine's arguments in
# its order. Its own argument list then holds only the units the C
# interface adds (a matrix's storage form and dimensions, the condition of
# its presence) or a kind the C interface gives otherwise (a scalar by
# value); info, and the workspace the record's ws: lists with the size
# arguments of its queries, are the middle level's own. Its rename: clause
# gives LAPACK arguments the names the C interface has for them.

# The element a LAPACK kind is of, for precision p: the precision's element
# (E) or real (R), or the element one precision lower (LE) or higher (HE).
def element_class(kind, p):
    if kind in ('E', 'R'):
        return kind
    row = surface.PRECISION[p]
    for cls, q in (('E', p), ('R', surface.REAL_LETTER[p]), ('LE', row['lower']), ('HE', row['higher'])):
        if q and kind == surface.PRECISION[q]['E']:
            return cls
    return None


# The kind of an array of each element class, read and written.
DATA_KINDS = {'E': ('CE', 'WE'), 'R': ('CR', 'WR'), 'LE': ('CLE', 'WLE'), 'HE': ('CHE', 'WHE')}


def data_kind(cls, written):
    return DATA_KINDS[cls][bool(written)]


# The C interface's kind of a LAPACK record's option letter, integer and
# integer array (its kinds C, I, IA), read and written.
LAPACK_KINDS = {'C': ('CV', 'CV'), 'I': ('IV', 'IAW'), 'IA': ('CIA', 'IAW')}


class LapackArg:
    """An argument as the LAPACK record gives it: the C interface's kind and
    the element it is of (None for integers and letters), its leading
    dimension or increment."""
    def __init__(self, name, kind, cls, extent):
        self.name, self.kind, self.cls, self.extent = name, kind, cls, extent


def lapack_args(a_list, p):
    """The arguments of a LAPACK record in precision p, in its order, info
    and the leading dimensions (they follow their matrix) left out."""
    out = []
    for a in a_list:
        if a.derived or a.name == 'info':
            continue
        cls = element_class(a.kind, p)
        if a.letters is not None:
            kind = LAPACK_KINDS['C'][0]
        elif a.kind in LAPACK_KINDS:
            kind = LAPACK_KINDS[a.kind][bool(a.written)]
        elif cls:
            kind = data_kind(cls, a.written)
        else:
            kind = None   # the C interface states it
        out.append(LapackArg(a.name, kind, cls, a.extent))
    return out


class LapackRecords:
    """The LAPACK records by name, read when a record first points to one."""
    def __init__(self, root):
        self.path, self.records = os.path.join(root, 'lapack', 'routines.rows'), None

    def find(self, rec, name, p):
        if self.records is None:
            self.records = surface.parse(self.path)[0] if os.path.exists(self.path) else []
        for r in self.records:
            if r.template != name:
                continue
            if any(q == p for q, _ in r.members) or r.members == [('-', '')]:
                return r
        raise rec.err(f'no LAPACK record {name} of precision {p}')


def resolve(rec, lapack):
    """The units of a record that points to its LAPACK record: the LAPACK
    record's arguments in its order, each as the record's own unit states
    it, else as the LAPACK record gives it; the same in every precision."""
    if rec.lapack is None:
        if rec.rename:
            raise rec.err('rename: names the arguments of a LAPACK record; the record points to none')
        return
    ws = workspace_names(rec)
    own = {}
    for tok in rec.tokens:
        m = UNIT_RE.match(tok)
        if not m:
            raise rec.err('argument ' + tok)
        if m.group('name') in own:
            raise rec.err(m.group('name') + ' twice')
        own[m.group('name')] = tok
    args, largs = lapack_arguments(rec, lapack, ws)
    arrays = [m.group('name') for tok in rec.ws for m in [WS_RE.match(tok)] if m and m.group('phase') != 'let']
    mark_late(rec, args, largs, ws, arrays)
    rec.units = record_units(rec, args, own)
    noinfo = not any(a.name == 'info' for a in largs)
    if rec.noinfo and not noinfo:
        raise rec.err(f'noinfo, but the LAPACK record {rec.lapack} has info')
    rec.noinfo = noinfo
    # the core takes the LAPACK routine's arguments in its order
    rec.core_order = [a.name for a in largs if a.name != 'info']
    # the workspace's kinds where the record's ws: gives none
    rec.ws_kinds = {a.name: a.kind for a in lapack_args(largs, rec.precisions[0][-1]) if a.kind}
    # a work array's leading dimension, which the middle level takes after
    # it and the high level sets (a queried array's size is its query's)
    rec.ws_ld = {a.name: a.extent for a in largs if a.name in arrays and a.extent and a.form != 'ws'}


def workspace_names(rec):
    """The LAPACK arguments the record's ws: takes over: its arrays and
    the size arguments of their queries."""
    ws = set()
    for tok in rec.ws:
        m = WS_RE.match(tok)
        if m:
            ws.add(m.group('name'))
            if m.group('phase') == 'q' and m.group('p').strip():
                ws.add(m.group('p').strip())
    return ws


def lapack_arguments(rec, lapack, ws):
    """The LAPACK record's arguments the C interface takes (those of ws:
    left out) and all of them, as a complex precision gives them where the
    record has one; refused where the precisions' records give other
    arguments or rename: names one they do not have."""
    found, renamed = [], set()
    for p in rec.precisions:
        # an extension's precisions (rvn_s...) are its LAPACK record's letters
        p = p[-1] if rec.ext else p
        lrec = lapack.find(rec, rec.lapack, p)
        largs = c_names(rec, lrec.args, renamed)
        args = [a for a in lapack_args(largs, p) if a.name not in ws]
        found.append((p, [(a.name, a.kind, a.cls, a.extent) for a in args], args, largs))
    unused = [old for old in rec.rename if old not in renamed]
    if unused:
        raise rec.err(f'rename: {", ".join(unused)} is no argument of the LAPACK record {rec.lapack}')
    # the arguments as a complex precision gives them, where the record has
    # one: in a real precision the element and its real are one type, which
    # its LAPACK record may name either way
    real = surface.REAL_LETTER
    _, key, args, largs = ([f for f in found if real[f[0]] != f[0]] or found)[-1]
    for p, other, _, _ in found:
        if not same_arguments(key, other, real[p] == p):
            raise rec.err(f'the LAPACK records of {rec.lapack} give the precisions other arguments')
    return args, largs


def mark_late(rec, args, largs, ws, arrays):
    """The arguments the LAPACK routine takes after a workspace array that
    are no workspace themselves: the high level's, which the middle level
    takes after its work arrays (HI/PI, HIA/PIA); sets rec.late."""
    after = next((i for i, a in enumerate(largs) if a.name in arrays), None)
    late = [a.name for a in largs[after:] if not a.derived and a.name != 'info' and a.name not in ws] \
        if after is not None else []
    rec.late = []
    for a in args:
        if a.name in late:
            if a.kind not in LATE:
                raise rec.err(f'{a.name}: a {a.kind} argument after the workspace of {rec.lapack}')
            a.kind, passed = LATE[a.kind]
            rec.late.append((passed, a.name))


def record_units(rec, args, own):
    """The units of the LAPACK record's arguments, each the record's own
    (own, by name) where it states one, then the record's arguments only
    the high level has."""
    names = [a.name for a in args]
    # an argument only the C interface's high level has (a kind the middle
    # level does not take, filled from the work arrays by post:) follows
    # the LAPACK routine's arguments, in the record's order
    added = []
    for n, tok in own.items():
        if n not in names:
            kind = UNIT_RE.match(tok).group('kind')
            if kind not in HIGH_ONLY:
                raise rec.err(f'{n} is no argument of the LAPACK record {rec.lapack}')
            added.append(parse_unit(rec, tok))
    units, listed = [], set()
    for i, a in enumerate(args):
        if a.name in listed:
            continue
        if a.name in own:
            units.append(parse_unit(rec, own[a.name], a))
            if a.extent and not units[-1].extent:
                # a vector's increment, which its unit does not carry
                units.append(Unit(a.extent, 'IV', '', None, [], None, None))
            elif units[-1].extent and not a.extent:
                # a leading dimension the LAPACK record lists as an argument
                # of its own, giving its matrix none: the integer after it
                ld = units[-1].extent
                if i + 1 == len(args) or args[i + 1].name != ld or args[i + 1].kind not in ('IV', 'IAW'):
                    raise rec.err(f'{a.name}: its leading dimension {ld} is not the integer after it in '
                                  f'the LAPACK record {rec.lapack}')
                listed.add(ld)
        elif a.kind is None:
            raise rec.err(f'{a.name}: the LAPACK record\'s kind has no C kind: the record states it')
        else:
            units.append(Unit(a.name, a.kind, '', None, [], a.extent, None))
    return units + added


def c_names(rec, largs, renamed):
    """The LAPACK record's arguments under the names the C interface gives
    them (the record's rename: clause, applied where the LAPACK record of a
    precision has the name); renamed collects the names applied."""
    out = []
    for a in largs:
        if a.name in rec.rename or a.extent in rec.rename:
            renamed.update(n for n in (a.name, a.extent) if n in rec.rename)
            a = copy.copy(a)
            a.name, a.extent = rec.rename.get(a.name, a.name), rec.rename.get(a.extent, a.extent)
        out.append(a)
    names = [a.name for a in out]
    twice = sorted({n for n in names if names.count(n) > 1})
    if twice:
        raise rec.err(f'rename: the LAPACK record {rec.lapack} then has {", ".join(twice)} twice')
    return out


def same_arguments(key, other, real):
    """Whether a precision's arguments (other) are the record's (key): the
    same, but that a real precision may name an array of its element where
    the record has one of its real or the other way round."""
    def fits(a, b):
        if a == b:
            return True
        if not real or a[0] != b[0] or a[3] != b[3] or {a[2], b[2]} - {'E', 'R'}:
            return False
        return a[1] is not None and b[1] is not None and a[1][:-1] == b[1][:-1]
    return len(key) == len(other) and all(fits(a, b) for a, b in zip(key, other))


# The head of a routine record and of a utility record (the utilities'
# table, below).


def routine_head(rec, line):
    (rec.name, precisions, words), argtext = split_head(rec, line, *surface.head_form('lapacke routine'))
    precs = precisions.split()
    rec.ext = precs == [EXT]
    if not rec.ext and (''.join(precs) not in SETS or any(len(x) != 1 for x in precs)):
        raise rec.err('precision set ' + precisions)
    rec.precisions = ['rvn_' + x for x in 'sdcz'] if rec.ext else precs
    rec.set = 'RVN_LKP_EXT_SDCZ' if rec.ext else 'RVN_LKP_' + ''.join(precs).upper()
    words = words.split()
    rec.noinfo = 'noinfo' in words
    if rec.noinfo:
        words.remove('noinfo')
    rec.lapack, rec.core_order, rec.ws_kinds, rec.late = None, None, {}, []
    for w in list(words):
        lm = re.fullmatch(r'lapack(?:\((\??\w+)\))?', w)
        if lm:
            rec.lapack = lm.group(1) or '?' + rec.name
            words.remove(w)
    rec.variant = words[0] if words else 'STATUS'
    if len(words) > 1 or rec.variant not in VARIANTS:
        raise rec.err('variant ' + ' '.join(words))
    rec.tokens = split_top(argtext, ' ')
    # a record pointing to its LAPACK record gets its units from it (resolve)
    rec.units = [] if rec.lapack else [parse_unit(rec, t) for t in rec.tokens]


def routine_clause(rec, text):
    key, _, val = text.partition(':')
    key = key.strip()
    if key == 'ws':
        rec.ws = split_top(val, ' ')
    elif key == 'refuse':
        rec.refuse = entries(val.strip())
    elif key == 'rename':
        for tok in split_top(val, ' '):
            m = re.fullmatch(r'(\w+)->(\w+)', tok)
            if not m or m.group(1) in rec.rename:
                raise rec.err(f'rename: {tok}: a LAPACK argument and its C name, lapack_name->c_name, each once')
            rec.rename[m.group(1)] = m.group(2)
    elif key == 'zero':
        m = re.fullmatch(r'(\w+)@\((.*)\)\?\((.*)\)', val.strip())
        if not m:
            raise rec.err('zero: array@(count)?(condition)')
        rec.zero = m.groups()
    elif key in FACETS and key != 'args':
        if key in rec.explicit:
            raise rec.err(key + ' twice')
        rec.explicit[key] = val.strip()
    else:
        raise rec.err('unknown line ' + key)


def read(path):
    """The routine records and the utility records of the record file,
    each in file order, read by the one reader of recordfile: a routine
    group is a table of any name, the utilities the table utilities.def
    (their records take no clauses)."""
    def head(rec, line):
        (utility_head if rec.table == UTILITY_TABLE else routine_head)(rec, line)

    def clause(rec, text):
        if rec.table == UTILITY_TABLE:
            raise rec.err('a utility record takes no clauses')
        routine_clause(rec, text)

    def record(path, line, comment, err, table):
        return (Utility if table == UTILITY_TABLE else Record)(path, line, comment, err, table)

    _, records = read_records(path, LapackeError, head, clause, record=record,
                              name=r'\w+|' + re.escape(UTILITY_TABLE), before='a record before its group')
    return ([r for r in records if r.table != UTILITY_TABLE], [r for r in records if r.table == UTILITY_TABLE])


# ------------------------------------------------------------- utilities
# The exported utilities (the NaN checks and layout conversions of every
# matrix kind) are a table of their own at the end of the record file, one
# record a line:
#   <suffix> {<precisions>} <result>: <argument>[:<kind>] ...
# naming LAPACKE_<p><suffix> for each precision p, whose body is the
# template rvn::lapacke::impl::<suffix> over the element type; an argument
# without a kind is an API integer (IV). The result is rvn_int (a NaN check,
# defined in lapacke/checks.cpp) or void (a conversion, lapacke/conversions.cpp).
UTILITY_TABLE = 'utilities.def'
UTILITY_RESULTS = {'rvn_int': 'checks', 'void': 'conversions'}


class Utility(FamilyRecord):
    def __init__(self, path, line, comment, err, table):
        super().__init__(path, line, comment, err, table)
        self.suffix, self.precisions, self.result, self.args = None, [], None, []

    @property
    def set(self):
        return 'RVN_LKP_' + SETS[''.join(self.precisions)]


def utility_head(u, line):
    (u.suffix, precisions, u.result), argtext = split_head(u, line, *surface.head_form('lapacke utility'))
    u.precisions = precisions.split()
    if ''.join(u.precisions) not in SETS or any(len(x) != 1 for x in u.precisions):
        raise u.err('precision set ' + precisions)
    if u.result not in UTILITY_RESULTS:
        raise u.err('result ' + u.result + ': rvn_int (a NaN check) or void (a conversion)')
    for tok in argtext.split():
        name, _, kind = tok.partition(':')
        kind = kind or 'IV'
        if not re.fullmatch(r'\w+', name) or kind not in TYPES:
            raise u.err('argument ' + tok)
        u.args.append((kind, name))
    if not u.args:
        raise u.err('no arguments')


def utility_row(u):
    return f'RVN_LKU({u.suffix}, {u.set}, {u.result}, ' + ', '.join(f'({ROW_LETTER[k]}, {n})' for k, n in u.args) + ')'


def utility_definition(u, p):
    """LAPACKE_<p><suffix> as plain C++: the call of its template."""
    params = ', '.join(typed(p, k, n) for k, n in u.args)
    call = f'rvn::lapacke::impl::{u.suffix}(' + ', '.join(n for k, n in u.args) + ');'
    return [f'extern "C" RVN_EXPORT {u.result} LAPACKE_{p}{u.suffix}({params}) {{',
            ('return ' if u.result != 'void' else '') + call, '}']


def utility_declaration(u, p):
    return surface.declaration(u.result, f'LAPACKE_{p}{u.suffix}', [surface.c_param(TYPES[k](p), n) for k, n in u.args])


def utility_overload(u, p):
    """The layer's overload of LAPACKE_<p><suffix> by element type, named
    <suffix> in rvn::lapacke::x: the call of the exported name."""
    params = ', '.join(typed(p, k, n) for k, n in u.args)
    return (f'inline {u.result} {u.suffix}({params}) {{ return LAPACKE_{p}{u.suffix}(' +
            ', '.join(n for k, n in u.args) + '); }')


def write_utilities(utilities, rows_path, d):
    """The utilities' row table (utilities.def, the old row form the tests
    read), their definitions, one file per result
    (<checks|conversions>_exports.inc, included by the hand source that
    holds the templates), and the layer's declarations of them and its
    overloads by element type (utilities.hpp, included by lapacke/api.hpp);
    returns their public declarations and names."""
    table = [f'/* {surface.generated_by("lapacke")} */', '#include "rvn/lapacke_kinds.h"']
    chead = '// ' + surface.generated_by('lapacke')
    defs = {f: [chead] for f in UTILITY_RESULTS.values()}
    layer = [chead, '// The utilities as the layer calls them. Included by lapacke/api.hpp.', 'extern "C" {']
    overloads = ['namespace rvn::lapacke::x {']
    decls, names, seen = [], [], set()
    for u in utilities:
        line = surface.line_directive(u, rows_path)
        table += u.comment + [line, utility_row(u)]
        for p in u.precisions:
            name = f'LAPACKE_{p}{u.suffix}'
            if name in seen:
                raise u.err(name + ' twice')
            seen.add(name)
            defs[UTILITY_RESULTS[u.result]] += [line] + utility_definition(u, p)
            decls.append(utility_declaration(u, p))
            names.append(name)
            layer += [line, f'RVN_EXPORT {u.result} {name}(' + ', '.join(typed(p, k, n) for k, n in u.args) + ');']
            overloads += [line, utility_overload(u, p)]
    write_lines(os.path.join(d, 'utilities.def'), table + ['#undef RVN_LKU'])
    write_lines(os.path.join(d, 'utilities.hpp'),
                layer + ['}  // extern "C"', ''] + overloads + ['}  // namespace rvn::lapacke::x'])
    for f, src in defs.items():
        write_lines(os.path.join(d, f + '_exports.inc'), indent(src))
    return decls, names


# ------------------------------------------------------------- derivation

def derive(rec):
    """The thirteen facets of a record: its own where it states them, the
    derived ones elsewhere."""
    layout = rec.variant not in ('NOLAYOUT', 'NOLAYOUT_REAL')
    args, nans, lds, copies = [], [], [], []
    for u in rec.units:
        args.append([u.kind, u.name])
        if u.extent:
            args.append(['IV', u.extent])
    names = ['matrix_layout' if layout else ''] + [a[1] for a in args]

    def pos(name):
        return -(names.index(name) + (1 if layout else 0))

    for u in rec.units:
        got = unit_entries(u, pos)
        nans += got['nans']
        lds += got['lds']
        copies += got['copies']
    # the high level takes its work arrays, and the middle level tests their
    # queries, last argument first
    wargs, work = [], []
    for tok in rec.ws:
        m = WS_RE.match(tok)
        if not m:
            raise rec.err('workspace ' + tok)
        name, kind, phase, p = m.group('name', 'kind', 'phase', 'p')
        if phase == 'let':
            # a work array's leading dimension, set before the array is taken
            if kind or name not in rec.ws_ld.values():
                raise rec.err(f'ws: {tok}: only the leading dimension of a work array is set, name@let(value)')
            work.append([name, 'LET', p.strip(), 'NOSIZE', '1'])
            continue
        kind = kind or rec.ws_kinds.get(name, 'WE')
        wargs.append([kind, name])
        if name in rec.ws_ld:
            wargs.append(['IV', rec.ws_ld[name]])
        if phase == 'q' and p.strip():
            wargs.append(['IV', p.strip()])
            work.append([name, 'Q', '0', p.strip(), '1'])
        elif phase == 'q':
            # a queried array whose size no argument carries, @q()
            work.append([name, 'Q', '0', 'NOSIZE', '1'])
        else:
            work.append([name, phase.upper(), p.strip(), 'NOSIZE', '1'])
    work.reverse()
    wargs += [list(x) for x in rec.late]
    f = {
        'args': facet(args), 'wargs': facet(wargs), 'nans': facet(nans), 'work': facet(work),
        'lds': facet(lds), 'copies': facet(copies), 'subst': '()', 'query': '0', 'post': '()',
    }
    core_kind = 'EXT' if rec.ext else 'LAPACK'
    mid = [a[1] for a in args if a[0] not in HIGH_ONLY] + [w[1] for w in wargs]
    if rec.core_order is not None:
        # the LAPACK routine's arguments in its order, each the middle level's
        missing = [n for n in rec.core_order if n not in mid]
        if missing and 'core' not in rec.explicit:
            raise rec.err(f'the LAPACK routine takes {", ".join(missing)}, which the middle level does not')
        mid = rec.core_order
    # an option letter's hidden length that the record's subst: gives
    # (side@len) is the core's last argument
    subst = rec.explicit.get('subst', '')
    hidden = [] if subst.startswith('(') else \
        [m.group(1) + '_len' for m in re.finditer(r'(?<!\S)(\w+)@len(?!\S)', subst)]
    f['core'] = '(' + ', '.join([core_kind, rec.name, 'NOINFO' if rec.noinfo else 'INFO'] + mid + hidden) + ')'
    q = [w[3] for w in work if w[1] == 'Q' and not no_size(w[3])]
    if q:
        f['query'] = ' || '.join(f'{s} == -1' for s in q)
    extents = {u.name: u.extent for u in rec.units if u.extent}
    wnames = [w[1] for w in wargs]
    for k, v in rec.explicit.items():
        f[k] = reordered(rec, k, v, f[k], lambda key, tok: item_entry(rec, key, tok, pos, extents, wnames)) \
            if k in ORDERED and not v.startswith('(') else v
        if k in KIND_FACETS and v != '()':
            for e in entries(v):
                if e[0] not in TYPES:
                    raise rec.err(f'{k}: argument kind {e[0]}')
    return saturated_facets(f)


def saturated_facets(f):
    """The size terms of the checks, copies and work arrays (n - 1, m - p,
    12 * imin(m, n) - 1) formed in saturating integers, wherever they are
    read: by both levels and by the table's readers."""
    for key, skip in (('nans', 1), ('lds', 1), ('copies', 2), ('work', 2), ('post', 2)):
        if f[key] != '()':
            f[key] = facet([e[:skip] + [saturated(t) for t in e[skip:]] for e in entries(f[key])])
    return f


# A term's tokens: literals, numbers, names (qualified or not) and
# operators (the two-character ones first).
TERM_TOKEN = re.compile(r"\s*(?:('(?:\\.|[^'\\])*'|\"(?:\\.|[^\"\\])*\")|(\d[\w.]*)|((?:::)?\w+(?:::\w+)*)"
                        r"|(->|&&|\|\||[<>=!]=|<<|>>|\S))")
SAT = '::rvn::lapacke::sat'


def term_tokens(term):
    out, at = [], 0
    while at < len(term.rstrip()):
        m = TERM_TOKEN.match(term, at)
        kind = 'lit' if m.group(1) else 'num' if m.group(2) else 'name' if m.group(3) else 'op'
        out.append((kind, m.group(m.lastindex)))
        at = m.end()
    return out


def bracket_tokens(ts, i):
    """The tokens inside the bracket at ts[i], and the index after its match."""
    depth, j = 0, i
    while True:
        if ts[j][1] in '([':
            depth += 1
        elif ts[j][1] in ')]':
            depth -= 1
            if depth == 0:
                return ts[i + 1:j], j + 1
        j += 1


def call_arguments(inner):
    """The tokens of each argument of a call, split at its top-level commas."""
    parts, cur, depth = [], [], 0
    for t in inner:
        if t[1] in '([':
            depth += 1
        elif t[1] in ')]':
            depth -= 1
        if depth == 0 and t[1] == ',':
            parts.append(cur)
            cur = []
        else:
            cur.append(t)
    return parts + [cur] if cur or parts else []


def saturated(term):
    """term with every operand of a sum, difference, product or negation
    that is not a literal read as rvn::lapacke::sat, so that the whole
    chain saturates at the ends of the API range instead of wrapping
    (sat(n) - 1, 12 * sat(imin(m, n)) - 1); the operands of other
    operators, call arguments and parenthesised terms are rewritten the
    same way inside."""
    toks = term_tokens(term)
    wrap = True

    def level(ts):
        """The rewritten tokens, and whether they are one saturating chain."""
        # operands: (prefix operators, text, literal or already saturating); ops between them
        items, i, want = [], 0, True
        while i < len(ts):
            kind, text = ts[i]
            if not want:
                items.append(('op', text))
                want, i = True, i + 1
                continue
            prefix = ''
            while ts[i][0] == 'op' and ts[i][1] in '-+!*&~':
                prefix += ts[i][1]
                i += 1
            kind, text = ts[i]
            keep = kind in ('num', 'lit')
            if text == '(':
                inner, i = bracket_tokens(ts, i)
                text, keep = level(inner)
                text = '(' + text + ')'
            else:
                i += 1
                if kind == 'name' and i < len(ts) and ts[i][1] == '(':
                    inner, i = bracket_tokens(ts, i)
                    text += '(' + ', '.join(level(a)[0] for a in call_arguments(inner)) + ')'
            while i < len(ts) and ts[i][1] == '[':
                inner, i = bracket_tokens(ts, i)
                text += '[' + level(inner)[0] + ']'
            items.append(('x', prefix, text, keep))
            want = False
        # the chains of +, - and * between other operators
        out, chain, chains = [], [], []

        def flush(after):
            ops = [c for c in chain if c[0] == 'op']
            arith = bool(ops) or any('-' in c[1] for c in chain if c[0] == 'x')
            # a number for a branch of a choice is saturating too: a choice
            # between an int and a saturating size would be an int
            branch = after in ('?', ':') and not ops and chain[0][2][:1].isdigit()
            wrapped = False
            for c in chain:
                if c[0] == 'op':
                    out.append(f' {c[1]} ')
                else:
                    _, prefix, text, keep = c
                    deref = prefix.endswith('*') or prefix.endswith('&')
                    if wrap and ((arith and not keep and not deref) or branch):
                        text, wrapped = f'{SAT}({text})', True
                    out.append(prefix + text)
            chains.append(wrapped)
            chain.clear()

        after = None
        for it in items:
            if it[0] == 'op' and it[1] not in '+-*':
                flush(after)
                after = it[1]
                out.append(it[1] if it[1] == ',' else f' {it[1]} ')
            else:
                chain.append(it)
        flush(after)
        return ''.join(out), chains == [True]

    if not toks:
        return term
    out = level(toks)[0]
    wrap = False
    # a term without such an operand stays as the record wrote it
    return term if out == level(toks)[0] else out


def unit_entries(u, pos, ld_cond='1', keys=('nans', 'lds', 'copies')):
    """The NaN check, leading-dimension test and copy a matrix unit gives
    (each a list, empty where it gives none, or not asked for in keys): the
    check unless the matrix is only written, the test and the copy by its
    storage form."""
    out = {'nans': [], 'lds': [], 'copies': []}
    if not u.form:
        return out
    params, nan, cols, copy = FORMS[u.form]
    sub = dict(zip(params.split(), u.params))
    sub['A'], sub['LD'] = u.name, u.extent or ''

    def fill(t):
        return re.sub(r'\b(' + '|'.join(map(re.escape, sub)) + r')\b', lambda m: sub[m.group(1)], t) if sub else t

    if u.mode != '>' and 'nans' in keys:
        out['nans'].append([str(pos(u.name)), u.cond, fill(nan)])
    if cols and copy and 'lds' in keys:
        out['lds'].append([u.extent, fill(cols), str(pos(u.extent)), ld_cond])
    if copy and 'copies' in keys:
        conv, rows, ccols = (fill(x) for x in copy)
        ld = u.extent or PACKED_LD
        out['copies'].append([u.name, ld, conv, rows, ccols, u.cond, '0' if u.mode == '>' else '1', '1' if u.mode else '0'])
    return out


# A facet's entry named as a unit: a NaN check or a copy as an argument
# unit (`a@po(uplo,n)`, `z!@ge(n,n)?(wantz)`), a copy converted in or back
# on conditions of its own after it (`+in(...)`, `+back(...)`) or by a
# conversion of its own (`+by(...)`), a leading-dimension test
# `ldb@(nrhs)`, a work array `work@pre(count)`, `rwork@q(lrwork)`, each
# with its condition `?(...)` where it has one, a substitution `uplo@flip`.
LD_ITEM_RE = re.compile(r'^(?P<name>\w+)@\((?P<p>.*?)\)(?:\?\((?P<cond>.*)\))?$')
# a substitution: an argument the core receives otherwise in a row-major
# call, a letter flipped (`uplo@flip`) or another value (`m@flip(n)`), or
# in either layout (`trans@let(value)`), or an option letter's hidden
# length, which the core takes after its arguments (`side@len`)
SUBST_ITEM_RE = re.compile(r'^(?P<name>\w+)@(?P<when>flip|let|len)(?:\((?P<value>.*)\))?$')
WORK_ITEM_RE = re.compile(r'^(?P<name>\w+)@(?:(?P<phase>q|pre|post|let|mid)\((?P<p>.*?)\)|(?P<endq>endq))'
                          r'(?:\?\((?P<cond>.*)\))?$')
# a NaN check through a hook, its status the argument's it names
HOOK_ITEM_RE = re.compile(r'^(?P<name>\w+)@hook\((?P<p>.*?)\)(?:\?\((?P<cond>.*)\))?$')
# a copy between a high-level array and a work array: out of the work
# array from an offset after the call (`superb@from(work,1,n - 1)`, zeros
# where the call did not run with `+else(0)`), or into it before the call
# (`stat@into(work,0,1)`)
POST_ITEM_RE = re.compile(r'^(?P<name>\w+)@(?P<dir>from|into)\((?P<p>.*?)\)(?P<zero>\+else\(0\))?$')
# a status of its own after an entry, `ldc@-11`, `c@ge(m,n)@-10`
STATUS_ITEM_RE = re.compile(r'^(?P<base>.+)@(?P<status>-\d+)$')


def item_entry(rec, key, tok, pos, extents, wnames=()):
    """The entry of facet key that a unit of its named form states, its
    status the position of the argument it names: a NaN check or a copy
    as the argument unit of that name and form would give it (its
    leading dimension the argument's where the unit names none), a check
    through a hook, a leading-dimension test, a work array (wnames the
    middle level's), a copy between a high-level array and a work array;
    the condition the entry's."""
    def at(name):
        try:
            return pos(name)
        except ValueError:
            raise rec.err(f'{key}: {tok}: {name} is no argument of the routine') from None

    if key == 'post':
        return post_entry(rec, tok, at, wnames)
    if key == 'nans' and '@hook(' in tok:
        return hook_entry(rec, tok, at)
    if key == 'lds':
        return ld_entry(rec, tok, at)
    if key == 'subst':
        return subst_entry(rec, tok, at)
    if key == 'work':
        return work_entry(rec, tok, wnames)
    return unit_item_entry(rec, key, tok, at, extents)


def post_entry(rec, tok, at, wnames):
    """A copy between a high-level array and a work array (post:)."""
    m = POST_ITEM_RE.match(tok)
    p = split_top(m.group('p')) if m else []
    if len(p) != 3 or (m.group('zero') and m.group('dir') == 'into'):
        raise rec.err(f'post: {tok}: a high-level array and a work array, its offset and count, '
                      'name@from(work,offset,count)[+else(0)] after the call or name@into(work,offset,count) '
                      'before it')
    name, (work, off, count) = m.group('name'), p
    at(name)
    kinds = {u.name: u.kind for u in rec.units}
    if kinds.get(name) not in HIGH_ONLY:
        raise rec.err(f'post: {tok}: {name} is no argument only the high level has')
    if work not in wnames:
        raise rec.err(f'post: {tok}: {work} is no work array of the middle level')
    if m.group('dir') == 'into':
        return [work, name, off, count, 'BEFORE']
    return [name, work, off, count] + (['0'] if m.group('zero') else [])


def hook_entry(rec, tok, at):
    """A NaN check through a hook (nans:)."""
    m = HOOK_ITEM_RE.match(tok)
    if not m or not m.group('p').strip():
        raise rec.err(f'nans: {tok}: a check through a hook, name@hook(call)[?(condition)]')
    return [str(at(m.group('name'))), (m.group('cond') or '1').strip(), f'hook({m.group("p").strip()})']


def ld_entry(rec, tok, at):
    """A leading-dimension test (lds:)."""
    m = LD_ITEM_RE.match(tok)
    if not m:
        raise rec.err(f'lds: {tok}: a leading dimension and its columns, ld@(columns)[?(condition)]')
    return [m.group('name'), m.group('p').strip(), str(at(m.group('name'))), (m.group('cond') or '1').strip()]


def subst_entry(rec, tok, at):
    """What the core receives in place of an argument (subst:)."""
    m = SUBST_ITEM_RE.match(tok)
    value = m and (m.group('value') or '').strip()
    if not m or (m.group('when') == 'let' and not value) or (m.group('when') == 'len' and m.group('value')):
        raise rec.err(f'subst: {tok}: an argument the core receives otherwise in a row-major call, '
                      'name@flip[(value)], or in either layout, name@let(value), or an option letter\'s '
                      'hidden length, name@len')
    name = m.group('name')
    at(name)
    if m.group('when') == 'len':
        if not any(u.name == name and u.kind == 'CV' for u in rec.units):
            raise rec.err(f'subst: {tok}: only an option letter has a hidden length')
        return [name + '_len', '::rvn::lapacke::hidden_length{1}']
    if m.group('when') == 'let':
        return [name, value]
    value = value or f'::rvn::lapacke::flip({name})'
    return [name, f'::rvn::lapacke::row_major(matrix_layout) ? {value} : {name}']


def work_entry(rec, tok, wnames):
    """A work array of the high level, or a leading dimension it sets (work:)."""
    m = WORK_ITEM_RE.match(tok)
    if not m:
        raise rec.err(f'work: {tok}: an array and its count, name@pre(count[;size]), @post(count[;size]) or '
                      '@q(size[;count]), a leading dimension and its value, name@let(value)[?(condition)], '
                      'an array whose own query ends the call\'s, name@endq?(condition), the middle level\'s '
                      'block of an array, name@mid(count)[?(condition)]')
    name, cond = m.group('name'), (m.group('cond') or '1').strip()
    if m.group('endq'):
        # the array's size query (its size argument -1 or -2) answers
        # the call's query alone: the query returns after it
        return [name, 'ENDQ', '0', 'NOSIZE', cond]
    phase, p = m.group('phase'), m.group('p').strip()
    # after ';' a queried array's count of elements the query writes, a
    # fixed array's size argument, which the high level sets to its count
    p, _, more = (x.strip() for x in p.partition(';'))
    if phase == 'q':
        return [name, 'Q', more or '0', p, cond]
    if more and phase in ('let', 'mid'):
        what = 'a leading dimension set' if phase == 'let' else 'a middle-level block'
        raise rec.err(f'work: {tok}: {what} has no size')
    if phase == 'mid' and name not in wnames:
        raise rec.err(f'work: {tok}: {name} is no work array of the middle level')
    return [name, phase.upper(), p, more or 'NOSIZE', cond]


def copy_overrides(rec, key, tok):
    """A copy unit's own conditions, conversion and counts after it
    (+in(...), +back(...), +by(...), +dims(...)): the unit and {word: value}."""
    unit, *when = split_top(tok, '+')
    if when and key != 'copies':
        raise rec.err(f'{key}: {tok}: only a copy is converted in or back on conditions of its own')
    overrides = {}
    for w in when:
        wm = re.fullmatch(r'(in|back|by|dims)\((.*)\)', w, re.S)
        if not wm or wm.group(1) in overrides or (wm.group(1) == 'dims' and len(split_top(wm.group(2))) != 2):
            raise rec.err(f'copies: {tok}: a copy\'s conditions are +in(condition) and +back(condition), each once, '
                          'its conversion +by(conversion) and its rows and columns +dims(rows, columns)')
        overrides[wm.group(1)] = wm.group(2).strip()
    return unit, overrides


def unit_item_entry(rec, key, tok, at, extents):
    """A NaN check or a copy as the argument unit of its name and form
    would give it (nans:, copies:), a copy with its own overrides."""
    tok, overrides = copy_overrides(rec, key, tok)
    m = UNIT_RE.match(tok)
    if not m or not m.group('form') or m.group('kind'):
        raise rec.err(f'{key}: {tok}: an array and its storage form, name[!|>]@form(parameters[;ld])[?(condition)]')
    # a packed copy may name the leading dimension its conversion is given
    # (NOLD2, the stand-in for none, for a second packed array)
    packed_ld = None
    if m.group('form') in FORMS and not FORMS[m.group('form')][2] and ';' in (m.group('p') or ''):
        if key != 'copies':
            raise rec.err(f'{key}: {tok}: only a packed copy names a leading dimension')
        head, _, packed_ld = m.group('p').partition(';')
        packed_ld = packed_ld.strip()
        tok = tok[:m.start('p')] + head + tok[m.end('p'):]
        m = UNIT_RE.match(tok)
    u = parse_unit(rec, tok if ';' in (m.group('p') or '') or not FORMS.get(m.group('form'), ('', '', None))[2]
                   else _with_ld(tok, m, extents.get(m.group('name'))))
    got = unit_entries(u, at, keys=(key,))[key]
    if not got:
        raise rec.err(f'{key}: {tok} gives no such entry')
    e = got[0]
    if key == 'copies':
        e[6], e[7] = overrides.get('in', e[6]), overrides.get('back', e[7])
        e[2] = overrides.get('by', e[2])
        e[1] = packed_ld or e[1]
        if 'dims' in overrides:
            # counts other than the form's (a packed array copied as one
            # row, or with the count the conversion is given)
            e[3], e[4] = split_top(overrides['dims'])
    return e


def _with_ld(tok, m, ld):
    """A unit token with the leading dimension of its argument put in."""
    if not ld:
        return tok
    end = m.end('p')
    return tok[:end] + ';' + ld + tok[end:]


# The facets a record may state as the names of their derived entries, in
# the order it wants them (`nans: c d e u vt`: the NaN checks of those
# arrays, in that order), and the name that keys each entry.
ORDERED = {
    'nans': lambda e: nan_array(e[2]),
    'lds': lambda e: e[0],
    'copies': lambda e: e[0],
    'work': lambda e: e[0],
    'subst': lambda e: e[0],
    'post': lambda e: e[0],
}


def own_status(rec, key, tok, e, status):
    """A NaN check or leading-dimension test e with a status other than
    the position of the argument it names: the table marks the argument's
    name in parentheses, so that the status check passes it."""
    if e is None:
        return e
    e = list(e)
    if key == 'lds':
        derived, e[0], e[2] = e[2], f'({e[0]})', status
    else:
        kind, args = re.fullmatch(r'(\w+)\((.*)\)', e[2], re.S).groups()
        if kind == 'hook':
            raise rec.err(f'nans: {tok}: a check through a hook has the status of the argument it names')
        args = split_top(args)
        i = args.index(nan_array(e[2]))
        args[i] = f'({args[i]})'
        derived, e[0], e[2] = e[0], status, f'{kind}({", ".join(args)})'
    if int(derived) == int(status):
        raise rec.err(f'{key}: {tok}: {status} is the position of the argument; the entry is named without it')
    return e


def reordered(rec, key, names, derived, item):
    """The entries of a facet in the order of its named form: a name the
    derived entry of that name; a unit (item(key, unit)) the entry it
    states, in place of the derived entry of its name where there is one;
    -name a derived entry left out. Each derived entry is named once, no
    other name."""
    have = entries(derived) if derived != '()' else []
    by = {}
    for e in have:
        n = ORDERED[key](e)
        if n in by:
            raise rec.err(f'{key}: two derived entries of {n}; the facet is stated in full')
        by[n] = e
    out, named, blocks = [], [], set()
    for tok in split_top(names, ' '):
        base, status = tok, None
        sm = STATUS_ITEM_RE.match(tok)
        if sm:
            if key not in ('nans', 'lds'):
                raise rec.err(f'{key}: {tok}: only a NaN check or a leading-dimension test has a status of its own')
            base, status = sm.group('base'), sm.group('status')
        if re.fullmatch(r'-\w+', base) and not status:
            named.append(base[1:])
            continue
        if '@' in base:
            e = item(key, base)
            # an entry replaces the derived entry of the argument it names;
            # the middle level's block of a work array is a second entry
            name = re.match(r'\w*', base).group(0)
            if key == 'work' and e[1] == 'MID':
                if name in blocks:
                    raise rec.err(f'work: {tok}: a second middle-level block of {name}')
                blocks.add(name)
            elif name in by:
                named.append(name)
        else:
            named.append(base)
            e = by.get(base)
        out.append(own_status(rec, key, tok, e, status) if status else e)
    if sorted(named) != sorted(by):
        raise rec.err(f'{key}: {" ".join(named)} are not the derived entries\' names ({" ".join(by)})')
    return facet(out)


def table_row(rec, f):
    """The record's row, its argument kinds spelled in their row letters."""
    spelled = dict(f, **{k: facet([ROW_LETTER[e[0]]] + e[1:] for e in entries(f[k])) if f[k] != '()' else f[k]
                         for k in KIND_FACETS})
    return 'RVN_LAPACKE_ROW(' + ', '.join([rec.name, rec.set, rec.variant] + [spelled[k] for k in FACETS]) + ')'


# ------------------------------------------------------------ plain C++

def typed(p, kind, name):
    return f'{TYPES[kind](p)} {name}'


class Emit:
    """Both levels of one routine in one precision, the frame's steps written
    out: the same statements the frame's row macros stood for."""

    def __init__(self, rec, f, p):
        self.rec, self.f, self.p = rec, f, p
        self.args = [tuple(e) for e in entries(f['args'])] if f['args'] != '()' else []
        self.wargs = [tuple(e) for e in entries(f['wargs'])] if f['wargs'] != '()' else []
        self.nans = entries(f['nans']) if f['nans'] != '()' else []
        self.work = entries(f['work']) if f['work'] != '()' else []
        self.lds = entries(f['lds']) if f['lds'] != '()' else []
        self.copies = entries(f['copies']) if f['copies'] != '()' else []
        self.subst = entries(f['subst']) if f['subst'] != '()' else []
        self.post = entries(f['post']) if f['post'] != '()' else []
        core = split_top(unparen(f['core']))
        self.core_kind, self.core_r, self.core_info, self.core_args = core[0], core[1], core[2], core[3:]
        self.query = f['query']
        self.refuse = rec.refuse
        self.zero = rec.zero
        var = rec.variant
        self.layout = var in ('STATUS', 'REAL', 'OWN')
        self.real = var in ('REAL', 'NOLAYOUT_REAL')
        self.var = var

    # names and types
    def res(self):
        return f'::rvn::lapacke::real_result<{TYPES["RS"](self.p[-1])}>' if self.real else '::rvn::lapacke::status_result'

    def name(self, mid):
        return f'LAPACKE_{self.p}{self.rec.name}' + ('_work' if mid else '')

    def hparams(self):
        ps = [typed(self.p[-1], k, n) for k, n in self.args]
        return ', '.join((['int matrix_layout'] if self.layout else []) + ps)

    def mparams(self):
        ps = [typed(self.p[-1], k, n) for k, n in self.args if k not in HIGH_ONLY]
        ps += [typed(self.p[-1], k, n) for k, n in self.wargs]
        return ', '.join((['int matrix_layout'] if self.layout else []) + ps)

    def midargs(self):
        ns = [n for k, n in self.args if k not in HIGH_ONLY] + [n for k, n in self.wargs]
        return ', '.join((['matrix_layout'] if self.layout else []) + ns)

    def declarations(self):
        """Both levels as the public header declares them: the high level
        with its arguments, the middle level without the high-level-only
        ones and with the work arrays."""
        p = self.p[-1]
        lead = ['int matrix_layout'] if self.layout else []
        high = lead + [surface.c_param(TYPES[k](p), n) for k, n in self.args]
        mid = lead + [surface.c_param(TYPES[k](p), n) for k, n in self.args if k not in HIGH_ONLY]
        mid += [surface.c_param(TYPES[k](p), n) for k, n in self.wargs]
        r = TYPES['RS'](p) if self.real else 'rvn_int'
        return [surface.declaration(r, self.name(False), high), surface.declaration(r, self.name(True), mid)]

    def core_fn(self):
        return f'::rvn::lapacke::core::{self.p}{self.core_r}'

    def decl(self):
        sym = {'LAPACK': f'rvn_lapack__{self.p}{self.core_r}_', 'X': f'rvn_{self.p}{self.core_r}_',
               'EXT': f'{self.p}{self.core_r}_'}[self.core_kind]
        return (f'namespace rvn::lapacke::core {{ void {self.p}{self.core_r}() __asm__("{sym}") '
                f'__attribute__((weak)); }}')

    def call(self):
        a = ', '.join(f'::rvn::lapacke::addr({x})' for x in self.core_args)
        info = ', &rvn_info' if self.core_info == 'INFO' else ''
        sep = ', ' if a else ''
        body = f'rvn_res::run(rvn_value, {self.core_fn()}{sep}{a}{info});'
        if not self.subst:
            return [body]
        out = ['{'] + [f'const auto rvn_sub_{n} = ({e});' for n, e in self.subst] + ['{']
        out += [f'const auto {n} = rvn_sub_{n};' for n, e in self.subst] + [body, '}', '}']
        return out

    def refusals(self):
        """The tests of arguments that the core would take without a
        status (the record's refuse: clause), in order: the first that
        holds is reported and returned."""
        return [x for cond, status in self.refuse
                for x in [f'if ({cond}) {{', f'LAPACKE_xerbla(kName, {status});', f'return rvn_res::code({status});', '}']]

    def zeroed(self):
        """A zeroed block of an array's element type that the core receives
        in place of an array the call does not have (the record's zero:
        clause, which its subst: names as rvn_zero_<array>), taken in both
        layouts when its condition holds; null otherwise."""
        if not self.zero:
            return []
        a, count, cond = self.zero
        t = f'::rvn::lapacke::pointee<decltype({a})>'
        return ['::rvn::lapacke::blocks rvn_zeroed;', f'{t}* rvn_zero_{a} = nullptr;'] + guarded(cond, [
            f'rvn_zero_{a} = rvn_zeroed.take<{t}>({count});', f'if (!rvn_zero_{a}) {{',
            'LAPACKE_xerbla(kName, -1010);', 'return rvn_res::failed(-1010);', '}',
            f'::rvn::lapacke::clear(rvn_zero_{a}, {count});'])

    def on_copies(self, copy):
        """The core call on the column-major copies: each copied array's
        leading dimension is its copy's where the call reads it."""
        call = self.call()
        used = set(re.findall(r'\w+', ' '.join(call)))
        ld = copy_ld(copy)
        return [f'const rvn_int {ld} = rvn_ldt_{copy[0]};'] if ld in used else []

    # the middle level
    def middle(self):
        L = []
        value = 'rvn_res::value rvn_value{};'
        if not self.layout:
            L.append(f'extern "C" RVN_EXPORT {self.res()}::type {self.name(True)}({self.mparams()}) {{')
            L += [f'using rvn_res = {self.res()};', 'rvn_int rvn_info = 0;', value]
            L += self.call()
            L += ['return rvn_res::done(rvn_info, rvn_value, false);', '}']
            return L
        L.append(f'extern "C" RVN_EXPORT {self.res()}::type {self.name(True)}({self.mparams()}) {{')
        L += [f'using rvn_res = {self.res()};',
              f'static constexpr const char kName[] = "{self.name(True)}";',
              'rvn_int rvn_info = 0;', value] + self.zeroed() + [
              'if (matrix_layout == ::rvn::lapacke::kColMajor) {']
        L += self.refusals() + self.call() + ['return rvn_res::done(rvn_info, rvn_value, true);', '}']
        L += ['if (matrix_layout != ::rvn::lapacke::kRowMajor) {', 'LAPACKE_xerbla(kName, -1);',
              'return rvn_res::mid_bad_layout();', '}']
        q = self.query.strip()
        early = re.fullmatch(r'(?:::rvn::lapacke::)?early\((.*)\)', q)
        if early:
            L += [f'if (::rvn::lapacke::answered_first(::rvn::lapacke::early({early.group(1)}))) {{']
            L += self.call() + ['return rvn_res::done(rvn_info, rvn_value, true);', '}']
        for ld, cols, status, cond in self.lds:
            L += guarded(conj(cond, less(ld, cols)),
                         [f'LAPACKE_xerbla(kName, {status});', f'return rvn_res::code({status});'])
        L += self.refusals()
        for c in self.copies:
            L.append(f'const rvn_int rvn_ldt_{c[0]} = {self.conv(c[2])}.ldt({c[3]});')
        qcond = f'::rvn::lapacke::early({early.group(1)})' if early else q
        if qcond != '0':
            L += guarded(qcond, [x for c in self.copies for x in self.on_copies(c)] + self.call() +
                         ['return rvn_res::done(rvn_info, rvn_value, true);'])
        scratch = [w for w in self.work if w[1] == 'MID']
        if self.copies:
            L.append('::rvn::lapacke::blocks rvn_copies;')
        for a, ld, conv, rows, cols, take, cin, back in self.copies:
            t = f'::rvn::lapacke::pointee<decltype({a})>'
            got = f'rvn_copies.take<{t}>({copy_count(a, rows, cols)})'
            failed = [f'if (!rvn_t_{a}) {{', 'rvn_copies.release();', 'LAPACKE_xerbla(kName, -1011);',
                      'return rvn_res::failed(-1011);', '}']
            if take == '1':
                L += [f'{t}* const rvn_t_{a} = {got};'] + failed
            else:
                L += [f'{t}* rvn_t_{a} = nullptr;'] + guarded(take, [f'rvn_t_{a} = {got};'] + failed)
        if scratch:
            L.append('::rvn::lapacke::blocks rvn_scratch;')
        for a, phase, count, size, cond in scratch:
            t = f'::rvn::lapacke::pointee<decltype({a})>'
            L += [f'{t}* rvn_m_{a} = nullptr;']
            L += guarded(cond, [f'rvn_m_{a} = rvn_scratch.take<{t}>({count});', f'if (!rvn_m_{a}) {{',
                                'LAPACKE_xerbla(kName, -1010);', 'return rvn_res::failed(-1010);', '}'])
        for a, ld, conv, rows, cols, take, cin, back in self.copies:
            into = [f'{self.conv(conv)}(::rvn::lapacke::kRowMajor, {rows}, {cols}, {a}, {ld_value(ld)}, rvn_t_{a}, '
                    f'rvn_ldt_{a});']
            if conv_refuses(conv):
                into = [f'if (const rvn_int rvn_refused = {into[0][:-1]}) {{']
                into += (['rvn_scratch.release();'] if scratch else []) + [
                    'rvn_copies.release();', 'LAPACKE_xerbla(kName, rvn_refused);',
                    'return rvn_res::code(rvn_refused);', '}']
            cleared = [f'::rvn::lapacke::clear(rvn_t_{a}, {copy_count(a, rows, cols)});']
            L += choose(conj(take, cin), into, conj(take, back), cleared)
        L.append('{')
        for c in self.copies:
            L += self.on_copies(c) + [f'auto* const {c[0]} = rvn_t_{c[0]};']
        for a, phase, count, size, cond in scratch:
            L.append(f'auto* const {a} = rvn_m_{a};')
        L += self.call() + ['}']
        for a, ld, conv, rows, cols, take, cin, back in self.copies:
            L += guarded(conj(take, back, disj(cin, 'rvn_info >= 0')),
                         [f'::rvn::lapacke::put_back({self.conv(conv)}, {rows}, {cols}, rvn_t_{a}, rvn_ldt_{a}, {a}, '
                          f'{ld_value(ld)});'])
        L += ['return rvn_res::done(rvn_info, rvn_value, true);', '}']
        return L

    @staticmethod
    def conv(c):
        return conv_build(*conv_parts(c))

    # the high level
    def own_entries(self):
        """Both levels of a routine written by hand (variant OWN) as plain
        definitions on its templates in rvn::lapacke::own (a name variant's
        element type by deduction): the middle level calls
        <name>_work(exported name, name without the library prefix, core,
        arguments), the high level <name><middle level>(its name without
        the prefix, arguments)."""
        plain = f'LAPACKE_{self.p[-1]}{self.rec.name}'
        own = '::rvn::lapacke::own::' + self.rec.name
        return ([f'extern "C" RVN_EXPORT {self.res()}::type {self.name(True)}({self.mparams()}) {{',
                 f'return {own}_work("{self.name(True)}", "{plain}_work", {self.core_fn()}, {self.midargs()});', '}'],
                [f'extern "C" RVN_EXPORT {self.res()}::type {self.name(False)}({self.hparams()}) {{',
                 f'return {own}<{self.name(True)}>("{plain}", {self.midargs()});', '}'])

    def high(self):
        L = [f'extern "C" RVN_EXPORT {self.res()}::type {self.name(False)}({self.hparams()}) {{',
             f'using rvn_res = {self.res()};']
        body = []
        if self.layout:
            body += ['if (matrix_layout != ::rvn::lapacke::kColMajor && matrix_layout != ::rvn::lapacke::kRowMajor) {',
                     'LAPACKE_xerbla(kName, -1);', 'return rvn_res::code(-1);', '}']
        checks = [x for status, cond, check in self.nans
                  for x in guarded(cond, [f'if ({nan_call(check)}) return rvn_res::code({status});'])]
        if checks:
            body += ['if (LAPACKE_get_nancheck()) {'] + checks + ['}']
        # while it sizes the work arrays the high level reads the integer
        # arguments as saturating integers: a size formed from them that
        # does not fit is one no allocation can meet, never a short array
        sized = bool(self.work or self.post)
        ints = [n for k, n in self.args if k in ('IV', 'HI')] if sized else []
        body += [f'const rvn_int rvn_keep_{n} = {n};' for n in ints]
        inner = [f'const ::rvn::lapacke::sat {n}{{rvn_keep_{n}}};' for n in ints]
        for k, n in self.wargs:
            if k in OWN_LOCAL:
                inner.append(f'{TYPES[k](self.p[-1])} {n}{{}};')
        allocs = [w for w in self.work if w[1] in ('PRE', 'POST', 'Q')]
        if allocs:
            inner.append('::rvn::lapacke::blocks rvn_work;')
        queried = [w for w in self.work if w[1] == 'Q']
        # a queried array answers in one element, or, where the routine
        # writes more of it whatever the call, in as many as its count
        # says, and is then taken with at least that many
        held = {a: count for a, phase, count, size, cond in queried if count not in ('0', '1')}
        for a, phase, count, size, cond in queried:
            inner.append(f'::rvn::lapacke::pointee<decltype({a})> rvn_q_{a}' + (f'[{held[a]}]{{}};' if a in held else '{};'))
        for a, phase, count, size, cond in self.work:
            if phase == 'PRE':
                inner += alloc(a, count, cond) + ([] if no_size(size) else [f'{size} = ({count});'])
            elif phase == 'LET':
                inner += guarded(cond, [f'{a} = ({count});'])
        if queried:
            for a, phase, count, size, cond in queried:
                inner.append(f'{a} = {"" if a in held else "&"}rvn_q_{a};' + ('' if no_size(size) else f' {size} = -1;'))
            inner += [f'const rvn_int rvn_qstatus = {self.name(True)}({self.midargs()});',
                      'if (rvn_qstatus != 0) return rvn_qstatus;']
            for a, phase, count, size, cond in queried:
                got = f'::rvn::lapacke::from_query(rvn_q_{a}{"[0]" if a in held else ""})'
                if a in held:
                    got = f'::rvn::lapacke::imax({held[a]}, {got})'
                inner.append(f'const rvn_int rvn_size_{a} = {got};' if no_size(size) else f'{size} = {got};')
                if cond != '1':
                    inner.append(f'{a} = nullptr;')
            for a, phase, count, size, cond in self.work:
                if phase == 'ENDQ':
                    inner += guarded(cond, ['return rvn_qstatus;'])
        for a, phase, count, size, cond in self.work:
            if phase == 'Q':
                inner += alloc(a, f'rvn_size_{a}' if no_size(size) else size, cond)
            elif phase == 'POST':
                inner += alloc(a, count, cond) + ([] if no_size(size) else [f'{size} = ({count});'])
        for e in self.post:
            if len(e) > 4 and e[4] == 'BEFORE':
                dst, src, off, cnt = e[:4]
                inner.append(f'for (rvn_int rvn_i = 0; rvn_i < {paren(cnt)}; ++rvn_i) {dst}[{at(off)}] = {src}[rvn_i];')
        inner.append(f'const typename rvn_res::type rvn_status = {self.name(True)}({self.midargs()});')
        after = [e for e in self.post if not (len(e) > 4 and e[4] == 'BEFORE')]
        if after:
            # what the core wrote is copied out unless the middle level
            # refused the call before running it
            failed_ld = disj(*(conj(cond, less(ld, cols)) for ld, cols, status, cond in self.lds))
            ran = conj('1' if self.real else 'rvn_status != -1011',
                       negate(conj('matrix_layout == ::rvn::lapacke::kRowMajor' if self.layout else '0', failed_ld)))
            if ran not in ('0', '1'):
                inner.append(f'const bool rvn_ran = {ran};')
                ran = 'rvn_ran'
            for e in after:
                dst, src, off, cnt = e[:4]
                tail = e[4] if len(e) > 4 else ''
                loop = f'for (rvn_int rvn_i = 0; rvn_i < {paren(cnt)}; ++rvn_i) {dst}[rvn_i] = '
                inner += choose(ran, [loop + f'{src}[{at(off)}];'], '1' if tail == '0' else '0', [loop + '0;'])
        if allocs:
            inner.append('rvn_work.release();')
        if not self.real:
            inner.append('if (rvn_status == -1010) LAPACKE_xerbla(kName, -1010);')
        inner.append('return rvn_status;')
        body += ['{'] + inner + ['}'] if ints else inner
        if 'kName' in ' '.join(body):
            L.append(f'static constexpr const char kName[] = "{self.name(False)}";')
        return L + body + ['}']


def alloc(a, count, cond):
    return guarded(cond, [f'{a} = rvn_work.take<::rvn::lapacke::pointee<decltype({a})>>({count});',
                          f'if (!{a}) {{', 'rvn_work.release();', 'LAPACKE_xerbla(kName, -1010);',
                          'return rvn_res::failed(-1010);', '}'])


# ----------------------------------------------------- decided conditions
# A record's conditions are C++ expressions or the constants 1 and 0; the
# generator decides the constant ones, so that the code states only the
# tests that apply.

def simple(e):
    return re.fullmatch(r'[*&]?[\w.]+', e) is not None


def paren(e):
    return e if simple(e) else f'({e})'


def decided(terms, absorbing, neutral, op):
    """The terms joined by op, the constant ones decided: absorbing when
    one term is absorbing, neutral when every term is."""
    out = []
    for t in (t.strip() for t in terms):
        if t == absorbing:
            return absorbing
        if t != neutral:
            out.append(t)
    if not out:
        return neutral
    return out[0] if len(out) == 1 else f' {op} '.join(map(paren, out))


def conj(*terms):
    """Every term holds."""
    return decided(terms, '0', '1', '&&')


def disj(*terms):
    """One term holds."""
    return decided(terms, '1', '0', '||')


def negate(c):
    return {'1': '0', '0': '1'}.get(c, '!' + paren(c))


def less(a, b):
    return f'{paren(a)} < {paren(b)}'


def guarded(cond, body):
    """The statements under a condition: as they are when it holds, none
    when it cannot."""
    if cond == '1':
        return body
    if cond == '0':
        return []
    return [f'if ({cond}) {{'] + body + ['}']


def choose(first, then, second, otherwise):
    """if (first) then else if (second) otherwise, decided."""
    if first == '1':
        return then
    if first == '0':
        return guarded(second, otherwise)
    out = [f'if ({first}) {{'] + then
    if second == '1':
        return out + ['} else {'] + otherwise + ['}']
    if second == '0':
        return out + ['}']
    return out + [f'}} else if ({second}) {{'] + otherwise + ['}']


# A workspace whose size no argument carries (the middle level takes no
# size for it) names NOSIZE, NOSIZE_R in its record.
def no_size(size):
    return size in ('NOSIZE', 'NOSIZE_R')


# The leading dimension of a copy: its array's, or none for packed and
# full packed storage (NOLD, NOLD2, rvn_no_ld in the records), which the
# conversions do not read.
NO_LD = ('NOLD', 'NOLD2', 'rvn_no_ld')


def ld_value(ld):
    return '0' if ld.strip() in NO_LD else ld


def copy_count(a, rows, cols):
    """The element count of the copy of a: its leading dimension times
    its columns (one column for packed storage), none for an empty
    matrix."""
    if cols.strip() == '1':
        return f'rvn_ldt_{a}'
    return f'::rvn::lapacke::copy_count(rvn_ldt_{a}, {rows}, {cols})'


def at(off):
    """The element rvn_i places after off."""
    return 'rvn_i' if off.strip() == '0' else f'rvn_i + {paren(off)}'


def copy_ld(c):
    ld = c[1].strip()
    return None if ld.startswith('(') or ld in NO_LD else ld


# The layout conversions of the copies (the vocabulary's
# [lapacke_conversions]): how a copy's call builds each, what its call
# returns (rvn_int: it may refuse its block with a status) and its
# parameters.
CONVERSIONS = vocabulary.lapacke_conversions()


def conv_parts(conv):
    """A copy's conversion, 'sy(uplo)': its name and its parameters."""
    m = re.fullmatch(r'(\w+)(?:\((.*)\))?', conv.strip(), re.S)
    if not m:
        raise LapackeError('conversion ' + conv)
    return m.group(1), split_top(m.group(2)) if m.group(2) else []


def check_conversion(rec, conv):
    """A conversion of the vocabulary with as many parameters as it takes."""
    name, ps = conv_parts(conv)
    if name not in CONVERSIONS:
        raise rec.err(f'conversion {name}: the conversions are ' + ', '.join(CONVERSIONS))
    want = CONVERSIONS[name][2]
    if len(ps) != len(want):
        raise rec.err(f'conversion {name} takes ' + (f'({", ".join(want)})' if want else 'no parameters'))


def conv_refuses(conv):
    return CONVERSIONS[conv_parts(conv)[0]][1] == 'rvn_int'


def conv_build(name, ps):
    """The conversion object of a copy's call, its parameters as given."""
    build = CONVERSIONS[name][0]
    t = f'::rvn::lapacke::conv_{name}'
    if build == 'base':
        return t + '{' + ', '.join(['{}'] + ps) + '}'
    if build == 'nested':
        return t + '{{' + ', '.join(ps) + '}}'
    return t + '{' + ', '.join(ps) + '}'


def conversions_header(head):
    """lapacke/conversions.hpp: each conversion by name as the copies'
    rows write it (RVN_LK_CONV_<name>, which the tests read through the
    table), and the check that its call returns what its record says,
    on which the middle level's reading of a refusal rests."""
    out = [head, '// Included by lapacke/frame.hpp after the conversions.', '#pragma once', '#include <type_traits>',
           '#include <utility>', '']
    for name, (build, result, ps) in CONVERSIONS.items():
        params = f'({", ".join(ps)})' if ps else ''
        out.append(f'#define RVN_LK_CONV_{name}{params} {conv_build(name, ps)}')
    out.append('')
    for name, (build, result, ps) in CONVERSIONS.items():
        call = (f'std::declval<const ::rvn::lapacke::conv_{name}&>()(0, 0, 0, std::declval<const double*>(), 0, '
                f'std::declval<double*>(), 0)')
        out.append(f'static_assert(std::is_same_v<decltype({call}), {result}>, '
                   f'"conv_{name}: its call returns {result}, as its record in tools/rowgen/vocabulary.rows says");')
    return out


# The NaN checks of the table and the exported checks they call ({all}:
# the check's arguments in order, {0}...: one of them).
NAN_CALLS = {
    'v': 'x::_nancheck({0}, {1}, 1)', 'vi': 'x::_nancheck({all})', 's': 'x::_nancheck(1, &{0}, 1)',
    'vo': 'x::_nancheck({0}, ({1}) + ({2}), 1)', 'gel': 'x::ge_nancheck({all})', 'hook': '({all})',
}
NAN_CALLS.update({k: f'x::{k}_nancheck(matrix_layout, {{all}})'
                  for k in ('ge', 'tr', 'sy', 'he', 'po', 'gb', 'hs', 'pb', 'sb', 'hb', 'tb', 'tp', 'tf')})
NAN_CALLS.update({k: f'x::{k}_nancheck({{all}})' for k in ('pp', 'pf', 'sp', 'hp')})


def nan_call(check):
    m = re.fullmatch(r'(\w+)\((.*)\)', check.strip(), re.S)
    if not m or m.group(1) not in NAN_CALLS:
        raise LapackeError('NaN check ' + check)
    args = split_top(m.group(2))
    call = NAN_CALLS[m.group(1)].format(*args, all=', '.join(args))
    return call if call.startswith('(') else '::rvn::lapacke::' + call


def nan_array(check):
    """The argument a NaN check examines ('' for a hook)."""
    m = re.fullmatch(r'(\w+)\((.*)\)', check.strip(), re.S)
    kind, args = m.group(1), split_top(m.group(2))
    if kind == 'hook':
        return None
    index = {'v': 1, 'vi': 1, 's': 0, 'vo': 1, 'gel': 3, 'ge': 2, 'tr': 3, 'sy': 2, 'he': 2, 'po': 2, 'gb': 4,
             'hs': 1, 'pp': 1, 'pf': 1, 'pb': 3, 'sp': 1, 'sb': 3, 'hb': 3, 'hp': 1, 'tb': 4, 'tp': 3, 'tf': 4}[kind]
    return args[index]


def check_statuses(rec, f):
    """Every NaN and leading-dimension status is minus the position of the
    argument it names (the layout counted as argument 1)."""
    layout = rec.variant not in ('NOLAYOUT', 'NOLAYOUT_REAL')
    names = ['matrix_layout' if layout else ''] + ([e[1] for e in entries(f['args'])] if f['args'] != '()' else [])
    pairs = [(nan_array(c), s) for s, _, c in (entries(f['nans']) if f['nans'] != '()' else [])]
    pairs += [(ld, s) for ld, _, s, _ in (entries(f['lds']) if f['lds'] != '()' else [])]
    # a refusal names an argument of its condition by its status
    for cond, status in rec.refuse:
        if not any(-(names.index(w) + (1 if layout else 0)) == int(status)
                   for w in re.findall(r'\w+', cond) if w in names):
            raise rec.err(f'refusal {status} is not the position of an argument of {cond}')
    for name, status in pairs:
        if name is None or not re.fullmatch(r'\w+', name) or name not in names:
            continue
        if int(status) != -(names.index(name) + (1 if layout else 0)):
            raise rec.err(f'status {status} is not the position of {name}')


# How many parts the row table is also dealt into (rows_<k>.def).
SHARDS = 8


class Outputs:
    """What the records give, before it is written: the row table, the
    definitions of each group's source, the routines written by hand (their
    declarations and the entries they are given), both levels' public
    declarations and names."""

    def __init__(self, head):
        self.head = head
        chead = '// ' + surface.generated_by('lapacke')
        self.table, self.groups, self.decls, self.names = [head], {}, [], []
        self.own = [chead, '#pragma once', '#include "lapacke/frame.hpp"']
        self.own_src = [chead, '// Both levels of the routines written by hand; lapacke/packed_blocks.cpp includes '
                        'this at its end.']


def check_record(rec, f, seen):
    """A record's own checks, after its facets are derived: its statuses,
    the conversions its copies name and a routine given twice."""
    check_statuses(rec, f)
    for c in (entries(f['copies']) if f['copies'] != '()' else []):
        check_conversion(rec, c[2])
    for p in rec.precisions:
        key = (p, rec.name)
        if key in seen:
            raise rec.err(p + rec.name + ' twice')
        seen.add(key)


def emit_records(records, rows_path, head):
    """Each record's row and each of its precisions' definitions and
    declarations, in the records' order."""
    out, seen = Outputs(head), set()
    # the two levels' names (rvn/names.h), row by row
    name_set = surface.read_name_set('LAPACKE')
    for rec in records:
        f = derive(rec)
        check_record(rec, f, seen)
        line = surface.line_directive(rec, rows_path)
        out.table += rec.comment + [line, table_row(rec, f)]
        src = out.groups.setdefault(rec.group, [])
        for p in rec.precisions:
            e = Emit(rec, f, p)
            out.decls += e.declarations()
            out.names += [v(p, rec.name) for v in name_set]
            if rec.variant == 'OWN':
                out.own.append(e.decl())
                mid, high = e.own_entries()
                out.own_src += [line] + mid + [line] + high
                continue
            # each definition starts on its record's line
            src += [e.decl(), line] + e.middle() + [line] + e.high()
    return out


def write_outputs(d, out):
    """lapacke/routines.def and its shards, own.hpp, own_entries.inc,
    conversions.hpp and each group's source (a group's stale source
    removed)."""
    write_lines(os.path.join(d, 'routines.def'), out.table)
    # the same rows dealt round into SHARDS tables, for consumers that
    # compile the rows in parallel sources (the fuzz program)
    table = out.table
    rows = [(table[i - 1], r) for i, r in enumerate(table) if r.startswith('RVN_LAPACKE_ROW(')]
    for k in range(SHARDS):
        write_lines(os.path.join(d, f'rows_{k + 1}.def'), [out.head] + [x for line_, row in rows[k::SHARDS]
                                                                        for x in (line_, row)])
    write_lines(os.path.join(d, 'own.hpp'), out.own)
    write_lines(os.path.join(d, 'own_entries.inc'), indent(out.own_src))
    write_lines(os.path.join(d, 'conversions.hpp'), conversions_header(
        '// Generated by tools/rowgen/lapacke_gen.py from the [lapacke_conversions] records of '
        'tools/rowgen/vocabulary.rows: edit the records there.'))
    chead = '// ' + surface.generated_by('lapacke')
    groups = {g: indent(src) for g, src in out.groups.items()}
    for g, src in groups.items():
        if src:
            write_lines(os.path.join(d, g + '.cpp'), [chead, '#include "lapacke/frame.hpp"', ''] + src)
    for name in os.listdir(d):
        if name.endswith('.cpp') and name[:-4] not in groups:
            os.remove(os.path.join(d, name))


def generate(root, out):
    read_kinds(surface.read_kinds())
    records, utilities = read(os.path.join(root, 'lapacke', 'routines.rows'))
    lapack = LapackRecords(root)
    for rec in records:
        resolve(rec, lapack)
    # the #line directives name the records relative to the source tree
    rows_path = os.path.join('lapacke', 'routines.rows')
    d = os.path.join(out, 'lapacke')
    decls, names = write_utilities(utilities, rows_path, d)
    text = emit_records(records, rows_path, f'/* {surface.generated_by("lapacke")} */')
    surface.write_public(out, 'lapacke', decls + text.decls, names + text.names)
    write_outputs(d, text)


def indent(lines):
    """Indents generated statements by their braces."""
    out, depth = [], 0
    for line in lines:
        lead = len(line) - len(line.lstrip('}'))
        out.append('  ' * max(0, depth - lead) + line if not line.startswith('#') else line)
        depth += line.count('{') - line.count('}')
    return out
