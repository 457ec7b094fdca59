#!/usr/bin/env python3
"""The C LAPACK generation (lapacke_gen.py) on records written here: the
wrappers of a good record, the types of each precision, and the message
of each record it must refuse."""
import os
import re
import shutil
import subprocess
import sys
import unittest

from fixture import ROOT, GEN, run, read, public, assert_refused


class Lapacke(unittest.TestCase):
    """The C interface: each matrix stated once gives its NaN check, its
    row-major test and its copy; a workspace its query."""
    RECORDS = (
        '[t]\n'
        '/* Solves. */\n'
        '?gesv {s z}: n nrhs a!@ge(n,n;lda) ipiv:IAW b!@ge(n,nrhs;ldb)\n'
        '?sytrd {s}: uplo:CV n a!@sy(uplo,n;lda) d:WR e:WR tau:WE\n'
        '  ws: work@q(lwork) iwork:IAW@pre(n)\n'
        '?pptrs {d}: uplo:CV n nrhs ap@pp(uplo,n) b!@ge(n,nrhs;ldb)\n'
        '  nans: ((-5, 1, pp(n, ap)))\n'
        '?lacgv {c} NOLAYOUT noinfo: n x:WE@v(n) incx\n'
        "?geev {s}: jobvl:CV n a!@ge(n,n;lda) vl>@ge(n,n;ldvl)?(LAPACKE_lsame(jobvl,'v'))\n")

    def setUp(self):
        rc, err, self.out = run(self.RECORDS, 'lapacke')
        self.assertEqual(rc, 0, err)

    def test_rows_carry_the_derived_facets(self):
        table = read(self.out, 'routines.def', 'lapacke')
        rows = [l for l in table.splitlines() if l.startswith('RVN_LAPACKE_ROW')]
        self.assertEqual(rows, [
            'RVN_LAPACKE_ROW(gesv, RVN_LKP_SZ, STATUS, ((I, n), (I, nrhs), (WE, a), (I, lda), (IA, ipiv), (WE, b), '
            '(I, ldb)), (), ((-4, 1, ge(n, n, a, lda)), (-7, 1, ge(n, nrhs, b, ldb))), (), ((lda, n, -5, 1), '
            '(ldb, nrhs, -8, 1)), ((a, lda, ge, n, n, 1, 1, 1), (b, ldb, ge, n, nrhs, 1, 1, 1)), (), '
            '(LAPACK, gesv, INFO, n, nrhs, a, lda, ipiv, b, ldb), 0, ())',
            'RVN_LAPACKE_ROW(sytrd, RVN_LKP_S, STATUS, ((C, uplo), (I, n), (WE, a), (I, lda), (WR, d), (WR, e), '
            '(WE, tau)), ((WE, work), (I, lwork), (IA, iwork)), ((-4, 1, sy(uplo, n, a, lda))), '
            '((iwork, PRE, n, NOSIZE, 1), (work, Q, 0, lwork, 1)), ((lda, n, -5, 1)), '
            '((a, lda, sy(uplo), n, n, 1, 1, 1)), (), (LAPACK, sytrd, INFO, uplo, n, a, lda, d, e, tau, work, lwork, '
            'iwork), lwork == -1, ())',
            'RVN_LAPACKE_ROW(pptrs, RVN_LKP_D, STATUS, ((C, uplo), (I, n), (I, nrhs), (CE, ap), (WE, b), (I, ldb)), (), '
            '((-5, 1, pp(n, ap))), (), ((ldb, nrhs, -7, 1)), ((ap, NOLD, pp(uplo, n), ::rvn::lapacke::packed_copy(n), '
            '1, 1, 1, 0), (b, ldb, ge, n, nrhs, 1, 1, 1)), (), (LAPACK, pptrs, INFO, uplo, n, nrhs, ap, b, ldb), 0, ())',
            # without a layout the first argument is position 1; a core without info
            'RVN_LAPACKE_ROW(lacgv, RVN_LKP_C, NOLAYOUT, ((I, n), (WE, x), (I, incx)), (), ((-2, 1, v(n, x))), (), (), '
            '(), (), (LAPACK, lacgv, NOINFO, n, x, incx), 0, ())',
            # a matrix only written, and only when a letter asks for it: no NaN check, a copy on condition
            'RVN_LAPACKE_ROW(geev, RVN_LKP_S, STATUS, ((C, jobvl), (I, n), (WE, a), (I, lda), (WE, vl), (I, ldvl)), (), '
            '((-4, 1, ge(n, n, a, lda))), (), ((lda, n, -5, 1), (ldvl, n, -7, 1)), ((a, lda, ge, n, n, 1, 1, 1), '
            "(vl, ldvl, ge, n, n, LAPACKE_lsame(jobvl,'v'), 0, 1)), (), (LAPACK, geev, INFO, jobvl, n, a, lda, vl, ldvl), "
            '0, ())',
        ])
        self.assertIn('/* Solves. */\n#line 3 ', table)

    def test_rows_spell_the_kinds_by_their_row_letters(self):
        # the records name a kind (CV, IV, IAW, ES), the rows and the C
        # side's row macros spell its letter (C, I, IA, S)
        rc, err, out = run('[t]\n?laset {s}: uplo:CV m n alpha:ES@s a!@ge(m,n;lda) piv:IAW\n'
                           '  wargs: ((WE, work), (IV, lwork))\n', 'lapacke')
        self.assertEqual(rc, 0, err)
        self.assertIn('RVN_LAPACKE_ROW(laset, RVN_LKP_S, STATUS, ((C, uplo), (I, m), (I, n), (S, alpha), (WE, a), '
                      '(I, lda), (IA, piv)), ((WE, work), (I, lwork)), ', read(out, 'routines.def', 'lapacke'))
        self.assertIn('rvn_int LAPACKE_slaset_work(int matrix_layout, char uplo, rvn_int m, rvn_int n, float alpha, '
                      'float *a, rvn_int lda, rvn_int *piv, float *work, rvn_int lwork);',
                      read(out, 'declarations.h', 'lapacke'))

    def test_size_terms_saturate(self):
        # each operand of a sum, difference or product of the arguments,
        # and a number for a branch of a choice, is a saturating integer in
        # the table and in both levels; a term without one stays as written
        rc, err, out = run('[t]\n?pteqr {d}: compz:CV n d!@v(n) e!@v(n-1) z!@ge(n,n;ldz)\n'
                           "  ws: work:WR@pre(LAPACKE_lsame(compz,'n')?1:max1(4*n-4))\n", 'lapacke')
        self.assertEqual(rc, 0, err)
        table = read(out, 'routines.def', 'lapacke')
        self.assertIn('(-5, 1, v(::rvn::lapacke::sat(n) - 1, e))', table)
        self.assertIn("(work, PRE, LAPACKE_lsame(compz, 'n') ? ::rvn::lapacke::sat(1) : "
                      'max1(4 * ::rvn::lapacke::sat(n) - 4), NOSIZE, 1)', table)
        self.assertIn('(-6, 1, ge(n, n, z, ldz))', table)
        src = read(out, 't.cpp', 'lapacke')
        self.assertIn('::rvn::lapacke::x::_nancheck(::rvn::lapacke::sat(n) - 1, e, 1)', src)

    def test_both_levels_are_plain_definitions(self):
        src = read(self.out, 't.cpp', 'lapacke')
        self.assertIn('extern "C" RVN_EXPORT ::rvn::lapacke::status_result::type LAPACKE_zgesv_work(int matrix_layout, '
                      'rvn_int n, rvn_int nrhs, RVN_Complex16 * a, rvn_int lda, rvn_int * ipiv, RVN_Complex16 * b, '
                      'rvn_int ldb) {', src)
        self.assertIn('__asm__("rvn_lapack__zgesv_")', src)
        self.assertIn('  if (lda < n) {\n    LAPACKE_xerbla(kName, -5);\n    return rvn_res::code(-5);\n  }\n', src)
        # the high level sizes the queried array by a query through the middle level
        self.assertIn('work = &rvn_q_work; lwork = -1;', src)
        # both definitions start on the record's line
        self.assertRegex(src, r'void ssytrd\(\) __asm__\("rvn_lapack__ssytrd_"\) __attribute__\(\(weak\)\); }\n'
                              r'#line 4 "[^"]*lapacke/routines.rows"\nextern "C" RVN_EXPORT ::rvn::lapacke::status_result::type '
                              r'LAPACKE_ssytrd_work\(')
        self.assertRegex(src, r'\n#line 4 "[^"]*lapacke/routines.rows"\nextern "C" RVN_EXPORT '
                              r'::rvn::lapacke::status_result::type LAPACKE_ssytrd\(')

    def test_the_header_declares_both_levels(self):
        decls, names, declared = public(self.out, 'lapacke')
        self.assertEqual(declared, names)
        self.assertEqual(names[:6], ['LAPACKE_sgesv', 'LAPACKE_sgesv_work', 'LAPACKE_zgesv', 'LAPACKE_zgesv_work',
                                     'LAPACKE_ssytrd', 'LAPACKE_ssytrd_work'])
        # the middle level takes the work arrays; without a layout none
        self.assertEqual(decls[4:6], [
            'rvn_int LAPACKE_ssytrd(int matrix_layout, char uplo, rvn_int n, float *a, rvn_int lda, float *d, '
            'float *e, float *tau);',
            'rvn_int LAPACKE_ssytrd_work(int matrix_layout, char uplo, rvn_int n, float *a, rvn_int lda, float *d, '
            'float *e, float *tau, float *work, rvn_int lwork, rvn_int *iwork);'])
        self.assertEqual(decls[8], 'rvn_int LAPACKE_clacgv(rvn_int n, RVN_Complex8 *x, rvn_int incx);')
        # a real result in the real type of the precision
        rc, err, out = run('[t]\n?lange {c} REAL: norm:CV m n a@ge(m,n;lda)\n  ws: work:WR@pre(m)\n', 'lapacke')
        self.assertEqual(rc, 0, err)
        decls, _, _ = public(out, 'lapacke')
        self.assertEqual(decls, [
            'float LAPACKE_clange(int matrix_layout, char norm, rvn_int m, rvn_int n, const RVN_Complex8 *a, '
            'rvn_int lda);',
            'float LAPACKE_clange_work(int matrix_layout, char norm, rvn_int m, rvn_int n, const RVN_Complex8 *a, '
            'rvn_int lda, float *work);'])

    def test_only_the_statements_that_apply_are_written(self):
        src = read(self.out, 't.cpp', 'lapacke')
        # the generator decides the constant conditions of the records
        for form in ('(1)', '(0)', 'if (true)', '(false', 'NOLD', 'NOSIZE', 'maybe_unused', 'rvn_no_ld',
                     'refusal', 'rvn_scratch', 'rvn_ran'):
            with self.subTest(form=form):
                self.assertNotIn(form, src)

        def body(name):
            return re.search(r'\n[^\n]* ' + name + r'\(.*?\n}\n', src, re.S).group(0)

        # a copy taken only when a letter asks for it keeps its condition;
        # a matrix only written is cleared, not converted in, and goes back
        # only when the core ran
        geev = body('LAPACKE_sgeev_work')
        self.assertIn("if (LAPACKE_lsame(jobvl,'v')) {\n    rvn_t_vl = rvn_copies.take<", geev)
        self.assertIn("if (LAPACKE_lsame(jobvl,'v')) {\n    ::rvn::lapacke::clear(rvn_t_vl, ", geev)
        self.assertIn("if ((LAPACKE_lsame(jobvl,'v')) && (rvn_info >= 0)) {\n    ::rvn::lapacke::put_back(", geev)
        self.assertNotIn('conv_ge{}(::rvn::lapacke::kRowMajor, n, n, vl,', geev)
        # an array only read is converted in and never put back; a packed
        # copy is its one block
        pptrs = body('LAPACKE_dpptrs_work')
        self.assertIn('conv_pp{{}, uplo, n}(::rvn::lapacke::kRowMajor, ::rvn::lapacke::packed_copy(n), 1, ap, 0, '
                      'rvn_t_ap, rvn_ldt_ap);', pptrs)
        self.assertIn('rvn_copies.take<::rvn::lapacke::pointee<decltype(ap)>>(rvn_ldt_ap);', pptrs)
        self.assertNotIn('put_back(::rvn::lapacke::conv_pp', pptrs)
        # no work array: the high level hands its arguments on as they are
        gesv = body('LAPACKE_zgesv')
        self.assertNotIn('rvn_work', gesv)
        self.assertNotIn('::rvn::lapacke::sat', gesv)
        self.assertIn('::rvn::lapacke::sat n{rvn_keep_n};', body('LAPACKE_ssytrd'))
        # without a layout and without NaN checks nothing is tested first
        lacgv = body('LAPACKE_clacgv')
        self.assertNotIn('kName', body('LAPACKE_clacgv_work'))
        self.assertIn('if (LAPACKE_get_nancheck()) {', lacgv)

    def test_a_refusing_conversion_reports_its_status(self):
        # the vocabulary says which conversions may refuse their block: the
        # middle level reports such a refusal and returns it; the others'
        # calls are plain statements
        rc, err, out = run('[t]\n?larfb {d}: storev:CV direct:CV k v@ge(m,n;ldv) c!@ge(m,n;ldc)\n'
                           '  copies: ((v, ldv, larfb_v(storev, direct, k), m, n, 1, 1, 0), (c, ldc, ge, m, n, 1, 1, 1))\n',
                           'lapacke')
        self.assertEqual(rc, 0, err)
        src = read(out, 't.cpp', 'lapacke')
        self.assertIn('if (const rvn_int rvn_refused = ::rvn::lapacke::conv_larfb_v{{}, storev, direct, k}'
                      '(::rvn::lapacke::kRowMajor, m, n, v, ldv, rvn_t_v, rvn_ldt_v)) {', src)
        self.assertIn('LAPACKE_xerbla(kName, rvn_refused);\n    return rvn_res::code(rvn_refused);', src)
        self.assertIn('\n  ::rvn::lapacke::conv_ge{}(::rvn::lapacke::kRowMajor, m, n, c, ldc, rvn_t_c, rvn_ldt_c);', src)
        # the C spelling of each and the check of what its call returns
        conv = read(out, 'conversions.hpp', 'lapacke')
        self.assertIn('#define RVN_LK_CONV_hb(uplo, kd) ::rvn::lapacke::conv_hb{{uplo, kd}}\n', conv)
        self.assertIn('#define RVN_LK_CONV_hs ::rvn::lapacke::conv_hs{}\n', conv)
        self.assertRegex(conv, r'static_assert\(std::is_same_v<decltype\(std::declval<const ::rvn::lapacke::conv_larfb_v&>'
                               r'\(\)\([^;]*\)\), rvn_int>')

    def test_each_bad_record_is_refused_with_its_line(self):
        # a record's own faults name its line, a clause's its clause's line
        cases = [
            ('[t]\n?x {s}: n a@ge(n,n)\n', 2, 'names its leading dimension'),
            ('[t]\n?x {s}: n a@ge(n;lda)\n', 2, 'a ge unit takes (m, n; ld)'),
            ('[t]\n?x {s}: n ap@sp(uplo,n;ld)\n', 2, 'a sp unit has no leading dimension'),
            ('[t]\n?x {s}: n a@zz(n)\n', 2, 'storage form zz'),
            ('[t]\n?x {s}: n a:Q\n', 2, 'argument kind Q'),
            # a letter the rows spell is no kind of the records
            ('[t]\n?x {s}: n uplo:C\n', 2, 'argument kind C'),
            ('[t]\n?x {s}: n\n  wargs: ((WE, work), (I, lwork))\n', 2, 'wargs: argument kind I'),
            ('[t]\n?x {q}: n\n', 2, 'precision set q'),
            ('[t]\n?x {s} FANCY: n\n', 2, 'variant FANCY'),
            ('[t]\n?x {s} NOLAYOUT REAL: n\n', 2, 'variant NOLAYOUT REAL'),
            ('[t]\nx {s}: n\n', 2, 'record head: ?name {precisions}'),
            ('[t]\n?x {s}: n\n  ws: work@q(lwork)\n  when: 1\n', 4, 'unknown line when'),
            ('[t]\n?x {s}: n\n  nans: ()\n  nans: ()\n', 4, 'nans twice'),
            ('[t]\n?x {s}: n\n  zero: w\n', 3, 'zero: array@(count)?(condition)'),
            ('[t]\n?x {s}: n a@ge(n,n;lda)\n  nans: ((-2, 1, ge(n, n, a, lda)))\n', 2,
             'status -2 is not the position of a'),
            ('[t]\n?x {s}: n\n?x {s d}: n\n', 3, 'sx twice'),
            ('[t]\n?x {s}: n a@ge(n,n;lda)\n  nans: a b\n', 2, "nans: a b are not the derived entries' names (a)"),
            ('[t]\n?x {s}: n a@ge(n,n;lda)\n  copies: b\n', 2, "copies: b are not the derived entries' names (a)"),
            # a copy's conversion is one of the vocabulary's, with its parameters
            ('[t]\n?x {s}: n a@ge(n,n;lda)\n  copies: ((a, lda, zz(n), n, n, 1, 1, 1))\n', 2,
             'conversion zz: the conversions are ge, gec'),
            ('[t]\n?x {s}: n a@ge(n,n;lda)\n  copies: ((a, lda, sy, n, n, 1, 1, 1))\n', 2,
             'conversion sy takes (uplo)'),
            ('[t]\n?x {s}: n a@ge(n,n;lda)\n  copies: ((a, lda, ge(n), n, n, 1, 1, 1))\n', 2,
             'conversion ge takes no parameters'),
            # the file's shape, as every family's reader refuses it
            ('?x {s}: n\n', 1, 'a record before its group'),
            ('[t]\n  ws: work@q(lwork)\n', 2, 'continuation without a record'),
            ('[t]\n?x {s}: n\n[t]\n?y {s}: n\n', 3, 'table t twice'),
            ('[t.cpp]\n?x {s}: n\n', 1, 'table t.cpp'),
            ('[utilities.def]\nge_nancheck {s} rvn_int: n a:CE\n  nans: ()\n', 3,
             'a utility record takes no clauses'),
        ]
        assert_refused(self, cases, 'lapacke')


