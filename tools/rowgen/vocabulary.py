"""The generator's vocabulary (vocabulary.rows, beside this module): the
kinds of arguments, the precisions, the result kinds, the frame's timing
rules and hooks, the rules, the statuses, the name sets, the vector
functions' threader shapes and the C LAPACK interface's sets, kinds and
conversions, read for the generator, and include/rvn/kinds.h, names.h,
vml_variants.h, vml_shapes.h and lapacke_kinds.h written from them over
their templates (<header>.in).

A template is the header's text with one line for each run of rows:
  @<table> <column>...@   the rows of a table of kinds or of the
                          precisions, each field starting at its column
                          (at least one space after the field before);
  @results@, @leads@      the result kinds, the leading parameters;
  @names SET [wrap]...@   the name sets given, in that order, each after
                          its comment; wrap puts its names on a line of
                          their own;
  @variants SET column@   a set of [variants] as its macro, each line
                          continued at column;
  @vml_shapes FORM@       the threader shapes of the form as their element
                          types (RVN_VML_IN_, RVN_VML_OUT_), each after its
                          comment, then RVN_VML_SHAPES, a line for each
                          run of rows under one comment;
  @lapacke_sets@          the C LAPACK precision sets as their macros;
  @lapacke_kinds <column>...@  the C LAPACK argument kinds, each under
                          its row letter, each field at its column.
"""
import argparse
import os
import re
import sys

from recordfile import read_records, split_head, write_if_changed

HERE = os.path.dirname(os.path.abspath(__file__))
VOCABULARY = os.path.join(HERE, 'vocabulary.rows')
HEADERS = ('kinds.h', 'names.h', 'vml_variants.h', 'vml_shapes.h', 'lapacke_kinds.h')
PRECISION_PARTS = ('E', 'R', 'lower', 'higher', 'SEL', 'GSEL')


class VocabularyError(Exception):
    pass


_TABLES = {}


def tables():
    """The vocabulary's tables, {name: [record]} in file order (read once):
    each record its name (the words before the colon), its text (the words
    after it), its note (a comment after them, or None), the comment above
    it and its line (a recordfile.FamilyRecord)."""
    if _TABLES:
        return _TABLES

    def head(rec, line):
        (name,), rest = split_head(rec, line, r'(\w+(?:\s+\w+)*)', 'NAME: facets')
        m = re.fullmatch(r'(.*?)(?:\s+(/\*.*\*/))?', rest.strip())
        rec.name, rec.text, rec.note = name, m.group(1), m.group(2)

    names, records = read_records(VOCABULARY, VocabularyError, head, name=r'\w+(?:\.(?:entry_)?kinds)?')
    for t in names:
        _TABLES[t] = [r for r in records if r.table == t]
    return _TABLES


def _kind_rows():
    return [r for t, rows in tables().items() if t.endswith('.kinds') for r in rows]


# The facets of each table of entry kinds ([<group>.entry_kinds]), in order.
ENTRY_FACETS = {'conv': ('c', 'fortran', 'step'), 'entries': ('c', 'fortran', 'read', 'body'), 'fftw': ('c',),
                'pde': ('public', 'core')}
# The tables of entry kinds a header states, each with its rows' prefix.
ENTRY_ROWS = {'conv.entry_kinds': '#define RVN_CVKIND_'}


def _one_namespace():
    """Every kind's name is given by one table of kinds."""
    where = {}
    for t, rows in tables().items():
        if t.endswith(('.kinds', '.entry_kinds')):
            for r in rows:
                if t in where.setdefault(r.name, {}):
                    raise r.err(f'kind {r.name} twice')
                where[r.name][t] = r
    for name, tabs in where.items():
        if len(tabs) > 1:
            r = list(tabs.values())[-1]
            raise r.err(f'kind {name}: given by ' + ' and '.join(tabs) + ', one name a kind')


# The tables of kinds outside the one namespace, whose kinds [row_letters]
# names "<table> KIND".
OWN_KIND_TABLES = ('lapacke_kinds',)


