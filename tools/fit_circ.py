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
for the sine of half periods (5 terms for single precision in double
lanes, 8 at the lower accuracy, 4 in float).

kSinRadiansF is not reproduced: the interpolation's coefficients differ
from the header's in three of four (by 1, 5 and 104 ulps of a float from
z^1 up; neither a minimax fit of the absolute, the relative or the
z-weighted error nor a nearby interval gives the header's), and its error,
2^-24.50, is above the header's 2^-24.83; the check holds the header's to
its stated error, that of the sine relative to itself on |r| <= 1.0001
pi/2, 2^-24.8.
"""
import mpmath as mp

from fitlib import Table, chebyshev_nodes, double_hex, float_hex, horner, interpolate, main, to_float

mp.mp.dps = 50

PAIR, HALF = mp.pi / 4 * mp.mpf('1.0005'), mp.pi / 2 * mp.mpf('1.0001')


def s(z):
    if not z:
        return -mp.mpf(1) / 6
    h = mp.sqrt(z)
    return (mp.sin(h) - h) / (h * z)


def c(z):
    if not z:
        return mp.mpf(1) / 24
    return (mp.cos(mp.sqrt(z)) - 1 + z / 2) / (z * z)


def sine_error(coeffs, top=HALF, points=400):
    """The largest error of h + h^3 S(h^2) relative to sin h on (0, top]."""
    worst = 0
    for k in range(1, points + 1):
        h = top * k / points
        worst = max(worst, abs(h + h ** 3 * horner([mp.mpf(v) for v in coeffs], h * h) - mp.sin(h)) / mp.sin(h))
    return worst


# file, identifier, function, top, terms, precision; the bound where the
# fit is not reproduced.
ROWS = (('lanes_trig.hpp', 'kSinPoly', s, PAIR, 7, 'd', None),
        ('lanes_trig.hpp', 'kCosPoly', c, PAIR, 7, 'd', None),
        ('lanes_trig.hpp', 'kSinShort', s, PAIR, 4, 'd', None),
        ('lanes_trig.hpp', 'kCosShort', c, PAIR, 4, 'd', None),
        ('lanes_trig.hpp', 'kSinHalf', s, HALF, 5, 'd', None),
        ('lanes_trig.hpp', 'kSinFloat', s, PAIR, 4, 'f', None),
        ('lanes_trig.hpp', 'kCosFloat', c, PAIR, 4, 'f', None),
        ('lanes_circ.hpp', 'kSinRadians', s, HALF, 8, 'd', None),
        ('lanes_circ.hpp', 'kSinRadiansF', s, HALF, 4, 'f', -24.8))


def tables():
    out = []
    for path, ident, f, top, n, p, bound in ROWS:
        rnd, hexed = (float, double_hex) if p == 'd' else (to_float, float_hex)
        out.append(Table(path, ident, None,
                         lambda f=f, top=top, n=n, rnd=rnd: [rnd(v) for v in interpolate(f, chebyshev_nodes(0, top * top, n))],
                         hexed, sine_error if bound else None, bound))
    return out


if __name__ == '__main__':
    main(tables())
