#!/usr/bin/env python3
"""The tables of the exponential integral E1's lanes
(standin/vml/lanes_expint.hpp: kExpInt1H, kExpInt1HLow, kQ3, kR, kE), by
Chebyshev interpolation in 50-digit arithmetic (mpmath), the coefficients
rounded once to double.

  python3 tools/fit_expint.py            every table
  python3 tools/fit_expint.py --check    compared with the header's, bit for bit

h(x) = x e^x E1(x) on each binade [2^e, 2^(e+1)), e = -1 .. 9, as a
polynomial of degree 22 in t = x / 2^e - 1.5 in [-1/2, 1/2], its constant
in two parts (kExpInt1H's first row and kExpInt1HLow); Q3(x) = sum over
k >= 3 of (-1)^(k+1) x^(k-3) / (k k!) on [0, 1], degree 11; R(z) = (2
atanh(s) - 2 s) / s^3, z = s^2 in [0, 0.0295], degree 6; E(r) = (e^r - 1 -
r) / r^2 on [-0.35, 0.35], degree 10. Each interpolated at the Chebyshev
nodes of its interval (as many as it has coefficients).
"""
import mpmath as mp

from fitlib import Table, chebyshev_nodes, double_hex, interpolate, main, split

mp.mp.dps = 50

H_DEGREE, BINADES = 22, 11


def h_rows():
    """kExpInt1H's coefficients by binade (each from t^0 up), the
    constant's rest apart."""
    rows, lows = [], []
    for e in range(-1, BINADES - 1):
        scale = mp.mpf(2) ** e

        def h(t):
            x = scale * (mp.mpf(3) / 2 + t)
            return x * mp.exp(x) * mp.e1(x)
        c = interpolate(h, chebyshev_nodes(mp.mpf(-1) / 2, mp.mpf(1) / 2, H_DEGREE + 1))
        hi, lo = split(c[0])
        rows.append([hi] + [float(v) for v in c[1:]])
        lows.append(lo)
    return rows, lows


def q3(x):
    if not x:
        return mp.mpf(1) / 18
    return mp.nsum(lambda k: (-1) ** (k + 1) * x ** (k - 3) / (k * mp.factorial(k)), [3, mp.inf])


def r(z):
    if not z:
        return mp.mpf(2) / 3
    s = mp.sqrt(z)
    return (2 * mp.atanh(s) - 2 * s) / s ** 3


def e(x):
    # By its series (the quotient cancels near 0).
    return mp.fsum(x ** j / mp.factorial(j + 2) for j in range(60))


def fitted(f, a, b, degree):
    return [float(v) for v in interpolate(f, chebyshev_nodes(mp.mpf(a), mp.mpf(b), degree + 1))]


def tables():
    cache = {}

    def h(part):
        if not cache:
            cache['rows'], cache['lows'] = h_rows()
        if part == 'low':
            return cache['lows'] + [0.0] * (16 - BINADES)
        # Row j of the header: t^j's coefficient of each binade.
        return [row[j] for j in range(H_DEGREE + 1) for row in cache['rows']]

    scope = 'namespace expint1'
    return [Table('lanes_expint.hpp', 'kExpInt1HLow', scope, lambda: h('low'), double_hex),
            Table('lanes_expint.hpp', 'kExpInt1H', scope, lambda: h('rows'), double_hex),
            Table('lanes_expint.hpp', 'kQ3', scope, lambda: fitted(q3, 0, 1, 11), double_hex),
            Table('lanes_expint.hpp', 'kR', scope, lambda: fitted(r, 0, '0.0295', 6), double_hex),
            Table('lanes_expint.hpp', 'kE', scope, lambda: fitted(e, '-0.35', '0.35', 10), double_hex)]


if __name__ == '__main__':
    main(tables())
