#!/usr/bin/env python3
"""The sparse generation (sparse_gen.py) on records written here: what a
good record derives, and the message of each record it must refuse."""
import re
import unittest

from fixture import run, read, public, assert_refused


class Sparse(unittest.TestCase):
    RECORDS = (
        '[classic.def]\n'
        '/* A solve. */\n'
        '?coosv {s z}: transa{N,T,C} m alpha:E matdescra:MD val:E rowind:IA colind:IA nnz x:E y!:E\n'
        '  check: let transa; neg m; tdesc matdescra; negzn nnz matdescra\n'
        '  core: coo::sv\n'
        'cspblas_?bsrsymv {s d}: uplo{L,U} mb lb a:E ia:IA ja:IA x:E y!:E\n'
        '  check: let uplo; neg mb; block lb\n'
        '  literal d: lower\n'
        '  report: muted\n'
        '  core: cspblas_bsr::symv\n'
        '?csrcoo {c}: job:IA n acsr!:E ja!:IA ia!:IA nnz!:IA acoo!:E rowind!:IA colind!:IA info!\n'
        '  check: jin job 1 0 1 2; jge job 5 0; neg n\n'
        '  core: body\n')

    def setUp(self):
        rc, err, self.out = run(self.RECORDS, 'sparse')
        self.assertEqual(rc, 0, err)

    def test_rows_carry_the_derived_names_literals_and_positions(self):
        rows = [r for r in re.split(r'\n(?=RVN_SPB|#line)', read(self.out, 'classic.def', 'sparse'))
                if r.startswith('RVN_SPB(')]
        self.assertEqual(len(rows), 5)
        self.assertTrue(rows[1].startswith(
            'RVN_SPB(zcoosv, ZCOOSV, LOUD, "RVN_ZCOOSV", ((LET, 1, transa, NTC), (NEG, 2, m), '
            '(TDESC, 4, matdescra), (NEGZN, 8, nnz, 4)),\n  (C, transa), (I, m), (Z, alpha), (MD, matdescra)'))
        self.assertIn('(ZW, y))', rows[1])
        self.assertTrue(rows[2].startswith('RVN_SPB(cspblas_sbsrsymv, CSPBLAS_SBSRSYMV, MUTED, "RVN_CSPBLAS_SBSRSYMV", '
                                           '((LET, 1, uplo, LU), (NEG, 2, mb), (LT1AT, 2, lb)),'))
        self.assertIn('MUTED, "rvn_cspblas_dbsrsymv"', rows[3])
        self.assertIn('((JIN, 1, job, 1, 0, 1, 2), (JGE, 1, job, 5, 0), (NEG, 2, n))', rows[4])
        self.assertIn('(IAW, ja), (IAW, ia), (IAW, nnz), (CXW, acoo)', rows[4])
        self.assertIn('/* A solve. */\n#line 3 "sparse/routines.rows"', read(self.out, 'classic.def', 'sparse'))

    def test_the_checker_and_the_three_names_are_plain_definitions(self):
        src = read(self.out, 'classic.cpp', 'sparse')
        self.assertIn('#line 3 "sparse/routines.rows"\nextern "C" RVN_EXPORT int32_t rvn_spblas_errchk_rvn_scoosv(', src)
        self.assertIn('int32_t transa_len, int32_t matdescra_len) {', src)
        self.assertIn('  const rvn::spb::Letter cmp_1(transa, "N", "T", "C");\n'
                      '  const rvn::spb::TriDesc cmp_4(matdescra);\n  do {', src)
        self.assertIn('if (*nnz < 0 || (*nnz == 0 && cmp_4.is_n())) {\n      pos = 8;', src)
        self.assertIn('if (*lb < 1) {\n      pos = 2;', src)
        self.assertIn('if (!rvn::spb::entry_in(job[0], 0, 1, 2)) {\n      pos = 1;', src)
        self.assertIn('cdecl_xerbla("rvn_cspblas_dbsrsymv", &pos, 20);', src)
        for name in ('rvn_scoosv', 'RVN_SCOOSV', 'rvn_scoosv_'):
            self.assertIn(f'extern "C" RVN_EXPORT void {name}(', src)
        self.assertIn('return rvn::enter<rvn_spbrow_scoosv>(rvn::Untraced{}, transa, m, alpha, matdescra, val, '
                      'rowind, colind, nnz, x, y, transa_len, matdescra_len);', src)

    def test_the_header_declares_and_the_export_list_names_every_member(self):
        decls = read(self.out, 'declarations.h', 'sparse').splitlines()
        self.assertEqual(len(decls), 20)
        self.assertEqual(decls[3], 'int32_t rvn_spblas_errchk_rvn_scoosv(const char *transa, const rvn_int *m, '
                                   'const float *alpha, const char *matdescra, const float *val, '
                                   'const rvn_int *rowind, const rvn_int *colind, const rvn_int *nnz, '
                                   'const float *x, float *y);')
        names = read(self.out, 'exports.list', 'sparse').split()
        self.assertEqual(names[:4], ['rvn_scoosv;', 'RVN_SCOOSV;', 'rvn_scoosv_;', 'rvn_spblas_errchk_rvn_scoosv;'])
        self.assertEqual(len(names), 20)


    def test_the_products_core_entries_hand_their_storage_body_the_arguments(self):
        # a product or solve of each base: every argument, the hidden
        # lengths taken but not handed on; the converter has no entry here
        src = read(self.out, 'core_products.inc', 'sparse')
        self.assertIn('#line 3 "sparse/routines.rows"\n'
                      'RVN_CORE_EXPORT void rvn_spblas_rvn_zcoosv(const char *transa, const rvn_int *m, '
                      'const RVN_Complex16 *alpha, const char *matdescra, const RVN_Complex16 *val, '
                      'const rvn_int *rowind, const rvn_int *colind, const rvn_int *nnz, const RVN_Complex16 *x, '
                      'RVN_Complex16 *y, int32_t, int32_t) {\n'
                      '  coo::sv(transa, m, alpha, matdescra, val, rowind, colind, nnz, x, y);\n}', src)
        self.assertIn('RVN_CORE_EXPORT void rvn_spblas_rvn_cspblas_dbsrsymv(const char *uplo, const rvn_int *mb, '
                      'const rvn_int *lb, const double *a, const rvn_int *ia, const rvn_int *ja, const double *x, '
                      'double *y, int32_t) {\n  cspblas_bsr::symv(uplo, mb, lb, a, ia, ja, x, y);\n}', src)
        self.assertEqual(re.findall(r'rvn_spblas_rvn_(\w+)\(', src),
                         ['scoosv', 'zcoosv', 'cspblas_sbsrsymv', 'cspblas_dbsrsymv'])

    def test_the_other_classic_core_entries_hand_the_body_of_their_name_the_arguments(self):
        # the converter, after a #line to its record, calls csrcoo with
        # every argument; no product or solve is written here
        src = read(self.out, 'core_conversions.inc', 'sparse')
        self.assertIn('#line 11 "sparse/routines.rows"\n'
                      'RVN_CORE_EXPORT void rvn_spblas_rvn_ccsrcoo(const rvn_int *job, const rvn_int *n, '
                      'RVN_Complex8 *acsr, rvn_int *ja, rvn_int *ia, rvn_int *nnz, RVN_Complex8 *acoo, '
                      'rvn_int *rowind, rvn_int *colind, rvn_int *info) {\n'
                      '  csrcoo(job, n, acsr, ja, ia, nnz, acoo, rowind, colind, info);\n}', src)
        self.assertEqual(re.findall(r'rvn_spblas_rvn_(\w+)\(', src), ['ccsrcoo'])


