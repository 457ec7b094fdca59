"""What the fitting scripts of tools/ share: the roundings and the digits
of each precision, Horner's rule, Chebyshev nodes, the reading of a table
from the kernels' headers by its identifier, and the check mode.

A script lists its tables as rows of Table (file, identifier, the scope
they sit in, the function that computes them) and hands them to main():

  python3 tools/fit_x.py            prints every table as the header has it
  python3 tools/fit_x.py --check    computes every table and compares it,
                                    bit for bit, with the header's; exits 1
                                    on any difference
"""
import os
import re
import struct
import sys
from collections import namedtuple

import mpmath as mp

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
VML = os.path.join(ROOT, 'standin', 'vml')


def to_float(v):
    """v rounded once to the nearest float (through the double: exact for
    every value these scripts round, whose double is not a tie of floats)."""
    return struct.unpack('f', struct.pack('f', float(v)))[0]


def to_float_exact(v):
    """v rounded once to the nearest float from its full precision."""
    v = mp.mpf(v)
    if not v:
        return 0.0
    m, e = mp.frexp(v)
    q = mp.nint(mp.ldexp(m, 24))
    return float(mp.ldexp(q, e - 24))


def float_hex(v):
    """A float's digits: its double's, the trailing zeros of the 52-bit
    fraction left out."""
    m, e = float(v).hex().split('p')
    return m.rstrip('0').rstrip('.') + 'p' + e + 'f'


def double_hex(v):
    return float(v).hex()


def horner(c, x):
    s = mp.mpf(0)
    for v in reversed(c):
        s = s * x + v
    return s


def chebyshev_nodes(a, b, n):
    """The n zeros of the Chebyshev polynomial of degree n mapped to [a, b]."""
    return [(a + b) / 2 + (b - a) / 2 * mp.cos(mp.pi * (k + mp.mpf(1) / 2) / n) for k in range(n)]


def interpolate(f, nodes):
    """The coefficients (from x^0 up) of the polynomial through f at the nodes."""
    n = len(nodes)
    A = mp.matrix([[x ** j for j in range(n)] for x in nodes])
    c = mp.lu_solve(A, mp.matrix([f(x) for x in nodes]))
    return [c[j] for j in range(n)]


def split(v, rnd=float, step=None):
    """v as hi + lo: hi the nearest multiple of 2^-step (without step, the
    rounding of v), lo the rounding of the rest."""
    v = mp.mpf(v)
    hi = rnd(mp.nint(v * mp.mpf(2) ** step) / mp.mpf(2) ** step if step is not None else v)
    return hi, rnd(v - mp.mpf(hi))


# ------------------------------------------------------ reading the headers
_NUMBER = re.compile(r'[-+]?(?:0[xX][0-9a-fA-F]*\.?[0-9a-fA-F]*[pP][-+]?\d+|\d+\.\d*(?:[eE][-+]?\d+)?|\d+[eE][-+]?\d+)[fF]?')


def _literal(text):
    # A float literal is the float nearest its digits, as the compiler
    # takes it (through the double: every literal here is exact in double).
    t = text.rstrip('fF')
    v = float.fromhex(t) if 'x' in t or 'X' in t else float(t)
    return to_float(v) if t != text else v


def read_table(path, ident, scope=None):
    """The numbers of `ident`'s initialiser in the file (a list, rows
    flattened), searched from the first line holding `scope` on."""
    with open(os.path.join(VML, path) if not os.path.isabs(path) else path) as f:
        text = f.read()
    start = 0
    if scope:
        start = text.find(scope)
        if start < 0:
            raise KeyError('%s: no %r' % (path, scope))
    m = re.compile(r'\b%s\b\s*(?:\[[^\]]*\]\s*)*=\s*' % re.escape(ident)).search(text, start)
    if not m:
        raise KeyError('%s: no %s' % (path, ident))
    i = m.end()
    if text[i] == '{':
        depth, j = 0, i
        while True:
            depth += {'{': 1, '}': -1}.get(text[j], 0)
            if depth == 0:
                break
            j += 1
        body = text[i:j + 1]
    else:
        j = i
        while text[j] not in ',;':
            j += 1
        body = text[i:j]
    body = re.sub(r'//[^\n]*', '', body)
    return [_literal(t) for t in _NUMBER.findall(body)]


def same(a, b):
    """Bit for bit, the sign of a zero too."""
    return len(a) == len(b) and all(struct.pack('d', x) == struct.pack('d', y) for x, y in zip(a, b))


# --------------------------------------------------------- the check mode
# file, identifier, the text the search starts from (a struct or a
# namespace, or None), the function of no arguments that computes the
# table (a list of numbers, rows flattened), the digits to print it in.
Table = namedtuple('Table', 'path ident scope compute hexed')


