#!/usr/bin/env python3
"""The C BLAS generation (cblas_gen.py) on records written here: the C
faces, their layout and derived checks, and the message of each record
it must refuse."""
import re
import unittest

from fixture import run, read, public, assert_refused


class CFaces(unittest.TestCase):
    BLAS = (
        '[t.def]\n'
        '?gemv {s z} void NZ: trans{N,T,C} m n alpha:E a@ge(lda) x@vec(incx) beta:E y!@vec(incy)\n'
        '?hpr {z} void M1: uplo{U,L} n alpha:R x@vec(incx) ap!@hp\n'
        '?odd {s} void NZ: pick{A,Q} n\n')
    RECORDS = (
        '[t.def]\n'
        '/* Products. */\n'
        'cblas_?gemv {s z} void gemv: layout:CBLAYOUT\n'
        '  face: ?gemv\n'
        '  check: neg m; ld lda row ? n : m; zero incy\n'
        'cblas_?hpr {z} void spr: layout:CBLAYOUT\n'
        '  face: ?hpr\n'
        'rvn_?size {s d} rvn_int size: ld sd:E format:CBFORMAT\n'
        '  calls s: 4, 4\n'
        '  calls d: 8, 2\n')

    def setUp(self):
        rc, err, self.out = run(self.RECORDS, 'cblas', self.BLAS)
        self.assertEqual(rc, 0, err)

    def test_a_face_takes_the_blas_arguments_as_c_passes_them(self):
        table = read(self.out, 't.def', 'cblas')
        rows = [l for l in table.splitlines() if l.startswith('RVN_CBLAS')]
        self.assertEqual(rows, [
            'RVN_CBLAS(cblas_sgemv, (rvn_blas__sgemv), void, gemv, (CBLAYOUT, layout), (CBTRANS, trans), (IV, m), '
            '(IV, n), (CBFV, alpha), (F, a), (IV, lda), (F, x), (IV, incx), (CBFV, beta), (FW, y), (IV, incy))',
            'RVN_CBLAS(cblas_zgemv, (rvn_blas__zgemv), void, gemv, (CBLAYOUT, layout), (CBTRANS, trans), (IV, m), '
            '(IV, n), (ZV, alpha), (ZV, a), (IV, lda), (ZV, x), (IV, incx), (ZV, beta), (ZVW, y), (IV, incy))',
            # a real scalar by value, a packed matrix written
            'RVN_CBLAS(cblas_zhpr, (rvn_blas__zhpr), void, spr, (CBLAYOUT, layout), (CBUPLO, uplo), (IV, n), '
            '(CBDV, alpha), (ZV, x), (IV, incx), (ZVW, ap))',
            'RVN_CBLAS(rvn_ssize, (4, 4), rvn_int, size, (IV, ld), (F, sd), (CBFORMAT, format))',
            'RVN_CBLAS(rvn_dsize, (8, 2), rvn_int, size, (IV, ld), (D, sd), (CBFORMAT, format))',
        ])
        self.assertIn('/* Products. */\n#line 3 ', table)
        self.assertEqual(read(self.out, 'cblas.def', 'cblas').count('#include "cblas/t.def"'), 1)

    def test_each_routine_is_a_plain_definition_handing_its_tests_to_the_shape(self):
        src = read(self.out, 't.cpp', 'cblas')
        self.assertIn('#include "cblas/t.hpp"', src)
        self.assertIn('#line 3 ', src)
        self.assertIn('extern "C" RVN_EXPORT RVN_RESULT(void) cblas_zgemv(CBLAS_LAYOUT layout, CBLAS_TRANSPOSE trans, '
                      'rvn_int m, ', src)
        # the positions are the places among the C arguments, layout first
        self.assertIn('rvn::cblas::gemv<rvn_blas__zgemv>("cblas_zgemv", [&](bool row) { return rvn::cblas::First{}'
                      '(m < 0, 3)(lda < rvn::cblas::max1(row ? n : m), 7)(incy == 0, 12).pos; }, '
                      'static_cast<int32_t>(layout), static_cast<int32_t>(trans), m, n, '
                      'static_cast<const RVN_Complex16*>(alpha), ', src)
        self.assertIn('static_cast<RVN_Complex16*>(y), incy);', src)
        # no check: no tests
        self.assertIn('rvn::cblas::spr<rvn_blas__zhpr>("cblas_zhpr", static_cast<int32_t>(layout), ', src)
        self.assertIn('rvn::cblas::size<8, 2>("rvn_dsize", ld, sd, static_cast<int32_t>(format));', src)

    def test_the_header_declares_each_routine_with_its_c_types(self):
        decls, names, declared = public(self.out, 'cblas')
        self.assertEqual(names, ['cblas_sgemv', 'cblas_zgemv', 'cblas_zhpr', 'rvn_ssize', 'rvn_dsize'])
        self.assertEqual(declared, names)
        self.assertEqual(decls[1], 'void cblas_zgemv(CBLAS_LAYOUT layout, CBLAS_TRANSPOSE trans, rvn_int m, rvn_int n, '
                         'const void *alpha, const void *a, rvn_int lda, const void *x, rvn_int incx, '
                         'const void *beta, void *y, rvn_int incy);')
        self.assertEqual(decls[3], 'rvn_int rvn_ssize(rvn_int ld, const float *sd, RVN_COMPACT_FORMAT format);')

    # refused records and their messages, each with its record line
    CASES = [
        ('cblas_?x {s} void adapt:\n  face: ?nowhere\n', ':2: cblas_sx: face snowhere is no BLAS routine'),
        # the BLAS record's line
        ('cblas_?x {s} void adapt:\n  face: ?odd\n', ':4: pick: no C enumeration accepts the letters A,Q'),
        ('cblas_?x {s} void adapt: layout:CBLAYOUT\n  face: ?gemv\n  check: neg k\n',
         ':2: check neg names no argument k'),
        ('cblas_?x {s} void adapt: layout:CBLAYOUT\n  face: ?gemv\n  check: let trans\n',
         ':2: check let: the C-convention shapes test their options themselves'),
        ('cblas_?x {s} void adapt: m\n  face: ?gemv\n', ':2: cblas_sx: an argument named twice'),
        ('cblas_?x {s} void: n\n', ':2: a C-convention record names its shape'),
        ('cblas_x {-} void adapt: a:S\n', ':2: a: kind S in a record without precisions'),
        ('cblas_?x {s} void adapt: n\ncblas_?x {s} void adapt: n\n', ':3: cblas_sx twice'),
        ('cblas_?x {s} void adapt: m layout:CBLAYOUT\n  check: neg m; let layout\n',
         ':2: check let: the layout is tested once, as the first argument'),
        ('cblas_?x {s} void adapt: layout:CBLAYOUT\n  face: ?gemv\n  check: let layout; let trans{N,P}\n',
         ':2: check let trans: trans does not list P'),
        ('cblas_?x {s} void adapt: layout:CBLAYOUT\n  face: ?gemv\n  check: let layout; let m\n',
         ':2: check let m: kind IV is no option enumeration'),
        ('cblas_?x {s} void adapt: layout:CBLAYOUT s:IA\n  check: let layout; gneg s\n',
         ':2: check gneg: a record without groups'),
    ]


