#!/usr/bin/env python3
"""The generator on records written here: the derived columns of a good
record, and the message of each record it must refuse."""
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else None
GEN = os.path.join(ROOT or '.', 'tools', 'rowgen', 'rowgen.py')


def run(records, family='blas'):
    """Generate a family from the records in a scratch root holding the
    project's kinds, name sets and LAPACK frame; returns (exit status,
    stderr, output directory)."""
    tmp = tempfile.mkdtemp()
    os.makedirs(os.path.join(tmp, family))
    os.symlink(os.path.join(ROOT, 'include'), os.path.join(tmp, 'include'))
    if family == 'lapack':
        os.symlink(os.path.join(ROOT, 'lapack', 'frame.hpp'), os.path.join(tmp, 'lapack', 'frame.hpp'))
    with open(os.path.join(tmp, family, 'routines.rows'), 'w') as f:
        f.write(records)
    out = os.path.join(tmp, 'out')
    p = subprocess.run([sys.executable, GEN, '--root', tmp, '--out', out, family], capture_output=True, text=True)
    return p.returncode, p.stderr, out


def read(out, name, family='blas'):
    with open(os.path.join(out, family, name)) as f:
        return f.read()


class Derived(unittest.TestCase):
    RECORDS = (
        '[t.def]\n'
        '/* A product. */\n'
        '?gbmv {s z} void M1: trans{N,T,C} m n kl ku alpha:E a@gb(lda) x@vec(incx) beta:E y!@vec(incy)\n'
        '  check: let trans; neg m; ld lda kl; zero incy\n'
        '  timing z: NZ\n'
        '?asum {c=sc} R NZ: n x@vec(incx)\n'
        '?mm {d} void NZ: side{L,R} m a@tr(lda)\n'
        '  xerbla: pad 0\n'
        '  pre: const rvn_int r = *m;\n'
        '  check: let side; ld lda r\n')

    def setUp(self):
        rc, err, self.out = run(self.RECORDS)
        self.assertEqual(rc, 0, err)

    def test_rows_carry_the_derived_columns(self):
        table = read(self.out, 't.def')
        rows = [l for l in table.splitlines() if l.startswith('RVN_BLAS')]
        self.assertEqual(rows, [
            'RVN_BLAS_CK(sgbmv, SGBMV, void, M1, "SGBMV(%c,%lli,%lli,%lli,%lli,%p,%p,%lli,%p,%lli,%p,%p,%lli)", '
            '"SGBMV ", (RVN_T_LET(1, trans, "N", "T", "C") RVN_T_NEG(2, m) RVN_T_LD(8, lda, *kl) RVN_T_ZERO(13, incy)), '
            '(C, trans), (I, m), (I, n), (I, kl), (I, ku), (F, alpha), (F, a), (I, lda), (F, x), (I, incx), (F, beta), '
            '(FW, y), (I, incy))',
            'RVN_BLAS_CK(zgbmv, ZGBMV, void, NZ, "ZGBMV(%c,%lli,%lli,%lli,%lli,%p,%p,%lli,%p,%lli,%p,%p,%lli)", '
            '"ZGBMV ", (RVN_T_LET(1, trans, "N", "T", "C") RVN_T_NEG(2, m) RVN_T_LD(8, lda, *kl) RVN_T_ZERO(13, incy)), '
            '(C, trans), (I, m), (I, n), (I, kl), (I, ku), (Z, alpha), (Z, a), (I, lda), (Z, x), (I, incx), (Z, beta), '
            '(ZW, y), (I, incy))',
            'RVN_BLAS_NC(scasum, SCASUM, float, NZ, "SCASUM(%lli,%p,%lli)", (I, n), (CX, x), (I, incx))',
            'RVN_BLAS_CK(dmm, DMM, void, NZ, "DMM(%c,%lli,%p,%lli)", "DMM", '
            '(const rvn_int r = *m; RVN_T_LET(1, side, "L", "R") RVN_T_LD(4, lda, r)), '
            '(C, side), (I, m), (D, a), (I, lda))',
        ])
        # each row names its record line; the comment stays above the rows
        self.assertIn('/* A product. */\n#line 3 ', table)
        self.assertIn('#line 6 ', table)

    def test_wrappers_are_plain_definitions_of_every_name(self):
        src = read(self.out, 'wrappers.cpp')
        for name in ('sgbmv', 'sgbmv_', 'SGBMV', 'rvn_blas__sgbmv'):
            self.assertIn(f'rvn_row_sgbmv::result {name}(const char * trans, ', src)
        self.assertIn('return rvn_blas_sgbmv(trans, m, n, kl, ku, alpha, a, lda, x, incx, beta, y, incy, 1);', src)
        chk = read(self.out, 'checkers.cpp')
        self.assertIn('if (pos == 0 && (*lda < rvn::max1(*kl))) pos = 8;', chk)
        self.assertIn('cdecl_xerbla("SGBMV ", &pos, 6);', chk)
        self.assertIn('cdecl_xerbla("DMM", &pos, 3);', chk)
        self.assertEqual(chk.count('int32_t rvn_blas_errchk_'), 3)