class SparseIe(unittest.TestCase):
    RECORDS = (
        '[classic.def]\n'
        '?csrgemv {d}: transa{N,T,C} m a:E ia:IA ja:IA x:E y!:E\n'
        '  check: let transa; neg m\n'
        '  core: csr::gemv\n'
        '[ie.def]\n'
        '/* Products. */\n'
        '?_mv {s z}: operation:SP32 alpha:E A:SPH descr:SPREC x:SPAC beta:E y:SPA\n'
        'copy {-}: source:SPH descr:SPREC dest:SPHA\n'
        'convert_bsr {-}: source:SPH block_size block_layout:SP32\n')

    def setUp(self):
        rc, err, self.out = run(self.RECORDS, 'sparse')
        self.assertEqual(rc, 0, err)

    def test_rows_carry_the_derived_names_and_each_precision_its_scalar(self):
        table = read(self.out, 'ie.def', 'sparse')
        rows = [r for r in table.splitlines() if r.startswith('RVN_SPIE(')]
        self.assertEqual(rows, [
            'RVN_SPIE(s_mv, S_MV, (SP32, operation), (SPS, alpha), (SPH, A), (SPREC, descr), (SPAC, x), '
            '(SPS, beta), (SPA, y))',
            'RVN_SPIE(z_mv, Z_MV, (SP32, operation), (SPZ, alpha), (SPH, A), (SPREC, descr), (SPAC, x), '
            '(SPZ, beta), (SPA, y))',
            'RVN_SPIE(copy, COPY, (SPH, source), (SPREC, descr), (SPHA, dest))',
            'RVN_SPIE(convert_bsr, CONVERT_BSR, (SPH, source), (SP64, block_size), (SP32, block_layout))'])
        self.assertIn('/* Products. */\n#line 7 "sparse/routines.rows"\nRVN_SPIE(s_mv,', table)
        self.assertIn('#line 8 "sparse/routines.rows"\nRVN_SPIE(copy,', table)
        # the classic table is written as before, without the operations
        self.assertNotIn('RVN_SPIE', read(self.out, 'classic.def', 'sparse'))

    def test_both_names_are_plain_definitions_calling_the_core_entry(self):
        src = read(self.out, 'ie.cpp', 'sparse')
        self.assertIn('#line 7 "sparse/routines.rows"\n'
                      'extern "C" RVN_EXPORT rvn_sparse_status_t rvn_sparse_z_mv(int32_t operation, RVN_Complex16 alpha, '
                      'rvn_sparse_matrix_t A, struct rvn_matrix_descr descr, const void *x, RVN_Complex16 beta, '
                      'void *y) {\n#line 7 "sparse/routines.rows"\n  return rvn_sparse_z_mv_i8(operation, alpha, A, descr, x, beta, y);\n}', src)
        # the Fortran-convention name reads each value at its address and
        # hands every address on as it came
        self.assertIn('#line 7 "sparse/routines.rows"\n'
                      'extern "C" RVN_EXPORT rvn_sparse_status_t RVN_SPARSE_Z_MV(const int32_t *operation, '
                      'const RVN_Complex16 *alpha, const rvn_sparse_matrix_t *A, const struct rvn_matrix_descr *descr, '
                      'const void *x, const RVN_Complex16 *beta, void *y) {\n#line 7 "sparse/routines.rows"\n'
                      '  return rvn_sparse_z_mv_i8(*operation, *alpha, *A, *descr, x, *beta, y);\n}', src)
        self.assertIn('RVN_SPARSE_COPY(const rvn_sparse_matrix_t *source, const struct rvn_matrix_descr *descr, '
                      'rvn_sparse_matrix_t *dest) {\n#line 8 "sparse/routines.rows"\n  return rvn_sparse_copy_i8(*source, *descr, dest);', src)
        self.assertIn('return rvn_sparse_convert_bsr_i8(*source, *block_size, *block_layout);', src)

    def test_the_core_entries_with_precisions_return_their_body_one_precision_after_another(self):
        src = read(self.out, 'core_ie.inc', 'sparse')
        self.assertIn('#line 7 "sparse/routines.rows"\n'
                      'RVN_CORE_EXPORT rvn_sparse_status_t rvn_sparse_z_mv_i8(int32_t operation, RVN_Complex16 alpha, '
                      'rvn_sparse_matrix_t A, struct rvn_matrix_descr descr, const void *x, RVN_Complex16 beta, '
                      'void *y) {\n  return Ie<RVN_Complex16>::mv(operation, alpha, A, descr, x, beta, y);\n}', src)
        # the operations without precisions are the stand-in's own
        self.assertEqual(re.findall(r'(rvn_sparse_\w+_i8)\(', src), ['rvn_sparse_s_mv_i8', 'rvn_sparse_z_mv_i8'])

    def test_the_header_and_the_export_list_give_the_operations_after_the_classic_routines(self):
        decls, names, declared = public(self.out, 'sparse')
        self.assertEqual(names[4:], ['rvn_sparse_s_mv', 'RVN_SPARSE_S_MV', 'rvn_sparse_z_mv', 'RVN_SPARSE_Z_MV',
                                     'rvn_sparse_copy', 'RVN_SPARSE_COPY', 'rvn_sparse_convert_bsr',
                                     'RVN_SPARSE_CONVERT_BSR'])
        self.assertEqual(declared[4:], names[4:])
        self.assertEqual(decls[8], 'rvn_sparse_status_t rvn_sparse_copy(rvn_sparse_matrix_t source, '
                                   'struct rvn_matrix_descr descr, rvn_sparse_matrix_t *dest);')
        self.assertEqual(decls[7], 'rvn_sparse_status_t RVN_SPARSE_Z_MV(const int32_t *operation, '
                                   'const RVN_Complex16 *alpha, const rvn_sparse_matrix_t *A, '
                                   'const struct rvn_matrix_descr *descr, const void *x, const RVN_Complex16 *beta, '
                                   'void *y);')

    def test_the_element_arrays_take_the_precisions_types_and_stay_untyped_in_the_fortran_convention(self):
        rc, err, out = run(
            '[ie.def]\n'
            '?_create_csr {s z}: A:SPHA indexing:SP32 rows start:SPIA values:EA\n'
            '?_export_csr {d}: source:SPH indexing:SP32W rows:SP64W start:SPIAP values:EAP\n', 'sparse')
        self.assertEqual(rc, 0, err)
        # the C names typed, the Fortran names' addresses untyped
        self.assertEqual(public(out, 'sparse')[0], [
            'rvn_sparse_status_t rvn_sparse_s_create_csr(rvn_sparse_matrix_t *A, int32_t indexing, rvn_int rows, '
            'const rvn_int *start, const float *values);',
            'rvn_sparse_status_t RVN_SPARSE_S_CREATE_CSR(rvn_sparse_matrix_t *A, const int32_t *indexing, '
            'const rvn_int *rows, const void *start, const void *values);',
            'rvn_sparse_status_t rvn_sparse_z_create_csr(rvn_sparse_matrix_t *A, int32_t indexing, rvn_int rows, '
            'const rvn_int *start, const RVN_Complex16 *values);',
            'rvn_sparse_status_t RVN_SPARSE_Z_CREATE_CSR(rvn_sparse_matrix_t *A, const int32_t *indexing, '
            'const rvn_int *rows, const void *start, const void *values);',
            'rvn_sparse_status_t rvn_sparse_d_export_csr(rvn_sparse_matrix_t source, int32_t *indexing, '
            'rvn_int *rows, rvn_int **start, double **values);',
            'rvn_sparse_status_t RVN_SPARSE_D_EXPORT_CSR(const rvn_sparse_matrix_t *source, void *indexing, '
            'void *rows, void *start, void *values);'])
        src = read(out, 'ie.cpp', 'sparse')
        self.assertIn('  return rvn_sparse_d_export_csr_i8(*source, static_cast<int32_t *>(indexing), '
                      'static_cast<rvn_int *>(rows), static_cast<rvn_int **>(start), '
                      'static_cast<double **>(values));', src)
        self.assertIn('  return rvn_sparse_z_create_csr_i8(A, *indexing, *rows, static_cast<const rvn_int *>(start), '
                      'static_cast<const RVN_Complex16 *>(values));', src)
        self.assertIn('RVN_SPIE(z_create_csr, Z_CREATE_CSR, (SPHA, A), (SP32, indexing), (SP64, rows), '
                      '(SPIA, start), (SPZA, values))', read(out, 'ie.def', 'sparse'))
        # the core entry is the C-convention name's list
        self.assertIn('rvn_sparse_status_t rvn_sparse_d_export_csr_i8(rvn_sparse_matrix_t source, int32_t *indexing, '
                      'rvn_int *rows, rvn_int **start, double **values);', read(out, 'core_ie.h', 'sparse'))