class CLayoutChecks(unittest.TestCase):
    """Lists that test the options, the layout and the groups themselves."""
    BLAS = (
        '[t.def]\n'
        '?gemm {d z} void NZ: transa{N,C,T} transb{N,C,T} m n k alpha:E a@ge(lda) b@ge(ldb) beta:E c!@ge(ldc)\n'
        '?herk {z} void M1: uplo{U,L} trans{N,C} n k alpha:R a@he(lda) beta:R c!@ge(ldc)\n'
        '?gemm_alloc {d} ADDR NZ: identifier{A,B} m n k\n')
    RECORDS = (
        '[t.def]\n'
        'cblas_?gemm {d z} void gemm: layout:CBLAYOUT\n'
        '  face: ?gemm\n'
        '  check: let transa; neg m; let layout; ld lda rvn::cblas::stored_ld(row, transa, m, k); ld ldc row ? n : m\n'
        'cblas_?herk {z} void herk: layout:CBLAYOUT\n'
        '  face: ?herk\n'
        '  check: let uplo; let trans; let layout; ld ldc n\n'
        'cblas_?gemmt {z} void gemmt: layout:CBLAYOUT\n'
        '  face: ?gemm\n'
        '  check: let transa{N,T}; let layout\n'
        'cblas_?gemm_alloc {d} ADDR gemm_alloc:\n'
        '  face: ?gemm_alloc\n'
        '  check: let identifier; neg m\n'
        'cblas_?gemm_batch {d} void gemm_batch: layout:CBLAYOUT transa:CBTRANSA{N,T,C} m:IA lda:IA count sizes:IA\n'
        '  groups: count\n'
        '  check: let layout; neg count; glet transa; gneg m; gld lda row ? 1 : m[i]; gsize sizes\n')

    def setUp(self):
        rc, err, self.out = run(self.RECORDS, 'cblas', self.BLAS)
        self.assertEqual(rc, 0, err)
        self.src = read(self.out, 't.cpp', 'cblas')

    def test_the_layout_splits_the_list_into_the_tests_before_and_after_it(self):
        # the letters become the enumeration's values; the layout is the
        # shape's to test between the two chains
        self.assertIn('rvn::cblas::exchanged("cblas_dgemm", [&]() { return rvn::cblas::First{}'
                      '(!(rvn::cblas::in_range(static_cast<int32_t>(transa), 111, 113)), 2)(m < 0, 4).pos; }, '
                      '[&](bool row) { return rvn::cblas::First{}'
                      '(lda < rvn::cblas::max1(rvn::cblas::stored_ld(row, transa, m, k)), 9)'
                      '(ldc < rvn::cblas::max1(row ? n : m), 14).pos; }, static_cast<int32_t>(layout), ', self.src)

    def test_the_letters_accepted_are_the_blas_ones_or_fewer_named(self):
        cases = [
            ('cblas_zherk', '(!(rvn::cblas::in_range(static_cast<int32_t>(uplo), 121, 122)), 2)'
                            '(!(static_cast<int32_t>(trans) == 111 || static_cast<int32_t>(trans) == 113), 3)'),
            ('cblas_zgemmt', '(!(rvn::cblas::in_range(static_cast<int32_t>(transa), 111, 112)), 2)'),
            # no layout: one chain without a path
            ('cblas_dgemm_alloc', '(!(rvn::cblas::in_range(static_cast<int32_t>(identifier), 161, 162)), 1)'
                                  '(m < 0, 2).pos; }, static_cast<int32_t>(identifier)'),
        ]
        for name, chain in cases:
            with self.subTest(name=name):
                self.assertRegex(self.src, f'"{name}", \\[&\\]\\(\\) {{ return rvn::cblas::First{{}}' + re.escape(chain))

    def test_group_tests_run_over_every_group_and_the_sizes_last(self):
        self.assertIn('[&](bool row) { return rvn::cblas::Groups{count}(count < 0, 5)'
                      '(transa, 2, [&](rvn_int i) { return '
                      '!(rvn::cblas::in_range(reinterpret_cast<const int32_t*>(transa)[i], 111, 113)); })'
                      '(m, 3, [&](rvn_int i) { return m[i] < 0; })'
                      '(lda, 4, [&](rvn_int i) { return lda[i] < rvn::cblas::max1(row ? 1 : m[i]); })'
                      '.sizes(sizes, 6).pos; }', self.src)


