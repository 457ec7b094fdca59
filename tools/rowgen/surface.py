"""What every generator module shares: the surface the family modules
(<family>_gen.py, fortran_gen.py) import, and the driver (rowgen.py) does
not extend.

  the vocabulary   the precisions and their parts, the kinds, the result
                   kinds, the rules, timing rules, hooks, name and variant
                   sets of tools/rowgen/vocabulary.rows, each refusal a
                   RecordError;
  the records      the one reader and its head forms (recordfile.py), the
                   BLAS and LAPACK records other families read (parse), a
                   family's own records (own_family, clauseless_records);
  the output       the C text every family writes the same way: parameters
                   and declarations, #line directives, the public part,
                   untraced row types, the core's engine declarations and
                   entries, the check tests' conditions, row tables.

A name a family module needs from another is added here, not read from
the driver.
"""
import os
import re

import checkterms
import vocabulary
from recordfile import (Arg, FamilyRecord, GenericRecord, generic_head, named_head, parse_args, read_records,
                        record_head, split_head, template_precisions, write_if_changed)

# The surface: what a family module may read of it.
__all__ = [
    # the vocabulary
    'RecordError', 'PRECISIONS', 'PRECISION', 'ELEMENT', 'REAL', 'REAL_LETTER', 'precision_kind', 'read_kinds',
    'read_result_leads', 'read_results', 'read_core_results', 'read_rules', 'timing_value', 'hook_value',
    'read_name_set', 'read_variants',
    # the records
    'Arg', 'FamilyRecord', 'GenericRecord', 'read_records', 'split_head', 'parse_args', 'record_head',
    'generic_head', 'named_head', 'template_precisions', 'head_form', 'parse', 'parse_check', 'own_family',
    'clauseless_records', 'concrete_result',
    # the output
    'generated_by', 'write_if_changed', 'write_lines', 'write_public', 'c_param', 'declaration', 'line_directive', 'params',
    'arg_names', 'hidden_params', 'HIDDEN_PARAM', 'untraced_source', 'test_condition', 'engine_declaration',
    'ENGINE_THREADS', 'core_definition', 'body_call', 'table_text',
]

PRECISIONS = 'sdcz'


# The one table of precisions (the vocabulary's, which rvn/kinds.h is
# written from) and the element and real kinds it gives each letter.
PRECISION = vocabulary.precisions()


ELEMENT = {p: PRECISION[p]['E'] for p in PRECISIONS}


REAL = {p: PRECISION[p]['R'] for p in PRECISIONS}


# The letter of the real part of each precision.
REAL_LETTER = {p: next(q for q in PRECISIONS if ELEMENT[q] == REAL[p]) for p in PRECISIONS}


def precision_kind(part, p):
    """The kind of precision p named by a part of its row, as RVN_PK_<part>
    of kinds.h: E, R, LE, HE (the element one lower, one higher), each with
    W for its written form and S for its value, SEL and GSEL."""
    row = PRECISION[p]
    if part in ('SEL', 'GSEL'):
        return row[part]
    base, form = (part[:-1], part[-1]) if part[-1] in 'WS' and len(part) > 1 else (part, '')
    if base == 'LE':
        base, row = 'E', PRECISION[row['lower']]
    elif base == 'HE':
        base, row = 'E', PRECISION[row['higher']]
    if base not in ('E', 'R'):
        raise RecordError('no part ' + part + ' of a precision')
    return row[base] + form


class RecordError(Exception):
    pass


# Clauses that a family's own module reads (Record.extra, by the clause's
# words): the C face of a BLAS routine and its callees (cblas_gen), the
# engine that computes a BLAS routine in the stand-in, and who computes a
# LAPACK routine there and the reference routines without a record of
# their own that it stands behind.
FAMILY_CLAUSES = ('face', 'calls', 'core', 'reference')


def read_kinds():
    """The kinds of the vocabulary (vocabulary.rows), by name: type, class,
    hidden, trace, cvalue and byaddr (the sixth facet of the
    inspector-executor kinds, READ, PASS or UNTYPED, None where a kind has none)."""
    return vocabulary.kinds()


def read_result_leads():
    """Result kinds of the vocabulary whose entries take leading
    parameters."""
    return vocabulary.result_leads()


def read_results():
    """The C type each result kind of the vocabulary returns and the
    parameters it puts first (each followed by a comma, or '')."""
    return vocabulary.results()


def read_core_results():
    """The C type each result kind of the vocabulary's core entry returns
    (RVN_CORE_RESULT)."""
    return {r.name: r.text.split(',')[1].strip() for r in vocabulary.tables()['results']}


def from_vocabulary(read, *args):
    """read(*args) of the vocabulary module, its refusal a generator error."""
    try:
        return read(*args)
    except vocabulary.VocabularyError as e:
        raise RecordError(str(e))


def read_rules(family):
    """The rules column of a family's records: each value's timing rule and
    hook, {value: (timing, hook)}, each a name of the vocabulary's."""
    return from_vocabulary(vocabulary.rules, family)