class LapackeNamedFacets(unittest.TestCase):
    """A facet stated as the names of its entries may state an entry as a
    unit, whose status, leading dimension and literals the generator
    derives: it writes what the facet stated in full writes."""
    RECORD = '?bx {s}: uplo:CV n ncc d:WR@v(n) c!@ge(n,ncc;ldc)?(ncc!=0) a:CE lda\n  ws: work@q(lwork) iwork@pre(n)\n'
    # each facet in full, then named; the arguments' places: uplo 2, n 3,
    # ncc 4, d 5, c 6, ldc 7, a 8, lda 9
    PAIRS = [
        ('  nans: ((-6, ncc != 0, ge(n, ncc, c, ldc)), (-5, 1, v(n, d)), (-8, 1, sy(uplo, n, a, lda)))\n'
         '  lds: ((ldc, ncc, -7, ncc != 0), (lda, n, -9, 1))\n'
         "  copies: ((c, ldc, ge, n, ncc, ncc != 0, LAPACKE_lsame(uplo, 'u'), 1), (a, lda, sy(uplo), n, n, 1, 1, 0))\n"
         "  work: ((iwork, PRE, n, NOSIZE, LAPACKE_lsame(uplo, 'u')), (work, Q, 0, lwork, 1))\n",
         # a check of an argument without a unit names its leading dimension
         '  nans: c@ge(n,ncc)?(ncc != 0) d a@sy(uplo,n;lda)\n'
         '  lds: ldc@(ncc)?(ncc != 0) lda@(n)\n'
         "  copies: c!@ge(n,ncc)?(ncc != 0)+in(LAPACKE_lsame(uplo, 'u')) a@sy(uplo,n;lda)\n"
         "  work: iwork@pre(n)?(LAPACKE_lsame(uplo, 'u')) work\n"),
        # a copy by a conversion other than its form's, a packed copy's
        # stand-in for the leading dimension, a copy's leading dimension of
        # its own
        ('?cb {s}: uplo:CV n m z!@ge(n,n;ldz) ap@sp(uplo,n) bp@sp(uplo,n) ferr:WR\n'
         '  copies: ((z, ldz, gecomputed(m), n, n, 1, 1, 1), '
         '(ap, NOLD, sp(uplo, n), ::rvn::lapacke::packed_count(n), 1, 1, 1, 0), '
         '(bp, NOLD2, sp(uplo, n), ::rvn::lapacke::packed_count(n), 1, 1, 1, 0), (ferr, (m), ge, n, m, 1, 0, 1))\n',
         '?cb {s}: uplo:CV n m z!@ge(n,n;ldz) ap@sp(uplo,n) bp@sp(uplo,n) ferr:WR\n'
         '  copies: z!@ge(n,n)+by(gecomputed(m)) ap bp@sp(uplo,n;NOLD2) ferr>@ge(n,m;(m))\n'),
        # checks of a vector by its increment, from an offset, of a matrix
        # in the layout given
        ('?nv {s}: trans:CV n x:CE incx e:CE a:CE lda\n'
         '  nans: ((-4, 1, vi(n, x, incx)), (-6, 1, vo(n - 1, e, 1)), '
         '(-7, 1, gel(::rvn::lapacke::csd_storage(matrix_layout, trans), n, n, a, lda)))\n',
         '?nv {s}: trans:CV n x:CE incx e:CE a:CE lda\n'
         '  nans: x@vi(n,incx) e@vo(n - 1,1) a@gel(::rvn::lapacke::csd_storage(matrix_layout, trans),n,n;lda)\n'),
        # the arguments the core receives otherwise in a row-major call
        ('?sb {s}: uplo:CV m n\n  subst: ((uplo, ::rvn::lapacke::row_major(matrix_layout) ? ::rvn::lapacke::flip(uplo) : '
         'uplo), (m, ::rvn::lapacke::row_major(matrix_layout) ? n : m))\n',
         '?sb {s}: uplo:CV m n\n  subst: uplo@flip m@flip(n)\n'),
        # and in either layout
        ('?sl {s}: trans:CV m n\n  subst: ((trans, ::rvn::lapacke::bbcsd_trans(matrix_layout, trans)), '
         '(n, n == 0 ? rvn_int{1} : n))\n',
         '?sl {s}: trans:CV m n\n  subst: trans@let(::rvn::lapacke::bbcsd_trans(matrix_layout, trans)) '
         'n@let(n == 0 ? rvn_int{1} : n)\n'),
        # a fixed array's size argument, a query's answer of several elements
        ('?wk {s}: n\n  wargs: ((WE, work), (IV, lwork), (WR, rwork), (IV, lrwork))\n'
         '  core: (LAPACK, wk, INFO, n, work, lwork, rwork, lrwork)\n  query: lrwork == -1\n'
         '  work: ((work, PRE, imax(6, n), lwork, 1), (rwork, Q, 7, lrwork, 1))\n',
         '?wk {s}: n\n  wargs: ((WE, work), (IV, lwork), (WR, rwork), (IV, lrwork))\n'
         '  core: (LAPACK, wk, INFO, n, work, lwork, rwork, lrwork)\n  query: lrwork == -1\n'
         '  work: work@pre(imax(6, n);lwork) rwork@q(lrwork;7)\n'),
        # a packed copy of other counts than its form's: one row of the
        # packed elements
        ('?pk {s}: uplo:CV n q!@ge(n,n;ldq) ap@sp(uplo,n)\n'
         '  copies: ((q, ldq, ge, n, n, 1, 1, 1), (ap, rvn_no_ld, sp(uplo, n), 1, ::rvn::lapacke::packed_count(n), 1, 1, 0))\n',
         '?pk {s}: uplo:CV n q!@ge(n,n;ldq) ap@sp(uplo,n)\n'
         '  copies: q ap@sp(uplo,n;rvn_no_ld)+dims(1, ::rvn::lapacke::packed_count(n))\n'),
        # an array whose own size query ends the call's query
        ('?tq {s}: n\n  wargs: ((WE, t), (IV, tsize), (WE, work), (IV, lwork))\n'
         '  core: (LAPACK, tq, INFO, n, t, tsize, work, lwork)\n  query: tsize == -1 || lwork == -1\n'
         '  work: ((t, ENDQ, 0, NOSIZE, tsize == -1), (work, Q, 0, lwork, 1))\n',
         '?tq {s}: n\n  wargs: ((WE, t), (IV, tsize), (WE, work), (IV, lwork))\n'
         '  core: (LAPACK, tq, INFO, n, t, tsize, work, lwork)\n  query: tsize == -1 || lwork == -1\n'
         '  work: t@endq?(tsize == -1) work@q(lwork)\n'),
        # a status of its own, which the table marks by the argument's name
        # in parentheses: a derived entry's, a unit's with its condition
        ('?st {s}: m n a@ge(m,n;lda) c!@ge(m,n;ldc)\n'
         '  nans: ((-4, 1, ge(m, n, a, lda)), (-5, m > 0, ge(n, m, (c), ldc)))\n'
         '  lds: ((lda, n, -5, 1), ((ldc), n, -6, 1))\n',
         '?st {s}: m n a@ge(m,n;lda) c!@ge(m,n;ldc)\n  nans: a c@ge(n,m)?(m > 0)@-5\n  lds: lda ldc@-6\n'),
        ('?st {s}: m n a@ge(m,n;lda) c!@ge(m,n;ldc)\n  nans: ((-5, 1, ge(m, n, (c), ldc)), (-4, 1, ge(m, n, a, lda)))\n',
         '?st {s}: m n a@ge(m,n;lda) c!@ge(m,n;ldc)\n  nans: c@-5 a\n'),
        # checks through hooks, in an order of their own: one in place of
        # the derived check of its argument, one of an argument without a
        # unit, on a condition
        ('?hk {s}: m n a@ge(m,n;lda) c!@ge(m,n;ldc) k\n'
         '  nans: ((-6, 1, ge(m, n, c, ldc)), (-8, m > 0, hook(::rvn::lapacke::refused(m, k))), '
         '(-4, 1, hook(::rvn::lapacke::check(matrix_layout, m, n, a, lda))))\n',
         '?hk {s}: m n a@ge(m,n;lda) c!@ge(m,n;ldc) k\n'
         '  nans: c k@hook(::rvn::lapacke::refused(m, k))?(m > 0) a@hook(::rvn::lapacke::check(matrix_layout, m, n, a, lda))\n'),
        # a work array the middle level takes again, for the call on the copies
        ("?wm {s} REAL: norm:CV m n a@ge(m,n;lda)\n  ws: work:WR@pre(max1(m))\n"
         "  work: ((work, PRE, max1(m), NOSIZE, LAPACKE_lsame(norm, 'i')), (work, MID, max1(n), NOSIZE, "
         "::rvn::lapacke::row_major(matrix_layout)))\n",
         "?wm {s} REAL: norm:CV m n a@ge(m,n;lda)\n  ws: work:WR@pre(max1(m))\n"
         "  work: work@pre(max1(m))?(LAPACKE_lsame(norm, 'i')) work@mid(max1(n))?(::rvn::lapacke::row_major(matrix_layout))\n"),
        # the high level's arrays filled from the work arrays: one handed
        # in before the call, copies out after it, one zeroed where the call
        # did not run
        ('?pj {s}: n a!@ge(n,n;lda) stat:HWR superb:HWR\n  ws: work@q(lwork) iwork:IAW@pre(n)\n'
         '  post: ((work, stat, 0, 1, BEFORE), (stat, work, 0, 6), (superb, iwork, 1, n - 1, 0))\n',
         '?pj {s}: n a!@ge(n,n;lda) stat:HWR superb:HWR\n  ws: work@q(lwork) iwork:IAW@pre(n)\n'
         '  post: stat@into(work,0,1) stat@from(work,0,6) superb@from(iwork,1,n - 1)+else(0)\n'),
        # an option letter's hidden length, which the core takes last
        ('?hl {s}: side:CV m n c!@ge(m,n;ldc)\n  subst: ((side_len, ::rvn::lapacke::hidden_length{1}))\n'
         '  core: (LAPACK, hl, INFO, side, m, n, c, ldc, side_len)\n',
         '?hl {s}: side:CV m n c!@ge(m,n;ldc)\n  subst: side@len\n'),
    ]
    # a derived entry left out
    LEFT_OUT = ('?cp {s}: m n a@ge(m,n;lda) b!@ge(m,n;ldb)\n  nans: ((-4, 1, ge(m, n, a, lda)))\n',
                '?cp {s}: m n a@ge(m,n;lda) b!@ge(m,n;ldb)\n  nans: a -b\n')

    def generated(self, records):
        rc, err, out = run('[t]\n' + records, 'lapacke')
        self.assertEqual(rc, 0, err)
        return [re.sub(r'#line \d+', '#line', read(out, f, 'lapacke')) for f in ('routines.def', 't.cpp', 'declarations.h')]

    def test_a_named_facet_writes_what_the_full_facet_writes(self):
        for full, named in self.PAIRS + [self.LEFT_OUT]:
            head = '' if full.startswith('?') else self.RECORD
            with self.subTest(named=named):
                self.assertEqual(self.generated(head + full), self.generated(head + named))
        table = self.generated(self.RECORD + self.PAIRS[0][1])[0]
        self.assertIn("((c, ldc, ge, n, ncc, ncc != 0, LAPACKE_lsame(uplo, 'u'), 1), (a, lda, sy(uplo), n, n, 1, 1, 0))",
                      table)
        self.assertIn('((-4, 1, ge(m, n, a, lda))), ', self.generated(self.LEFT_OUT[1])[0])

    def test_each_bad_named_entry_is_refused(self):
        record = '[t]\n?bx {s}: n ncc d:WR@v(n) c!@ge(n,ncc;ldc)\n'
        cases = [
            ('  nans: d c@ge(n,ncc)+in(1)\n', 'only a copy is converted in or back on conditions of its own'),
            ('  copies: c@ge(n,ncc)+out(1)\n', "a copy's conditions are +in(condition) and +back(condition), each once"),
            ('  copies: c@ge(n,ncc)+in(1)+in(0)\n', "a copy's conditions are +in(condition) and +back(condition)"),
            ('  lds: ldc@ncc\n', 'lds: ldc@ncc: a leading dimension and its columns'),
            ('  work: work@pre\n', 'work: work@pre: an array and its count'),
            ('  nans: d c:WE@ge(n,ncc)\n', 'an array and its storage form'),
            ('  nans: q@ge(n,n;ldq) d c\n', 'q is no argument of the routine'),
            ('  lds: ldq@(n) ldc\n', 'ldq is no argument of the routine'),
            ('  copies: d@v(n) c\n', 'copies: d@v(n) gives no such entry'),
            ('  nans: d@ge(n,n)\n', 'a ge matrix names its leading dimension'),
            ('  nans: d c@sp(n,n;NOLD2)\n', 'only a packed copy names a leading dimension'),
            ('  nans: d@vo(n) c\n', 'a vo unit takes (n, off)'),
            ('  work: ldc@let(n;m)\n', 'a leading dimension set has no size'),
            ('  subst: n@swap(ncc)\n', 'subst: n@swap(ncc): an argument the core receives otherwise'),
            ('  subst: q@flip\n', 'q is no argument of the routine'),
            ('  subst: n@let\n', 'or in either layout, name@let(value)'),
            ('  copies: c@ge(n,ncc)+dims(n)\n', 'its rows and columns +dims(rows, columns)'),
            ('  copies: c@ge(n,ncc)+dims(n,1)+dims(1,n)\n', 'its rows and columns +dims(rows, columns)'),
            ('  work: work@endq(0)\n', "an array whose own query ends the call's, name@endq?(condition)"),
            ('  subst: q@let(n)\n', 'q is no argument of the routine'),
            # every derived entry is named, by a unit or left out, once
            ('  nans: d c -c\n', "nans: d c c are not the derived entries' names (d c)"),
            ('  nans: d@v(n) c d\n', "nans: d c d are not the derived entries' names (d c)"),
            # a status of its own: a check's or a test's, other than the position
            ('  copies: c@-4\n', 'only a NaN check or a leading-dimension test has a status of its own'),
            ('  nans: d c@-5\n', 'c@-5: -5 is the position of the argument; the entry is named without it'),
            ('  lds: ldc@-6\n', 'ldc@-6: -6 is the position of the argument'),
            ('  nans: d@hook(::rvn::lapacke::f(d))@-3 c\n', 'a check through a hook has the status of the argument'),
            ('  nans: d c q@hook(::rvn::lapacke::f(n))\n', 'q is no argument of the routine'),
            ('  nans: d c n@hook()\n', 'a check through a hook, name@hook(call)'),
            ('  work: work@mid(n)\n', 'work is no work array of the middle level'),
            ('  work: work@mid(n;lwork)\n', 'a middle-level block has no size'),
            # a copy out of a work array names a high-level array and a work
            # array, its offset and count
            ('  post: c@from(work,0,1)\n', 'c is no argument only the high level has'),
            ('  post: q@from(work,0,1)\n', 'q is no argument of the routine'),
            ('  post: c@from(work,0)\n', 'a high-level array and a work array, its offset and count'),
            ('  post: c@into(work,0,1)+else(0)\n', 'name@into(work,offset,count) before it'),
            ('  post: c\n', "post: c are not the derived entries' names ()"),
            ('  subst: n@len\n', 'only an option letter has a hidden length'),
            ('  subst: n@len(1)\n', "or an option letter's hidden length, name@len"),
        ]
        assert_refused(self, [(record + clause, 2, message) for clause, message in cases], 'lapacke')
        high = '[t]\n?pj {s}: n stat:HWR\n  ws: work@pre(n)\n'
        assert_refused(self, [
            (high + '  post: stat@from(rwork,0,1)\n', 2, 'rwork is no work array of the middle level'),
            # the middle level's block is a second entry of its array, which
            # the facet names besides
            (high + '  work: work@mid(n)\n', 2, "are not the derived entries' names (work)"),
            (high + '  work: work work@mid(n) work@mid(n)\n', 2, 'a second middle-level block of work'),
        ], 'lapacke')