class CDerivedChecks(unittest.TestCase):
    """A face without a check: list tests what its BLAS routine tests, by
    the layout rule; the expected chains are the lists these routines were
    written with by hand."""
    BLAS = (
        '[t.def]\n'
        '?ger {d} void NZ: m n alpha:E x@vec(incx) y@vec(incy) a!@ge(lda)\n'
        '  check: neg m; neg n; zero incx; zero incy; ld lda m\n'
        '?gbmv {d} void M1: trans{N,T,C} m n kl ku alpha:E a@gb(lda) x@vec(incx) beta:E y!@vec(incy)\n'
        '  check: let trans; neg m; neg n; neg kl; neg ku; if lda *lda < rvn::dim_sum(*kl, *ku, 1); zero incx; zero incy\n'
        '?symm {d} void M1: side{L,R} uplo{U,L} m n alpha:E a@sy(lda) b@ge(ldb) beta:E c!@ge(ldc)\n'
        '  pre: const rvn_int rows = rvn::letter_is(side, "L") ? *m : *n;\n'
        '  check: let side; let uplo; neg m; neg n; ld lda rows; ld ldb m; ld ldc m\n'
        '?syrk {d} void M1: uplo{U,L} trans{N,T,C} n k alpha:E a@sy(lda) beta:E c!@ge(ldc)\n'
        '  pre: const rvn_int rows = rvn::letter_is(trans, "N") ? *n : *k;\n'
        '  check: let uplo; let trans; neg n; neg k; ld lda rows; ld ldc n\n'
        '?gemm {z} void NZ: transa{N,C,T} transb{N,C,T} m n k alpha:E a@ge(lda) b@ge(ldb) beta:E c!@ge(ldc)\n'
        '  pre: const rvn_int nrowa = rvn::letter_is(transa, "N") ? *m : *k; const rvn_int nrowb = rvn::letter_is(transb, "N") ? *k : *n;\n'
        '  check: let transa; let transb; neg m; neg n; neg k; ld lda nrowa; ld ldb nrowb; ld ldc m\n'
        '?gemm_compute {d} void NZ: transa{N,C,P,T} transb{N,C,P,T} m n k a@ge(lda) b@ge(ldb) beta:E c!@ge(ldc)\n'
        '  pre: const rvn_int nrowa = rvn::letter_is(transa, "N") ? *m : *k; const rvn_int nrowb = rvn::letter_is(transb, "N") ? *k : *n;\n'
        '  check: let transa; let transb; neg m; neg n; neg k; if lda !rvn::letter_is(transa, "P") && *lda < rvn::max1(nrowa); if ldb !rvn::letter_is(transb, "P") && *ldb < rvn::max1(nrowb); ld ldc m\n'
        '?gemm_pack {d} void NZ: identifier{A,B} trans{N,C,T} m n k alpha:E src@ge(ld) buffer!:E\n'
        '  pre: const rvn_int nrows = (rvn::letter_is(identifier, "A") ? (rvn::letter_is(trans, "N") ? *m : *k) : '
        '(rvn::letter_is(trans, "N") ? *k : *n));\n'
        '  check: let identifier; let trans; neg m; neg n; neg k; ld ld nrows\n'
        '?odd {d} void NZ: n a@ge(lda)\n'
        '  check: if lda bigger(*lda)\n')
    RECORDS = (
        '[t.def]\n'
        'cblas_?ger {d} void ger: layout:CBLAYOUT\n'
        '  face: ?ger\n'
        'cblas_?gbmv {d} void gbmv: layout:CBLAYOUT\n'
        '  face: ?gbmv\n'
        'cblas_?symm {d} void symm: layout:CBLAYOUT\n'
        '  face: ?symm\n'
        'cblas_?syrk {d} void syrk: layout:CBLAYOUT\n'
        '  face: ?syrk\n'
        'cblas_?gemm {z} void gemm: layout:CBLAYOUT\n'
        '  face: ?gemm transa{N,T}\n'
        'cblas_?gemm_compute {d} void gemm_compute: layout:CBLAYOUT\n'
        '  face: ?gemm_compute\n'
        'cblas_?gemm_pack {d} void gemm_pack: layout:CBLAYOUT\n'
        '  face: ?gemm_pack buffer=dest\n')

    def setUp(self):
        rc, err, self.out = run(self.RECORDS, 'cblas', self.BLAS)
        self.assertEqual(rc, 0, err)
        self.src = read(self.out, 't.cpp', 'cblas')

    def test_each_face_tests_what_its_blas_routine_tests_on_both_paths(self):
        cases = [
            # Level 2: the dimensions, the leading dimension (m and n
            # exchanged on the row-major path), the increments, the BLAS
            # order notwithstanding; a sum in either order is one bound
            ('cblas_dger', '[&](bool row) { return rvn::cblas::First{}(m < 0, 2)(n < 0, 3)'
                           '(lda < rvn::cblas::max1(row ? n : m), 10)(incx == 0, 6)(incy == 0, 8).pos; }'),
            ('cblas_dgbmv', '[&](bool row) { return rvn::cblas::First{}(m < 0, 3)(n < 0, 4)(kl < 0, 5)(ku < 0, 6)'
                            '(lda < rvn::dim_sum(kl, ku, 1), 9)(incx == 0, 11)(incy == 0, 14).pos; }'),
            # the other side and the other dimension: one reading
            ('cblas_dsymm', '[&](bool row) { return rvn::cblas::First{}(lda < rvn::cblas::max1(side == CblasLeft ? m : n), 8)'
                            '(ldb < rvn::cblas::max1(row ? n : m), 10)(ldc < rvn::cblas::max1(row ? n : m), 13).pos; }'),
            # the transpose turned into its opposite: the operand as stored
            ('cblas_dsyrk', '[&](bool row) { return rvn::cblas::First{}'
                            '(lda < rvn::cblas::max1(rvn::cblas::stored_ld(row, trans, n, k)), 8)'
                            '(ldc < rvn::cblas::max1(n), 11).pos; }'),
            # the factors exchanged, fewer letters named by the face
            ('cblas_zgemm', '[&]() { return rvn::cblas::First{}'
                            '(!(rvn::cblas::in_range(static_cast<int32_t>(transa), 111, 112)), 2)'
                            '(!(rvn::cblas::in_range(static_cast<int32_t>(transb), 111, 113)), 3)'
                            '(m < 0, 4)(n < 0, 5)(k < 0, 6).pos; }, [&](bool row) { return rvn::cblas::First{}'
                            '(lda < rvn::cblas::max1(rvn::cblas::stored_ld(row, transa, m, k)), 9)'
                            '(ldb < rvn::cblas::max1(rvn::cblas::stored_ld(row, transb, k, n)), 11)'
                            '(ldc < rvn::cblas::max1(row ? n : m), 14).pos; }'),
            ('cblas_dgemm_compute', '[&](bool row) { return rvn::cblas::First{}(transa != RVN_CBLAS_PACKED && '
                                    'lda < rvn::cblas::max1(rvn::cblas::stored_ld(row, transa, m, k)), 8)'
                                    '(transb != RVN_CBLAS_PACKED && '
                                    'ldb < rvn::cblas::max1(rvn::cblas::stored_ld(row, transb, k, n)), 10)'
                                    '(ldc < rvn::cblas::max1(row ? n : m), 13).pos; }'),
            # the other operand and the dimensions exchanged, inside a
            # choice both paths make alike; the buffer under its C name
            ('cblas_dgemm_pack', '[&](bool row) { return rvn::cblas::First{}(ld < rvn::cblas::max1('
                                 'identifier == RVN_CBLAS_A_MATRIX ? rvn::cblas::stored_ld(row, trans, m, k) : '
                                 'rvn::cblas::stored_ld(row, trans, k, n)), 9).pos; }'),
        ]
        for name, chain in cases:
            with self.subTest(name=name):
                self.assertIn(f'("{name}", ', self.src)
                line = next(l for l in self.src.splitlines() if f'("{name}", ' in l)
                self.assertIn(chain, line)

    def test_an_exchanging_shape_has_both_calls_written_out(self):
        # the factors, their transposes and dimensions exchanged on the
        # row-major path; a symmetric update's transpose through kTransR
        self.assertIn('rvn_blas__zgemm(row ? rvn::cblas::kTrans[static_cast<int32_t>(transb) - 111] : '
                      'rvn::cblas::kTrans[static_cast<int32_t>(transa) - 111], '
                      'row ? rvn::cblas::kTrans[static_cast<int32_t>(transa) - 111] : '
                      'rvn::cblas::kTrans[static_cast<int32_t>(transb) - 111], row ? &n : &m, row ? &m : &n, &k, '
                      'rvn::cblas::pass(static_cast<const RVN_Complex16*>(alpha)), '
                      'row ? static_cast<const RVN_Complex16*>(b) : static_cast<const RVN_Complex16*>(a), '
                      'row ? &ldb : &lda, ', self.src)
        self.assertIn('return rvn::cblas::exchanged("cblas_dsyrk", [&]() {', self.src)
        # the other operand on the row-major path; the buffer under its C name
        self.assertIn('rvn_blas__dgemm_pack(row ? rvn::cblas::kIdent[1 - (static_cast<int32_t>(identifier) - 161)] : '
                      'rvn::cblas::kIdent[static_cast<int32_t>(identifier) - 161], ', self.src)
        self.assertIn('rvn::cblas::pass(alpha), src, &ld, dest);', self.src)
        self.assertIn('rvn_blas__dsyrk(row ? rvn::cblas::kUplo[1 - (static_cast<int32_t>(uplo) - 121)] : '
                      'rvn::cblas::kUplo[static_cast<int32_t>(uplo) - 121], '
                      'row ? rvn::cblas::kTransR[static_cast<int32_t>(trans) - 111] : '
                      'rvn::cblas::kTrans[static_cast<int32_t>(trans) - 111], &n, &k, rvn::cblas::pass(alpha), a, &lda, '
                      'rvn::cblas::pass(beta), c, &ldc);', self.src)

    CASES = [
        ('cblas_?x {d} void adapt: layout:CBLAYOUT\n  face: ?ger\n',
         ':2: cblas_dx: the shape adapt has no row-major rule to derive its tests by'),
        ('cblas_?x {z} void gemm: layout:CBLAYOUT\n  face: ?gemm transa{N,P}\n',
         ':2: check let transa: transa does not list P'),
        ('cblas_?x {z} void gemm: layout:CBLAYOUT\n  face: ?gemm transa\n',
         ':2: face: transa: an option and the letters the C routine accepts'),
        ('cblas_?x {z} void gemm: layout:CBLAYOUT\n  face: ?gemm m{N}\n',
         ':2: cblas_zx: the face narrows m, which is not tested there'),
        ('cblas_?x {z} void gemm: layout:CBLAYOUT\n  face: ?gemm transa{N,T}\n  check: neg m\n',
         ':2: face: a record that states its tests narrows the letters in them'),
        ('cblas_?x {d} void gemm_pack: layout:CBLAYOUT\n  face: ?gemm_pack ld=lead\n',
         ':2: face: ld=lead: the BLAS routine has no untested argument ld'),
        ('cblas_?x {d} void gemv: layout:CBLAYOUT\n  face: ?odd\n',
         # the BLAS record's line
         ':21: a C-convention face cannot read the test \'bigger(*lda)\''),
    ]

    def test_a_face_whose_tests_cannot_be_derived_is_refused(self):
        for body, message in self.CASES:
            with self.subTest(body=body):
                rc, err, _ = run('[t.def]\n' + body, 'cblas', self.BLAS)
                self.assertEqual(rc, 1)
                self.assertIn('routines.rows' + message, err)