def row_letters(table=None):
    """The letter each kind's generated rows spell, {name: letter}: the
    kind's own name but where [row_letters] gives another; the kinds of the
    one namespace, or those of a table of OWN_KIND_TABLES."""
    _one_namespace()
    table_of = {k.name: t for t, rows in tables().items() if t.endswith(('.kinds', '.entry_kinds')) for k in rows}
    table_of.update({f'{t} {k.name}': t for t in OWN_KIND_TABLES for k in tables()[t]})
    # within a table's rows, a letter spells one kind
    spelled = {(t, name.split()[-1]): name for name, t in table_of.items()}
    out = {}
    for r in tables().get('row_letters', []):
        if r.name not in table_of:
            raise r.err(f'row letter of {r.name}: no kind {r.name}')
        if not re.fullmatch(r'[A-Z][A-Z0-9]*', r.text):
            raise r.err(f'row letter of {r.name}: a letter, in capitals')
        key = (table_of[r.name], r.text)
        if spelled.get(key, r.name) != r.name:
            raise r.err(f'row letter of {r.name}: {r.text} spells {spelled[key].split()[-1]} of {key[0]}')
        spelled[key] = r.name
        out[r.name] = r.text
    if table is None:
        return {n: letter for n, letter in out.items() if ' ' not in n}
    return {n.split()[1]: letter for n, letter in out.items() if n.split()[0] == table}


def head_forms():
    """The records' head forms ([heads]), {'family shape': (pattern, usage)}:
    the compiled pattern a head's words match and the form a refusal names
    (None where the family names its forms together)."""
    out = {}
    for r in tables().get('heads', []):
        pattern, sep, usage = r.text.partition(' = ')
        try:
            out[r.name] = (re.compile(pattern.strip()), usage.strip() if sep else None)
        except re.error as e:
            raise r.err(f'head form {r.name}: {e}')
    return out


def row_letter(name, table=None):
    """The letter a kind's generated rows spell (row_letters)."""
    return row_letters(table).get(name, name)


def entry_kinds(group):
    """The kinds of [<group>.entry_kinds], {NAME: (facet, ...)} in file
    order, the facets those of ENTRY_FACETS."""
    _one_namespace()
    facets = ENTRY_FACETS[group]
    out = {}
    for r in tables()[group + '.entry_kinds']:
        parts = [p.strip() for p in r.text.split(',')]
        if len(parts) != len(facets) or not all(parts):
            raise r.err(f'kind {r.name}: ' + ', '.join(facets))
        out[r.name] = tuple(parts)
    return out


def kinds():
    """Each kind's facets: type, class, hidden, trace, cvalue and byaddr
    (the sixth facet of the inspector-executor kinds, READ, PASS or UNTYPED; None
    where a kind has none)."""
    _one_namespace()
    out = {}
    for r in _kind_rows():
        parts = [p.strip() for p in r.text.split(',')]
        if len(parts) not in (5, 6) or parts[1] not in ('i', 'c', 'p') or parts[2] not in ('0', '1', '2'):
            raise r.err(f'kind {r.name}: type, class (i c p), hidden (0 1 2), trace, c value[, by address]')
        if r.name in out:
            raise r.err(f'kind {r.name} twice')
        out[r.name] = {'type': parts[0], 'class': parts[1], 'hidden': int(parts[2]), 'trace': parts[3],
                       'cvalue': parts[4], 'byaddr': parts[5] if len(parts) > 5 else None}
    return out


def precisions():
    """Each precision letter's row: the kinds of its data (E, R), the
    letters one lower and one higher (None for none), its select kinds."""
    out = {}
    for r in tables()['precisions']:
        parts = r.text.split()
        if len(parts) != len(PRECISION_PARTS):
            raise r.err('precision: ' + ' '.join(PRECISION_PARTS))
        out[r.name] = {k: (None if v == 'none' else v) for k, v in zip(PRECISION_PARTS, parts)}
    return out


def leads():
    """The leading parameters of each lead ('' for none)."""
    return {r.name: r.text for r in tables()['leads']}


def results():
    """The C type each result kind returns and the parameters it puts first
    (each followed by a comma, or '')."""
    lead = leads()
    out = {}
    for r in tables()['results']:
        parts = [p.strip() for p in r.text.split(',')]
        if len(parts) != 3 or parts[2] not in lead:
            raise r.err('result: entry type, core type, lead (' + ', '.join(lead) + ')')
        out[r.name] = (parts[0], lead[parts[2]] + ',' if lead[parts[2]] else '')
    return out


