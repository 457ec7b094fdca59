"""What every family's record file shares: its lines with the comments
above them, and the outputs written only when they change."""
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


class GenericRecord:
    """A precision-generic record of a family with a generation of its own:
    where it is, the comment above it, and the line an error names (at: the
    clause being read)."""

    def __init__(self, path, line, comment, err):
        self.path, self.line, self.comment = path, line, comment
        self.precisions, self.args = [], []
        self.at = line
        self._err = err

    def err(self, msg):
        return self._err(f'{self.path}:{self.at}: {msg}')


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
