#!/usr/bin/env python3
"""The tables of the error functions' lanes (standin/vml/lanes_erf.hpp:
kTail, kTailS0Lo, kCentral, kTailFloat, kCentralFloat, and erf_floats'
kTail and kCentral), in 50-digit arithmetic (mpmath).

  python3 tools/fit_erf.py            every table
  python3 tools/fit_erf.py --check    compared with the header's, bit for bit

erfcx(m + t) = c0 + c0l + t S(t) about the middle m of each interval,
c0 + c0l erfcx(m) in two parts. The double forms: the intervals [2^e, 1.5
2^e) and [1.5 2^e, 2^(e+1)) of [1/2, 32), S of degree 17 interpolated at
the Chebyshev nodes of [-w/2, w/2] (w the interval's width), its constant
in two parts (kTailS0Lo); erf(x) = x (2/sqrt(pi) + u Q(u)), u = x^2 in [0,
9/16], Q of degree 10 interpolated likewise. The double forms of the
single functions: erfcx(m + t) itself of degree 9 on the same intervals,
erf(x) / x of degree 6 in u. The float forms: the intervals [2^e (1 +
q/4), 2^e (1 + (q + 1)/4)), e = -1 .. 3, q = 0 .. 3, the last cut at 9.3,
S of degree 5 and Q of degree 5, each coefficient rounded to float in turn
and the higher ones fitted again to what rounding left (least squares of
the absolute error at 60 Chebyshev points). The float S is the slope of
erfcx from the constant the lanes add, c0 + c0l rounded to floats, not
from erfcx(m) itself: (erfcx(m + t) - c0 - c0l) / t. (S's t^5 coefficient
tells the two apart: from erfcx(m) it is 1 to 11 ulps of a float off the
header's in five of the 17 intervals, the rest the same.)
"""
import mpmath as mp

from fitlib import Table, chebyshev_nodes, double_hex, float_hex, interpolate, main, rounded_in_turn, split, to_float

mp.mp.dps = 50

ROOT_PI = 2 / mp.sqrt(mp.pi)


def erfcx(x):
    return mp.exp(x * x) * mp.erfc(x)


def double_intervals():
    out = []
    for e in range(-1, 5):
        a = mp.mpf(2) ** e
        out += [(a, a * 3 / 2), (a * 3 / 2, 2 * a)]
    return out


def float_intervals():
    """(the interval's ends, its middle): the last is [8, 10) cut at 9.3,
    its middle that of [8, 10)."""
    out = []
    for e in range(-1, 4):
        for q in range(4 if e < 3 else 1):
            a = mp.mpf(2) ** e
            lo, hi = a * (1 + mp.mpf(q) / 4), a * (1 + mp.mpf(q + 1) / 4)
            out.append((lo, min(hi, CUT), (lo + hi) / 2))
    return out


def slope_form(m, c0=None):
    """S(t) = (erfcx(m + t) - c0) / t, c0 erfcx(m) unless given; with
    erfcx(m), its limit at t = 0 erfcx'(m)."""
    exact = c0 is None
    c0 = erfcx(m) if exact else c0

    def s(t):
        if t:
            return (erfcx(m + t) - c0) / t
        assert exact, 'no limit at 0 but from erfcx(m)'
        return 2 * m * c0 - ROOT_PI
    return s


def tail():
    """kTail's columns (m, c0, c0l, S from t^0 up) and kTailS0Lo."""
    cols, lows = [], []
    for a, b in double_intervals():
        m, h = (a + b) / 2, (b - a) / 2
        c = interpolate(slope_form(m), chebyshev_nodes(-h, h, 18))
        s0, s0l = split(c[0])
        cols.append([float(m)] + list(split(erfcx(m))) + [s0] + [float(v) for v in c[1:]])
        lows.append(s0l)
    return cols, lows


def tail_float():
    cols = []
    for a, b in double_intervals():
        m, h = (a + b) / 2, (b - a) / 2
        cols.append([float(v) for v in interpolate(lambda t: erfcx(m + t), chebyshev_nodes(-h, h, 10))])
    return cols


def q(u):
    if not u:
        return -ROOT_PI / 3
    x = mp.sqrt(u)
    return (mp.erf(x) / x - ROOT_PI) / u


def erf_over_x(u):
    return mp.erf(mp.sqrt(u)) / mp.sqrt(u) if u else ROOT_PI


POINTS, RELATIVE, CUT = 60, False, mp.mpf('9.3')


def tail_floats():
    cols = []
    for a, b, m in float_intervals():
        c0, c0l = split(erfcx(m), to_float)
        s = slope_form(m, mp.mpf(c0) + mp.mpf(c0l))
        cols.append([to_float(m), c0, c0l] + rounded_in_turn(s, a - m, b - m, 5, POINTS, RELATIVE))
    return cols


def columns(cols, width):
    """A table of one column an interval, by rows, each padded to width."""
    return [col[i] if k < len(cols) else 0.0 for i in range(len(cols[0])) for k, col in
            enumerate(cols + [None] * (width - len(cols)))]


def tables():
    cache = {}

    def once(name, f):
        if name not in cache:
            cache[name] = f()
        return cache[name]

    return [Table('lanes_erf.hpp', 'kTail', 'namespace erf_forms', lambda: columns(once('tail', tail)[0], 16),
                  double_hex),
            Table('lanes_erf.hpp', 'kTailS0Lo', None, lambda: once('tail', tail)[1] + [0.0] * 4, double_hex),
            Table('lanes_erf.hpp', 'kCentral', 'namespace erf_forms',
                  lambda: [float(v) for v in interpolate(q, chebyshev_nodes(0, mp.mpf(9) / 16, 11))], double_hex),
            Table('lanes_erf.hpp', 'kTailFloat', None, lambda: columns(once('float', tail_float), 16), double_hex),
            Table('lanes_erf.hpp', 'kCentralFloat', None,
                  lambda: [float(v) for v in interpolate(erf_over_x, chebyshev_nodes(0, mp.mpf(9) / 16, 7))],
                  double_hex),
            Table('lanes_erf.hpp', 'kTail', 'namespace erf_floats', lambda: columns(once('floats', tail_floats), 32),
                  float_hex),
            Table('lanes_erf.hpp', 'kCentral', 'namespace erf_floats',
                  lambda: rounded_in_turn(q, 0, mp.mpf(9) / 16, 5, POINTS, RELATIVE), float_hex)]


if __name__ == '__main__':
    main(tables())
