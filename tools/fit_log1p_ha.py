#!/usr/bin/env python3
"""The high accuracy's single ln(1 + x) at tier 7, computed in double lanes
(standin/vml/lanes_explog.hpp, Log1pThroughDouble::kQ), in 40-digit
arithmetic (mpmath).

  python3 tools/fit_log1p_ha.py
  python3 tools/fit_log1p_ha.py --check    compared with the header's table

ln(1 + f) = f + f^2 Q(f) on f in [sqrt(1/2) - 1, sqrt 2 - 1] (and a little
beyond: the reduction takes its exponent from 1 + x rounded to float, so
that f may pass the ends by an ulp of that float): Q, (ln(1 + f) - f) /
f^2, is fitted by Chebyshev's series in f (mpmath's chebyfit), its
coefficients rounded once to the nearest double. The form needs ln(1 + f)
only to about 2^-29 of itself, as its one rounding to float is what counts
(2^-29.5 adds at most 2^-3.5 ulp to the rounding's half; one more term,
2^-32.2, measured slower than SLEEF's function).
Prints the row (from f^0 up) and the largest error of f + f^2 Q(f)
relative to ln(1 + f) with the rounded coefficients over a dense sweep.
"""
import mpmath as mp

from fitlib import Table, check_mode, double_hex

mp.mp.dps = 40

WIDER = mp.mpf(2) ** -20
A, B = mp.sqrt(mp.mpf(1) / 2) - 1 - WIDER, mp.sqrt(2) - 1 + WIDER
TERMS = 10


def Q(f):
    # By its series near f = 0 (the quotient cancels there).
    if abs(f) < mp.mpf(2) ** -20:
        return mp.fsum((-1) ** j * f ** j / (j + 2) for j in range(12))
    return (mp.log1p(f) - f) / (f * f)


def fit():
    # mpmath's Chebyshev fit, highest coefficient first.
    return [mp.mpf(float(v)) for v in reversed(mp.chebyfit(Q, [A, B], TERMS))]


def worst(c):
    w = 0
    for i in range(1, 4001):
        f = A + (B - A) * i / 4001
        w = max(w, abs(f + f * f * mp.polyval(c[::-1], f) - mp.log1p(f)) / abs(mp.log1p(f)))
    return float(mp.log(w, 2))


def tables():
    return [Table('lanes_explog.hpp', 'kQ', 'struct Log1pThroughDouble', fit, double_hex)]


def main():
    c = fit()
    print('ln(1 + f) within 2^%.1f' % worst(c))
    print('  kQ[] = {%s};' % ', '.join(double_hex(v) for v in c))


if __name__ == '__main__':
    check_mode(tables)
    main()
