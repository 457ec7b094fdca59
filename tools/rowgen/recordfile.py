"""What every family's record file shares: its lines with the comments
above them, the one reading of its tables, records and clauses
(read_records) and of a record's head (split_head, and the shared forms
of it: record_head, named_head, generic_head), the arguments' grammar
(parse_args), the record that names its line in an error, the precisions
of a template and the outputs written only when they change."""
import os
import re


def record_lines(path):
    """Yields (line number, line, comment) for each line of a record file
    that is neither blank nor part of a comment; comment holds the lines of
    the comments read since the line before ([] when none)."""
    comment, in_comment = [], False
    for no, raw in enumerate(open(path), 1):
        line = raw.rstrip('\n')
        s = line.strip()
        if in_comment:
            comment.append(line)
            in_comment = '*/' not in s
            continue
        if not s:
            continue
        if s.startswith('/*'):
            comment = [line]
            in_comment = '*/' not in s
            continue
        yield no, line, comment
        comment = []


def write_if_changed(path, text):
    """Writes a generated file unless it already holds text, so that an
    unchanged output keeps its time and rebuilds nothing."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if os.path.exists(path) and open(path).read() == text:
        return
    with open(path + '.tmp', 'w') as f:
        f.write(text)
    os.replace(path + '.tmp', path)


class FamilyRecord:
    """A record of a family module's file: where it is, the comment above it,
    its table; err(msg) makes the error naming the line being read (at: the
    record's line or the clause's)."""

    def __init__(self, path, line, comment, err, table):
        self.path, self.line, self.comment, self.table = path, line, comment, table
        self.at = line
        self._err = err

    def err(self, msg):
        return self._err(f'{self.path}:{self.at}: {msg}')


TABLE_LINE = re.compile(r'\[(\w+(?:\.\w+)?)(?::\s*(.*))?\]')


def read_records(path, err, head, clause=None, tables=None, one=False, record=None, includes=None,
                 name=r'\w+\.def', before='record before the [table]'):
    """The records of a family's record file, read the one way every
    dialect shares. A '[name]' line starts a table: one of tables where
    the family names them (else any name matching name), each given once
    (with one, a single table); with includes (a dict, filled), a table
    may name the tables it includes, '[name: other...]'. Each record line
    of a table becomes a record (record(path, line, comment, err, table),
    a FamilyRecord by default), read by head(rec, line); each indented line
    after it is a clause, read by clause(rec, text) with rec.at on the
    clause's line, or refused where the family has no clauses (clause
    None); a record before the first table is refused with before.
    Returns the tables and the records, each in file order."""
    records, seen, table, rec, lines = [], [], None, None, {}
    for no, line, comment in record_lines(path):
        where = f'{path}:{no}'
        m = TABLE_LINE.fullmatch(line.strip())
        if m and not line[0].isspace():
            t, inc = m.groups()
            if tables is not None and t not in tables:
                raise err(f"{where}: table {t}: the family's tables are " + ', '.join(tables))
            if tables is None and not re.fullmatch(name, t):
                raise err(f'{where}: table {t}: a table is named {name}')
            if one and seen:
                raise err(f'{where}: the family has one table')
            if t in seen:
                raise err(f'{where}: table {t} twice')
            if inc is not None and includes is None:
                raise err(f"{where}: the family's tables include no others")
            seen.append(t)
            if includes is not None:
                includes[t] = (inc or '').split()
                lines[t] = where
            table, rec = t, None
            continue
        if line[0].isspace():
            if clause is None:
                raise err(f"{where}: the family's records take no clauses")
            if rec is None:
                raise err(f'{where}: continuation without a record')
            rec.at = no
            clause(rec, line.strip())
            rec.at = rec.line
            continue
        if table is None:
            raise err(f'{where}: {before}')
        rec = (record or FamilyRecord)(path, no, comment, err, table)
        head(rec, line)
        records.append(rec)
    for t in seen:
        for i in (includes or {}).get(t, []):
            if i not in seen:
                raise err(f'{lines[t]}: table {t} includes {i}, no table of the file')
    return seen, records


def split_head(rec, line, pattern, usage, arguments=True):
    """The head of a record line, the words before its first ':', matched
    against the family's pattern: its groups and the text after the ':'
    (the arguments); refused, naming the form usage, when it does not
    match. A form without arguments (arguments False) is the whole line,
    with no ':', and its text after the head is empty; a form whose
    arguments may be left out with their ':' (arguments None) takes
    either."""
    words, sep, rest = line.partition(':') if arguments is not False else (line, '', '')
    m = re.fullmatch(pattern, words.strip())
    if (arguments and not sep) or not m:
        raise rec.err('record head: ' + usage)
    return m.groups(), rest


def template_precisions(rec, template, precisions, letters):
    """The precisions of a record head: those in braces for a template with
    ?, [''] for a plain name with {-}; each one of letters."""
    precs = precisions.split()
    if '?' in template and precs in ([], ['-']):
        raise rec.err('a template with ? names its precisions')
    if '?' not in template:
        if precs != ['-']:
            raise rec.err('a template without ? has no precisions: {-}')
        return ['']
    for p in precs:
        if p not in letters:
            raise rec.err('precision ' + p)
    return precs


def record_head(rec, line, columns, usage, letters):
    """A record line 'template {precisions} column...: arguments': sets
    rec.template and rec.precisions (template_precisions) and returns the
    words of the columns (columns of them, after the braces) and the
    arguments' text; usage names the head's form in the error."""
    groups, argtext = split_head(rec, line, r'(\w*\?\w*|\w+)\s+\{([^}]*)\}' + r'\s+(\w+)' * columns, usage)
    rec.template = groups[0]
    rec.precisions = template_precisions(rec, rec.template, groups[1], letters)
    return groups[2:], argtext


class GenericRecord(FamilyRecord):
    """A precision-generic record of a family with a generation of its own,
    its precisions and arguments still to be read."""

    def __init__(self, path, line, comment, err, table=None):
        super().__init__(path, line, comment, err, table)
        self.precisions, self.args = [], []


# ------------------------------------------------------------- arguments

# Storage forms of a matrix argument: full forms take a leading dimension
# (the argument after the matrix), packed forms none.
FULL_FORMS = ('ge', 'gb', 'sy', 'sb', 'he', 'hb', 'tr', 'tb')
PACKED_FORMS = ('sp', 'hp', 'tp')


class Arg:
    def __init__(self, name, kind, written, letters=None, form=None, extent=None, derived=False):
        self.name, self.kind, self.written = name, kind, written
        self.letters, self.form, self.extent, self.derived = letters, form, extent, derived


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
            if form in ('vec', 'ws') or form in FULL_FORMS:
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


def named_head(rec, line, pattern, usage, kinds):
    """A head 'words: parameters' whose words match pattern (their groups,
    returned) and whose parameters are each a kind of kinds taken as it is
    (no '!', letter list or form), given once; sets rec.args."""
    groups, argtext = split_head(rec, line, pattern, usage)
    rec.args = parse_args(rec, argtext)
    names = [a.name for a in rec.args]
    for a in rec.args:
        if a.kind not in kinds or a.written or a.letters or a.form:
            raise rec.err(f'{a.name}: kind {a.kind}: one of {", ".join(kinds)}, as it is')
        if names.count(a.name) > 1:
            raise rec.err(a.name + ' twice')
    return groups


def generic_head(rec, line, precisions, kinds, written, letters=True):
    """The head of a precision-generic record of a family with a generation
    of its own, 'template {precisions}: arguments': sets rec.template,
    rec.precisions and rec.args, refusing a precision or kind the family
    does not have, a written argument of a kind only read, a storage form,
    a letter list where the family has none, and an argument given twice."""
    usage = 'template {precisions}: arguments'
    (rec.template, precs), argtext = split_head(rec, line, r'(\w*\??\w*)\s+\{([^}]*)\}', usage)
    rec.precisions = precs.split()
    # a routine without precisions ({-}, where the family has them) has its
    # name for its template
    if ('?' in rec.template) == (rec.precisions == ['-']):
        raise rec.err('record head: ' + usage)
    for p in rec.precisions:
        if p not in precisions:
            raise rec.err('precision ' + p)
    rec.args = parse_args(rec, argtext)
    names = [a.name for a in rec.args]
    for a in rec.args:
        if a.form is not None:
            raise rec.err(f'{a.name}: the family has no storage forms')
        if a.letters is not None and not letters:
            raise rec.err(f'{a.name}: the family has no letter lists')
        if a.kind not in kinds:
            raise rec.err(f'{a.name}: kind {a.kind}')
        if a.written and a.kind not in written:
            raise rec.err(f'{a.name}: a {a.kind} argument is only read')
        if names.count(a.name) > 1:
            raise rec.err(a.name + ' twice')
