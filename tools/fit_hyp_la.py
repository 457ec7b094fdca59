#!/usr/bin/env python3
"""The lower accuracies' hyperbolic sine and cosine polynomials
(standin/vml/lanes_explog.hpp, kCoshR and kSinhR) and the single
hyperbolic tangent's pieces at AVX2 (kTanhPieces), in 50-digit arithmetic
(mpmath).

  python3 tools/fit_hyp_la.py
  python3 tools/fit_hyp_la.py --check    compared with the header's tables

With a = k ln2 + r, |r| <= ln2 / 2 (and a little beyond, for the rounding
of r), cosh r = 1 + u C(u) and sinh r = r + r u S(u), u = r^2: C and S are
interpolated at Chebyshev nodes in u, the coefficients rounded once to the
precision's nearest number. Prints each row (from u^0 up) and the largest
relative error of cosh r and sinh r with the rounded coefficients over a
dense sweep of r.

The single tangent's form takes |x| held at HELD, picks one of the eight
pieces of TANH_EDGES by the bits of |x| + 3/4 (the exponent and the first
bit of the fraction) and evaluates a polynomial of degree 7 in t = |x| - m
about the piece's middle m (m = 0 on the first, whose constant is 0, so
that the result keeps its relative accuracy near zero). Each polynomial
is fitted for the relative error by least squares at Chebyshev points of
its piece (a little wider, for the rounding of |x| + 3/4), the
coefficients rounded to float from the lowest up, the higher ones fitted
again each time. The table's rows are m, then the coefficients from t^0
up, each row's eight entries in the order the bits pick them (piece j at
(253 + j) mod 8). Prints the largest relative error of each piece, the
polynomial evaluated as the lanes do (each fused step rounded once to
float), and that the held magnitude gives 1 exactly.
"""
import mpmath as mp

from fitlib import Table, check_mode, double_hex, float_hex, horner, rounded_in_turn, to_float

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


# The single tangent's pieces: |x| + 3/4 in [3/4, 1), [1, 3/2), [3/2, 2),
# [2, 3), [3, 4), [4, 6), [6, 8) and [8, 12), |x| held at HELD (float
# tanh is 1 once rounded from 9.01 on).
HELD = mp.mpf(9.25)
TANH_EDGES = [mp.mpf(v) for v in ('0', '0.25', '0.75', '1.25', '2.25', '3.25', '5.25', '7.25')] + [HELD]
TANH_DEGREE = 7
WIDER = mp.mpf(2) ** -16


def tanh_piece(j):
    """m and the coefficients (t^0 up) of piece j."""
    a, b = TANH_EDGES[j] * (1 - WIDER), TANH_EDGES[j + 1] * (1 + WIDER)
    if j == 0:
        c = rounded_in_turn(lambda x: mp.tanh(x) / x, mp.mpf(2) ** -40, b, TANH_DEGREE - 1, 40, relative=True)
        return 0.0, [0.0] + c
    m = to_float((TANH_EDGES[j] + TANH_EDGES[j + 1]) / 2)
    return m, rounded_in_turn(lambda t: mp.tanh(m + t), a - m, b - m, TANH_DEGREE, 40, relative=True)


def tanh_rows():
    """The table's rows: m, then c0 up, each in the bits' order."""
    pieces = [tanh_piece(j) for j in range(8)]
    slot = [(253 + j) % 8 for j in range(8)]
    rows = []
    for i in range(TANH_DEGREE + 2):
        row = [0.0] * 8
        for j, (m, c) in enumerate(pieces):
            row[slot[j]] = m if i == 0 else c[i - 1]
        rows.append(row)
    return rows


def lanes_tanh(m, c, a):
    """The polynomial at a as the lanes compute it: t = a - m (exact
    there), each fused step rounded once to float."""
    t = mp.mpf(to_float(a)) - mp.mpf(m)
    p = mp.mpf(c[-1])
    for v in reversed(c[:-1]):
        p = mp.mpf(to_float(p * t + v))
    return p


def tanh_report():
    worst_all = 0
    for j in range(8):
        m, c = tanh_piece(j)
        a, b = max(TANH_EDGES[j], mp.mpf(2) ** -30), TANH_EDGES[j + 1]
        worst = 0
        for k in range(2001):
            x = mp.mpf(to_float(a + (b - a) * k / 2000))
            worst = max(worst, abs(lanes_tanh(m, c, x) / mp.tanh(x) - 1))
        worst_all = max(worst_all, worst)
        print('tanh [%s, %s): 2^%.1f' % (mp.nstr(TANH_EDGES[j], 4), mp.nstr(TANH_EDGES[j + 1], 4),
                                          float(mp.log(worst, 2))))
    m, c = tanh_piece(7)
    print('tanh at the held %s: %s' % (mp.nstr(HELD, 4), float(lanes_tanh(m, c, HELD))))
    for row in tanh_rows():
        print('  {%s},' % ', '.join(float_hex(v) for v in row))


def tables():
    out = []
    for name, rnd, hexed, dc, ds in PRECISIONS:
        scope = 'struct Consts<%s>' % name
        out.append(Table('lanes_explog.hpp', 'kCoshR', scope, lambda rnd=rnd, dc=dc: interpolate(C, dc, rnd), hexed))
        out.append(Table('lanes_explog.hpp', 'kSinhR', scope, lambda rnd=rnd, ds=ds: interpolate(S, ds, rnd), hexed))
    out.append(Table('lanes_explog.hpp', 'kTanhPieces', None, lambda: [v for r in tanh_rows() for v in r], float_hex))
    return out


def main():
    for name, rnd, hexed, dc, ds in PRECISIONS:
        cc = interpolate(C, dc, rnd)
        sc = interpolate(S, ds, rnd)
        ec, es = worst(cc, sc)
        print('%s: cosh r within 2^%.1f, sinh r within 2^%.1f' % (name, ec, es))
        print('  kCoshR[] = {%s};' % ', '.join(hexed(v) for v in cc))
        print('  kSinhR[] = {%s};' % ', '.join(hexed(v) for v in sc))
    tanh_report()


if __name__ == '__main__':
    check_mode(tables)
    main()