class Lapack(unittest.TestCase):
    RECORDS = (
        '[t.def]\n'
        '?geqrf {s c} void PROGRESS_RM1: m n a!@ge(lda) tau!:E work!@ws(lwork) info!\n'
        '  check: neg m; ld lda m; work lwork rvn::max1(*n)\n'
        '?getrfnpi {d} void XERBLA: m a!@ge(lda) info!\n'
        '  names: extension\n'
        '?dtsvb {z} void untraced: n b!@ge(ldb) info!\n'
        '  adapter32: yes\n'
        '  check: neg n\n')

    def setUp(self):
        rc, err, self.out = run(self.RECORDS, 'lapack')
        self.assertEqual(rc, 0, err)

    def test_rows_and_sources(self):
        table = read(self.out, 't.def', 'lapack')
        rows = [l for l in table.splitlines() if l.startswith('RVN_LAPACK')]
        self.assertEqual(rows[1], 'RVN_LAPACK_CK(cgeqrf, CGEQRF, void, PROGRESS_RM1, "CGEQRF(%lli,%lli,%p,%lli,%p,%p,%lli,%lli)", '
                         '(RVN_T_NEG(1, m) RVN_T_LD(4, lda, *m) RVN_T_WORK(7, lwork, rvn::max1(*n))), '
                         '(I, m), (I, n), (CXW, a), (I, lda), (CXW, tau), (CXW, work), (I, lwork), (IW, info))')
        self.assertEqual(rows[2], 'RVN_LAPACK_X(dgetrfnpi, DGETRFNPI, void, XERBLA, "RVN_DGETRFNPI(%lli,%p,%lli,%lli)", '
                         '(I, m), (DW, a), (I, lda), (IW, info))')
        self.assertEqual(rows[3], 'RVN_LAPACK_PSCK(zdtsvb, ZDTSVB, A32, (RVN_T_NEG(1, n)), (I, n), (ZW, b), (I, ldb), (IW, info))')
        src = read(self.out, 't.cpp', 'lapack')
        # the frame's timing and hooks of the column value
        self.assertIn('timing = RVN_TIMING_NZM1;', src)
        self.assertIn('hook = RVN_HOOK_PROGRESS;', src)
        self.assertIn('if (pos == 0 && (*lwork < (rvn::max1(*n)) && *lwork != -1)) pos = 7;', src)
        self.assertIn('*info = -pos;\n    cdecl_xerbla("CGEQRF", &pos, 6);', src)
        for name in ('rvn_dgetrfnpi', 'rvn_dgetrfnpi_', 'RVN_DGETRFNPI', 'rvn_lapack__rvn_dgetrfnpi_'):
            self.assertIn(f'rvn_row_dgetrfnpi::result {name}(', src)
        # the untraced row is left to the frame's macros
        self.assertNotIn('zdtsvb(', src)
        self.assertIn('#include "lapack/t.def"', src)

    def test_a_rule_the_frame_does_not_name_is_refused(self):
        rc, err, _ = run('[t.def]\n?x {s} void XERBLA_Q: n\n', 'lapack')
        self.assertEqual(rc, 1)
        self.assertIn('routines.rows:2: sx: rule XERBLA_Q is none of', err)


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
    ]

    def test_each_bad_record_is_refused_with_its_line(self):
        for body, message in self.CASES:
            with self.subTest(body=body):
                rc, err, _ = run('[t.def]\n' + body)
                self.assertEqual(rc, 1)
                self.assertIn('routines.rows:2: ', err)
                self.assertIn(message, err)