def check(tables):
    """Every table computed and compared; the number that differ."""
    bad = 0
    for t in tables:
        got = [float(v) for v in t.compute()]
        want = read_table(t.path, t.ident, t.scope)
        where = '%s %s%s' % (t.path, (t.scope + ' ') if t.scope else '', t.ident)
        if same(got, want):
            print('ok   %s (%d)' % (where, len(want)))
            continue
        bad += 1
        print('DIFF %s' % where)
        if len(got) != len(want):
            print('     %d values computed, %d in the header' % (len(got), len(want)))
        for k, (x, y) in enumerate(zip(got, want)):
            if not same([x], [y]):
                print('     [%d] computed %s, header %s' % (k, t.hexed(x), t.hexed(y)))
    return bad


def show(tables):
    for t in tables:
        print('%s %s%s[] = {%s};' % (t.path, (t.scope + ' ') if t.scope else '', t.ident,
                                     ', '.join(t.hexed(v) for v in t.compute())))


def check_mode(tables):
    """With --check alone on the command line: the tables (a function
    that lists them) compared, and the script's exit, 1 on a difference."""
    if sys.argv[1:] == ['--check']:
        sys.exit(1 if check(tables()) else 0)


def main(tables, extra=None):
    """--check: compare and exit 1 on a difference; no argument: print the
    tables; anything else goes to `extra` (the script's own modes)."""
    args = sys.argv[1:]
    check_mode(lambda: tables)
    if not args:
        show(tables)
    elif extra:
        extra(args)
    else:
        sys.exit('usage: %s [--check]' % sys.argv[0])


# ------------------------------------------------------------- the fits
def reference_solve(f, pts, terms, weight):
    """The polynomial (from x^0 up) whose weighted error alternates with
    one magnitude at the reference points pts (len(pts) = terms + 1)."""
    n = terms + 1
    A = mp.matrix(n, n)
    rhs = mp.matrix(n, 1)
    for k, x in enumerate(pts):
        for i in range(terms):
            A[k, i] = x ** i
        A[k, terms] = (-1) ** k / weight(x)
        rhs[k] = f(x)
    sol = mp.lu_solve(A, rhs)
    return [sol[i] for i in range(terms)]


def extrema_runs(err, n):
    """The index of the largest error of each run of one sign, n of them
    kept (the smaller end dropped while there are more)."""
    runs, start = [], 0
    for k in range(1, len(err) + 1):
        if k == len(err) or (err[k] > 0) != (err[start] > 0):
            runs.append(max(range(start, k), key=lambda i: abs(err[i])))
            start = k
    while len(runs) > n:
        runs.pop(0 if abs(err[runs[0]]) < abs(err[runs[-1]]) else len(runs) - 1)
    return runs


def exchange(f, xs, pts, terms, weight, rounds=40):
    """Remez's exchange from the reference pts over the grid xs: the
    polynomial of `terms` coefficients of least largest weighted error on
    the grid met in the rounds."""
    return exchange_reference(f, xs, pts, terms, weight, rounds)[0]


def exchange_reference(f, xs, pts, terms, weight, rounds=40):
    """exchange() and the reference its polynomial was solved on."""
    fs = [f(x) for x in xs]
    ws = [weight(x) for x in xs]
    n = terms + 1
    best = None
    for _ in range(rounds):
        c = reference_solve(f, pts, terms, weight)
        err = [w * (horner(c, x) - v) for x, v, w in zip(xs, fs, ws)]
        runs = extrema_runs(err, n)
        worst = max(abs(e) for e in err)
        if best is None or worst < best[0]:
            best = (worst, c, pts)
        if len(runs) < n:
            break
        new = [xs[j] for j in runs]
        if new == pts:
            break
        pts = new
    return best[1], best[2]


def remez(f, a, b, terms, weight=lambda x: 1, grid=1500, rounds=40):
    """The polynomial of `terms` coefficients (from x^0 up) of least
    largest weight(x) |P(x) - f(x)| on [a, b], by Remez's exchange on a
    Chebyshev grid of the interval."""
    xs = [a + (b - a) * (1 - mp.cos(mp.pi * k / grid)) / 2 for k in range(grid + 1)]
    pts = [a + (b - a) * (1 - mp.cos(mp.pi * k / terms)) / 2 for k in range(terms + 1)]
    return exchange(f, xs, pts, terms, weight, rounds)


def rounded_in_turn(f, a, b, degree, points, relative=False, rnd=to_float):
    """Least squares at `points` Chebyshev points of [a, b] (of the
    relative error, or the absolute), the coefficients rounded (rnd) from
    the lowest up, each time the higher
    ones fitted again to what the rounded ones leave."""
    xs = chebyshev_nodes(a, b, points)
    fs = [f(x) for x in xs]
    ws = [1 / abs(v) if relative else mp.mpf(1) for v in fs]
    c = []
    for i in range(degree + 1):
        A = mp.matrix([[w * x ** j for j in range(i, degree + 1)] for x, w in zip(xs, ws)])
        rhs = mp.matrix([w * (v - sum(cv * x ** j for j, cv in enumerate(c))) for x, v, w in zip(xs, fs, ws)])
        c.append(rnd(mp.qr_solve(A, rhs)[0][0]))
    return c
