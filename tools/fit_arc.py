#!/usr/bin/env python3
"""The polynomials of the inverse circular functions' lanes at the high
accuracy and of their float forms (standin/vml/lanes_arc.hpp: kAtanPoly,
kAtanPiPoly, kAsinPoly, kAsinPiPoly, the Short ones of the double forms of
single precision, and the Float and FloatShort ones of the float lanes),
by Remez's exchange in 40-digit arithmetic (mpmath) on the series of
tools/fit_arc_la.py: the double tables for the least largest absolute
error of P on [0, top] (fitlib's minimax, extrema found to the working
precision), the float ones as tools/fit_arc_la.py fits the lower
accuracies' (its exchange, the error of u^3 P relative to u).

  python3 tools/fit_arc.py            every table
  python3 tools/fit_arc.py --check    held to the header's stated errors

None of these but kAsinFloatShort is reproduced bit for bit. In the
float fits the exchange's coefficients, rounded once, differ from the
header's in one or two places by 1 to 6 ulps. In the double ones the
lowest two or three agree and the higher ones drift apart, to a relative
2^-22 in the highest (the higher coefficients of such a fit are ill
determined: the refit's largest error is the header's to 0.02 of a bit);
a grid-bound exchange of 5000 to 8000 points comes as close, and the
exact settings are lost. The check holds each table of the header to the
error its comment states, that of u^3 P relative to the leading term u
(u / pi over pi), over a grid of z in (0, top], and shows the refit's.
"""
import mpmath as mp

import fit_arc_la
from fitlib import Table, double_hex, float_hex, horner, main, minimax, to_float

mp.mp.dps = 40

# identifier, series (fit_arc_la.exact_series), terms, precision, the
# stated error's log2 (None: the refit is the header's, bit for bit).
ROWS = (('kAtanPoly', 'atan', 11, 'd', -57.0), ('kAtanPiPoly', 'atanpi', 11, 'd', -57.1),
        ('kAsinPoly', 'asin', 13, 'd', -57.7), ('kAsinPiPoly', 'asinpi', 13, 'd', -57.8),
        ('kAtanPolyShort', 'atan', 6, 'd', -33.4), ('kAtanPiPolyShort', 'atanpi', 6, 'd', -33.4),
        ('kAsinPolyShort', 'asin', 7, 'd', -34.1), ('kAsinPiPolyShort', 'asinpi', 7, 'd', -34.1),
        ('kAtanFloat', 'atan', 5, 'f', -28.7), ('kAtanPiFloat', 'atanpi', 5, 'f', -29.0),
        ('kAsinFloat', 'asin', 6, 'f', -30.2), ('kAsinPiFloat', 'asinpi', 6, 'f', -29.2),
        ('kAtanFloatShort', 'atan', 4, 'f', -25.5), ('kAtanPiFloatShort', 'atanpi', 4, 'f', -25.5),
        ('kAsinFloatShort', 'asin', 5, 'f', None), ('kAsinPiFloatShort', 'asinpi', 5, 'f', -27.3))


def error(name, points=300):
    """The largest z |P(z) - exact P(z)| (times pi over pi) over z in (0, top]."""
    p, top, _ = fit_arc_la.exact_series(name)
    scale = mp.pi if name.endswith('pi') else 1

    def measure(c):
        c = [mp.mpf(v) for v in c]
        return max(z * abs(horner(c, z) - p(z)) * scale for z in (top * k / points for k in range(1, points + 1)))
    return measure


def tables():
    out = []
    for ident, name, terms, prec, bound in ROWS:
        rnd, hexed = (float, double_hex) if prec == 'd' else (to_float, float_hex)
        p, top, _ = fit_arc_la.exact_series(name)
        if prec == 'd':
            fit = lambda p=p, top=top, n=terms: [float(v) for v in minimax(p, mp.mpf(0), top, n)]
        else:
            fit = lambda p=p, top=top, n=terms: [to_float(v) for v in fit_arc_la.remez(p, top, n)]
        out.append(Table('lanes_arc.hpp', ident, None, fit, hexed, error(name) if bound else None, bound))
    return out


if __name__ == '__main__':
    main(tables())
