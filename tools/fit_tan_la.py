#!/usr/bin/env python3
"""The lower accuracy's rational form of the tangent of radians
(standin/vml/lanes_trig.hpp: kTanNumD, kTanDenD, kTanNumF, kTanDenF), in
40-digit arithmetic (mpmath).

  python3 tools/fit_tan_la.py
  python3 tools/fit_tan_la.py --check    compared with the header's tables

With x = k pi / 2 + r, |r| <= pi / 4 (and the rounding of x / (pi / 2)'s
error), tan r = r N(z) / D(z), z = r^2, N(z) = 1 + z n(z) and D(z) = 1 +
z d(z); for odd k, -cot r = -D(z) / (r N(z)). The coefficients of n and
d solve the linearised problem N(z) - t(z) D(z) = 0, t(z) = tan(r) / r,
over Chebyshev nodes in z by least squares of the relative error, each
round weighted by the last D (Loeb) and by the last round's error
(Lawson), which leads toward the least largest error; then rounded once
to the precision's nearest number. Prints each row (N's from z^0 up, the leading 1 with it, as the form's
odd series takes it; d's from z^0 up) and the
largest relative error of the quotient with the rounded coefficients over
a dense sweep of r.
"""
import mpmath as mp

from fitlib import Table, check_mode, double_hex, float_hex, horner, to_float

mp.mp.dps = 40


def fit(dn, dd, top, rnd, nodes=160, rounds=40):
    zs = [top * (1 - mp.cos(mp.pi * (i + mp.mpf(1) / 2) / nodes)) / 2 for i in range(nodes)]
    ts = [mp.tan(mp.sqrt(z)) / mp.sqrt(z) for z in zs]
    weight = [mp.mpf(1)] * nodes
    lawson = [mp.mpf(1)] * nodes
    for _ in range(rounds):
        rows, rhs = [], []
        for z, t, w, l in zip(zs, ts, weight, lawson):
            s = mp.sqrt(l) * w / t
            rows.append([s * z ** (k + 1) for k in range(dn)] + [-s * t * z ** (k + 1) for k in range(dd)])
            rhs.append(s * (t - 1))
        a, b = mp.matrix(rows), mp.matrix(rhs)
        x = mp.lu_solve(a.T * a, a.T * b)
        n, d = [x[k] for k in range(dn)], [x[dn + k] for k in range(dd)]
        weight = [1 / (1 + z * horner(d, z)) for z in zs]
        errors = [abs((1 + z * horner(n, z)) / (1 + z * horner(d, z)) / t - 1) for z, t in zip(zs, ts)]
        total = sum(l * e for l, e in zip(lawson, errors))
        lawson = [l * e / total * nodes for l, e in zip(lawson, errors)]
    return [rnd(v) for v in n], [rnd(v) for v in d]


def worst(n, d, top, points=4000):
    w = 0
    for i in range(1, points + 1):
        r = top * i / points
        z = r * r
        w = max(w, abs(r * (1 + z * horner(n, z)) / (1 + z * horner(d, z)) / mp.tan(r) - 1))
    return float(mp.log(w, 2))


TOP = mp.pi / 4 * (1 + mp.mpf(2) ** -10)
PRECISIONS = (('float', lambda v: mp.mpf(to_float(v)), float_hex, 'F', (1, 2)),
              ('double', lambda v: mp.mpf(float(v)), double_hex, 'D', (3, 3)))


def tables():
    out = []
    for name, rnd, hexed, suffix, (dn, dd) in PRECISIONS:
        nd = {}

        def pair(dn=dn, dd=dd, rnd=rnd, nd=nd):
            if not nd:
                nd['n'], nd['d'] = fit(dn, dd, TOP * TOP, rnd)
            return nd
        out.append(Table('lanes_trig.hpp', 'kTanNum' + suffix, None, lambda p=pair: [1] + p()['n'], hexed))
        out.append(Table('lanes_trig.hpp', 'kTanDen' + suffix, None, lambda p=pair: p()['d'], hexed))
    return out


def main():
    top = TOP
    for name, rnd, hexed, suffix, (dn, dd) in PRECISIONS:
        n, d = fit(dn, dd, top * top, rnd)
        print('%s: tan r on |r| <= %s within 2^%.1f' % (name, mp.nstr(top, 8), worst(n, d, top)))
        print('  kTanNum%s[] = {%s};' % (suffix, ', '.join(hexed(v) for v in [mp.mpf(1)] + n)))
        print('  kTanDen%s[] = {%s};' % (suffix, ', '.join(hexed(v) for v in d)))


if __name__ == '__main__':
    check_mode(tables)
    main()