def result_leads():
    """The result kinds whose entries take leading parameters."""
    return {r.name for r in tables()['results'] if r.text.split(',')[-1].strip() != 'NONE'}


def _enumerators(table, enum):
    """The names of a table of the frame's enumerators, each with the
    enumerator of rvn::<enum> it spells, {NAME: 'rvn::<enum>::<value>'}."""
    out = {}
    for r in tables()[table]:
        if not re.fullmatch(r'\w+', r.name) or not re.fullmatch(r'\w+', r.text) or r.name in out:
            raise r.err(f'{table}: NAME: enumerator of rvn::{enum}, each name once')
        out[r.name] = f'rvn::{enum}::{r.text}'
    return out


def timings():
    """The timing rules the rows name, each with its rvn::Timing
    enumerator."""
    return _enumerators('timings', 'Timing')


def hooks():
    """The hooks the rows name, each with its rvn::Hook enumerator."""
    return _enumerators('hooks', 'Hook')


def rules(family):
    """The rules column of a family's records: each value's timing rule and
    hook, {value: (timing, hook)}, each a name of [timings] and [hooks]."""
    out = {}
    for r in tables()['rules']:
        words = r.name.split()
        parts = r.text.split()
        if len(words) != 2 or len(parts) != 2:
            raise r.err('rule: family VALUE: timing hook')
        for name, known in zip(parts, (timings(), hooks())):
            if name not in known:
                raise r.err(f'rule {r.name}: {name} is none of ' + ', '.join(known))
        if words[0] == family:
            out[words[1]] = tuple(parts)
    return out


def statuses(family):
    """The statuses a family's records name, {NAME: value}: each the name
    and value of the family's public header."""
    out = {}
    for r in tables()['statuses']:
        words = r.name.split()
        if len(words) != 2 or not re.fullmatch(r'-?\d+', r.text):
            raise r.err('status: family NAME: value')
        if words[0] == family:
            if words[1] in out or int(r.text) in out.values():
                raise r.err(f'status {words[1]}: a name or value twice')
            out[words[1]] = int(r.text)
    return out


def _name_rows():
    rows = {}
    for r in tables()['names']:
        words = r.name.split()
        rows[words[0]] = (r, words[1:], r.text.split())
    return rows


def name_set(name):
    """The names of a set, each a function of the set's formal parameters
    (l and U for most sets: the routine's lower- and upper-case names)."""
    rows = _name_rows()
    if name not in rows:
        raise VocabularyError(f'no name set {name} in {VOCABULARY}')
    _, formal, names = rows[name]

    def pattern(v):
        return lambda *actual: re.sub(r'\{(\w+)\}', lambda m: dict(zip(formal, actual))[m.group(1)], v)

    return [pattern(v) for v in names]


def variants(name):
    """The names of a set of [variants], each with the call it makes: (the
    pieces its macro pastes, formal parameters or literal text; the
    call)."""
    for r in tables()['variants']:
        if r.name.split()[0] == name:
            out = []
            for v in r.text.split():
                pattern, eq, call = v.partition('=')
                if not eq or not call:
                    raise r.err(f'variant {v}: name=call')
                out.append(([p.strip('{}') for p in re.split(r'(\{\w+\})', pattern) if p], call))
            return out
    raise VocabularyError(f'no variants {name} in {VOCABULARY}')


def vml_shapes():
    """The vector functions' threader shapes, {shape: (form, input,
    output)}: the form of the functions it runs and the precision letters
    of its input and output arrays."""
    return {name: shape[:3] for name, shape in _vml_shape_rows().items()}


def vml_thresholds():
    """{shape: the count from which its core threader splits a vector over
    threads}."""
    return {name: shape[3] for name, shape in _vml_shape_rows().items()}


def _vml_shape_rows():
    out = {}
    for r in tables()['vml_shapes']:
        parts = r.text.split()
        if (len(parts) != 4 or any(p not in precisions() for p in parts[1:3]) or not parts[3].isdigit()
                or int(parts[3]) < 1):
            raise r.err('threader shape: SHAPE: form, the precision letters of its input and output, then its '
                        'threshold (a count of at least 1)')
        if r.name in out:
            raise r.err(f'threader shape {r.name} twice')
        out[r.name] = (*parts[:3], int(parts[3]))
    return out