def _enumerator(names, what, name):
    known = from_vocabulary(names)
    if name not in known:
        raise RecordError(f'{what} {name} is none of the vocabulary\'s ' + ', '.join(known))
    return known[name]


def timing_value(name):
    """The rvn::Timing enumerator of a timing rule the vocabulary names
    (NZ: rvn::Timing::WhileNonzero)."""
    return _enumerator(vocabulary.timings, 'timing rule', name)


def hook_value(name):
    """The rvn::Hook enumerator of a hook the vocabulary names (XERBLA:
    rvn::Hook::xerbla)."""
    return _enumerator(vocabulary.hooks, 'hook', name)


def read_name_set(name):
    """The names of the vocabulary's name set <name>, each a function of the
    set's own parameters (l and U for most sets: the routine's lower- and
    upper-case names)."""
    return from_vocabulary(vocabulary.name_set, name)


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
        self.floor = None          # LAPACK: the routine's own workspace demands, as checks
        self.pre = ''
        self.pad = 1
        self.groups = None
        self.direct = None         # ('direct' | 'direct3', condition)
        self.direct_of = {}
        self.extension = False
        self.adapter32 = False
        self.extra = {}

    def err(self, msg):
        return RecordError(f'{self.path}:{self.line}: {msg}')


def generated_by(family):
    """The note heading every file a family's own module writes."""
    return (f'Generated by tools/rowgen/{family}_gen.py from {family}/routines.rows: '
            'edit the records there.')


def own_family(root, family, parse, *sets):
    """What a family with a generation of its own reads: its records, as
    parse(path) reads them, the path its #line directives name
    (relative to the source tree), the kinds and the name sets named of the
    vocabulary."""
    records = parse(os.path.join(root, family, 'routines.rows'))
    kinds = read_kinds()
    names = [read_name_set(s) for s in sets]
    return records, os.path.join(family, 'routines.rows'), kinds, names


def clauseless_records(path, head, err):
    """The records of a family's one table that take no clauses, each read
    by head(rec, line) into a recordfile.GenericRecord."""
    return read_records(path, err, head, one=True, record=GenericRecord)[1]


def read_variants(name):
    """The names of the vocabulary's variant set <name>, each with the call
    it makes: (the pieces its macro pastes, the call)."""
    return from_vocabulary(vocabulary.variants, name)


def head_form(name, usage=None):
    """A head form of the grammar (the vocabulary's [heads]), as the head
    readers take it: its pattern and the form a refusal names (usage where
    the form's row names none, its family naming its forms together)."""
    forms = from_vocabulary(vocabulary.head_forms)
    if name not in forms:
        raise RecordError(f'no head form {name} in the vocabulary')
    pattern, named = forms[name]
    return pattern, named or usage


def record_clause(rec, s):
    """A clause of a BLAS or LAPACK record."""
    key, _, val = s.partition(':')
    val = val.strip()
    kw = key.split()
    if kw[0] == 'check':
        rec.checks = [parse_check(rec, c.strip()) for c in val.split(';') if c.strip()]
    elif kw[0] == 'floor':
        rec.floor = [parse_check(rec, c.strip()) for c in val.split(';') if c.strip()]
    elif kw[0] == 'pre':
        rec.pre = val
    elif kw[0] == 'xerbla':
        pm = re.fullmatch(r'pad (\d+)', val)
        if not pm:
            raise rec.err('xerbla: pad N')
        rec.pad = int(pm.group(1))
    elif kw[0] == 'groups':
        rec.groups = val
    elif kw[0] == 'names' and val == 'extension':
        rec.extension = True
    elif kw[0] == 'adapter32' and val == 'yes':
        rec.adapter32 = True
    elif kw[0] in ('timing', 'hooks') and len(kw) == 2:
        rec.timing_of[kw[1]] = val
    elif kw[0] in ('direct', 'direct3'):
        if len(kw) == 1:
            rec.direct = (kw[0], val)
        else:
            rec.direct_of[kw[1]] = val
    elif kw[0] in FAMILY_CLAUSES:
        rec.extra[' '.join(kw)] = val
    else:
        raise rec.err('unknown clause ' + key)


def record_head_line(rec, line):
    """The head of a BLAS or LAPACK record: template {precisions} result
    [timing]: arguments."""
    (rec.template, precs, rec.result, rec.timing), argtext = split_head(rec, line, *head_form('blas record'))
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


def parse(path):
    """The records of a BLAS or LAPACK record file, its tables and what
    each table includes."""
    includes = {}

    def record(path, no, comment, err, table):
        rec = Record(path, no)
        rec.table, rec.comment = table, comment
        return rec

    tables, records = read_records(path, RecordError, record_head_line, record_clause, record=record,
                                   includes=includes)
    return records, tables, includes


def parse_check(rec, text):
    """A term of a check or floor clause (checkterms.py): (term, argument,
    bound or condition, or None)."""
    op, arg, rest = checkterms.parse(rec, text, 'blas_lapack', 'check ')
    return op, arg, None if isinstance(rest, list) else rest