class LapackePointed(unittest.TestCase):
    """A C LAPACK record that points to its LAPACK record takes the
    arguments' order and kinds, the leading dimensions, info and the core's
    argument order from it, and states only what the C interface adds."""
    LAPACK = (
        '[t.def]\n'
        '?gesv {s d c z} void XERBLA: n nrhs a!@ge(lda) ipiv!:IA b!@ge(ldb) info!\n'
        '?gecon {s d} void XERBLA: norm{1,O,I} n a@ge(lda) anorm:E rcond!:E work!:E iwork!:IA info!\n'
        '?lacgv {c z} void XERBLA: n x!:E@vec(incx)\n'
        '?geev {s d} void XERBLA: jobvl{V,N} n a!@ge(lda) wr!:E\n'
        '?geev {c z} void XERBLA: jobvl{V,N} n a!@ge(lda) w!:E rwork!:R\n'
        'dlag2s {-} void NOHOOK: m n a:D@ge(lda) sa!:F@ge(ldsa) info!\n'
        '?sytrd {s d} void XERBLA: uplo{U,L} n a!@sy(lda) d!:E e!:E tau!:E work!@ws(lwork) info!\n'
        'xk {-} void XERBLA: name:S n\n'
        '?potrs {s d c z} void XERBLA: uplo{U,L} n nrhs a@ge(lda) b!@ge(ldb) info!\n'
        '?tgx {s d c z} void XERBLA: n a!@ge(lda) work!:E ncycle!:IA nb info!\n'
        '?tgy {s d c z} void XERBLA: n work!:E b!:E info!\n'
        '?getrfnp {s d c z} void XERBLA: m n a!@ge(lda) info!\n'
        '?gsx {s d c z} void XERBLA: m n a!@ge(lda) s!:R work!@ws(lwork) iwork!:IA info!\n'
        '?tgz {s d c z} void XERBLA: n dif!:R scale!:R info!\n'
        '?ptx {s d} void XERBLA: n d:E work!:E ifail!:IA info!\n'
        '?ptx {c z} void XERBLA: n d:R rwork!:R ifail!:IA info!\n'
        '?rfx {s d c z} void XERBLA: side{L,R} m n c!@ge(ldc) work!@ge(ldwork)\n'
        '?qpx {s d c z} void XERBLA: m! n a!:E lda! tau!:E info!\n')
    # each record stated in full, then pointing to its LAPACK record
    PAIRS = [
        ('?gesv {s z}: n nrhs a!@ge(n,n;lda) ipiv:IAW b!@ge(n,nrhs;ldb)\n',
         '?gesv {s z} lapack: a!@ge(n,n) b!@ge(n,nrhs)\n'),
        # the workspace's kinds from the LAPACK record too
        ('?gecon {s}: norm:CV n a@ge(n,n;lda) anorm:RS@s rcond:WE\n  ws: work@pre(max1(4*n)) iwork:IAW@pre(max1(n))\n',
         '?gecon {s} lapack: a@ge(n,n) anorm:RS@s\n  ws: work@pre(max1(4*n)) iwork@pre(max1(n))\n'),
        # without info the core is called without one
        ('?lacgv {c} NOLAYOUT noinfo: n x:WE@v(n) incx\n', '?lacgv {c} NOLAYOUT lapack: x!@v(n)\n'),
        # a LAPACK record of another name; its kinds by precision
        ('?lag2s {d}: m n a@ge(m,n;lda) sa>:WLE@ge(m,n;ldsa)\n', '?lag2s {d} lapack(dlag2s): a@ge(m,n) sa>@ge(m,n)\n'),
        ('?sytrd {s}: uplo:CV n a!@sy(uplo,n;lda) d:WE e:WE tau:WE\n  ws: work@q(lwork)\n',
         '?sytrd {s} lapack: a!@sy(uplo,n)\n  ws: work@q(lwork)\n'),
        # checks in another order, by the names of their arrays
        ('?potrs {d}: uplo:CV n nrhs a@po(uplo,n;lda) b!@ge(n,nrhs;ldb)\n'
         '  nans: ((-7, 1, ge(n, nrhs, b, ldb)), (-5, 1, po(uplo, n, a, lda)))\n'
         '  lds: ((ldb, nrhs, -8, 1), (lda, n, -6, 1))\n',
         '?potrs {d} lapack: a@po(uplo,n) b!@ge(n,nrhs)\n  nans: b a\n  lds: ldb lda\n'),
        # what the LAPACK routine takes after its workspace the high level
        # takes, and the middle level after its work arrays
        # an argument only the C interface's high level has follows the
        # LAPACK record's; a queried array without a size argument, @q()
        ('?gsx {d}: m n a!@ge(m,n;lda) s:WR superb:HWR\n  wargs: ((WE, work), (IV, lwork), (IAW, iwork))\n'
         '  work: ((iwork, Q, 0, NOSIZE, 1), (work, Q, 0, lwork, 1))\n'
         '  core: (LAPACK, gsx, INFO, m, n, a, lda, s, work, lwork, iwork)\n  query: lwork == -1\n'
         '  post: ((superb, work, 1, imin(m, n) - 1))\n',
         '?gsx {d} lapack: a!@ge(m,n) superb:HWR\n  ws: work@q(lwork) iwork@q()\n'
         '  post: ((superb, work, 1, imin(m, n) - 1))\n'),
        # a library extension's precisions are its LAPACK record's letters
        ('?getrfnp {ext}: m n a!@ge(m,n;lda)\n', '?getrfnp {ext} lapack: a!@ge(m,n)\n'),
        ('?tgx {c}: n a!@ge(n,n;lda) ncycle:HIA nb:HI\n  wargs: ((WE, work), (PIA, ncycle), (PI, nb))\n'
         '  work: ((work, PRE, n, NOSIZE, 1))\n  core: (LAPACK, tgx, INFO, n, a, lda, work, ncycle, nb)\n',
         '?tgx {c} lapack: a!@ge(n,n)\n  ws: work@pre(n)\n'),
        # the C interface's names for LAPACK arguments, here two swapped;
        # a name only some precisions' LAPACK records have (rwork), and an
        # array of a real precision's element where the others have a real
        ('?tgz {d}: n scale:WR dif:WR\n', '?tgz {d} lapack:\n  rename: dif->scale scale->dif\n'),
        ('?ptx {s z} NOLAYOUT: n d:CR@v(n) ifailv:HIA\n  wargs: ((WR, work), (PIA, ifailv))\n'
         '  work: ((work, PRE, n, NOSIZE, 1))\n  core: (LAPACK, ptx, INFO, n, d, work, ifailv)\n',
         '?ptx {s z} NOLAYOUT lapack: d@v(n)\n  rename: rwork->work ifail->ifailv\n  ws: work:WR@pre(n)\n'),
        # a work array's leading dimension, the middle level's argument
        # after it, set by the high level before the array is taken
        ('?rfx {s} noinfo: side:CV m n c!@ge(m,n;ldc)\n  wargs: ((WE, work), (IV, ldwork))\n'
         '  work: ((ldwork, LET, m, NOSIZE, 1), (work, PRE, ldwork * n, NOSIZE, 1))\n'
         '  core: (LAPACK, rfx, NOINFO, side, m, n, c, ldc, work, ldwork)\n',
         '?rfx {s} lapack: c!@ge(m,n)\n  ws: work@pre(ldwork * n) ldwork@let(m)\n'),
        ('?rfx {c} noinfo: side:CV m n c!@ge(m,n;ldc)\n  wargs: ((WE, work), (IV, ldwork))\n'
         '  work: ((ldwork, LET, m, NOSIZE, 1), (work, PRE, ldwork * n, NOSIZE, m > 0))\n'
         '  core: (LAPACK, rfx, NOINFO, side, m, n, c, ldc, work, ldwork)\n',
         '?rfx {c} lapack: c!@ge(m,n)\n  ws: work@pre(ldwork * n) ldwork@let(m)\n'
         '  work: ldwork work@pre(ldwork * n)?(m > 0)\n'),
        # a leading dimension the LAPACK record lists as an argument of its
        # own; a kind the C interface gives otherwise
        ('?qpx {d}: m n a!@ge(m,n;lda) tau:WE\n', '?qpx {d} lapack: m:IV a!@ge(m,n;lda)\n'),
    ]

    def generated(self, records):
        rc, err, out = run('[t]\n' + records, 'lapacke', lapack=self.LAPACK)
        self.assertEqual(rc, 0, err)
        return [re.sub(r'#line \d+', '#line', read(out, f, 'lapacke')) for f in ('routines.def', 't.cpp', 'declarations.h')]

    def test_a_pointing_record_writes_what_the_full_record_writes(self):
        full = self.generated(''.join(a for a, b in self.PAIRS))
        pointing = self.generated(''.join(b for a, b in self.PAIRS))
        self.assertEqual(full, pointing)
        self.assertIn('(LAPACK, lacgv, NOINFO, n, x, incx)', pointing[0])
        self.assertIn('((WE, work), (IA, iwork))', pointing[0])
        self.assertIn('(LAPACK, tgx, INFO, n, a, lda, work, ncycle, nb)', pointing[0])
        self.assertIn('rvn_int LAPACKE_ctgx_work(int matrix_layout, rvn_int n, RVN_Complex8 *a, rvn_int lda, '
                      'RVN_Complex8 *work, rvn_int *ncycle, rvn_int nb);', pointing[2])
        self.assertIn('rvn_int LAPACKE_dtgz(int matrix_layout, rvn_int n, double *scale, double *dif);', pointing[2])
        self.assertIn('(LAPACK, ptx, INFO, n, d, work, ifailv)', pointing[0])
        self.assertIn('(LAPACK, rfx, NOINFO, side, m, n, c, ldc, work, ldwork)', pointing[0])
        self.assertIn('rvn_int LAPACKE_dqpx(int matrix_layout, rvn_int m, rvn_int n, double *a, rvn_int lda, '
                      'double *tau);', pointing[2])

    def test_the_core_takes_the_lapack_order(self):
        # the middle level takes its work arrays in the record's order; the
        # core gets them where the LAPACK routine has them
        lapack = '[t.def]\n?gtx {s} void XERBLA: n a:E work!:E iwork!:IA info!\n'
        rc, err, out = run('[t]\n?gtx {s} lapack: a@v(n)\n  ws: iwork@pre(n) work@pre(n)\n', 'lapacke', lapack=lapack)
        self.assertEqual(rc, 0, err)
        self.assertIn('((I, n), (CE, a)), ((IA, iwork), (WE, work)), ((-3, 1, v(n, a)))',
                      read(out, 'routines.def', 'lapacke'))
        self.assertIn('(LAPACK, gtx, INFO, n, a, work, iwork)', read(out, 'routines.def', 'lapacke'))

    def test_each_bad_pointer_is_refused_with_its_line(self):
        for body, message in [
            ('?x {s} lapack: n\n', 'no LAPACK record ?x of precision s'),
            ('?gesv {s} lapack(dgesv2): n\n', 'no LAPACK record dgesv2 of precision s'),
            ('?gesv {s} lapack: q@ge(n,n)\n', 'q is no argument of the LAPACK record ?gesv'),
            # only a high-level argument may be one the LAPACK record lacks
            ('?gesv {s} lapack: a!@ge(n,n) b!@ge(n,nrhs) extra:WR\n', 'extra is no argument of the LAPACK record ?gesv'),
            ('?gesv {s} lapack: a!@ge(n,n;ldq)\n', 'its LAPACK record gives it the leading dimension lda'),
            ('?gesv {s} noinfo lapack: a!@ge(n,n)\n', 'noinfo, but the LAPACK record ?gesv has info'),
            ('?gesv {s} lapack: a!@ge(n,n) a@ge(n,n)\n', 'a twice'),
            ('?geev {s z} lapack:\n', 'the LAPACK records of ?geev give the precisions other arguments'),
            ('?gesv {s} lapack: a!@ge(n,n) ipiv:HIA b!@ge(n,nrhs)\n',
             'the LAPACK routine takes ipiv, which the middle level does not'),
            ('?k {s} lapack(xk):\n', "name: the LAPACK record's kind has no C kind"),
            ('?tgy {s} lapack:\n  ws: work@pre(n)\n', 'b: a WE argument after the workspace of ?tgy'),
            ('?gesv {s} lapack: a!@ge(n,n) b!@ge(n,nrhs)\n  rename: q->r\n',
             'rename: q is no argument of the LAPACK record ?gesv'),
            ('?gesv {s} lapack: a!@ge(n,n) b!@ge(n,nrhs)\n  rename: n->nrhs\n',
             'rename: the LAPACK record ?gesv then has nrhs twice'),
            ('?gesv {s}: n\n  rename: n->m\n', 'rename: names the arguments of a LAPACK record'),
            ('?gecon {s} lapack: a@ge(n,n) anorm:RS@s\n  ws: work@pre(n) iwork@pre(n) lwork@let(n)\n',
             'ws: lwork@let(n): only the leading dimension of a work array is set'),
            ('?qpx {s} lapack: m:IV a!@ge(m,n;ldq)\n', 'a: its leading dimension ldq is not the integer after it'),
        ]:
            with self.subTest(body=body):
                rc, err, _ = run('[t]\n' + body, 'lapacke', lapack=self.LAPACK)
                self.assertEqual(rc, 1)
                self.assertIn('routines.rows:2: ', err)
                self.assertIn(message, err)


