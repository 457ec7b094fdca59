#!/usr/bin/env python3
"""The sine and cosine polynomials of radians (standin/vml/lanes_trig.hpp:
kSinPoly, kCosPoly, kSinShort, kCosShort, kSinHalf, kSinFloat, kCosFloat;
standin/vml/lanes_circ.hpp: kSinRadians, kSinRadiansF), by Chebyshev
interpolation in 50-digit arithmetic (mpmath), the coefficients rounded
once to the precision.

  python3 tools/fit_circ.py            every table
  python3 tools/fit_circ.py --check    compared with the headers'

sin(h) = h + h^3 S(h^2) and cos(h) = 1 - h^2 / 2 + h^4 C(h^2): S and C in
z = h^2, interpolated at as many Chebyshev nodes of [0, top^2] as they
have coefficients; top = 1.0005 pi/4 for the sine and cosine pair (7
terms in double, 4 in the short double fits and in float), 1.0001 pi/2
for the sine of half periods in double (5 terms for single precision in
double lanes, 8 at the lower accuracy) and 1.0002 pi/2 for its float fit
(4 terms: the float lanes reduce to |r| <= 1.0001 pi/2 like the others,
the fit's interval a little wider; it was found against the header's
bits, the interpolation on 1.0001 pi/2 missing them by 1, 5 and 104 ulps
from z^1 up; the factors that give the header's are 1.0002 - 5.6e-7 to
1.0002 + 4.0e-7).
"""
import mpmath as mp

from fitlib import Table, chebyshev_nodes, double_hex, float_hex, interpolate, main, to_float

mp.mp.dps = 50

PAIR, HALF, HALF_FLOAT = mp.pi / 4 * mp.mpf('1.0005'), mp.pi / 2 * mp.mpf('1.0001'), mp.pi / 2 * mp.mpf('1.0002')


def s(z):
    if not z:
        return -mp.mpf(1) / 6
    h = mp.sqrt(z)
    return (mp.sin(h) - h) / (h * z)


def c(z):
    if not z:
        return mp.mpf(1) / 24
    return (mp.cos(mp.sqrt(z)) - 1 + z / 2) / (z * z)


# file, identifier, function, top, terms, precision.
ROWS = (('lanes_trig.hpp', 'kSinPoly', s, PAIR, 7, 'd'),
        ('lanes_trig.hpp', 'kCosPoly', c, PAIR, 7, 'd'),
        ('lanes_trig.hpp', 'kSinShort', s, PAIR, 4, 'd'),
        ('lanes_trig.hpp', 'kCosShort', c, PAIR, 4, 'd'),
        ('lanes_trig.hpp', 'kSinHalf', s, HALF, 5, 'd'),
        ('lanes_trig.hpp', 'kSinFloat', s, PAIR, 4, 'f'),
        ('lanes_trig.hpp', 'kCosFloat', c, PAIR, 4, 'f'),
        ('lanes_circ.hpp', 'kSinRadians', s, HALF, 8, 'd'),
        ('lanes_circ.hpp', 'kSinRadiansF', s, HALF_FLOAT, 4, 'f'))


def tables():
    out = []
    for path, ident, f, top, n, p in ROWS:
        rnd, hexed = (float, double_hex) if p == 'd' else (to_float, float_hex)
        out.append(Table(path, ident, None,
                         lambda f=f, top=top, n=n, rnd=rnd: [rnd(v) for v in interpolate(f, chebyshev_nodes(0, top * top, n))],
                         hexed))
    return out


if __name__ == '__main__':
    main(tables())
