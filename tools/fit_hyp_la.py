#!/usr/bin/env python3
"""The lower accuracies' hyperbolic sine and cosine polynomials
(standin/vml/lanes_explog.hpp, kCoshR and kSinhR), in 50-digit arithmetic
(mpmath).

  python3 tools/fit_hyp_la.py
  python3 tools/fit_hyp_la.py --check    compared with the header's tables

With a = k ln2 + r, |r| <= ln2 / 2 (and a little beyond, for the rounding
of r), cosh r = 1 + u C(u) and sinh r = r + r u S(u), u = r^2: C and S are
interpolated at Chebyshev nodes in u, the coefficients rounded once to the
precision's nearest number. Prints each row (from u^0 up) and the largest
relative error of cosh r and sinh r with the rounded coefficients over a
dense sweep of r.
"""
import mpmath as mp

from fitlib import Table, check_mode, double_hex, float_hex, horner, to_float

mp.mp.dps = 50

# ln2 / 2 with room for r's own rounding.
R = mp.log(2) / 2 * (1 + mp.mpf(2) ** -10)
U = R * R


def C(u):
    return (mp.cosh(mp.sqrt(u)) - 1) / u if u else mp.mpf(1) / 2


def S(u):
    if not u:
        return mp.mpf(1) / 6
    r = mp.sqrt(u)
    return (mp.sinh(r) / r - 1) / u


def interpolate(f, degree, rnd):
    nodes = [U / 2 * (1 + mp.cos(mp.pi * (k + mp.mpf(1) / 2) / (degree + 1))) for k in range(degree + 1)]
    # Solve the Vandermonde system for the coefficients from u^0 up.
    A = mp.matrix([[x ** j for j in range(degree + 1)] for x in nodes])
    b = mp.matrix([f(x) for x in nodes])
    c = mp.lu_solve(A, b)
    return [rnd(c[j]) for j in range(degree + 1)]


def worst(cc, sc):
    wc = ws = 0
    for i in range(1, 4001):
        r = R * i / 4000
        u = r * r
        ec = abs(1 + u * horner(cc, u) - mp.cosh(r)) / mp.cosh(r)
        es = abs(r + r * u * horner(sc, u) - mp.sinh(r)) / mp.sinh(r)
        wc, ws = max(wc, ec), max(ws, es)
    return float(mp.log(wc, 2)), float(mp.log(ws, 2))


# The degrees of C and S in u.
PRECISIONS = (('float', lambda v: mp.mpf(to_float(v)), float_hex, 2, 1),
              ('double', lambda v: mp.mpf(float(v)), double_hex, 4, 4))


def tables():
    out = []
    for name, rnd, hexed, dc, ds in PRECISIONS:
        scope = 'struct Consts<%s>' % name
        out.append(Table('lanes_explog.hpp', 'kCoshR', scope, lambda rnd=rnd, dc=dc: interpolate(C, dc, rnd), hexed))
        out.append(Table('lanes_explog.hpp', 'kSinhR', scope, lambda rnd=rnd, ds=ds: interpolate(S, ds, rnd), hexed))
    return out


def main():
    for name, rnd, hexed, dc, ds in PRECISIONS:
        cc = interpolate(C, dc, rnd)
        sc = interpolate(S, ds, rnd)
        ec, es = worst(cc, sc)
        print('%s: cosh r within 2^%.1f, sinh r within 2^%.1f' % (name, ec, es))
        print('  kCoshR[] = {%s};' % ', '.join(hexed(v) for v in cc))
        print('  kSinhR[] = {%s};' % ', '.join(hexed(v) for v in sc))


if __name__ == '__main__':
    check_mode(tables)
    main()
