#!/usr/bin/env python3
"""The trigonometric-transform and Poisson generation (pde_gen.py) on
records written here: what a good record derives, and the message of
each record it must refuse."""
import re
import unittest

from fixture import run, read, assert_refused


class Pde(unittest.TestCase):
    RECORDS = (
        '[trig.def]\n'
        '?_init_trig_transform {d s}: n tt ipar!:IA ?par!:E stat!\n'
        '  prefixed: _\n'
        'free_trig_transform {-}: handle!:H ipar!:IA stat!\n'
        '[poisson.def]\n'
        '?_init_sph_p {s}: ap:E np bc:CH par!:E stat!\n')

    def setUp(self):
        rc, err, self.out = run(self.RECORDS, 'pde')
        self.assertEqual(rc, 0, err)

    def test_rows_in_precision_order_then_prefixed(self):
        rows = re.findall(r'^RVN_PDETT\((\w+), (\w+), (\d+),', read(self.out, 'trig.def', 'pde'), re.M)
        self.assertEqual(rows, [('d_init_trig_transform', 'D_INIT_TRIG_TRANSFORM', '5'),
                                ('s_init_trig_transform', 'S_INIT_TRIG_TRANSFORM', '5'),
                                ('free_trig_transform', 'FREE_TRIG_TRANSFORM', '3'),
                                ('_d_init_trig_transform', '_D_INIT_TRIG_TRANSFORM', '5'),
                                ('_s_init_trig_transform', '_S_INIT_TRIG_TRANSFORM', '5')])
        self.assertIn('(const rvn_int *, n), (const rvn_int *, tt), (rvn_int *, ipar), (float *, spar), '
                      '(rvn_int *, stat))', read(self.out, 'trig.def', 'pde'))
        self.assertIn('RVN_PDEPL(s_init_sph_p, S_INIT_SPH_P, 5,\n  (const float *, ap), (const rvn_int *, np), '
                      '(const char *, bc), (float *, par), (rvn_int *, stat))', read(self.out, 'poisson.def', 'pde'))

    def test_one_body_and_two_aliases_hand_every_address_on(self):
        src = read(self.out, 'entries.cpp', 'pde')
        self.assertIn('RVN_EXPORT void free_trig_transform(void *handle, void *ipar, void *stat) '
                      '{ rvn_pdett_free_trig_transform(handle, ipar, stat); }\n'
                      'RVN_EXPORT void FREE_TRIG_TRANSFORM(void *handle, void *ipar, void *stat) '
                      '__attribute__((alias("free_trig_transform")));', src)
        self.assertIn('{ rvn_pdepl_s_init_sph_p(ap, np, bc, par, stat); }', src)
        self.assertIn('void _d_init_trig_transform(const rvn_int *n, const rvn_int *tt, rvn_int *ipar, '
                      'double *dpar, rvn_int *stat);', read(self.out, 'declarations.h', 'pde'))


    def test_the_transforms_first_names_declared_by_address(self):
        # the trigonometric transforms only, every argument an address as
        # the bodies take them, the prefixed rows after the others
        self.assertEqual(re.findall(r'^RVN_EXPORT void (\w+)\((.*)\);$', read(self.out, 'trig_entries.h', 'pde'), re.M), [
            ('d_init_trig_transform', 'void *n, void *tt, void *ipar, void *dpar, void *stat'),
            ('s_init_trig_transform', 'void *n, void *tt, void *ipar, void *spar, void *stat'),
            ('free_trig_transform', 'void *handle, void *ipar, void *stat'),
            ('_d_init_trig_transform', 'void *n, void *tt, void *ipar, void *dpar, void *stat'),
            ('_s_init_trig_transform', 'void *n, void *tt, void *ipar, void *spar, void *stat')])


    def test_the_core_entries_hand_their_arguments_to_the_routines_one_body(self):
        # typed as the records state, a handle as the core names it; the
        # prefixed names share the routine's body
        src = read(self.out, 'core_bodies.inc', 'pde')
        self.assertIn('#line 2 "pde/routines.rows"\n'
                      'RVN_CORE_EXPORT void rvn_pdett__s_init_trig_transform(const rvn_int *n, const rvn_int *tt, '
                      'rvn_int *ipar, float *spar, rvn_int *stat) {\n'
                      '  body::init_trig_transform<float>(n, tt, ipar, spar, stat);\n}', src)
        self.assertIn('RVN_CORE_EXPORT void rvn_pdett_free_trig_transform(rvn_dfti_node **handle, rvn_int *ipar, '
                      'rvn_int *stat) {\n  body::free_trig_transform(handle, ipar, stat);\n}', src)
        self.assertIn('RVN_CORE_EXPORT void rvn_pdepl_s_init_sph_p(const float *ap, const rvn_int *np, const char *bc, '
                      'float *par, rvn_int *stat) {\n  body::init_sph_p<float>(ap, np, bc, par, stat);', src)
        self.assertEqual(len(re.findall(r'^RVN_CORE_EXPORT', src, re.M)), 6)


class PdeRefused(unittest.TestCase):
    CASES = [
        ('[fft.def]\n', 1, 'table fft.def'),
        ('[trig.def]\n?foo {d q}: m\n', 2, 'precision q'),
        ('[trig.def]\nfoo {d}: m\n', 2, 'record head'),
        ('[trig.def]\n?foo {-}: m\n', 2, 'record head'),
        ('[trig.def]\n?foo {d}: h:X\n', 2, 'h: kind X'),
        ('[trig.def]\n?foo {d}: b!:CH\n', 2, 'a CH argument is only read'),
        ('[trig.def]\n?foo {d}: m\n  check: neg m\n', 3, 'unknown clause'),
        ('[trig.def]\n?foo {d}: m\n  prefixed: _\n_?foo {d}: m\n', 2, '_dfoo twice'),
        ('?foo {d}: m\n', 1, 'record before the [table]'),
    ]

    def test_each_bad_record_is_refused_with_its_line(self):
        assert_refused(self, self.CASES, 'pde')


if __name__ == '__main__':
    unittest.main()
