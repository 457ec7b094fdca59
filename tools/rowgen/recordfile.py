"""What every family's record file shares: its lines with the comments
above them, its table lines, the record that names its line in an error,
the precisions of a template, the one-table reading and the outputs
written only when they change."""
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


def table_line(text, known, seen, where, err):
    """The table a '[name.def]' line starts (None for any other line): one
    of the family's known tables, given once; seen, the tables so far,
    gets it."""
    m = re.fullmatch(r'\[(\w+\.def)\]', text.strip())
    if not m:
        return None
    table = m.group(1)
    if table not in known:
        raise err(f"{where}: the family's tables are " + ', '.join(known))
    if table in seen:
        raise err(f'{where}: {table} twice')
    seen.append(table)
    return table


def table_records(path, known, err, head, clause, record=None):
    """The records of a family's file of several tables (known): each
    record line becomes a record of its table (a FamilyRecord, or the
    family's subclass given as record), read by head(rec,
    line); each indented line after it is a clause, read by clause(rec,
    text) with rec.at on the clause's line. Returns the tables and the
    records, each in file order."""
    records, tables, table, rec = [], [], None, None
    for no, line, comment in record_lines(path):
        t = table_line(line, known, tables, f'{path}:{no}', err)
        if t:
            table, rec = t, None
            continue
        if line[0].isspace():
            if rec is None:
                raise err(f'{path}:{no}: continuation without a record')
            rec.at = no
            clause(rec, line.strip())
            rec.at = rec.line
            continue
        if table is None:
            raise err(f'{path}:{no}: record before the [table]')
        rec = (record or FamilyRecord)(path, no, comment, err, table)
        head(rec, line)
        records.append(rec)
    return tables, records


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
    head, sep, argtext = line.partition(':')
    m = re.fullmatch(r'(\w*\?\w*|\w+)\s+\{([^}]*)\}' + r'\s+(\w+)' * columns, head.strip())
    if not sep or not m:
        raise rec.err('record head: ' + usage)
    rec.template = m.group(1)
    rec.precisions = template_precisions(rec, rec.template, m.group(2), letters)
    return m.groups()[2:], argtext


class GenericRecord(FamilyRecord):
    """A precision-generic record of a family with a generation of its own,
    its precisions and arguments still to be read."""

    def __init__(self, path, line, comment, err, table=None):
        super().__init__(path, line, comment, err, table)
        self.precisions, self.args = [], []


class OneTable:
    """The lines of a family's record file that holds one table: iterating
    yields (line number, line, comment) for each line after the
    [name.def] line, whose name is then .table. err makes the error that a
    record before that line or a second table raises."""

    def __init__(self, path, err):
        self.path, self.err, self.table = path, err, None

    def __iter__(self):
        for no, line, comment in record_lines(self.path):
            m = re.fullmatch(r'\[(\w+\.def)\]', line.strip())
            if m:
                if self.table is not None:
                    raise self.err(f'{self.path}:{no}: the family has one table')
                self.table = m.group(1)
                continue
            if self.table is None and not line[0].isspace():
                raise self.err(f'{self.path}:{no}: record before the [table]')
            yield no, line, comment