def engine_declaration(line, result, routine, ps):
    """The engine's routine, which takes no hidden lengths."""
    return [line, f'extern "C" {declaration(result, routine, ps)}']


# Every BLAS and LAPACK entry of the core holds the engine's thread count
# its thread needs for the length of the call (standin/core/engine_threads.hpp).
ENGINE_THREADS = '  rvn_si::EngineThreads rvn_si_threads;'


def core_definition(line, result, entry, ps, statement, threads=True):
    return [line, f'RVN_CORE_EXPORT {c_param(result, entry)}({ps}) {{'] + (
        [ENGINE_THREADS] if threads else []) + [f'  {statement}', '}']


def body_call(body, said, routines, names):
    return f'return rvn_own::{body}({", ".join([said] + routines + ([names] if names else []))});'


def concrete_result(rec, r, p, kinds):
    if r in ('E', 'R'):
        if p == '-':
            raise rec.err(f'result {r} in a record without precisions')
        if r == 'E' and ELEMENT[p] != REAL[p]:
            raise rec.err('a complex result is returned through res (HRP)')
        return kinds[precision_kind(r + 'S', p)]['type']
    return r


def test_condition(op, v, expr, max1, let):
    """The failure condition of a test of the checkers' vocabulary (let,
    neg, zero, ld, if, or their group forms) of an argument read as v:
    expr is the bound or condition, max1 the family's max(1, x), let() the
    letter test."""
    base = checkterms.GROUP.get(op, op)
    if base == 'let':
        return let()
    if base == 'neg':
        return f'{v} < 0'
    if base == 'zero':
        return f'{v} == 0'
    if base == 'ld':
        return f'{v} < {max1}({expr})'
    return expr


# Per hidden facet of a kind: the checker's and core's hidden parameter,
# the wrapper's hidden argument, and the caller's length it declares.
HIDDEN_PARAM = {0: '', 1: ', int32_t', 2: ', int64_t'}


def params(m):
    return ', '.join(f'{m.kinds[k]["type"]} {n}' for k, n in m.args)


def hidden_params(m):
    return ''.join(HIDDEN_PARAM[m.kinds[k]['hidden']] for k, _ in m.args)


def arg_names(m):
    return ', '.join(n for _, n in m.args)


def line_directive(rec, path):
    return f'#line {rec.line} "{path}"'


def untraced_source(line, row, result, hook, core, check, params, args, names, ret=None, tail=''):
    """An untraced row type and its exported names, as plain code: each
    name enters rvn::enter<row> untraced with args, which the row hands to
    its checker (check, or rvn::no_check) and its core entry, with tail
    (', values') after them; ret is the names' spelled result type (the
    row's result by default)."""
    ret = ret or f'{row}::result'
    # the calls, inlined into every name, are placed on the record's line too
    out = [line, 'namespace {', f'struct {row} {{', f'  using result = RVN_RESULT({result});',
           f'  static constexpr rvn::Hook hook = {hook_value(hook)};',
           f'  [[gnu::always_inline]] static result core({params}) {{', line, f'    return {core}({args}{tail});',
           '  }', f'  [[gnu::always_inline]] static bool accepted({params}) {{', line,
           f'    return {check}({args}{tail}) == 0;', '  }', '};', '}  // namespace']
    for name in names:
        out += [line, f'extern "C" RVN_EXPORT {ret} {name}({params}) {{',
                f'  return rvn::enter<{row}>(rvn::Untraced{{}}, {args});', '}']
    return out


def c_param(ctype, name):
    """A parameter as a header spells it: 'const rvn_int *n', 'rvn_int n'."""
    return ctype + name if ctype.endswith('*') else f'{ctype} {name}'


def declaration(result, name, params):
    """'result name(params);', params being a list of parameters or the
    text between the parentheses."""
    if not isinstance(params, str):
        params = ', '.join(params)
    return f'{c_param(result, name)}({params});'


def write_lines(path, lines):
    """Writes a generated file of lines, each ended by a newline (where its
    text differs from the file's)."""
    write_if_changed(path, '\n'.join(lines) + '\n')


def write_public(out, family, declarations, exports):
    """Writes <family>/declarations.h and <family>/exports.list."""
    write_if_changed(os.path.join(out, family, 'declarations.h'), ''.join(d + '\n' for d in declarations))
    write_if_changed(os.path.join(out, family, 'exports.list'), ''.join(n + ';\n' for n in exports))


def table_text(family, t, members, includes, rows_path, head, row):
    """Table t (None: every member given): its includes, then the row of
    each member of its records, each record's comment above its rows, each
    row after a #line naming its record line."""
    body = [head] + [f'#include "{family}/{inc}"' for inc in includes]
    last = None
    for m in members:
        if t is not None and m.rec.table != t:
            continue
        if m.rec is not last:
            body.extend(m.rec.comment)
            last = m.rec
        body.append(line_directive(m.rec, rows_path))
        body.append(row(m))
    return '\n'.join(body) + '\n'
