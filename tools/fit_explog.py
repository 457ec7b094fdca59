#!/usr/bin/env python3
"""The polynomials of the exponentials, logarithms and hyperbolic tangent
(standin/vml/lanes_explog.hpp, Consts<double> and Consts<float>: kExp,
kExp2, kExp10, kExpm1, kLogP, kLogQ, kTanh,
kExpBy256ths, kExpm1By256ths, kExp10By256ths), by Chebyshev interpolation in
50-digit arithmetic (mpmath), the coefficients rounded once to the
precision.

  python3 tools/fit_explog.py            every table
  python3 tools/fit_explog.py --check    compared with the header's, bit for bit

b^r on |r log2 b| <= 1/2 (b = e, 2, 10), of degree 11 in double and 6 in
single; (e^r - 1 - r) / r^2 on |r| <= ln2 / 2, degree 9 and 4; (2 atanh(s)
- 2 s) / s^3 in z = s^2 on [0, ((sqrt 2 - 1) / (sqrt 2 + 1))^2], degree 7
(double); (ln(1 + f) - f) / f^2 on [sqrt(1/2) - 1, sqrt 2 - 1], degree 7
(single); (tanh x - x) / x^3 in u = x^2 on [0, 0.5625^2], degree 11 and 5;
(e^r - 1) / r and (e^r - 1 - r) / r^2 on |r| <= ln2 / 512 and (10^r - 1)
/ r on |r| <= log10(2) / 512, degree 3 (double: the exponentials by a
table of 2^(j/256)).
Each interpolated at as many Chebyshev nodes of its interval as it has
coefficients.
"""
import mpmath as mp

from fitlib import Table, chebyshev_nodes, double_hex, float_hex, interpolate, main, to_float

mp.mp.dps = 50

LN2 = mp.log(2)
S_TOP = (mp.sqrt(2) - 1) / (mp.sqrt(2) + 1)


def expm1_quotient(r):
    # By its series (the quotient cancels near r = 0).
    return mp.fsum(r ** j / mp.factorial(j + 2) for j in range(60))


def expm1_over(r):
    return mp.expm1(r) / r if r else mp.mpf(1)


def log_p(z):
    if not z:
        return mp.mpf(2) / 3
    s = mp.sqrt(z)
    return (2 * mp.atanh(s) - 2 * s) / s ** 3


def log_q(f):
    return (mp.log1p(f) - f) / f ** 2 if f else -mp.mpf(1) / 2


def tanh_quotient(u):
    if not u:
        return -mp.mpf(1) / 3
    x = mp.sqrt(u)
    return (mp.tanh(x) - x) / x ** 3


# identifier, function, interval, terms in double and in single (None:
# the precision has none).
ROWS = (('kExp', mp.exp, (-LN2 / 2, LN2 / 2), 12, 7),
        ('kExp2', lambda r: mp.mpf(2) ** r, (-mp.mpf(1) / 2, mp.mpf(1) / 2), 12, 7),
        ('kExp10', lambda r: mp.mpf(10) ** r, (-mp.log10(2) / 2, mp.log10(2) / 2), 12, 7),
        ('kExpm1', expm1_quotient, (-LN2 / 2, LN2 / 2), 10, 5),
        ('kLogP', log_p, (0, S_TOP ** 2), 8, None),
        ('kLogQ', log_q, (mp.sqrt(mp.mpf(1) / 2) - 1, mp.sqrt(2) - 1), None, 8),
        ('kTanh', tanh_quotient, (0, mp.mpf('0.5625') ** 2), 12, 6),
        ('kExpBy256ths', expm1_over, (-LN2 / 512, LN2 / 512), 4, None),
        ('kExpm1By256ths', expm1_quotient, (-LN2 / 512, LN2 / 512), 4, None),
        ('kExp10By256ths', lambda r: expm1_over(r * mp.log(10)) * mp.log(10), (-mp.log10(2) / 512, mp.log10(2) / 512),
         4, None))


def tables():
    out = []
    for ident, f, (a, b), nd, nf in ROWS:
        for terms, scope, rnd, hexed in ((nd, 'double', float, double_hex), (nf, 'float', to_float, float_hex)):
            if terms:
                out.append(Table('lanes_explog.hpp', ident, 'struct Consts<%s>' % scope,
                                 lambda f=f, a=a, b=b, n=terms, rnd=rnd:
                                 [rnd(v) for v in interpolate(f, chebyshev_nodes(mp.mpf(a), mp.mpf(b), n))], hexed))
    return out


if __name__ == '__main__':
    main(tables())
