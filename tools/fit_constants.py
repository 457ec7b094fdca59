#!/usr/bin/env python3
"""The computed constants of the vector kernels (standin/vml): the
constants of the reductions and the results in one, two or three parts,
and the tables of powers of two, in 60-digit arithmetic (mpmath).

  python3 tools/fit_constants.py            every constant as the header has it
  python3 tools/fit_constants.py --check    compared with the headers, bit for bit

A constant in one part is its value rounded once to the precision. In two
parts, hi + lo: hi the rounding of the value, or, where a product with an
integer must stay exact, the nearest multiple of a power of two (`step`
below: hi has no bits below 2^-step); lo the rounding of the rest. In
three, each part the rounding of what the ones before leave.
"""
import mpmath as mp

from fitlib import Table, double_hex, float_hex, main, split, to_float

mp.mp.dps = 60

PI, LN2 = mp.pi, mp.log(2)
D, F = (float, double_hex), (to_float, float_hex)


def parts(v, rnd, n):
    out, rest = [], mp.mpf(v)
    for _ in range(n):
        out.append(rnd(rest))
        rest -= mp.mpf(out[-1])
    return out


# file, the text its scope begins with (or None), the identifiers of the
# parts, the value, the precision, the step of hi (two parts).
ROWS = (
    # The arc forms: 1/pi and pi/4 in two parts, the reduction's bounds.
    ('lanes_arc.hpp', None, ('kInvPiHi', 'kInvPiLo'), 1 / PI, D, None),
    ('lanes_arc.hpp', None, ('kQuarterPiHi', 'kQuarterPiLo'), PI / 4, D, None),
    ('lanes_arc.hpp', None, ('kTanEighthPi',), mp.tan(PI / 8), D, None),
    ('lanes_arc.hpp', None, ('kTanThreeEighthsPi',), mp.tan(3 * PI / 8), D, None),
    ('lanes_arc.hpp', None, ('kInvPiHiF', 'kInvPiLoF'), 1 / PI, F, None),
    ('lanes_arc.hpp', None, ('kQuarterPiHiF', 'kQuarterPiLoF'), PI / 4, F, None),
    ('lanes_arc.hpp', None, ('kTanEighthPiF',), mp.tan(PI / 8), F, None),
    ('lanes_arc.hpp', None, ('kTanThreeEighthsPiF',), mp.tan(3 * PI / 8), F, None),
    # The circular reductions: pi in three parts, 1/pi; pi and pi/180 in two.
    ('lanes_circ.hpp', 'struct PiInParts<double>', ('p1', 'p2', 'p3'), PI, D, 3),
    ('lanes_circ.hpp', 'struct PiInParts<double>', ('inv',), 1 / PI, D, None),
    ('lanes_circ.hpp', 'struct PiInParts<float>', ('p1', 'p2', 'p3'), PI, F, 3),
    ('lanes_circ.hpp', 'struct PiInParts<float>', ('inv',), 1 / PI, F, None),
    ('lanes_trig.hpp', 'struct HalfTurns', ('hi', 'lo'), PI, D, None),
    ('lanes_trig.hpp', 'struct InDegrees', ('hi', 'lo'), PI / 180, D, None),
    # The hyperbolic forms: 16/ln2, and ln2/16 with a hi that k times
    # stays exact.
    ('lanes_hyp.hpp', 'struct Lanes<double>', ('kSixteenOverLn2',), 16 / LN2, D, None),
    ('lanes_hyp.hpp', 'struct Lanes<double>', ('kLn2Hi', 'kLn2Lo'), LN2 / 16, D, 40),
    ('lanes_hyp.hpp', 'struct Lanes<float>', ('kSixteenOverLn2',), 16 / LN2, F, None),
    ('lanes_hyp.hpp', 'struct Lanes<float>', ('kLn2Hi', 'kLn2Lo'), LN2 / 16, F, 16),
    # The exponentials and logarithms.
    ('lanes_explog.hpp', 'struct Consts<double>', ('kLn2Hi', 'kLn2Lo'), LN2, D, 39),
    ('lanes_explog.hpp', 'struct Consts<double>', ('kLg2Hi', 'kLg2Lo'), mp.log10(2), D, 39),
    ('lanes_explog.hpp', 'struct Consts<double>', ('kLog2e', 'kLog2eLo'), 1 / LN2, D, None),
    ('lanes_explog.hpp', 'struct Consts<double>', ('kLog2_10',), mp.log(10, 2), D, None),
    ('lanes_explog.hpp', 'struct Consts<double>', ('kLog10e', 'kLog10eLo'), 1 / mp.log(10), D, None),
    ('lanes_explog.hpp', 'struct Consts<double>', ('kLn2', 'kLn2Low'), LN2, D, None),
    ('lanes_explog.hpp', 'struct Consts<double>', ('kLg2',), mp.log10(2), D, None),
    ('lanes_explog.hpp', 'struct Consts<float>', ('kLn2Hi', 'kLn2Lo'), LN2, F, 14),
    ('lanes_explog.hpp', 'struct Consts<float>', ('kLg2Hi', 'kLg2Lo'), mp.log10(2), F, 12),
    ('lanes_explog.hpp', 'struct Consts<float>', ('kLog2e', 'kLog2eLo'), 1 / LN2, F, None),
    ('lanes_explog.hpp', 'struct Consts<float>', ('kLog2_10',), mp.log(10, 2), F, None),
    ('lanes_explog.hpp', 'struct Consts<float>', ('kLog10e', 'kLog10eLo'), 1 / mp.log(10), F, None),
    ('lanes_explog.hpp', 'struct Consts<float>', ('kLn2', 'kLn2Low'), LN2, F, None),
    ('lanes_explog.hpp', 'struct Consts<float>', ('kLg2',), mp.log10(2), F, None),
    ('lanes_explog.hpp', 'struct ConstsHA<double>', ('kLn10', 'kLn10Lo'), mp.log(10), D, None),
    ('lanes_explog.hpp', 'struct ConstsHA<float>', ('kLn10', 'kLn10Lo'), mp.log(10), F, None),
    # The error functions.
    ('lanes_erf.hpp', None, ('kTwoOverRootPi', 'kTwoOverRootPiLo'), 2 / mp.sqrt(PI), D, None),
    ('lanes_erf.hpp', 'namespace erf_floats', ('kRootPi', 'kRootPiLo'), 2 / mp.sqrt(PI), F, None),
    ('lanes_erf.hpp', 'namespace erf_floats', ('kLn2By16', 'kLn2By16Lo'), LN2 / 16, F, None),
    ('lanes_erf.hpp', 'namespace erf_floats', ('kSixteenByLn2',), 16 / LN2, F, None),
    ('lanes_erf.hpp', 'namespace erf_floats', ('kRootHalf', 'kRootHalfLo'), mp.sqrt(mp.mpf(1) / 2), F, None),
    # The exponential integral: Euler's gamma, and ln 2 with a hi that k
    # times stays exact for |k| < 2^11.
    ('lanes_expint.hpp', 'namespace expint1', ('kGammaHi', 'kGammaLo'), mp.euler, D, None),
    ('lanes_expint.hpp', 'namespace expint1', ('kLn2Hi', 'kLn2Lo'), LN2, D, 42),
    # lgamma's Stirling form.
    ('lanes_gamma.hpp', 'namespace lgamma_la_forms', ('kHalfLog2Pi',), mp.log(2 * PI) / 2, D, None),
)