class Lapacke(unittest.TestCase):
    """The C interface: each matrix stated once gives its NaN check, its
    row-major test and its copy; a workspace its query."""
    RECORDS = (
        '[t]\n'
        '/* Solves. */\n'
        '?gesv {s z}: n nrhs a!@ge(n,n;lda) ipiv:IA b!@ge(n,nrhs;ldb)\n'
        '?sytrd {s}: uplo:C n a!@sy(uplo,n;lda) d:WR e:WR tau:WE\n'
        '  ws: work@q(lwork) iwork:IA@pre(n)\n'
        '?pptrs {d}: uplo:C n nrhs ap@pp(uplo,n) b!@ge(n,nrhs;ldb)\n'
        '  nans: ((-5, 1, pp(n, ap)))\n'
        '?lacgv {c} NOLAYOUT noinfo: n x:WE@v(n) incx\n'
        "?geev {s}: jobvl:C n a!@ge(n,n;lda) vl>@ge(n,n;ldvl)?(LAPACKE_lsame(jobvl,'v'))\n")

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

    def test_both_levels_are_plain_definitions(self):
        src = read(self.out, 't.cpp', 'lapacke')
        self.assertIn('extern "C" RVN_EXPORT ::rvn::lapacke::status_result::type LAPACKE_zgesv_work(int matrix_layout, '
                      'rvn_int n, rvn_int nrhs, RVN_Complex16 * a, rvn_int lda, rvn_int * ipiv, RVN_Complex16 * b, '
                      'rvn_int ldb) {', src)
        self.assertIn('__asm__("rvn_lapack__zgesv_")', src)
        self.assertIn('if ((1) && (lda) < (n)) { LAPACKE_xerbla(kName, -5); return rvn_res::code(-5); }', src)
        # the high level sizes the queried array by a query through the middle level
        self.assertIn('work = &rvn_q_work; lwork = -1;', src)
        # both definitions start on the record's line
        self.assertRegex(src, r'void ssytrd\(\) __asm__\("rvn_lapack__ssytrd_"\) __attribute__\(\(weak\)\); }\n'
                              r'#line 4 "[^"]*lapacke/routines.rows"\nextern "C" RVN_EXPORT ::rvn::lapacke::status_result::type '
                              r'LAPACKE_ssytrd_work\(')
        self.assertRegex(src, r'\n#line 4 "[^"]*lapacke/routines.rows"\nextern "C" RVN_EXPORT '
                              r'::rvn::lapacke::status_result::type LAPACKE_ssytrd\(')

    def test_each_bad_record_is_refused_with_its_line(self):
        for body, message in [
            ('?x {s}: n a@ge(n,n)\n', 'names its leading dimension'),
            ('?x {s}: n a@ge(n;lda)\n', 'a ge unit takes (m, n; ld)'),
            ('?x {s}: n ap@sp(uplo,n;ld)\n', 'a sp unit has no leading dimension'),
            ('?x {s}: n a@zz(n)\n', 'storage form zz'),
            ('?x {s}: n a:Q\n', 'argument kind Q'),
            ('?x {q}: n\n', 'precision set q'),
            ('?x {s} FANCY: n\n', 'variant FANCY'),
            ('?x {s} NOLAYOUT REAL: n\n', 'variant NOLAYOUT REAL'),
            ('?x {s}: n\n  when: 1\n', 'unknown line when'),
            ('?x {s}: n a@ge(n,n;lda)\n  nans: ((-2, 1, ge(n, n, a, lda)))\n', 'status -2 is not the position of a'),
            ('?x {s}: n\n?x {s d}: n\n', 'sx twice'),
        ]:
            with self.subTest(body=body):
                rc, err, _ = run('[t]\n' + body, 'lapacke')
                self.assertEqual(rc, 1)
                self.assertIn('routines.rows:2: ', err.replace('routines.rows:3: sx', 'routines.rows:2: sx'))
                self.assertIn(message, err)


if __name__ == '__main__':
    unittest.main()
