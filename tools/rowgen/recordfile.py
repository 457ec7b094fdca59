"""What every family's record file shares: its lines with the comments
above them, and the outputs written only when they change."""
import os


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
