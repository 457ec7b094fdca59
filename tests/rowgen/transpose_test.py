#!/usr/bin/env python3
"""The transposition generation (transpose_gen.py) on records written here:
what a good record derives, and the message of each record it must
refuse."""
import unittest

from fixture import run, read, core_entries, assert_refused


class Transpose(unittest.TestCase):
    RECORDS = (
        '[transpose.def]\n'
        '/* B := alpha op(A). */\n'
        '?omatcopy {s z}: ordering:C trans:C rows cols alpha:S a:E lda b!:E ldb\n')

    def setUp(self):
        rc, err, self.out = run(self.RECORDS, 'transpose')
        self.assertEqual(rc, 0, err)

    def test_both_conventions_hand_their_values_on(self):
        src = read(self.out, 'entries.cpp', 'transpose')
        self.assertIn('#line 3 "transpose/routines.rows"\nextern "C" RVN_EXPORT void RVN_Zomatcopy(char ordering, '
                      'char trans, rvn_int rows, rvn_int cols, RVN_Complex16 alpha, const RVN_Complex16 *a, '
                      'rvn_int lda, RVN_Complex16 *b, rvn_int ldb) {\n'
                      '  rvn_trans_rvn_zomatcopy(ordering, trans, rows, cols, alpha, a, lda, b, ldb);', src)
        self.assertIn('void rvn_somatcopy_(const char *ordering, const char *trans, const rvn_int *rows, '
                      'const rvn_int *cols, const float *alpha, const float *a, const rvn_int *lda, float *b, '
                      'const rvn_int *ldb, int32_t ordering_len, int32_t trans_len) {', src)
        self.assertIn('(&rvn_trans_rvn_somatcopy)(*ordering, *trans, *rows, *cols, *alpha, a, *lda, b, *ldb, '
                      'ordering_len, trans_len);', src)

    def test_the_names_in_precision_order(self):
        self.assertEqual(read(self.out, 'exports.list', 'transpose').split(),
                         ['rvn_somatcopy;', 'rvn_somatcopy_;', 'RVN_SOMATCOPY;', 'RVN_Somatcopy;',
                          'rvn_zomatcopy;', 'rvn_zomatcopy_;', 'RVN_ZOMATCOPY;', 'RVN_Zomatcopy;'])
        self.assertIn('void rvn_trans_rvn_zomatcopy(char ordering,', read(self.out, 'core.h', 'transpose'))

    def test_each_core_entry_hands_its_values_to_the_routines_one_body(self):
        rc, err, out = run(self.RECORDS.replace('b!:E ldb\n', 'b!:E ldb\n  core: body ?omatcopy\n') +
                           '?imatcopy {z}: ordering:C trans:C rows cols alpha:S ab!:E lda ldb\n'
                           '  core: body ?omatcopy\n'
                           '?omatadd {s}: ordering:C rows alpha:S a:E c!:E\n', 'transpose')
        self.assertEqual(rc, 0, err)
        rows = core_entries(self, read(out, 'core_bodies.inc', 'transpose'))
        # OpenBLAS's routine takes the Fortran convention's arguments; the
        # body the entry's values
        somatcopy = ('extern "C" void somatcopy_(const char * ordering, const char * trans, const rvn_int * rows, '
                     'const rvn_int * cols, const float * alpha, const float * a, const rvn_int * lda, float * b, '
                     'const rvn_int * ldb);')
        zomatcopy = somatcopy.replace('somatcopy_', 'zomatcopy_').replace('float', 'RVN_Complex16')
        self.assertEqual(rows, [
            somatcopy,
            'RVN_CORE_EXPORT void rvn_trans_rvn_somatcopy(char ordering, char trans, rvn_int rows, rvn_int cols, '
            'float alpha, const float * a, rvn_int lda, float * b, rvn_int ldb) { return rvn_own::omatcopy('
            '"SOMATCOPY", somatcopy_, ordering, trans, rows, cols, alpha, a, lda, b, ldb); }',
            'RVN_CORE_EXPORT void rvn_trans_rvn_somatadd(char ordering, rvn_int rows, float alpha, const float * a, '
            'float * c) { return rvn_own::omatadd("SOMATADD", ordering, rows, alpha, a, c); }',
            zomatcopy,
            'RVN_CORE_EXPORT void rvn_trans_rvn_zomatcopy(char ordering, char trans, rvn_int rows, rvn_int cols, '
            'RVN_Complex16 alpha, const RVN_Complex16 * a, rvn_int lda, RVN_Complex16 * b, rvn_int ldb) { '
            'return rvn_own::omatcopy("ZOMATCOPY", zomatcopy_, ordering, trans, rows, cols, alpha, a, lda, b, ldb); }',
            zomatcopy,
            'RVN_CORE_EXPORT void rvn_trans_rvn_zimatcopy(char ordering, char trans, rvn_int rows, rvn_int cols, '
            'RVN_Complex16 alpha, RVN_Complex16 * ab, rvn_int lda, rvn_int ldb) { return rvn_own::imatcopy('
            '"ZIMATCOPY", zomatcopy_, ordering, trans, rows, cols, alpha, ab, lda, ldb); }'])


class TransposeRefused(unittest.TestCase):
    CASES = [
        ('[transpose.def]\n?foo {s q}: m\n', 2, 'precision q'),
        ('[transpose.def]\n?foo {s}: m:X\n', 2, 'm: kind X'),
        ('[transpose.def]\n?foo {s}: alpha!:S\n', 2, 'a S argument is only read'),
        ('[transpose.def]\n?foo {s}: t{N,T}\n', 2, 'the family has no letter lists'),
        ('[transpose.def]\n?foo {s}: m\n  check: neg m\n', 3, 'take no clauses'),
        ('[transpose.def]\n?foo {s}: m\n?foo {s}: m\n', 3, 'sfoo twice'),
        ('[transpose.def]\n?foo {s}: m\n  core: engine\n', 3, 'core: body [?ROUTINE...]'),
        ('[transpose.def]\n?foo {s}: m\n  core: body ?bar\n', 2, 'core: ?bar has no member sbar'),
        ('?foo {s}: m\n', 1, 'record before the [table]'),
    ]

    def test_each_bad_record_is_refused_with_its_line(self):
        assert_refused(self, self.CASES, 'transpose')


if __name__ == '__main__':
    unittest.main()