def _shape_rows(form):
    """The shapes of a form as their element types, a run of rows under a
    comment after a blank line, then RVN_VML_SHAPES over them, a line for
    each run."""
    shapes, out, runs = vml_shapes(), [], []
    for r in tables()['vml_shapes']:
        if shapes[r.name][0] != form:
            continue
        _, src, dst = shapes[r.name]
        out += ([''] if r.comment and out else []) + r.comment
        out += [f'#define RVN_VML_IN_{r.name} RVN_ELEM({src})', f'#define RVN_VML_OUT_{r.name} RVN_ELEM({dst})']
        if r.comment or not runs:
            runs.append([])
        runs[-1].append(f'X({r.name})')
    if not runs:
        raise VocabularyError(f'vml_shapes.h.in: no threader shape of the form {form} in {VOCABULARY}')
    lines = ['#define RVN_VML_SHAPES(X)'] + ['  ' + ' '.join(run) for run in runs]
    lines[:2] = [lines[0] + lines[1][1:]]
    return out + [''] + [x + ' \\' for x in lines[:-1]] + lines[-1:]


def lapacke_sets():
    """The C LAPACK precision sets, {letters: SET} (the letters joined in
    their order, 'sd': 'SD')."""
    out = {}
    for r in tables()['lapacke_sets']:
        letters = r.text.split()
        if not letters or any(p not in precisions() for p in letters) or r.name != ''.join(letters).upper():
            raise r.err('precision set: SET: its precision letters, SET their letters in upper case')
        out[''.join(letters)] = r.name
    return out


def lapacke_kinds():
    """The C LAPACK argument kinds, {KIND: (by, what, middle)}: by P a part
    of the precision's row, by K a kind of the vocabulary; middle whether
    the middle level takes it."""
    out, known = {}, kinds()
    named = {k.name for t, rows in tables().items() if t.endswith(('.kinds', '.entry_kinds')) for k in rows}
    for r in tables()['lapacke_kinds']:
        parts = r.text.split()
        if len(parts) != 3 or parts[0] not in ('P', 'K') or parts[2] not in ('0', '1') or \
                (parts[0] == 'K' and parts[1] not in known):
            raise r.err('C LAPACK kind: P part or K kind, then 1 (the middle level takes it) or 0')
        if r.name in out:
            raise r.err(f'kind {r.name} twice')
        # one name a kind: a C LAPACK kind named like a kind of the
        # vocabulary is that kind
        if r.name in named and parts[:2] != ['K', r.name]:
            raise r.err(f'C LAPACK kind {r.name}: the vocabulary\'s kind {r.name} is another, one name a kind')
        out[r.name] = (parts[0], parts[1], parts[2] == '1')
    return out


CONVERSION_BUILDS = ('plain', 'base', 'nested')


def lapacke_conversions():
    """The C LAPACK layout conversions, {NAME: (build, result,
    [parameter])}."""
    out = {}
    for r in tables()['lapacke_conversions']:
        parts = r.text.split()
        if len(parts) < 2 or parts[0] not in CONVERSION_BUILDS or parts[1] not in ('void', 'rvn_int'):
            raise r.err('conversion: ' + ' | '.join(CONVERSION_BUILDS) + ', void or rvn_int, its parameters')
        if r.name in out:
            raise r.err(f'conversion {r.name} twice')
        out[r.name] = (parts[0], parts[1], parts[2:])
    return out


# ------------------------------------------------------------------ the headers

def _columns(pieces, stops):
    """pieces after the first each at its stop, at least one space after
    the piece before."""
    out = pieces[0]
    for piece, stop in zip(pieces[1:], stops):
        out += ' ' * max(1, stop - len(out)) + piece
    return out


def _facet_rows(prefix, rows, stops, quote_class, commas=None, spell=lambda name: name):
    """The rows as a header's facet macros, each facet at its stop: a kind's
    facets split at commas, its class quoted (quote_class); others split at
    white space, or at commas (commas); each row's name as spell() spells it."""
    out = []
    for r in rows:
        split = quote_class if commas is None else commas
        facets = [p.strip() for p in r.text.split(',')] if split else r.text.split()
        if quote_class:
            facets[1] = f"'{facets[1]}'"
        pieces = [prefix + spell(r.name), '(' + facets[0] + ','] + [f + ',' for f in facets[1:-1]] + [facets[-1] + ')']
        if r.note:
            pieces.append(r.note)
        out += r.comment + [_columns(pieces, stops)]
    return out