class LapackeOwn(unittest.TestCase):
    """A routine whose levels' steps are written by hand (variant OWN): both
    levels' definitions call its templates, the core only declared."""
    LAPACK = '[t.def]\n?tpx {s d c z} void XERBLA: uplo{U,L} n ap!:E a@ge(lda) info!\n'

    def setUp(self):
        rc, err, self.out = run('[t]\n?tpx {ext} OWN lapack:\n  nans: a@ge(n,n;lda)\n', 'lapacke', lapack=self.LAPACK)
        self.assertEqual(rc, 0, err)
        self.src = read(self.out, 'own_entries.inc', 'lapacke')

    def test_both_levels_call_the_templates_with_both_names(self):
        params = 'int matrix_layout, char uplo, rvn_int n, RVN_Complex16 * ap, const RVN_Complex16 * a, rvn_int lda'
        args = 'matrix_layout, uplo, n, ap, a, lda'
        self.assertIn('#line 2 "lapacke/routines.rows"\n'
                      f'extern "C" RVN_EXPORT ::rvn::lapacke::status_result::type LAPACKE_rvn_ztpx_work({params}) {{\n'
                      '  return ::rvn::lapacke::own::tpx_work("LAPACKE_rvn_ztpx_work", "LAPACKE_ztpx_work", '
                      f'::rvn::lapacke::core::rvn_ztpx, {args});\n}}\n'
                      '#line 2 "lapacke/routines.rows"\n'
                      f'extern "C" RVN_EXPORT ::rvn::lapacke::status_result::type LAPACKE_rvn_ztpx({params}) {{\n'
                      f'  return ::rvn::lapacke::own::tpx<LAPACKE_rvn_ztpx_work>("LAPACKE_ztpx", {args});\n}}',
                      self.src)
        self.assertEqual(self.src.count('RVN_EXPORT'), 8)
        self.assertIn('float * ap, const float * a', self.src)

    def test_the_core_declared_and_no_generated_levels(self):
        own = read(self.out, 'own.hpp', 'lapacke')
        self.assertIn('namespace rvn::lapacke::core { void rvn_stpx() __asm__("rvn_stpx_") __attribute__((weak)); }',
                      own)
        self.assertFalse(os.path.exists(os.path.join(self.out, 'lapacke', 't.cpp')))
        _, names, _ = public(self.out, 'lapacke')
        self.assertIn('LAPACKE_rvn_ctpx_work', names)


