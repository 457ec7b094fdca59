#!/usr/bin/env python3
"""The polynomials of the inverse circular functions' lanes at the high
accuracy and of their float forms (standin/vml/lanes_arc.hpp: kAtanPoly,
kAtanPiPoly, kAsinPoly, kAsinPiPoly, the Short ones of the double forms of
single precision, the Float and FloatShort ones of the float lanes, and
kAtanFloatWhole, the arctangent's over the whole of [0, 1]),
by Remez's exchange in 40-digit arithmetic (mpmath) on the series P(z) of
tools/fit_arc_la.py, the coefficients rounded once to the precision.

  python3 tools/fit_arc.py            every table
  python3 tools/fit_arc.py --check    compared with the header's, bit for bit
  python3 tools/fit_arc.py search     every exchange run from its first
                                      reference; the references it ends on

The exchange runs over the evenly spaced grid z = top k / 4000, k = 0 ..
4000, from fit_arc_la's first reference. The double tables minimise the
absolute error of P, the float ones the error of u^3 P relative to u (the
weight z, as fit_arc_la). The arcsine's interval is [0, 1/4], the
arctangent's [0, tan(pi/8)^2 (1 + 2^-40)] for the double tables and [0,
tan(pi/8)^2 (1 + 2^-20)] for the float ones, a little past the reduction's
end; kAtanFloatWhole's [0, 1] exactly, with the float tables' weight.
(These settings were found by trying grids, weights and intervals against
the header's bits; each reproduces every table of its kind.)

From fit_arc_la's first reference the exchange takes 4 or 5 rounds over
the grid (about 11 s for the sixteen). The check starts it from the reference
it ends on (the grid indices in ROWS, which `search` prints), where one
round confirms it: the polynomial solved on that reference has its
largest errors there. `search` runs each exchange from the start and says
whether it ends on the recorded reference.
"""
import sys

import mpmath as mp

import fit_arc_la
from fitlib import Table, double_hex, exchange_reference, float_hex, main, to_float

mp.mp.dps = 40

GRID = 4000

# identifier, series (fit_arc_la.exact_series), terms, precision, and the
# reference its exchange ends on as indices k of the grid (`search`
# prints them).
ROWS = (
    ('kAtanPoly', 'atan', 11, 'd', (0, 80, 314, 683, 1158, 1702, 2272, 2820, 3302, 3679, 3918, 4000)),
    ('kAtanPiPoly', 'atanpi', 11, 'd', (0, 80, 314, 683, 1158, 1702, 2272, 2820, 3302, 3679, 3918, 4000)),
    ('kAsinPoly', 'asin', 13, 'd', (0, 59, 233, 511, 877, 1308, 1778, 2261, 2727, 3150, 3506, 3775, 3943, 4000)),
    ('kAsinPiPoly', 'asinpi', 13, 'd', (0, 59, 233, 511, 877, 1308, 1778, 2261, 2727, 3150, 3506, 3775, 3943, 4000)),
    ('kAtanPolyShort', 'atan', 6, 'd', (0, 262, 982, 1977, 2983, 3726, 4000)),
    ('kAtanPiPolyShort', 'atanpi', 6, 'd', (0, 262, 982, 1977, 2983, 3726, 4000)),
    ('kAsinPolyShort', 'asin', 7, 'd', (0, 204, 774, 1588, 2478, 3269, 3809, 4000)),
    ('kAsinPiPolyShort', 'asinpi', 7, 'd', (0, 204, 774, 1588, 2478, 3269, 3809, 4000)),
    ('kAtanFloat', 'atan', 5, 'f', (199, 931, 1942, 2965, 3722, 4000)),
    ('kAtanPiFloat', 'atanpi', 5, 'f', (199, 931, 1942, 2965, 3722, 4000)),
    ('kAsinFloat', 'asin', 6, 'f', (155, 731, 1556, 2458, 3259, 3806, 4000)),
    ('kAsinPiFloat', 'asinpi', 6, 'f', (155, 731, 1556, 2458, 3259, 3806, 4000)),
    ('kAtanFloatShort', 'atan', 4, 'f', (284, 1293, 2559, 3599, 4000)),
    ('kAtanPiFloatShort', 'atanpi', 4, 'f', (284, 1293, 2559, 3599, 4000)),
    ('kAsinFloatShort', 'asin', 5, 'f', (210, 975, 2004, 3012, 3737, 4000)),
    ('kAsinPiFloatShort', 'asinpi', 5, 'f', (210, 975, 2004, 3012, 3737, 4000)),
    ('kAtanFloatWhole', 'atan_whole', 8, 'f', (84, 411, 923, 1567, 2269, 2943, 3502, 3871, 4000)),
)


def setting(name, prec):
    """The series, the grid and the weight of a table."""
    if name == 'atan_whole':
        # The arctangent's on the whole of [0, 1] (u = min / max of two
        # magnitudes), to its end exactly.
        p, _, _ = fit_arc_la.exact_series('atan')
        top = mp.mpf(1)
        return p, top, [top * k / GRID for k in range(GRID + 1)], lambda z: z
    p, top, _ = fit_arc_la.exact_series(name)
    if name.startswith('atan'):
        top *= 1 + mp.mpf(2) ** (-40 if prec == 'd' else -20)
    xs = [top * k / GRID for k in range(GRID + 1)]
    return p, top, xs, (lambda z: 1) if prec == 'd' else (lambda z: z)


def fit(name, terms, prec, start=None):
    """The table (rounded) and the grid indices of the reference it was
    solved on, the exchange started from `start` (grid indices) or from
    fit_arc_la's first reference."""
    p, top, xs, weight = setting(name, prec)
    pts = [xs[k] for k in start] if start else fit_arc_la.first_reference(top, terms)
    c, ref = exchange_reference(p, xs, pts, terms, weight)
    rnd = float if prec == 'd' else to_float
    return [rnd(v) for v in c], [xs.index(x) if x in xs else None for x in ref]


def tables():
    return [Table('lanes_arc.hpp', ident, None,
                  lambda n=name, t=terms, p=prec, r=ref: fit(n, t, p, r)[0],
                  double_hex if prec == 'd' else float_hex) for ident, name, terms, prec, ref in ROWS]


def search():
    """Each exchange from fit_arc_la's first reference, its end compared
    with the recorded one; exit 1 where they differ."""
    bad = 0
    for ident, name, terms, prec, recorded in ROWS:
        c, ref = fit(name, terms, prec)
        same = ref == list(recorded) and c == fit(name, terms, prec, recorded)[0]
        bad += not same
        print('%-18s %s %s' % (ident, 'ends on the recorded reference' if same else 'ends elsewhere:',
                               '' if same else ', '.join(str(k) for k in ref)))
    sys.exit(1 if bad else 0)


def modes(args):
    if args != ['search']:
        sys.exit(__doc__)
    search()


if __name__ == '__main__':
    main(tables(), modes)