class SparseRefused(unittest.TestCase):
    CASES = [
        ('[classic.def]\n?foo {s q}: m\n  check: neg m\n', 2, 'precision q'),
        ('[classic.def]\n?foo {s}: m\n  check: bogus m\n', 3, 'test bogus'),
        ('[classic.def]\n?foo {s}: m\n  check: neg q\n', 3, 'no argument q'),
        ('[classic.def]\n?foo {s}: t:C m\n  check: let t\n', 3, 't lists no letters'),
        ('[classic.def]\n?foo {s}: m d:MD\n  check: negzn m d\n', 2, 'd is not compared by a test before'),
        ('[classic.def]\n?foo {s}: m\n  check: mdesc m\n', 3, 'm is no descriptor'),
        ('[classic.def]\n?foo {s}: m job:IA\n  check: jin job 0 1\n', 3, 'control entries count from 1'),
        ('[classic.def]\n?foo {s}: d!:MD\n  check: mdesc d\n', 2, 'a MD argument is only read'),
        ('[classic.def]\n?foo {s}: m\n  check: neg m\n  literal d: lower\n', 4,
         'a precision the record does not give'),
        ('[classic.def]\n?foo {s}: m\n', 2, 'a routine without check:'),
        ('[classic.def]\n?foo {s}: m\n  check: neg m\n?foo {s}: m\n  check: neg m\n', 4, 'sfoo twice'),
        ('?foo {s}: m\n', 1, 'record before the [table]'),
        ('[level1.def]\n', 1, "the family's tables are classic.def, ie.def"),
        ('[ie.def]\ncopy {-}: x\n[ie.def]\n', 3, 'ie.def twice'),
        ('[ie.def]\n?_mv {s}: x:SPAC\n  check: neg x\n', 3, 'an inspector-executor entry checks nothing'),
        ('[ie.def]\n?_mv {s}: x:IA\n', 2, 'kind IA is no inspector-executor kind'),
        ('[ie.def]\n?_mv {s}: alpha:SPS\n', 2, 'an element kind is E, of the precision'),
        ('[ie.def]\n?_mv {s}: values:SPDAP\n', 2, 'an element kind is EAP, of the precision'),
        ('[ie.def]\ncopy {-}: alpha:E\n', 2, 'an element kind needs precisions'),
        ('[ie.def]\ncopy {-}: values:EA\n', 2, 'an element kind needs precisions'),
        ('[ie.def]\n?_mv {-}: x\n', 2, 'a template with ? names its precisions'),
        ('[ie.def]\ncopy {s}: x\n', 2, 'a template without ? has no precisions'),
        ('[ie.def]\n?_mv {s}: y!:SPA\n', 2, '! marks nothing here'),
        ('[ie.def]\n?_mv {s}: op{N,T}\n', 2, 'lists no letters'),
        ('[ie.def]\ncopy {-}: x\ncopy {-}: x\n', 3, 'copy twice'),
    ]

    def test_each_bad_record_is_refused_with_its_line(self):
        assert_refused(self, self.CASES, 'sparse')


if __name__ == '__main__':
    unittest.main()