def _pasted(v, formal):
    """A name pattern as the macro pastes it: 'rvn_{l}_' -> 'rvn_##l##_'."""
    return '##'.join(p.strip('{}') for p in re.split(r'(\{\w+\})', v) if p)


def _names_rows(words):
    rows, out = _name_rows(), []
    for i, w in enumerate(words):
        if w == 'wrap':
            continue
        r, formal, names = rows[w]
        head = f'#define RVN_NAMES_{w}(V, ' + ', '.join(['ctx'] + formal) + ')'
        body = ' '.join(f'V({_pasted(v, formal)}, ctx)' for v in names)
        wrap = i + 1 < len(words) and words[i + 1] == 'wrap'
        out += r.comment + ([head + ' \\', '  ' + body] if wrap else [head + ' ' + body])
    return out


def _variants_rows(name, column):
    """A [variants] set as its macro: X(name, call, ...) per name, each line
    continued at column."""
    r = next(r for r in tables()['variants'] if r.name.split()[0] == name)
    formal = r.name.split()[1:]
    lines = [f'#define RVN_{name}(X, ' + ', '.join(formal) + ', ...)']
    lines += [f'  X({"##".join(pieces)}, {call}, __VA_ARGS__)' for pieces, call in variants(name)]
    return [_columns([x, '\\'], [column]) for x in lines[:-1]] + lines[-1:]


def header(name):
    """The text of include/rvn/<name> from its template and the records."""
    out = []
    for line in open(os.path.join(HERE, name + '.in')).read().split('\n'):
        m = re.fullmatch(r'@(\S+)((?: \S+)*)@', line)
        if not m:
            out.append(line)
            continue
        what, words = m.group(1), m.group(2).split()
        if what == 'names':
            out += _names_rows(words)
        elif what == 'variants':
            out += _variants_rows(words[0], int(words[1]))
        elif what == 'results':
            out += [f'#define RVN_RESULT_{r.name} ({r.text})' for r in tables()['results']]
        elif what == 'leads':
            out += [f'#define RVN_LEAD_PARAMS_{r.name}' + (f' {r.text},' if r.text else '') for r in tables()['leads']]
            out += [f'#define RVN_LEAD_ARGS_{r.name}' +
                    (' ' + ' '.join(re.sub(r'.*?(\w+)$', r'\1', p.strip()) + ',' for p in r.text.split(','))
                     if r.text else '') for r in tables()['leads']]
        elif what == 'vml_shapes':
            out += _shape_rows(words[0])
        elif what == 'lapacke_sets':
            out += [f'#define RVN_LKP_{r.name}(M, ...) ' + ' '.join(f'M({p}, __VA_ARGS__)' for p in r.text.split())
                    for r in tables()[what]]
        elif what == 'lapacke_kinds':
            out += _facet_rows('#define RVN_LKK_', tables()[what], [int(w) for w in words], False,
                               spell=lambda name: row_letter(name, what))
        elif what == 'precisions':
            out += _facet_rows('#define RVN_PREC_', tables()[what], [int(w) for w in words], False)
        elif what in ENTRY_ROWS:
            out += _facet_rows(ENTRY_ROWS[what], tables()[what], [int(w) for w in words], False, commas=True,
                               spell=row_letter)
        elif what in tables():
            out += _facet_rows('#define RVN_KIND_', tables()[what], [int(w) for w in words], True)
        else:
            raise VocabularyError(f'{name}.in: no table {what} in {VOCABULARY}')
    return '\n'.join(out)


def write_headers(include):
    """Writes the headers (HEADERS, under include/rvn) where their text
    changed."""
    for name in HEADERS:
        write_if_changed(os.path.join(include, 'rvn', name), header(name))


def main():
    ap = argparse.ArgumentParser(description='Writes the rvn/ headers of the vocabulary from its records.')
    ap.add_argument('--include', required=True, help='the include directory the headers go to')
    try:
        write_headers(ap.parse_args().include)
    except VocabularyError as e:
        print('rowgen: ' + str(e), file=sys.stderr)
        sys.exit(1)


if __name__ == '__main__':
    main()
