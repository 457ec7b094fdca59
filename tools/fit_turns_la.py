#!/usr/bin/env python3
"""The lower accuracy's polynomials of the functions in half turns
and of the degree functions (standin/vml/lanes_trig.hpp: kSinpiD,
kSinpiF, kSindD, kSindF, kTanpiSinD, kTanpiCosD, kTanpiSinF, kTanpiCosF, kTandSinD,
kTandCosD, kTandSinF, kTandCosF; kTanSinD, kTanCosD, kTanSinF, kTanCosF,
the sine and cosine pair of radians), in 50-digit arithmetic
(mpmath).

  python3 tools/fit_turns_la.py
  python3 tools/fit_turns_la.py --check    compared with the header's tables

With x = k + r exactly (k the nearest integer, |r| <= 1/2), sin(pi r) =
r Q(z), z = r^2, for the sine and the cosine (whose argument is 1/2 - |r|,
also within [0, 1/2]). In degrees x = 180 n + r, |r| <= 90 (and the
rounding of x / 180), n an integer (the sine) or one and a half (the
cosine), sin(pi r / 180) = r D(z). For the tangent x = k / 2 + r, |r| <= 1/4, and
tan(pi r) the quotient of sin(pi r) = r S(z) and cos(pi r) = 1 + z C(z);
in degrees x = 90 k + r, |r| <= 45 (and the rounding of x / 90), the
same with pi / 180 for pi; in radians x = k pi / 2 + r, |r| <= pi / 4,
the same with 1.
Q, S and C are Chebyshev fits in z (mpmath's chebyfit), the
coefficients rounded once to the precision's nearest number; the helpers
are those of tools/fit_hyp_la.py. Prints each row (from z^0
up) and the largest relative error of the function with the rounded
coefficients over a dense sweep of r.
"""
import mpmath as mp

from fitlib import Table, check_mode, double_hex, float_hex, horner, to_float

mp.mp.dps = 50


def sin_over(w):
    # sin(w r) / r as a function of z = r^2, w the radians of a unit.
    def f(z):
        if not z:
            return +w
        r = mp.sqrt(z)
        return mp.sin(w * r) / r
    return f


def cos_less_one(w):
    # (cos(w r) - 1) / z.
    def f(z):
        if not z:
            return -w ** 2 / 2
        return (mp.cos(w * mp.sqrt(z)) - 1) / z
    return f


def fit(f, degree, top, rnd):
    # mpmath's Chebyshev fit on [0, top], its coefficients from z^0 up.
    c, _ = mp.chebyfit(f, [0, top], degree + 1, error=True)
    return [rnd(v) for v in reversed(c)]


def worst(form, exact, top, points=4000):
    w = 0
    for i in range(1, points + 1):
        r = top * i / points
        w = max(w, abs(form(r) - exact(r)) / abs(exact(r)))
    return float(mp.log(w, 2))


def tangent(name, suffix, w, top, rnd, hexed, ds, dc):
    s = fit(sin_over(w), ds, top * top, rnd)
    c = fit(cos_less_one(w), dc, top * top, rnd)
    es = worst(lambda r: r * horner(s, r * r), lambda r: mp.sin(w * r), top)
    ec = worst(lambda r: 1 + r * r * horner(c, r * r), lambda r: mp.cos(w * r), top)
    et = worst(lambda r: r * horner(s, r * r) / (1 + r * r * horner(c, r * r)), lambda r: mp.tan(w * r), top)
    print('%s: on |r| <= %s sin within 2^%.1f, cos 2^%.1f, their quotient 2^%.1f' % (name, mp.nstr(top, 8), es, ec, et))
    print('  k%sSin%s[] = {%s};' % (suffix[0], suffix[1], ', '.join(hexed(v) for v in s)))
    print('  k%sCos%s[] = {%s};' % (suffix[0], suffix[1], ', '.join(hexed(v) for v in c)))


PRECISIONS = (('float', lambda v: mp.mpf(to_float(v)), float_hex, 'F', (4, 3, 3)),
               ('double', lambda v: mp.mpf(float(v)), double_hex, 'D', (8, 6, 6)))
HALF, QUARTER = mp.mpf(1) / 2, mp.mpf(1) / 4
# The tangents' units and reach: half turns, degrees, radians.
TANGENTS = (('Tanpi', mp.pi, QUARTER), ('Tand', mp.pi / 180, 45 * (1 + mp.mpf(2) ** -10)),
            ('Tan', mp.mpf(1), mp.pi / 4 * (1 + mp.mpf(2) ** -10)))


def tables():
    out = []
    for name, rnd, hexed, suffix, (dq, ds, dc) in PRECISIONS:
        top = 90 * (1 + mp.mpf(2) ** -10)

        def row(ident, f, degree, top, rnd=rnd, hexed=hexed, suffix=suffix):
            out.append(Table('lanes_trig.hpp', ident + suffix, None, lambda: fit(f, degree, top * top, rnd), hexed))
        row('kSind', sin_over(mp.pi / 180), dq, top)
        row('kSinpi', sin_over(mp.pi), dq, HALF)
        for unit, w, reach in TANGENTS:
            row('k%sSin' % unit, sin_over(w), ds, reach)
            row('k%sCos' % unit, cos_less_one(w), dc, reach)
    return out


def main():
    for name, rnd, hexed, suffix, (dq, ds, dc) in PRECISIONS:
        top = 90 * (1 + mp.mpf(2) ** -10)
        d = fit(sin_over(mp.pi / 180), dq, top * top, rnd)
        e = worst(lambda r: r * horner(d, r * r), lambda r: mp.sin(mp.pi / 180 * r), top)
        print('%s: sin(pi r / 180) on |r| <= %s within 2^%.1f' % (name, mp.nstr(top, 8), e))
        print('  kSind%s[] = {%s};' % (suffix, ', '.join(hexed(v) for v in d)))
        half, quarter = mp.mpf(1) / 2, mp.mpf(1) / 4
        q = fit(sin_over(mp.pi), dq, half * half, rnd)
        e = worst(lambda r: r * horner(q, r * r), lambda r: mp.sin(mp.pi * r), half)
        print('%s: sin(pi r) on |r| <= 1/2 within 2^%.1f' % (name, e))
        print('  kSinpi%s[] = {%s};' % (suffix, ', '.join(hexed(v) for v in q)))
        tangent(name, ('Tanpi', suffix), mp.pi, quarter, rnd, hexed, ds, dc)
        # Degrees: r within 45 and the rounding of x / 90's error.
        tangent(name, ('Tand', suffix), mp.pi / 180, 45 * (1 + mp.mpf(2) ** -10), rnd, hexed, ds, dc)
        # Radians (the sine and cosine pair): r within pi / 4 and the
        # rounding of x / (pi / 2)'s error.
        tangent(name, ('Tan', suffix), mp.mpf(1), mp.pi / 4 * (1 + mp.mpf(2) ** -10), rnd, hexed, ds, dc)


if __name__ == '__main__':
    check_mode(tables)
    main()
