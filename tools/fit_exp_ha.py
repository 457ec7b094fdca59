#!/usr/bin/env python3
"""The high accuracy's exponential polynomial at tier 7
(standin/vml/lanes_explog.hpp, ConstsHA::kP), in 50-digit arithmetic (mpmath).

  python3 tools/fit_exp_ha.py
  python3 tools/fit_exp_ha.py --check    compared with the header's tables

e^r = 1 + r + r^2 P(r) on |r| <= ln2 / 2 (and a little beyond, for the
rounding of r): P, (e^r - 1 - r) / r^2, is fitted by Chebyshev's series in
r (mpmath's chebyfit), its coefficients rounded once to the precision's
nearest number.
Prints each row (from r^0 up) and the largest error of 1 + r + r^2 P(r)
relative to e^r with the rounded coefficients over a dense sweep of r.
"""
import mpmath as mp

from fitlib import Table, check_mode, double_hex, float_hex, to_float

mp.mp.dps = 50

# ln2 / 2 with room for r's own rounding.
R = mp.log(2) / 2 * (1 + mp.mpf(2) ** -10)


def P(r):
    # By its series (the quotient cancels near r = 0).
    return mp.fsum(r ** j / mp.factorial(j + 2) for j in range(60))


def fit(degree, rnd):
    # mpmath's Chebyshev fit, highest coefficient first.
    return [rnd(v) for v in reversed(mp.chebyfit(P, [-R, R], degree + 1))]


def worst(c):
    w = 0
    for i in range(-4000, 4001):
        r = R * i / 4000
        w = max(w, abs(1 + r + r * r * mp.polyval(c[::-1], r) - mp.exp(r)) / mp.exp(r))
    return float(mp.log(w, 2))


PRECISIONS = (('float', lambda v: mp.mpf(to_float(v)), float_hex, 5),
              ('double', lambda v: mp.mpf(float(v)), double_hex, 10))


def tables():
    return [Table('lanes_explog.hpp', 'kP', 'struct ConstsHA<%s>' % name, lambda d=degree, r=rnd: fit(d, r), hexed)
            for name, rnd, hexed, degree in PRECISIONS]


def main():
    for name, rnd, hexed, degree in PRECISIONS:
        c = fit(degree, rnd)
        print('%s: e^r within 2^%.1f' % (name, worst(c)))
        print('  kP[] = {%s};' % ', '.join(hexed(v) for v in c))


if __name__ == '__main__':
    check_mode(tables)
    main()