class CDerivedBatchAndKindChecks(unittest.TestCase):
    """A batch face tests the layout and the group count, then its BLAS
    routine's tests of every group by the layout rule, then the group
    sizes; a face clause gives the C kind the BLAS record cannot tell."""
    BLAS = (
        '[t.def]\n'
        '?trsm_batch {d} void M1: side:CG{L,R} uplo:CG{U,L} transa:CG{N,T,C} diag:CG{U,N} m:IG n:IG alpha:E '
        'a:V lda:IG b!:V ldb:IG group_count group_size:IG\n'
        '  groups: group_count\n'
        '  check: glet side; glet uplo; glet transa; glet diag; gneg m; gneg n; '
        'gld lda rvn::letter_is(&side[i], "L") ? m[i] : n[i]; gld ldb m[i]\n'
        'gemm_s8u8s32 {-} void NZ: transa{N,T} transb{N,T} offsetc{F,C,R} m n k alpha:F a:S8 lda ao:S8 '
        'b:U8 ldb bo:S8 beta:F c!:S32 ldc co:S32\n'
        '  check: let transa; let transb; let offsetc; neg m; neg n; neg k; '
        'ld lda rvn::letter_is(transa, "N") ? *m : *k; ld ldb rvn::letter_is(transb, "N") ? *k : *n; ld ldc m\n')
    RECORDS = (
        '[t.def]\n'
        'cblas_?trsm_batch {d} void trsm_batch: layout:CBLAYOUT\n'
        '  face: ?trsm_batch a:PA b!:PA\n'
        'cblas_gemm_s8u8s32 {-} void gemm_int: layout:CBLAYOUT\n'
        '  face: gemm_s8u8s32 a:V ao:CBS8V b:V bo:CBS8V\n')

    def setUp(self):
        rc, err, self.out = run(self.RECORDS, 'cblas', self.BLAS)
        self.assertEqual(rc, 0, err)
        self.src = read(self.out, 't.cpp', 'cblas')

    def test_a_batch_tests_layout_count_groups_then_sizes_under_its_c_names(self):
        self.assertIn(
            '("cblas_dtrsm_batch", [&]() { return rvn::cblas::Groups{group_count}.pos; }, '
            '[&](bool row) { return rvn::cblas::Groups{group_count}(group_count < 0, 13)'
            '(side_array, 2, [&](rvn_int i) { return !(rvn::cblas::in_range('
            'reinterpret_cast<const int32_t*>(side_array)[i], 141, 142)); })', self.src)
        # the side and the dimensions both change on the row-major path:
        # one reading; the size test the C routine's own
        self.assertIn('(lda_array, 10, [&](rvn_int i) { return lda_array[i] < rvn::cblas::max1('
                      'side_array[i] == CblasLeft ? m_array[i] : n_array[i]); })'
                      '(ldb_array, 12, [&](rvn_int i) { return ldb_array[i] < rvn::cblas::max1('
                      'row ? n_array[i] : m_array[i]); }).sizes(group_size, 14).pos; }', self.src)
        decls, _, _ = public(self.out, 'cblas')
        self.assertIn('const double **a_array, const rvn_int *lda_array, double **b_array, ', decls[0])

    def test_an_integer_product_takes_the_kinds_its_face_clause_gives(self):
        decls, _, _ = public(self.out, 'cblas')
        self.assertIn('float alpha, const void *a, rvn_int lda, int8_t ao, const void *b, rvn_int ldb, '
                      'int8_t bo, float beta, int32_t *c, rvn_int ldc, const int32_t *co)', decls[1])
        self.assertIn('(ldc < rvn::cblas::max1(row ? n : m), 17)', self.src)

    def test_a_kind_for_no_argument_is_refused(self):
        rc, err, _ = run('[t.def]\ncblas_?x {d} void trsm_batch: layout:CBLAYOUT\n  face: ?trsm_batch q:PA\n',
                         'cblas', self.BLAS)
        self.assertEqual(rc, 1)
        self.assertIn('routines.rows:2: face: q:PA: the BLAS routine has no argument q', err)


