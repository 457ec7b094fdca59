#!/usr/bin/env python3
"""The polynomials of the lower accuracies' double arctangent and arcsine
forms (standin/vml/lanes_arc.hpp, kAtanPolyLower and its kin), fitted by
Remez's exchange in 40-digit arithmetic (mpmath), coefficients rounded
once to the nearest double.

  python3 tools/fit_arc_la.py            every table at its degree
  python3 tools/fit_arc_la.py atan 9     one series with that many terms
  python3 tools/fit_arc_la.py --check    compared with the header's tables

Each series is P in z = u^2 of f(u) = u + u^3 P(z) (radians) or u / pi +
u^3 P(z) (half turns), on z in [0, tan(pi/8)^2] for the arctangent and
[0, 1/4] for the arcsine; the error minimised is that of u^3 P relative
to the function's leading term, z (P - exact P), and the one printed is
the largest of the rounded table relative to f itself over a dense grid.
"""
import sys

import mpmath as mp

from fitlib import Table, check_mode, double_hex, exchange, horner

mp.mp.dps = 40

TAN_EIGHTH = mp.tan(mp.pi / 8)


def exact_series(name):
    """P(z) exactly, its interval and f(u)."""
    atan, over_pi = name.startswith('atan'), name.endswith('pi')
    f = mp.atan if atan else mp.asin
    scale = 1 / mp.pi if over_pi else mp.mpf(1)
    top = TAN_EIGHTH ** 2 if atan else mp.mpf(1) / 4

    def p(z):
        u = mp.sqrt(z)
        if z < mp.mpf(10) ** -12:
            # The series' first terms, where the difference cancels.
            c = [-mp.mpf(1) / 3, mp.mpf(1) / 5] if atan else [mp.mpf(1) / 6, mp.mpf(3) / 40]
            return scale * (c[0] + c[1] * z)
        return (scale * f(u) - scale * u) / (u * z)

    return p, top, lambda u: scale * f(u)


def first_reference(top, terms):
    """The exchange's first reference on (0, top]: terms + 1 points of a
    Chebyshev spacing, top the last."""
    return [top * (1 - mp.cos(mp.pi * (k + 1) / (terms + 2))) / 2 for k in range(terms)] + [top]


def remez(p, top, terms, grid=1500, rounds=40):
    """Minimax P of the given number of terms for the weight z on (0, top]."""
    xs = [top * (1 - mp.cos(mp.pi * (k + 1) / (grid + 1))) / 2 for k in range(grid)] + [top]
    return exchange(p, xs, first_reference(top, terms), terms, lambda x: x, rounds)


def measured(name, c):
    """The largest error of u + u^3 P(z) (or u / pi + ...) with the table
    c, relative to f(u), over a dense grid of u."""
    _, top, f = exact_series(name)
    scale = 1 / mp.pi if name.endswith('pi') else mp.mpf(1)
    worst = mp.mpf(0)
    for k in range(1, 3001):
        u = mp.sqrt(top) * k / 3000
        z = u * u
        worst = max(worst, abs(scale * u + u * z * horner(c, z) - f(u)) / f(u))
    return worst


TABLES = (('atan', 'kAtanPolyLower', 10), ('atanpi', 'kAtanPiPolyLower', 10), ('asin', 'kAsinPolyLower', 12),
          ('asinpi', 'kAsinPiPolyLower', 12))


def rounded(name, terms):
    p, top, _ = exact_series(name)
    return [mp.mpf(float(v)) for v in remez(p, top, terms)]


def tables():
    return [Table('lanes_arc.hpp', cname, None, lambda n=name, t=terms: rounded(n, t), double_hex)
            for name, cname, terms in TABLES]


def fit(name, terms, cname=None):
    c = rounded(name, terms)
    e = measured(name, c)
    print('// %s, %d terms: 2^%.1f' % (name, terms, float(mp.log(e, 2))))
    rows = ', '.join(float(v).hex() for v in c)
    print('constexpr double %s[] = {%s};' % (cname or 'k', rows))


if __name__ == '__main__':
    check_mode(tables)
    if len(sys.argv) == 3:
        fit(sys.argv[1], int(sys.argv[2]))
    elif len(sys.argv) == 1:
        for name, cname, terms in TABLES:
            fit(name, terms, cname)
    else:
        sys.exit(__doc__)