def powers_of_two(n, rnd):
    """2^(j/n) = hi + lo, j = 0 .. n - 1: his, then los."""
    pairs = [split(mp.mpf(2) ** (mp.mpf(j) / n), rnd) for j in range(n)]
    return [p[0] for p in pairs], [p[1] for p in pairs]


TABLES_OF_POWERS = (('lanes_real.hpp', 'kTwoToSixteenthsHi', 'kTwoToSixteenthsLo', 16, D),
                    ('lanes_real.hpp', 'kTwoToSixteenthsHiF', 'kTwoToSixteenthsLoF', 16, F),
                    ('lanes_erf.hpp', 'kTwoToEighthsHi', 'kTwoToEighthsLo', 8, D),
                    ('lanes_explog.hpp', 'kTwoTo256ths', None, 256, D))


def rests_over_powers(n, rnd):
    """(2^(j/n) - hi) / hi, j = 0 .. n - 1, hi the rounding of 2^(j/n)."""
    return [rnd((mp.mpf(2) ** (mp.mpf(j) / n) - mp.mpf(h)) / mp.mpf(h)) for j, h in enumerate(powers_of_two(n, rnd)[0])]


# The rests of a table of powers over its entries: file, identifier, n.
TABLES_OF_RESTS = (('lanes_explog.hpp', 'kTwoTo256thsRest', 256, D),)


def tables():
    out = []
    for path, scope, idents, v, (rnd, hexed), step in ROWS:
        if len(idents) == 3:
            values = lambda v=v, rnd=rnd: parts(v, rnd, 3)
        elif len(idents) == 2:
            values = lambda v=v, rnd=rnd, step=step: split(v, rnd, step)
        else:
            values = lambda v=v, rnd=rnd: [rnd(v)]
        for k, ident in enumerate(idents):
            out.append(Table(path, ident, scope, lambda f=values, k=k: [f()[k]], hexed))
    for path, hi, lo, n, (rnd, hexed) in TABLES_OF_POWERS:
        out.append(Table(path, hi, None, lambda n=n, rnd=rnd: powers_of_two(n, rnd)[0], hexed))
        if lo:
            out.append(Table(path, lo, None, lambda n=n, rnd=rnd: powers_of_two(n, rnd)[1], hexed))
    for path, ident, n, (rnd, hexed) in TABLES_OF_RESTS:
        out.append(Table(path, ident, None, lambda n=n, rnd=rnd: rests_over_powers(n, rnd), hexed))
    return out


if __name__ == '__main__':
    main(tables())
