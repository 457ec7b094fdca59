"""The check terms of the records, each defined once: its name and what it
takes after the argument it tests. Every family's check clause is a list
of terms, 'term argument [more]; ...', read here the one way; a family
admits the terms of its frame (ADMITTED) and writes each as its frame
tests it, and a term means the same test in every family that admits it.
"""
import re

# What each term takes after its argument: ('expr',) the rest of the term,
# a C++ bound or condition; else one word per entry: 'a' an argument of the
# routine, 'n' a number, 'w' skyline kinds, '*' the rest, numbers.
TERMS = {
    'let': (),               # an option letter of the argument's list
    'neg': (),               # below 0
    'zero': (),              # 0
    'ld': ('expr',),         # below the larger of 1 and the bound
    'if': ('expr',),         # the condition holds
    'work': ('expr',),       # below the size, unless -1 (a workspace query)
    'glet': (),              # let, neg, ld and if of each group's entry
    'gneg': (),
    'gld': ('expr',),
    'gif': ('expr',),
    'gsize': (),             # a group size below 0, or sizes past the API integers
    'block': (),             # a block size below 1
    'mdesc': (),             # the matrix-descriptor rule of the multiplies
    'tdesc': (),             # the triangular-descriptor rule of the solves
    'skykind': (),           # skyline kind one of T, S, H, D, A
    'skytri': ('w',),        # skyline triangle L or U for the kinds listed
    'skyrel': ('a', 'a'),    # skyline kind T: L needs m <= k, U k <= m
    'ge': ('a',),            # below the size named
    'gemin': ('a', 'a'),     # below the smaller of two sizes
    'ldop': ('a', 'a', 'a'),  # below the first size under the letter's N, the second else
    'negzn': ('a',),         # below 0, or 0 while the letter or descriptor says N
    'ugt2': (),              # a control value above 2, taken unsigned
    'negif0': ('a',),        # below 0 while the control value named is 0
    'jin': ('n', '*'),       # control entry (from 1) one of the values
    'jge': ('n', 'n'),       # control entry below the bound
    'jge1': ('n', 'n', 'n'),  # below the first bound when entry 1 is 0, the second else
    'jin1z': ('n', '*'),     # one of the values, tested only while entry 1 is 0
}

# The group form of a term (a C BLAS batch's, over every group's entry).
GROUP = {'glet': 'let', 'gneg': 'neg', 'gld': 'ld', 'gif': 'if'}

# The terms each family's records may write. The BLAS and LAPACK records
# (and the C BLAS and distribution records, which read them through
# surface.parse_check) share the first list, which the others narrow: the C
# BLAS faces test the scalar terms, and a batched face the group terms
# too; a distribution tests neg and if. The classic sparse routines have
# theirs.
ADMITTED = {
    'blas_lapack': ('let', 'neg', 'zero', 'ld', 'if', 'work', 'glet', 'gneg', 'gld', 'gif', 'gsize'),
    'cblas': ('let', 'neg', 'zero', 'ld', 'if'),
    'cblas_groups': ('glet', 'gneg', 'gld', 'gif', 'gsize'),
    'distributions': ('neg', 'if'),
    'sparse': ('let', 'neg', 'block', 'mdesc', 'tdesc', 'skykind', 'skytri', 'skyrel', 'ge', 'gemin', 'ldop',
               'negzn', 'ugt2', 'negif0', 'jin', 'jge', 'jge1', 'jin1z'),
}


def takes_expression(op):
    """Whether the term takes a bound or condition after its argument."""
    return TERMS[op] == ('expr',)


NUMBER = re.compile(r'-?\d+')


def parse(rec, text, family, unknown, sky_kinds='', named=False):
    """A term of the family's check clause: (term, argument, rest), rest
    the bound or condition of a term taking one (None where it is not
    given), the list of words of another. Refused: a term the family does
    not admit (unknown, the message's start, before the term), a term
    naming no argument (with named, none of the record's), and words a
    term does not take."""
    words = text.split(None, 2)
    op = words[0]
    if op not in ADMITTED[family]:
        raise rec.err(unknown + op)
    if len(words) < 2:
        raise rec.err(text + ': names no argument')
    shape, arg = TERMS[op], words[1]
    names = {a.name for a in rec.args}
    if named and arg not in names:
        raise rec.err(f'{text}: no argument {arg}')
    if shape == ('expr',):
        return op, arg, words[2] if len(words) > 2 else None
    rest = text.split()[2:]
    if len(rest) < len([s for s in shape if s != '*']) or (len(rest) > len(shape) and '*' not in shape):
        raise rec.err(f'{text}: {op} takes {len(shape)} more')
    for s, w in zip(shape, rest):
        if s == 'a' and w not in names:
            raise rec.err(f'{text}: no argument {w}')
        if s in 'n*' and not NUMBER.fullmatch(w):
            raise rec.err(f'{text}: {w} is no number')
        if s == 'w' and not (w and set(w) <= set(sky_kinds)):
            raise rec.err(f'{text}: {w} are no skyline kinds')
    if '*' in shape and not all(NUMBER.fullmatch(w) for w in rest):
        raise rec.err(f'{text}: values are numbers')
    return op, arg, rest
