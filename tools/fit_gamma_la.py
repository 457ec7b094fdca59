#!/usr/bin/env python3
"""The coefficients of the lower accuracies' double lgamma form
(standin/vml/lanes_gamma.hpp), fitted in 60-digit arithmetic (mpmath).

  python3 tools/fit_gamma_la.py shifted <degree>
  python3 tools/fit_gamma_la.py stirling <degree>
  python3 tools/fit_gamma_la.py --check    kShifted (15) and kStirling (5) compared

"shifted": lgamma(2 + f) = f P(u), u = f - 1/2, f in [0, 1]: P on [-1/2,
1/2], fitted at Chebyshev points for the relative error of P.
"stirling": for x >= 8, lgamma(x) = (x - 1/2) ln x - x + ln(2 pi) / 2 +
T(z) / x, z = 1/x^2 in [0, 1/64], T fitted likewise.
Each prints the coefficients from the constant up, rounded to double one
at a time (the higher ones refitted after each rounding), and the largest
relative error of the rounded polynomial over a dense sweep of the
interval.
"""
import sys

import mpmath as mp

from fitlib import Table, check_mode, double_hex

mp.mp.dps = 60


def shifted_f(u):
    f = u + mp.mpf(1) / 2
    if abs(f) < mp.mpf(10) ** -30:
        return mp.digamma(2)
    return mp.loggamma(2 + f) / f


def stirling_f(z):
    if z == 0:
        return mp.mpf(1) / 12
    x = 1 / mp.sqrt(z)
    return x * (mp.loggamma(x) - ((x - mp.mpf(1) / 2) * mp.log(x) - x + mp.log(2 * mp.pi) / 2))


def fit(f, a, b, degree):
    """Coefficients about 0, each rounded to double in turn with the rest
    refitted to f less the rounded part (least squares at Chebyshev points,
    weighted for the relative error)."""
    n = 4 * (degree + 1)
    nodes = [(a + b) / 2 + (b - a) / 2 * mp.cos(mp.pi * (k + mp.mpf(1) / 2) / n) for k in range(n)]
    values = [f(t) for t in nodes]
    fixed = []
    for k in range(degree + 1):
        rows = [[t ** j / v for j in range(k, degree + 1)] for t, v in zip(nodes, values)]
        rhs = [(v - sum(c * t ** j for j, c in enumerate(fixed))) / v for t, v in zip(nodes, values)]
        sol = mp.lu_solve(mp.matrix(rows), mp.matrix(rhs)) if len(rows) == degree + 1 - k else mp.qr_solve(mp.matrix(rows), mp.matrix(rhs))[0]
        fixed.append(mp.mpf(float(sol[0])))
    return fixed


def worst(f, a, b, coeffs, points=2000):
    most, at = 0, a
    for i in range(points + 1):
        t = a + (b - a) * mp.mpf(i) / points
        p = mp.polyval(coeffs[::-1], t)
        e = abs(p / f(t) - 1)
        if e > most:
            most, at = e, t
    return most, at


FORMS = {'shifted': (shifted_f, mp.mpf(-1) / 2, mp.mpf(1) / 2), 'stirling': (stirling_f, mp.mpf(0), mp.mpf(1) / 64)}


def tables():
    return [Table('lanes_gamma.hpp', ident, 'namespace lgamma_la_forms', lambda w=what, d=degree: fit(*FORMS[w], d),
                  double_hex) for ident, what, degree in (('kStirling', 'stirling', 5), ('kShifted', 'shifted', 15))]


def main():
    what, degree = sys.argv[1], int(sys.argv[2])
    f, a, b = FORMS[what]
    c = fit(f, a, b, degree)
    for v in c:
        print('%s,' % float(v).hex())
    e, at = worst(f, a, b, c)
    print('// within 2^%.1f (relative) at %s' % (float(mp.log(e, 2)) if e else -999, mp.nstr(at, 6)))


if __name__ == '__main__':
    check_mode(tables)
    main()