class Refused(unittest.TestCase):
    CASES = [
        ('?x {s} void NZ: n\n  check: neg m\n', 'check neg names no argument m'),
        ('?x {s} void NZ: n uplo\n  check: let uplo\n', 'uplo has no letters to test'),
        ('?x {s} void NZ: n a:Q\n', 'kind Q of a is not in the kind vocabulary'),
        ('?x {s} void NZ: n a@zz(lda)\n', 'storage form zz'),
        ('?x {s} void NZ: n a@ge\n', 'names its increment or leading dimension'),
        ('?x {s} void NZ: n ap@sp(ld)\n', 'a packed matrix has no leading dimension'),
        ('?x {s s} void NZ: n\n', 'sx twice'),
        ('?x {q} void NZ: n\n', 'precision q'),
        ('?x {-} void NZ: n\n', 'a template with ? names its precisions'),
        ('x {-} void NZ: a:E\n', 'kind E in a record without precisions'),
        ('?x {c} E NZ: n\n', 'a complex result is returned through res'),
        ('?x {s} void NZ: n n\n', 'an argument named twice'),
        ('?x {s} void NZ: n\n  check: ld n\n', 'check ld n needs an expression'),
        ('?x {s} void NZ: n\n  when: 1\n', 'unknown clause when'),
        ('?x {s} void NZ: n\n', 'core: who computes the routine in the stand-in (openblas or own)'),
        ('?x {s} void NZ: n\n  core: elsewhere\n', 'core: elsewhere is none of openblas, own'),
        ('?x_direct {s} void: n\n  direct: (*n < 9)\n  core: own\n', 'a dispatcher has no core entry of its own'),
        ('?x {s} void NZ: n s:IG\n  check: gsize s\n', 'check gsize: a test of the C-convention batches'),
    ]

    def test_each_bad_record_is_refused_with_its_line(self):
        assert_refused(self, [('[t.def]\n' + body, 2, message) for body, message in self.CASES])
        for body, message in CFaces.CASES:
            with self.subTest(body=body):
                rc, err, _ = run('[t.def]\n' + body, 'cblas', CFaces.BLAS)
                self.assertEqual(rc, 1)
                self.assertIn('routines.rows' + message, err)


if __name__ == '__main__':
    unittest.main()