class LapackeUtilities(unittest.TestCase):
    """The exported utilities of the C interface, a table of their own after
    the routines: each record gives the old row form its consumers read,
    one plain definition per precision calling its template, and the
    declarations and names ahead of the routines'."""
    RECORDS = (
        '[t]\n'
        '?lacgv {c} NOLAYOUT noinfo: n x:WE@v(n) incx\n'
        '[utilities.def]\n'
        '/* Checks. */\n'
        'pt_nancheck {c z} rvn_int: n d:CR e:CE\n'
        'ge_trans {d c} void: matrix_layout:L m n in:CE ldin out:WE ldout\n')

    def setUp(self):
        rc, err, self.out = run(self.RECORDS, 'lapacke')
        self.assertEqual(rc, 0, err)

    def test_rows_definitions_declarations_and_names(self):
        table = read(self.out, 'utilities.def', 'lapacke')
        self.assertIn('/* Checks. */\n#line 5 "lapacke/routines.rows"\n'
                      'RVN_LKU(pt_nancheck, RVN_LKP_CZ, rvn_int, (I, n), (CR, d), (CE, e))\n'
                      '#line 6 "lapacke/routines.rows"\n'
                      'RVN_LKU(ge_trans, RVN_LKP_DC, void, (L, matrix_layout), (I, m), (I, n), (CE, in), (I, ldin), '
                      '(WE, out), (I, ldout))\n#undef RVN_LKU\n', table)
        # the checks and the conversions each go to the source holding
        # their templates; a real array of a complex check is real
        checks = read(self.out, 'checks_exports.inc', 'lapacke')
        self.assertIn('#line 5 "lapacke/routines.rows"\nextern "C" RVN_EXPORT rvn_int LAPACKE_cpt_nancheck(rvn_int n, '
                      'const float * d, const RVN_Complex8 * e) {\n  return rvn::lapacke::impl::pt_nancheck(n, d, e);\n}\n',
                      checks)
        self.assertNotIn('ge_trans', checks)
        conversions = read(self.out, 'conversions_exports.inc', 'lapacke')
        self.assertIn('extern "C" RVN_EXPORT void LAPACKE_cge_trans(int matrix_layout, rvn_int m, rvn_int n, '
                      'const RVN_Complex8 * in, rvn_int ldin, RVN_Complex8 * out, rvn_int ldout) {\n'
                      '  rvn::lapacke::impl::ge_trans(matrix_layout, m, n, in, ldin, out, ldout);\n}\n', conversions)
        self.assertNotIn('nancheck', conversions)
        # the utility table is no routine group: no source of its own
        self.assertFalse(os.path.exists(os.path.join(self.out, 'lapacke', 'utilities.cpp')))
        decls, names, declared = public(self.out, 'lapacke')
        self.assertEqual(declared, names)
        self.assertEqual(names, ['LAPACKE_cpt_nancheck', 'LAPACKE_zpt_nancheck', 'LAPACKE_dge_trans',
                                 'LAPACKE_cge_trans', 'LAPACKE_clacgv', 'LAPACKE_clacgv_work'])
        self.assertEqual(decls[0], 'rvn_int LAPACKE_cpt_nancheck(rvn_int n, const float *d, const RVN_Complex8 *e);')
        self.assertEqual(decls[2], 'void LAPACKE_dge_trans(int matrix_layout, rvn_int m, rvn_int n, const double *in, '
                                   'rvn_int ldin, double *out, rvn_int ldout);')

    def test_the_layer_declares_each_utility_and_overloads_it_by_element_type(self):
        src = read(self.out, 'utilities.hpp', 'lapacke')
        self.assertIn('extern "C" {\n#line 5 "lapacke/routines.rows"\n'
                      'RVN_EXPORT rvn_int LAPACKE_cpt_nancheck(rvn_int n, const float * d, const RVN_Complex8 * e);', src)
        # each overload calls the exported name, which an application may replace
        self.assertIn('namespace rvn::lapacke::x {\n#line 5 "lapacke/routines.rows"\n'
                      'inline rvn_int pt_nancheck(rvn_int n, const float * d, const RVN_Complex8 * e) '
                      '{ return LAPACKE_cpt_nancheck(n, d, e); }\n#line 5 "lapacke/routines.rows"\n'
                      'inline rvn_int pt_nancheck(rvn_int n, const double * d, const RVN_Complex16 * e) '
                      '{ return LAPACKE_zpt_nancheck(n, d, e); }', src)
        self.assertIn('inline void ge_trans(int matrix_layout, rvn_int m, rvn_int n, const RVN_Complex8 * in, '
                      'rvn_int ldin, RVN_Complex8 * out, rvn_int ldout) '
                      '{ return LAPACKE_cge_trans(matrix_layout, m, n, in, ldin, out, ldout); }', src)
        self.assertEqual(re.findall(r'RVN_EXPORT \w+ (\w+)\(', src), public(self.out, 'lapacke')[1][:4])

    def test_each_bad_record_is_refused_with_its_line(self):
        for body, message in [
            ('ge_nancheck {s} float: n a:CE\n', 'result float: rvn_int (a NaN check) or void (a conversion)'),
            ('ge_nancheck {q} rvn_int: n a:CE\n', 'precision set q'),
            ('ge_nancheck {s} rvn_int: n a:Q\n', 'argument a:Q'),
            ('ge_nancheck {s} rvn_int:\n', 'no arguments'),
            ('ge_nancheck rvn_int: n\n', 'utility record: suffix {precisions} result: arguments'),
            ('ge_nancheck {s} rvn_int: n\nge_nancheck {s d} rvn_int: n\n', 'LAPACKE_sge_nancheck twice'),
        ]:
            with self.subTest(body=body):
                rc, err, _ = run('[utilities.def]\n' + body, 'lapacke')
                self.assertEqual(rc, 1)
                line = 3 if 'twice' in message else 2
                self.assertIn(f'routines.rows:{line}: ', err)
                self.assertIn(message, err)


