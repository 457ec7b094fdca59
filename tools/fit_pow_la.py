#!/usr/bin/env python3
"""The constants of the lower accuracies' power forms
(standin/vml/lanes_pow.hpp), in 60-digit arithmetic (mpmath): the
polynomial R by Chebyshev interpolation, with its largest error, and the
constants in two parts, printed as the rows of Consts<double> and
Consts<float>.

  python3 tools/fit_pow_la.py
  python3 tools/fit_pow_la.py --check    compared with the header's constants

The logarithm reduces x = 2^e m, m in [sqrt(3)/2, sqrt(3)), to m / b for b
= 1 below sqrt(3/2) and b = 3/2 from there on, and takes ln(m / b) = 2
atanh(s), s = (m - b) / (m + b), |s| <= (sqrt(3/2) - 1) / (sqrt(3/2) + 1).
With z = s^2, 3 atanh(s) = s (3 + z + z^2 R(z)), R(z) = sum over k >= 0 of
3 z^k / (2k + 5), of degree 5 in double and 2 in single.
"""
import struct

import mpmath as mp

from fitlib import Table, check_mode

mp.mp.dps = 60

S_MAX = (mp.sqrt(mp.mpf(3) / 2) - 1) / (mp.sqrt(mp.mpf(3) / 2) + 1)
Z_MAX = S_MAX ** 2 * mp.mpf('1.0001')  # a rounding of the reduction past the end


def to_float(v):
    return struct.unpack('<f', struct.pack('<f', float(v)))[0]


def rounded(v, single):
    return mp.mpf(to_float(v) if single else float(v))


def literal(v, single):
    text = float(rounded(v, single)).hex()
    if single:
        mant, exp = text.split('p')
        mant = mant.rstrip('0').rstrip('.') if '.' in mant else mant
        return mant + 'p' + exp + 'f'
    return text


def bits(v, single):
    if single:
        return '0x%08xu' % struct.unpack('<I', struct.pack('<f', to_float(v)))[0]
    return '0x%016xull' % struct.unpack('<Q', struct.pack('<d', float(v)))[0]


def r_of(z):
    total, k = mp.mpf(0), 0
    while True:
        term = 3 * z ** k / (2 * k + 5)
        total += term
        if abs(term) < mp.mpf(10) ** -70:
            return total
        k += 1


def fit_r(degree, single, samples=4000):
    coeffs = mp.chebyfit(r_of, [0, Z_MAX], degree + 1)[::-1]  # lowest first
    worst = max(abs(sum(rounded(c, single) * z ** k for k, c in enumerate(coeffs)) - r_of(z))
                for z in (Z_MAX * i / samples for i in range(samples + 1)))
    return coeffs, worst


def two_parts(v, single, step=None):
    """v as hi + lo: hi rounded (or, with step, cut to a multiple of 2^-step),
    lo the rest rounded."""
    hi = mp.floor(v * 2 ** step) / 2 ** step if step else rounded(v, single)
    return hi, v - hi


def rows(single):
    t = 'float' if single else 'double'
    out = ['template <> struct Consts<%s> {' % t]
    coeffs, worst = fit_r(2 if single else 5, single)
    out.append('  // (3 atanh(s) / s - 3 - z) / z^2 on z in [0, %s]: within 2^%.1f.' %
               (mp.nstr(Z_MAX, 6), float(mp.log(worst, 2))))
    out.append('  static constexpr %s kLogR[] = {%s};' % (t, ', '.join(literal(c, single) for c in coeffs)))
    cp_hi, cp_lo = two_parts(2 / (3 * mp.log(2)), single)
    # An exponent has at most 11 (8) bits: log2(3/2)'s first part keeps the
    # sum exact.
    step = 15 if single else 40
    d_hi, d_lo = two_parts(mp.log(mp.mpf(3) / 2, 2), single, step)
    out.append('  // cp = 2 / (3 ln 2) in two parts; log2(3/2) in two parts, the first with')
    out.append('  // no bits below 2^-%d (its sum with any exponent is exact).' % step)
    out.append('  static constexpr %s kCpHi = %s, kCpLo = %s;' % (t, literal(cp_hi, single), literal(cp_lo, single)))
    out.append('  static constexpr %s kLog2ThreeHalvesHi = %s, kLog2ThreeHalvesLo = %s;' %
               (t, literal(d_hi, single), literal(d_lo, single)))
    out.append('  static constexpr %s kRootThreeHalfBits = %s;  // sqrt(3) / 2' %
               ('unsigned' if single else 'unsigned long long', bits(mp.sqrt(3) / 2, single)))
    out.append('  static constexpr %s kRootThreeHalves = %s;  // sqrt(3/2)' % (t, literal(mp.sqrt(mp.mpf(3) / 2), single)))
    out.append('};')
    return '\n'.join(out)


def tables():
    out = []
    for single in (False, True):
        scope, hexed = 'struct Consts<%s>' % ('float' if single else 'double'), lambda v, s=single: literal(v, s)
        rnd = lambda v, s=single: rounded(v, s)
        step = 15 if single else 40
        cp, d = (lambda s=single: two_parts(2 / (3 * mp.log(2)), s)), (lambda s=single, k=step: two_parts(mp.log(mp.mpf(3) / 2, 2), s, k))
        for ident, f in (('kLogR', lambda s=single: fit_r(2 if s else 5, s)[0]),
                         ('kCpHi', lambda cp=cp: cp()[:1]), ('kCpLo', lambda cp=cp: cp()[1:]),
                         ('kLog2ThreeHalvesHi', lambda d=d: d()[:1]), ('kLog2ThreeHalvesLo', lambda d=d: d()[1:]),
                         ('kRootThreeHalves', lambda: [mp.sqrt(mp.mpf(3) / 2)])):
            out.append(Table('lanes_pow.hpp', ident, scope, lambda f=f, r=rnd: [r(v) for v in f()], hexed))
    return out


if __name__ == '__main__':
    check_mode(tables)
    print(rows(False))
    print(rows(True))