class Precisions(unittest.TestCase):
    """The precision rows of kinds.h are read by the C headers and by the
    generator, each resolving a kind of a precision its own way: both must
    give every argument the same type."""

    def test_the_headers_and_the_generator_give_the_same_types(self):
        cc = shutil.which('cc') or shutil.which('gcc')
        if cc is None:
            self.skipTest('no C compiler')
        sys.path.insert(0, os.path.dirname(GEN))
        import lapacke_gen
        import surface
        inc = os.path.join(ROOT, 'include')
        kinds = surface.read_kinds()
        lapacke_gen.read_kinds(kinds)
        lines, expected = [], {}
        for kind in sorted(lapacke_gen.TYPES):
            for p in surface.PRECISIONS:
                try:
                    want = lapacke_gen.TYPES[kind](p)
                except (KeyError, TypeError):
                    continue  # no precision one lower or higher
                expected[f'{kind} {p}'] = want
                # the header's rows spell the kind by its row letter
                lines += [f'@{kind} {p}@ RVN_LK_T({p}, {lapacke_gen.ROW_LETTER[kind]})', f'%{kind} {p}% {want}']
        for p in surface.PRECISIONS:
            for part, macro in (('ES', 'RVN_ELEM'), ('RS', 'RVN_REAL')):
                key = f'{macro} {p}'
                expected[key] = kinds[surface.precision_kind(part, p)]['type']
                lines += [f'@{key}@ {macro}({p})', f'%{key}% {expected[key]}']
        self.assertIn('WLE d', expected)
        self.assertNotIn('WLE s', expected)
        src = '#include "rvn/kinds.h"\n#include "rvn/lapacke_kinds.h"\n' + '\n'.join(lines) + '\n'
        out = subprocess.run([cc, '-E', '-P', '-I', inc, '-x', 'c', '-'], input=src, capture_output=True,
                             text=True, check=True).stdout
        got = {}
        for line in out.splitlines():
            m = re.match(r'^([@%])([^@%]+)[@%](.*)$', line.strip())
            if m:
                got.setdefault(m.group(2).strip(), {})[m.group(1)] = re.sub(r'\s+', '', m.group(3))
        for key in expected:
            with self.subTest(key=key):
                self.assertEqual(got[key]['@'], got[key]['%'])


if __name__ == '__main__':
    unittest.main()
