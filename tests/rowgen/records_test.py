#!/usr/bin/env python3
"""The generator on records written here: the derived columns of a good
record, and the message of each record it must refuse."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else None
GEN = os.path.join(ROOT or '.', 'tools', 'rowgen', 'rowgen.py')


def run(records, family='blas', blas=None, lapack=None):
    """Generate a family from the records in a scratch root holding the
    project's kinds, name sets and LAPACK frame, and the BLAS records the
    C-convention faces read (the LAPACK records the C LAPACK records point
    to); returns (exit status, stderr, output directory)."""
    tmp = tempfile.mkdtemp()
    os.makedirs(os.path.join(tmp, family))
    for other, text in (('blas', blas), ('lapack', lapack)):
        if text is not None:
            os.makedirs(os.path.join(tmp, other), exist_ok=True)
            with open(os.path.join(tmp, other, 'routines.rows'), 'w') as f:
                f.write(text)
    os.symlink(os.path.join(ROOT, 'include'), os.path.join(tmp, 'include'))
    if family in ('lapack', 'lapacke'):
        os.symlink(os.path.join(ROOT, family, 'frame.hpp'), os.path.join(tmp, family, 'frame.hpp'))
    with open(os.path.join(tmp, family, 'routines.rows'), 'w') as f:
        f.write(records)
    out = os.path.join(tmp, 'out')
    p = subprocess.run([sys.executable, GEN, '--root', tmp, '--out', out, family], capture_output=True, text=True)
    return p.returncode, p.stderr, out


def read(out, name, family='blas'):
    with open(os.path.join(out, family, name)) as f:
        return f.read()


def public(out, family):
    """The family's generated declarations and exported names, and the names
    the declarations declare."""
    decls = read(out, 'declarations.h', family).splitlines()
    names = [n.rstrip(';') for n in read(out, 'exports.list', family).splitlines()]
    return decls, names, [re.match(r'^[^(]*?(\w+)\(', d).group(1) for d in decls]


def assert_compiles(test, src, lang='c'):
    """The source (C or C++) compiles against the tree's include/; skips
    the test without a compiler."""
    names = ('c++', 'g++') if lang == 'c++' else ('cc', 'gcc')
    compiler = shutil.which(names[0]) or shutil.which(names[1])
    if compiler is None:
        test.skipTest('no compiler')
    std = '-std=c++17' if lang == 'c++' else '-std=c11'
    p = subprocess.run([compiler, std, '-fsyntax-only', '-I', os.path.join(ROOT, 'include'), '-x', lang, '-'],
                       input=src, capture_output=True, text=True)
    test.assertEqual(p.returncode, 0, p.stderr)


def assert_refused(test, cases, family='blas'):
    """Each (records, line, message): the generator exits 1 naming the line."""
    for body, line, message in cases:
        with test.subTest(body=body):
            rc, err, _ = run(body, family)
            test.assertEqual(rc, 1)
            test.assertIn(f'routines.rows:{line}: ', err)
            test.assertIn(message, err)


class Derived(unittest.TestCase):
    RECORDS = (
        '[t.def]\n'
        '/* A product. */\n'
        '?gbmv {s z} void M1: trans{N,T,C} m n kl ku alpha:E a@gb(lda) x@vec(incx) beta:E y!@vec(incy)\n'
        '  check: let trans; neg m; ld lda kl; zero incy\n'
        '  timing z: NZ\n'
        '  core: openblas\n'
        '?asum {c=sc} R NZ: n x@vec(incx)\n'
        '  core: own\n'
        '?mm {d} void NZ: side{L,R} m a@tr(lda)\n'
        '  xerbla: pad 0\n'
        '  pre: const rvn_int r = *m;\n'
        '  check: let side; ld lda r\n'
        '  core: openblas\n')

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
        self.assertIn('#line 7 ', table)
        # the stand-in forwards what its records say, whatever their table
        forwarded = [l.split(',')[0] for l in read(self.out, 'openblas.def').splitlines() if l.startswith('RVN_BLAS')]
        self.assertEqual(forwarded, ['RVN_BLAS_CK(sgbmv', 'RVN_BLAS_CK(zgbmv', 'RVN_BLAS_CK(dmm'])
        self.assertNotIn('openblas.def', read(self.out, 'blas.def'))

    def test_generated_text_is_the_same_from_every_checkout(self):
        # a second scratch root elsewhere: every generated file has the same
        # text, and #line names the records relative to the source tree
        rc, err, other = run(self.RECORDS)
        self.assertEqual(rc, 0, err)
        names = sorted(os.listdir(os.path.join(self.out, 'blas')))
        self.assertEqual(names, sorted(os.listdir(os.path.join(other, 'blas'))))
        for name in names:
            self.assertEqual(read(self.out, name), read(other, name), name)
        src = read(self.out, 'wrappers.cpp')
        lines = [l for l in src.splitlines() if l.startswith('#line')]
        self.assertTrue(lines)
        for l in lines:
            self.assertRegex(l, r'^#line \d+ "blas/routines\.rows"$')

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


    def test_the_header_declares_and_the_export_list_names_every_member(self):
        decls, names, declared = public(self.out, 'blas')
        # every name of the set, the kinds' C types; the checker exported only
        self.assertEqual(names[:5], ['sgbmv', 'sgbmv_', 'SGBMV', 'rvn_blas__sgbmv', 'rvn_blas_errchk_sgbmv'])
        self.assertEqual(decls[3], 'void rvn_blas__sgbmv(const char *trans, const rvn_int *m, const rvn_int *n, '
                         'const rvn_int *kl, const rvn_int *ku, const float *alpha, const float *a, const rvn_int *lda, '
                         'const float *x, const rvn_int *incx, const float *beta, float *y, const rvn_int *incy);')
        self.assertIn('float SCASUM(const rvn_int *n, const RVN_Complex8 *x, const rvn_int *incx);', decls)
        self.assertEqual(declared, [n for n in names if not n.startswith('rvn_blas_errchk_')])

    def test_one_record_edit_reaches_its_declarations_and_its_names(self):
        edited = self.RECORDS.replace('?asum {c=sc} R NZ: n x@vec(incx)\n',
                                      '?asum {s c=sc} R NZ: n x@vec(incx) y@vec(incy)\n')
        rc, err, out = run(edited)
        self.assertEqual(rc, 0, err)
        old_decls, old_names, _ = public(self.out, 'blas')
        decls, names, declared = public(out, 'blas')
        # the new member sits where its record does, under every name, in both
        self.assertEqual(names[10:18], ['sasum', 'sasum_', 'SASUM', 'rvn_blas__sasum',
                                        'scasum', 'scasum_', 'SCASUM', 'rvn_blas__scasum'])
        self.assertEqual(declared, [n for n in names if not n.startswith('rvn_blas_errchk_')])
        self.assertEqual(decls[8], 'float sasum(const rvn_int *n, const float *x, const rvn_int *incx, '
                         'const float *y, const rvn_int *incy);')
        self.assertEqual(decls[12], 'float scasum(const rvn_int *n, const RVN_Complex8 *x, const rvn_int *incx, '
                         'const RVN_Complex8 *y, const rvn_int *incy);')
        # nothing else moved
        self.assertEqual(decls[:8] + decls[16:], old_decls[:8] + old_decls[12:])
        self.assertEqual(names[:10] + names[18:], old_names[:10] + old_names[14:])

    def test_the_names_follow_the_family_tables_and_dispatchers_their_own_set(self):
        rc, err, out = run(
            '[b.def: a.def]\n'
            '?nrm2 {d} R NZ: n x@vec(incx)\n  core: own\n'
            '[a.def]\n'
            '?gemm_direct {s} void: transa:C m alpha:E a@ge(lda)\n'
            '  direct3: (RVN_DIRECT_FLAG(flag) || *m < 9)\n')
        self.assertEqual(rc, 0, err)
        decls, names, _ = public(out, 'blas')
        # b.def reads a.def first; a dispatcher has no internal name and
        # takes the flag last
        self.assertEqual(names, ['sgemm_direct', 'sgemm_direct_', 'SGEMM_DIRECT', 'dnrm2', 'dnrm2_', 'DNRM2',
                                 'rvn_blas__dnrm2'])
        self.assertEqual(decls[2], 'void SGEMM_DIRECT(const char *transa, const rvn_int *m, const float *alpha, '
                         'const float *a, const rvn_int *lda, const void *flag);')
        self.assertEqual(decls[3], 'double dnrm2(const rvn_int *n, const double *x, const rvn_int *incx);')


    def test_batched_routines_and_dispatchers_are_plain_definitions(self):
        rc, err, out = run(
            '[t.def]\n'
            '?gemm_batch {d} void NZ: transa_array:CG{N,T} m_array:IG lda_array:IG group_count group_size:IG\n'
            '  groups: group_count\n'
            '  check: glet transa_array; gneg m_array; gld lda_array m_array[i]; gneg group_size\n'
            '  core: own\n'
            '?axpy_direct {s} void: n x@vec(incx) flag\n'
            '  direct: (RVN_DIRECT_FLAG(flag) || *n <= 8)\n'
            '?gemm_direct {z} void: transa:C m a@ge(lda)\n'
            '  direct3: (*m < 9)\n')
        self.assertEqual(rc, 0, err)
        src = read(out, 'wrappers.cpp')
        self.assertNotIn('#include "blas/', src.split('\n', 3)[3])
        # a batched routine: checker and core get a 64-bit 0 after the
        # declared arguments, the trace reads the group count first
        self.assertIn('extern "C" rvn_int rvn_blas_errchk_dgemm_batch(const char * transa_array, const rvn_int * m_array, '
                      'const rvn_int * lda_array, const rvn_int * group_count, const rvn_int * group_size, int64_t, '
                      'int32_t);', src)
        self.assertIn('return rvn_blas_dgemm_batch(transa_array, m_array, lda_array, group_count, group_size, '
                      'int64_t{0}, 1);', src)
        self.assertIn('const rvn_int rvn_groups = rvn::trace_int(group_count); rvn_serv_snprintf_s(', src)
        for name in ('dgemm_batch', 'dgemm_batch_', 'DGEMM_BATCH', 'rvn_blas__dgemm_batch'):
            self.assertIn(f'rvn_row_dgemm_batch::result {name}(', src)
        # its checker: the group count first, then each test over every group
        chk = read(out, 'checkers.cpp')
        self.assertIn('  const rvn_int groups = *group_count;\n  if (groups < 0) {\n    pos = 4;\n'
                      '  } else if (groups == 0) {\n    return 0;\n  } else {\n'
                      '    for (rvn_int i = 0; pos == 0 && i < groups; ++i)\n'
                      '      if (!rvn::letter_in(&transa_array[i], "N", "T")) pos = 1;\n', chk)
        self.assertIn('      if (lda_array[i] < rvn::max1(m_array[i])) pos = 3;\n', chk)
        self.assertIn('      if (group_size[i] < 0) pos = 5;\n  }\n  if (pos != 0) {\n'
                      '    cdecl_xerbla("DGEMM_BATCH ", &pos, 12);', chk)
        # a dispatcher chooses the x-kernel or the regular entry under each
        # name of its set; a level 3 one keeps the flag apart and hands on
        # the hidden lengths
        for name in ('saxpy_direct', 'saxpy_direct_', 'SAXPY_DIRECT'):
            self.assertIn(f'extern "C" RVN_EXPORT RVN_RESULT(void) {name}(const rvn_int * n, const float * x, '
                          'const rvn_int * incx, const rvn_int * flag) {\n'
                          '  using entry = RVN_RESULT(void) (*)(const rvn_int *, const float *, const rvn_int *, '
                          'const rvn_int *);\n'
                          '  const entry chosen = (RVN_DIRECT_FLAG(flag) || *n <= 8) ? &rvn_blas_xsaxpy : '
                          'rvn::entry_as<entry>(&rvn_blas_saxpy);\n  return chosen(n, x, incx, flag);\n}', src)
        self.assertIn('ZGEMM_DIRECT(const char * transa, const rvn_int * m, const RVN_Complex16 * a, const rvn_int * lda, '
                      'const void* flag) {\n  const decltype(&rvn_blas_xzgemm) chosen = (*m < 9) ? &rvn_blas_xzgemm : '
                      '&rvn_blas_zgemm;\n  return chosen(transa, m, a, lda, 1);\n}', src)
        for line in (2, 6, 8):
            self.assertIn(f'#line {line} "blas/routines.rows"', src)


@unittest.skipUnless(shutil.which('cmake') and shutil.which('cc'), 'needs cmake and a C compiler')
class Published(unittest.TestCase):
    """The header users include and the version script, from a family's
    generated part and the hand-written text around it."""

    def setUp(self):
        rc, err, self.out = run('[t.def]\n?dot {d} R NZ: n x@vec(incx)\n  core: openblas\n')
        self.assertEqual(rc, 0, err)
        self.tmp = os.path.dirname(self.out)

    def script(self, name, **defs):
        p = subprocess.run(['cmake'] + [f'-D{k}={v}' for k, v in defs.items()] +
                           ['-P', os.path.join(ROOT, 'tools', name)], capture_output=True, text=True)
        self.assertEqual(p.returncode, 0, p.stderr)

    def test_the_header_gets_the_declarations_in_place_of_their_include(self):
        src = os.path.join(self.tmp, 'h.h')
        with open(src, 'w') as f:
            f.write('/* Dot products. */\n#include "rvn/kinds.h"\n#include "blas/declarations.h" /* from the records */\n'
                    'void after(void);\n')
        dst = os.path.join(self.tmp, 'published.h')
        self.script('expand_header.cmake', CC='cc', INCLUDE=os.path.join(ROOT, 'include'), PUBLISHED=self.out,
                    ROOT=ROOT, GEN=self.out, IN=src, OUT=dst)
        with open(dst) as f:
            self.assertEqual(f.read(), '/* Dot products. */\n#include "rvn_types.h"\n'
                             + read(self.out, 'declarations.h') + 'void after(void);\n')

    def test_a_table_block_lists_the_files_it_reads(self):
        src = os.path.join(self.tmp, 'b.h')
        with open(src, 'w') as f:
            f.write('#include "rvn/kinds.h"\n/* table: begin */\n'
                    '#define RVN_BLAS_NC(l, U, R, TM, FMT, ...) R l(RVN_PARAMS(__VA_ARGS__));\n'
                    '#include "blas/t.def"\n/* table: end */\n')
        dst, dep = os.path.join(self.tmp, 'b_published.h'), os.path.join(self.tmp, 'b.d')
        self.script('expand_header.cmake', CC='cc', INCLUDE=os.path.join(ROOT, 'include'), PUBLISHED=self.out,
                    ROOT=ROOT, GEN=self.out, IN=src, OUT=dst, DEPFILE=dep, TARGET='stamp')
        with open(dst) as f:
            self.assertIn('double ddot(const rvn_int * n , const double * x , const rvn_int * incx);', f.read())
        with open(dep) as f:
            rule = f.read()
        self.assertTrue(rule.startswith('stamp:'), rule)
        self.assertIn(os.path.join(self.out, 'blas', 't.def'), rule)
        self.assertIn(os.path.join(ROOT, 'include', 'rvn', 'kinds.h'), rule)
        self.assertNotIn('.block.c', rule)

    def test_the_version_script_lists_the_generated_and_the_hand_names(self):
        hand = os.path.join(self.tmp, 'exports.in')
        with open(hand, 'w') as f:
            f.write('/* By hand. */\n#define TWICE(n) n; n##_;\nTWICE(extra)\n')
        dst = os.path.join(self.tmp, 'map')
        self.script('make_export_map.cmake', CC='cc', INCLUDE=os.path.join(ROOT, 'include'), ROOT=ROOT,
                    GEN=self.out, INPUTS=os.path.join(self.out, 'blas', 'exports.list') + ' ' + hand, OUT=dst)
        with open(dst) as f:
            self.assertEqual(f.read(), '{\n  global:\nddot;\nddot_;\nDDOT;\nrvn_blas__ddot;\nextra;\nextra_;\n'
                             '\n  local: *;\n};\n')


class CoreEntries(unittest.TestCase):
    """The core's entries, declared as plain text: the hidden lengths, a
    batch's 64-bit 0, the x-kernels, a character result's buffer first,
    the forwarders' own entries; no entry for a 32-bit adapter."""

    def test_each_shape_declares_its_entry(self):
        rc, err, out = run(
            '[t.def]\n'
            '?gemm_batch {d} void NZ: transa_array:CG{N,T} m_array:IG group_count group_size:IG\n'
            '  groups: group_count\n'
            '  check: glet transa_array; gneg m_array; gneg group_size\n'
            '  core: own\n'
            '?trmv {s} void M1: uplo{U,L} n a@tr(lda)\n  core: own\n'
            '?axpy_direct {s} void: n x@vec(incx) flag\n'
            '  direct: (RVN_DIRECT_FLAG(flag) || *n <= 8)\n'
            '?gemm_direct {z} void: transa:C m a@ge(lda)\n'
            '  direct3: (*m < 9)\n')
        self.assertEqual(rc, 0, err)
        self.assertEqual(read(out, 'core_entries.h').splitlines()[2:], [
            'void rvn_blas_dgemm_batch(const char * transa_array, const rvn_int * m_array, '
            'const rvn_int * group_count, const rvn_int * group_size, int64_t, int32_t);',
            'void rvn_blas_strmv(const char * uplo, const rvn_int * n, const float * a, const rvn_int * lda, int32_t);',
            'void rvn_blas_xsaxpy(const rvn_int * n, const float * x, const rvn_int * incx, const rvn_int * flag);',
            'void rvn_blas_xzgemm(const char * transa, const rvn_int * m, const RVN_Complex16 * a, '
            'const rvn_int * lda, int32_t);'])
        rc, err, out = run(
            '[t.def]\n'
            '?hla_transtype {c} CHR XERBLA: trans\n'
            '?dtsvb {z} void untraced: n b!@ge(ldb) info!\n'
            '  adapter32: yes\n'
            '  check: neg n\n'
            '?getrfnpi {d} void XERBLA: m a!@ge(lda) info!\n'
            '  names: extension\n', 'lapack')
        self.assertEqual(rc, 0, err)
        self.assertEqual(read(out, 'core_entries.h', 'lapack').splitlines()[2:], [
            'void rvn_lapack_chla_transtype(char *rvn_result, int32_t rvn_result_len, const rvn_int * trans);',
            'void rvn_lapack_ps_zdtsvb(const rvn_int * n, RVN_Complex16 * b, const rvn_int * ldb, rvn_int * info);',
            'void rvn_lapack_dgetrfnpi(const rvn_int * m, double * a, const rvn_int * lda, rvn_int * info);'])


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
        # the untraced rows are plain code too
        self.assertNotIn('#include "lapack/t.def"', src)

    def test_a_table_renamed_leaves_no_old_table_or_source(self):
        # the build compiles every source of the folder: a table moved under
        # another name must not leave its old source defining the same names
        root = os.path.dirname(self.out)
        with open(os.path.join(root, 'lapack', 'routines.rows'), 'w') as f:
            f.write(self.RECORDS.replace('[t.def]', '[general.def]'))
        p = subprocess.run([sys.executable, GEN, '--root', root, '--out', self.out, 'lapack'],
                           capture_output=True, text=True)
        self.assertEqual(p.returncode, 0, p.stderr)
        files = set(os.listdir(os.path.join(self.out, 'lapack')))
        self.assertTrue({'general.def', 'general.cpp', 'lapack.def', 'core.def'} <= files, files)
        self.assertFalse({'t.def', 't.cpp'} & files, files)

    def test_the_untraced_shapes_are_plain_definitions(self):
        rc, err, out = run('[t.def]\n'
                           '?dtsvb {z} void untraced: n b!@ge(ldb) info!\n'
                           '  adapter32: yes\n'
                           '  check: neg n\n'
                           '?larfx {d} void untraced: side:C n c!@ge(ldc)\n'
                           '?dttrsb {s} void adapter32: trans:C n:S32 b!:E ldb:S32 info!:S32\n', 'lapack')
        self.assertEqual(rc, 0, err)
        src = read(out, 't.cpp', 'lapack')
        self.assertNotIn('#include', src.split('\n', 3)[3])
        # a checked untraced routine: its checker, the xerbla hook, the core
        # with the hidden lengths of 1, every name declaring none
        self.assertIn('extern "C" RVN_EXPORT int32_t rvn_lapack_ps_errchk_zdtsvb(', src)
        self.assertIn('*info = -pos;\n    cdecl_xerbla("ZDTSVB", &pos, 6);', src)
        self.assertIn('static constexpr rvn::Hook hook = RVN_HOOK_XERBLA;', src)
        self.assertIn('return rvn_lapack_ps_errchk_zdtsvb(n, b, ldb, info) == 0;', src)
        for name in ('zdtsvb', 'zdtsvb_', 'ZDTSVB', 'rvn_lapack__zdtsvb_'):
            self.assertIn(f'rvn_psrow_zdtsvb::result {name}(const rvn_int * n, RVN_Complex16 * b, '
                          'const rvn_int * ldb, rvn_int * info) {\n'
                          '  return rvn::enter<rvn_psrow_zdtsvb>(rvn::Untraced{}, n, b, ldb, info);', src)
        # its 32-bit adapter widens the integers and narrows the written ones
        self.assertIn('int32_t zdtsvb_4dfl(const int32_t* n, RVN_Complex16 * b, const int32_t* ldb, int32_t* info) {\n'
                      '  const rvn_int n_wide = *n;\n  const rvn_int ldb_wide = *ldb;\n  rvn_int info_wide = 0;\n'
                      '  rvn::enter<rvn_psrow_zdtsvb>(rvn::Untraced{}, &n_wide, b, &ldb_wide, &info_wide);\n'
                      '  *info = static_cast<int32_t>(info_wide);\n  return *info;\n}', src)
        # a forwarder: no hook, no check, the caller's lengths handed on
        self.assertIn('return rvn_lapack_ps_dlarfx(side, n, c, ldc, side_len);', src)
        self.assertIn('rvn_psrow_dlarfx::result DLARFX(const char * side, const rvn_int * n, double * c, '
                      'const rvn_int * ldc, int32_t side_len) {', src)
        self.assertIn('static constexpr rvn::Hook hook = RVN_HOOK_NOHOOK;', src)
        # an adapter of a traced routine reaches its core entry under a name
        # bound to the entry's symbol, with the hidden length of its letter
        self.assertIn('extern "C" void rvn_a32_core_sdttrsb(const char *, const rvn_int*, float *, const rvn_int*, '
                      'rvn_int*, int32_t) __asm__("rvn_lapack_sdttrsb");', src)
        self.assertIn('return rvn_a32_core_sdttrsb(trans, n, b, ldb, info, 1);', src)
        self.assertIn('rvn::enter<rvn_a32row_sdttrsb>(rvn::Untraced{}, trans, &n_wide, b, &ldb_wide, &info_wide);',
                      src)
        # every definition sits on its record's line
        for line in (2, 5, 6):
            self.assertIn(f'#line {line} "lapack/routines.rows"', src)

    def test_the_header_declares_and_the_export_list_names_every_shape(self):
        decls, names, declared = public(self.out, 'lapack')
        self.assertEqual(names, [
            'sgeqrf', 'sgeqrf_', 'SGEQRF', 'rvn_lapack__sgeqrf_', 'rvn_lapack_errchk_sgeqrf',
            'cgeqrf', 'cgeqrf_', 'CGEQRF', 'rvn_lapack__cgeqrf_', 'rvn_lapack_errchk_cgeqrf',
            # an extension under its own set
            'rvn_dgetrfnpi', 'rvn_dgetrfnpi_', 'RVN_DGETRFNPI', 'rvn_lapack__rvn_dgetrfnpi_',
            # a checked untraced routine: its checker and its 32-bit adapter
            'zdtsvb', 'zdtsvb_', 'ZDTSVB', 'rvn_lapack__zdtsvb_', 'rvn_lapack_ps_errchk_zdtsvb', 'zdtsvb_4dfl'])
        self.assertEqual(declared, [n for n in names if '_errchk_' not in n and not n.endswith('_4dfl')])
        self.assertIn('void CGEQRF(const rvn_int *m, const rvn_int *n, RVN_Complex8 *a, const rvn_int *lda, '
                      'RVN_Complex8 *tau, RVN_Complex8 *work, const rvn_int *lwork, rvn_int *info);', decls)
        # a character result's buffer comes first, a string's length last;
        # an adapter returns its 32-bit status
        rc, err, out = run('[t.def]\n'
                           '?hla_transtype {c} CHR XERBLA: trans\n'
                           'lsamen {-} rvn_int NOHOOK: n ca:S cb:S\n'
                           '?gesv {d} void adapter32: n a!@ge(lda) info!\n', 'lapack')
        self.assertEqual(rc, 0, err)
        decls, names, _ = public(out, 'lapack')
        self.assertEqual(decls[0], 'void chla_transtype(char *rvn_result, int32_t rvn_result_len, '
                         'const rvn_int *trans);')
        self.assertEqual(decls[4], 'rvn_int lsamen(const rvn_int *n, const char *ca, const char *cb, '
                         'int32_t ca_len, int32_t cb_len);')
        self.assertEqual(decls[8:], ['int32_t dgesv_4dfl(const rvn_int *n, double *a, const rvn_int *lda, '
                                     'rvn_int *info);'])
        self.assertEqual(names[8:], ['dgesv_4dfl'])

    def test_a_rule_the_frame_does_not_name_is_refused(self):
        rc, err, _ = run('[t.def]\n?x {s} void XERBLA_Q: n\n', 'lapack')
        self.assertEqual(rc, 1)
        self.assertIn('routines.rows:2: sx: rule XERBLA_Q is none of', err)

    def test_the_core_table_says_who_computes_each_member(self):
        rc, err, out = run('[t.def]\n'
                           '?geqrf {s d} void XERBLA: m a!@ge(lda) work!@ws(lwork) info!\n'
                           '  check: neg m\n'
                           '  floor: work lwork *m\n'
                           '  core d: reference\n'
                           '?gbtrs {s c} void XERBLA: n ab@ge(ldab) info!\n'
                           '  core: guarded gbtrs_refused\n'
                           '  core c: guarded gbtrs_refused reference\n'
                           '?laq5 {s} void XERBLA: n info!\n'
                           '  core: none nothing says what it computes\n'
                           '?lasr3 {d} void XERBLA: n\n'
                           '  core: own\n'
                           '?dtsvb {z} void untraced: n info!\n'
                           '?getrfnpi {d} void XERBLA: m info!\n'
                           '  names: extension\n'
                           '?gesv {d} void adapter32: n info!\n', 'lapack')
        self.assertEqual(rc, 0, err)
        text = read(out, 'core.def', 'lapack')
        self.assertEqual([l for l in text.splitlines() if l.startswith('RVN_CORE')], [
            'RVN_CORE_ENGINE(sgeqrf, void, tests, sgeqrf_, (I, m), (FW, a), (I, lda), (FW, work), (I, lwork), (IW, info))',
            'RVN_CORE_ENGINE(dgeqrf, void, tests, rvn_ref_dgeqrf_, (I, m), (DW, a), (I, lda), (DW, work), (I, lwork), '
            '(IW, info))',
            'RVN_CORE_GUARDED(sgbtrs, SGBTRS, void, gbtrs_refused, sgbtrs_, (I, n), (F, ab), (I, ldab), (IW, info))',
            'RVN_CORE_GUARDED(cgbtrs, CGBTRS, void, gbtrs_refused, rvn_ref_cgbtrs_, (I, n), (CX, ab), (I, ldab), '
            '(IW, info))',
            'RVN_CORE_NONE(slaq5, "SLAQ5", void, (I, n), (IW, info))',
            'RVN_CORE_OWN(dlasr3, rvn_lapack_dlasr3, void, (I, n))',
            'RVN_CORE_PS(zdtsvb, zdtsvb_, (I, n), (IW, info))',
            # an extension is the stand-in's own; an adapter has no core entry
            'RVN_CORE_OWN(dgetrfnpi, rvn_lapack_dgetrfnpi, void, (I, m), (IW, info))'])
        self.assertIn('/* ?laq5: not computed, nothing says what it computes. */', text)
        # the floor of the checked routine, its size argument from the sizes
        floors = read(out, 'core_floors.hpp', 'lapack')
        self.assertNotIn('lapack/frame.hpp', floors)
        self.assertIn('struct sgeqrf {', floors)
        self.assertIn('const rvn_int * const& given_lwork;', floors)
        self.assertIn('const rvn_int* lwork = &sizes[4];', floors)
        self.assertIn('if (pos == 0 && (*m < 0)) pos = 1;\n'
                      '    if (pos == 0 && (*lwork < (*m) && *lwork != -1)) pos = 5;', floors)
        # the routine's own demand is not the checker's
        self.assertNotIn('*lwork < (*m)', read(out, 't.cpp', 'lapack'))

    def core_rows(self, records):
        """The rows of lapack/core.def that the records give."""
        rc, err, out = run(records, 'lapack')
        self.assertEqual(rc, 0, err)
        return [l for l in read(out, 'core.def', 'lapack').splitlines() if l.startswith('RVN_CORE')]

    def test_a_body_entry_hands_its_arguments_to_the_routines_one_body(self):
        rows = self.core_rows('[t.def]\n'
                              '?lascl2 {s z} void XERBLA: m d:R x!@ge(ldx)\n'
                              '  core: body\n'
                              '?getrfnpi {d} void XERBLA: m info!\n'
                              '  names: extension\n'
                              '  core: body\n'
                              '?getri {d} void XERBLA: n a!@ge(lda) ipiv:IA info!\n'
                              '?getrinp {d} void XERBLA: n a!@ge(lda) info!\n'
                              '  names: extension\n'
                              '  core: body ?getri\n')
        self.assertEqual(rows, [
            'RVN_CORE_BODY(slascl2, rvn_lapack_slascl2, void, lascl2, "SLASCL2", (I, m), (F, d), (FW, x), (I, ldx))',
            'RVN_CORE_BODY(zlascl2, rvn_lapack_zlascl2, void, lascl2, "ZLASCL2", (I, m), (D, d), (ZW, x), (I, ldx))',
            'RVN_CORE_BODY(dgetrfnpi, rvn_lapack_dgetrfnpi, void, getrfnpi, "RVN_DGETRFNPI", (I, m), (IW, info))',
            'RVN_CORE_ENGINE(dgetri, void, none, dgetri_, (I, n), (DW, a), (I, lda), (IA, ipiv), (IW, info))',
            # a body that computes with another record's engine routine: the
            # routine's declaration, then the entry handing it to the body
            'RVN_CORE_CALLEE(dgetri_, void, (I, n), (DW, a), (I, lda), (IA, ipiv), (IW, info))',
            'RVN_CORE_BODY_OVER(dgetrinp, rvn_lapack_dgetrinp, void, getrinp, "RVN_DGETRINP", (dgetri_), (I, n), '
            '(DW, a), (I, lda), (IW, info))'])

    def test_a_body_takes_its_routines_in_the_order_the_record_names_them(self):
        rows = self.core_rows('[t.def]\n'
                              '?sytrd_sy2sb {s d} void XERBLA: n a!@sy(lda)\n'
                              '  core s: reference\n'
                              '?lacpy {s d} void XERBLA: uplo:C n a@ge(lda) b!@ge(ldb)\n'
                              '  core: guarded lacpy_refused\n'
                              '?syrdb {s d} void XERBLA: n a!@sy(lda) info!\n'
                              '  core: body ?lacpy ?sytrd_sy2sb\n')
        # the renamed reference copy where the named record says so; the
        # engine's routine, not the guarded entry, of a guarded one
        self.assertEqual([r for r in rows if 'syrdb' in r], [
            'RVN_CORE_BODY_OVER(ssyrdb, rvn_lapack_ssyrdb, void, syrdb, "SSYRDB", (slacpy_, rvn_ref_ssytrd_sy2sb_), '
            '(I, n), (FW, a), (I, lda), (IW, info))',
            'RVN_CORE_BODY_OVER(dsyrdb, rvn_lapack_dsyrdb, void, syrdb, "DSYRDB", (dlacpy_, dsytrd_sy2sb_), '
            '(I, n), (DW, a), (I, lda), (IW, info))'])
        self.assertIn('RVN_CORE_CALLEE(rvn_ref_ssytrd_sy2sb_, void, (I, n), (FW, a), (I, lda))', rows)

    def test_a_redirected_body_is_what_the_reference_copies_reach_too(self):
        rows = self.core_rows('[t.def]\n'
                              '?tprfb {d} void XERBLA: side:C m v@ge(ldv)\n'
                              '  core: body ?tprfb redirect\n')
        self.assertEqual(rows, [
            'RVN_CORE_CALLEE(dtprfb_, void, (C, side), (I, m), (D, v), (I, ldv))',
            'RVN_CORE_BODY_REDIRECT(dtprfb, rvn_lapack_dtprfb, void, tprfb, "DTPRFB", rvn_si_dtprfb_, (dtprfb_), '
            '(C, side), (I, m), (D, v), (I, ldv))'])
        assert_refused(self, [('[t.def]\n?x {s} void XERBLA: n\n  core: body redirect\n', 2,
                               'core: body ?ROUTINE... redirect: the body is over engine routines')], 'lapack')

    def test_the_reference_copies_and_their_redirects_come_from_the_records(self):
        records = ('[t.def]\n'
                   '?tpmlqt {s c} void XERBLA: n a!@ge(lda) info!\n'
                   '  core c: reference\n'
                   '?hbev {c z} void XERBLA: n ab!@ge(ldab) info!\n'
                   '  core z: guarded hbev_refused reference\n'
                   '?lauum {c z} void XERBLA: n a!@ge(lda) info!\n'
                   '  core z: guarded zlauum_computed redirect\n'
                   '?tprfb {d} void XERBLA: m v@ge(ldv)\n'
                   '  core: body ?tprfb redirect\n'
                   'ilaenv {-} rvn_int XERBLA: ispec n1\n'
                   '  core: own redirect\n'
                   'iparam2stage {-} rvn_int XERBLA: ispec ni\n'
                   '  core: own\n'
                   '  reference: ilaenv2stage redirect\n')
        rc, err, out = run(records, 'lapack')
        self.assertEqual(rc, 0, err)
        lists = dict(re.findall(r'^set\((\w+) ?(.*)\)$', read(out, 'reference.cmake', 'lapack'), re.M))
        self.assertEqual(lists, {'RVN_REFERENCE_OVERRIDE_ROUTINES': 'ctpmlqt zhbev ilaenv2stage',
                                 'RVN_REFERENCE_REDIRECTS': 'zlauum dtprfb ilaenv ilaenv2stage'})
        # an entry the stand-in's own code defines keeps its row: only the
        # reference copies' calls change
        plain = self.core_rows(records.replace(' redirect\n', '\n').replace('  reference: ilaenv2stage\n', ''))
        self.assertEqual([r for r in self.core_rows(records) if 'tprfb' not in r],
                         [r for r in plain if 'tprfb' not in r])
        assert_refused(self, [('[t.def]\n?x {s} void XERBLA: n\n  core: ' + clause + '\n', 2,
                               'core: redirect follows body ?ROUTINE..., own or guarded TEST')
                              for clause in ('engine redirect', 'reference redirect', 'guarded t reference redirect')]
                       + [('[t.def]\n?x {s} void XERBLA: n\n  core: own\n  reference: ' + clause + '\n', 2, message)
                          for clause, message in (('redirect', 'reference: NAME... [redirect]'),
                                                  ('sx', 'reference: sx has a record'),
                                                  ('y y', 'reference: y twice'))], 'lapack')

    def test_a_complex_function_of_the_engine_is_stored_through_res(self):
        rows = self.core_rows('[t.def]\n'
                              '?ladiv {c z} HRP XERBLA: res!:E x:E y:E\n'
                              '?larnd {z} HRP XERBLA: res!:E idist iseed!:IA\n'
                              '  core: reference\n')
        self.assertEqual(rows, [
            'RVN_CORE_ENGINE_HRP(cladiv, c, cladiv_, (CXW, res), (CX, x), (CX, y))',
            'RVN_CORE_ENGINE_HRP(zladiv, z, zladiv_, (ZW, res), (Z, x), (Z, y))',
            'RVN_CORE_ENGINE_HRP(zlarnd, z, rvn_ref_zlarnd_, (ZW, res), (I, idist), (IAW, iseed))'])

    def test_an_older_name_reaches_the_engines_routine_under_its_new_name(self):
        rows = self.core_rows('[t.def]\n'
                              '?larfgp {s z} void XERBLA: n x!@vec(incx)\n'
                              '?larfp {s z} void XERBLA: n x!@vec(incx)\n'
                              '  core: engine ?larfgp\n'
                              '?syswapr {s} void XERBLA: uplo:C n a!@sy(lda)\n'
                              '  core: guarded syswapr_refused\n'
                              '?syswapr1 {s} void XERBLA: uplo:C n a!@sy(lda)\n'
                              '  core: guarded syswapr_refused ?syswapr\n')
        self.assertEqual(rows[2:4], [
            'RVN_CORE_ENGINE(slarfp, void, none, slarfgp_, (I, n), (FW, x), (I, incx))',
            'RVN_CORE_ENGINE(zlarfp, void, none, zlarfgp_, (I, n), (ZW, x), (I, incx))'])
        # the test reports under the routine's own name
        self.assertEqual(rows[5], 'RVN_CORE_GUARDED(ssyswapr1, SSYSWAPR1, void, syswapr_refused, ssyswapr_, '
                                  '(C, uplo), (I, n), (FW, a), (I, lda))')

    CASES = [
        ('?x {s} void XERBLA: n\n  core: elsewhere\n', 'core: elsewhere is none of engine, reference, own'),
        ('?x {s} void XERBLA: n\n  core d: own\n', 'core d: the record has no precision d'),
        ('?x {s} void XERBLA: n\n  core: own now\n', 'core: own takes nothing more'),
        ('?x {s} void XERBLA: n\n  core: body lascl2\n', 'core: body takes nothing more'),
        ('?x {s} void XERBLA: n\n  core: guarded\n', 'core: guarded TEST [reference | ?ROUTINE]'),
        ('?x {s} void XERBLA: n\n  core: engine ?y\n', 'core: ?y has no member sy'),
        ('?x {s} void XERBLA: n\n  core: none\n', 'core: none, and the reason'),
        ('?x {s} void XERBLA: n\n  names: extension\n  core: engine\n',
         'sx: an extension is computed by the stand-in (core: own or none)'),
        ('?x {s} void untraced: n\n  core: none not here\n', 'sx: an untraced routine is computed'),
        ('?x {s} void adapter32: n\n  core: own\n', 'sx: a 32-bit adapter has no core entry'),
        ('?x {s} void untraced: n lwork\n  floor: work lwork 1\n', 'sx: floor: the demands of a traced'),
    ]

    def test_each_bad_core_clause_is_refused_with_its_line(self):
        assert_refused(self, [('[t.def]\n' + body, 2, message) for body, message in self.CASES], 'lapack')
        # the engine's routine another record names must take the same
        # arguments and be the engine's
        assert_refused(self, [
            ('[t.def]\n?y {s} void XERBLA: n m\n?x {s} void XERBLA: n\n  core: engine ?y\n', 3,
             'core: sy takes other arguments than sx'),
            ('[t.def]\n?y {s} void XERBLA: n\n  core: own\n?x {s} void XERBLA: n\n  core: engine ?y\n', 4,
             'core: sy is not a routine of the engine'),
        ], 'lapack')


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


class BlasCore(unittest.TestCase):
    """blas/core.def: who computes each BLAS routine in the stand-in."""

    def core_rows(self, records):
        rc, err, out = run(records)
        self.assertEqual(rc, 0, err)
        return [l for l in read(out, 'core.def').splitlines() if l.startswith('RVN_CORE')]

    def test_each_member_gets_the_entry_its_clause_names(self):
        rows = self.core_rows('[t.def]\n'
                              '?dotc {c} HRP NZ: res!:E n x@vec(incx)\n  core: openblas\n'
                              '?gemm {s} void NZ: transa{N,T} m alpha:E a@ge(lda)\n  core: openblas\n'
                              '?mt {s z} void NZ: uplo{U,L} n alpha:E a@ge(lda)\n  core: body\n'
                              '?mb {s} void NZ: transa:CG{N,T} m:IG alpha:E a:V lda:IG group_count group_size:IG\n'
                              '  groups: group_count\n  check: gneg m\n  core: body ?gemm padded\n'
                              '?alloc {s d} ADDR NZ: n\n  core: body\n'
                              'scm {-} void NZ: n a:F c!:CX\n  core: body mixed\n'
                              '?free {s} void NZ: buffer!:E\n  core: own\n')
        self.assertEqual(rows, [
            # a complex result OpenBLAS returns, stored by the entry
            'RVN_CORE_OPENBLAS_HRP(cdotc, rvn_blas_cdotc, c, cdotc_, (CXW, res), (I, n), (CX, x), (I, incx))',
            'RVN_CORE_OPENBLAS(sgemm, rvn_blas_sgemm, void, sgemm_, (C, transa), (I, m), (F, alpha), (F, a), '
            '(I, lda))',
            'RVN_CORE_BODY(smt, rvn_blas_smt, void, mt, "SMT", (C, uplo), (I, n), (F, alpha), (F, a), (I, lda))',
            'RVN_CORE_BODY(zmt, rvn_blas_zmt, void, mt, "ZMT", (C, uplo), (I, n), (Z, alpha), (Z, a), (I, lda))',
            # the OpenBLAS routine the body computes with, declared first;
            # the padded xerbla name; the batch's own row
            'RVN_CORE_CALLEE(sgemm_, void, (C, transa), (I, m), (F, alpha), (F, a), (I, lda))',
            'RVN_CORE_BATCH_BODY_OVER(smb, rvn_blas_smb, void, mb, "SMB ", (sgemm_), (CG, transa), (IG, m), '
            '(F, alpha), (V, a), (IG, lda), (I, group_count), (IG, group_size))',
            # no argument of the precision's elements: the body is named with them
            'RVN_CORE_BODY(salloc, rvn_blas_salloc, ADDR, alloc<RVN_ELEM(s)>, "SALLOC", (I, n))',
            'RVN_CORE_BODY(dalloc, rvn_blas_dalloc, ADDR, alloc<RVN_ELEM(d)>, "DALLOC", (I, n))',
            # a body named in the clause, shared by records of one computation
            'RVN_CORE_BODY(scm, rvn_blas_scm, void, mixed, "SCM", (I, n), (F, a), (CXW, c))'])

    def test_each_bad_body_clause_is_refused_with_its_line(self):
        own = '[t.def]\n?y {s} void NZ: n\n  core: own\n'
        assert_refused(self, [
            ('[t.def]\n?x {s} void NZ: n\n  core: body ?y\n', 2, 'core: ?y has no member sy'),
            (own + '?x {s} void NZ: n\n  core: body ?y\n', 4, 'core: sy is not a routine of OpenBLAS'),
            ('[t.def]\n?x {s} void NZ: n\n  core: openblas padded\n', 2,
             'core: openblas, own, or body [NAME] [?ROUTINE...] [padded]'),
            ('[t.def]\n?x {s} void NZ: n\n  core: body one two\n', 2,
             'core: openblas, own, or body [NAME] [?ROUTINE...] [padded]'),
            ('[t.def]\n?x {s} void NZ: n\n  core: body Mixed-Up\n', 2,
             'core: body Mixed-Up: a body is named as a C++ function is'),
        ])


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


def rows_of(text, prefix='RVN_VML_'):
    return [l for l in text.splitlines() if l.startswith(prefix)]


class Vml(unittest.TestCase):
    RECORDS = (
        '[functions]\n'
        '/* Roots and moduli. */\n'
        'Sqrt {s c}: a y!\n'
        'Abs {d z}: a y!:R\n'
        'CIS {c}: x:R y!\n'
        '/* Others. */\n'
        'Pow {d z}: a b y!\n'
        '  index z: notice\n'
        'Powx {z}: a b:E y!\n'
        'LinearFrac {s}: a b k1:E k2:E k3:E k4:E y!\n'
        '  index: notice\n'
        'UnpackI {d}: a y! inc:I\n'
        '[service]\n'
        'vmlSetMode int32_t: I32\n'
        'loader rvn_vml_serv_cpu_detect\n')

    def setUp(self):
        rc, err, self.out = run(self.RECORDS, 'vml')
        self.assertEqual(rc, 0, err)

    def test_each_member_lands_in_its_table_with_its_shape_and_rule(self):
        expect = {
            'real_single': ['RVN_VML_1(s, S, Sqrt, SQRT, sqrt, "vsSqrt", s_1i_1o, plain)'],
            'real_double': ['RVN_VML_1(d, D, Abs, ABS, abs, "vdAbs", d_1i_1o, plain)'],
            'complex': ['RVN_VML_1(c, C, Sqrt, SQRT, sqrt, "vcSqrt", c_1i_1o, plain)',
                        'RVN_VML_1(c, C, CIS, CIS, cis, "vcCIS", s_1i_c_1o, plain)',
                        'RVN_VML_1(z, Z, Abs, ABS, abs, "vzAbs", z_1i_d_1o, plain)'],
            'two_inputs': ['RVN_VML_2(d, D, Pow, POW, pow, "vdPow", d_2i_1o, plain)',
                           'RVN_VML_2(z, Z, Pow, POW, pow, "vzPow", z_2i_1o, notice)'],
            'scalars_and_pairs': [
                'RVN_VML_LINFRAC(s, S, LinearFrac, LINEARFRAC, linearfrac, "vsLinearFrac", s_6i_1o, notice)',
                'RVN_VML_POWX(z, Z, Powx, POWX, powx, "vzPowx", z_cz_2i_z_1o, plain)'],
            'pack': ['RVN_VML_PACK(d, D, UnpackI, UNPACKI, unpacki, "vdUnpackI")'],
        }
        for table, rows in expect.items():
            with self.subTest(table=table):
                self.assertEqual(rows_of(read(self.out, f'tables/{table}.def', 'vml')), rows)
        published = read(self.out, 'pack.def', 'rvn/vml')
        self.assertEqual(rows_of(published), ['RVN_VML_FUNCTION(d, D, UnpackI, UNPACKI, unpacki, UnpackI, none)'])
        self.assertIn('/* Roots and moduli. */\n#line 3 ', read(self.out, 'tables/complex.def', 'vml'))
        self.assertIn('#include "pack.def"', read(self.out, 'tables/functions.def', 'vml'))

    def test_every_name_is_a_plain_definition_handing_on_its_arguments(self):
        src = read(self.out, 'scalars_and_pairs.cpp', 'vml')
        names = re.findall(r'extern "C" RVN_EXPORT void (\w+)\(', src)
        self.assertEqual(names[6:], ['vzPowx', 'vmzPowx', 'VZPOWX_', 'VMZPOWX_', 'vzpowx_', 'vmzpowx_'])
        self.assertIn('#line 9 ', src)
        self.assertIn('void vzPowx(rvn_int n, const RVN_Complex16 * a, RVN_Complex16 b, RVN_Complex16 * y) {\n'
                      '  zPowx_frame(n, a, &b, y, nullptr);', src)
        self.assertIn('void VMZPOWX_(const rvn_int * n, const RVN_Complex16 * a, const RVN_Complex16 * b, '
                      'RVN_Complex16 * y, const int32_t* mode) {\n  zPowx_frame(*n, a, b, y, mode);', src)
        self.assertIn('rvn::vml::linear_fraction<rvn_vml_serv_threader_s_6i_1o, rvn::vml::IndexRule::notice>', src)
        self.assertIn('reinterpret_cast<const int32_t*>(&mode_bits)', src)
        pack = read(self.out, 'pack.cpp', 'vml')
        self.assertIn('dUnpackI_frame(*n, a, y, rvn::vml::ByAddress{inc}, nullptr);', pack)
        self.assertIn('void vdUnpackI(rvn_int n, const double * a, double * y, rvn_int inc) {', pack)
        cplx = read(self.out, 'complex.cpp', 'vml')
        self.assertIn('void vcCIS(rvn_int n, const float * x, RVN_Complex8 * y) {', cplx)
        self.assertIn('"vzAbs", "rvn_vml_kernel_zAbs_ttab", "rvn_vml_kernel_zAbs_ctab"', cplx)

    def test_service_rows_derive_their_names_and_kernel_entry(self):
        svc = read(self.out, 'tables/service.def', 'vml')
        self.assertEqual(rows_of(svc), [
            'RVN_VML_SERV(vmlSetMode, VMLSETMODE_, vmlsetmode_, rvn_vml_kernel_SetMode, int32_t, I32)',
            'RVN_VML_LOADER(rvn_vml_serv_cpu_detect)'])
        self.assertEqual(rows_of(read(self.out, 'service.def', 'rvn/vml')), [
            'RVN_VML_SERVICE(vmlSetMode, VMLSETMODE_, vmlsetmode_, rvn_vml_kernel_SetMode, int32_t, I32)'])


    def test_the_header_declares_every_variant_and_the_service_entries(self):
        decls, names, declared = public(self.out, 'vml')
        # the service entries come first in the header, last in the list
        self.assertEqual(decls[:3], ['int32_t vmlSetMode(int64_t value);', 'int32_t VMLSETMODE_(const int32_t *value);',
                                     'int32_t vmlsetmode_(const int32_t *value);'])
        self.assertEqual(names[-4:], ['vmlSetMode', 'VMLSETMODE_', 'vmlsetmode_', 'rvn_vml_serv_cpu_detect'])
        self.assertEqual(declared[3:], names[:-4])
        # the tables' order: the complex table after the real ones
        self.assertEqual(names[:13], ['vsSqrt', 'vmsSqrt', 'VSSQRT_', 'VMSSQRT_', 'vssqrt_', 'vmssqrt_',
                                      'vdAbs', 'vmdAbs', 'VDABS_', 'VMDABS_', 'vdabs_', 'vmdabs_', 'vcSqrt'])
        for d in ('void vmzPowx(rvn_int n, const RVN_Complex16 *a, RVN_Complex16 b, RVN_Complex16 *y, int64_t mode);',
                  'void VMZPOWX_(const rvn_int *n, const RVN_Complex16 *a, const RVN_Complex16 *b, RVN_Complex16 *y, '
                  'const int32_t *mode);',
                  'void vzAbs(rvn_int n, const RVN_Complex16 *a, double *y);',
                  'void vdunpacki_(const rvn_int *n, const double *a, double *y, const rvn_int *inc);'):
            self.assertIn(d, decls)


    def test_service_entries_hand_on_their_values_and_answer_without_a_kernel(self):
        rc, err, out = run('[service]\nvmlSetMode int32_t: I32\nvmlGetErrStatus STATUS: NONE\n'
                           'vmlSetErrorCallBack CB: CB\n', 'vml')
        self.assertEqual(rc, 0, err)
        src = read(out, 'service_entries.inc', 'vml')
        # one cache per entry, shared by its three names; the mode setter's
        # in rvn::vml, where the vector functions' frame reads it
        self.assertIn('namespace rvn::vml {\nusing vmlSetMode_entry = int32_t (*)(int32_t);\n'
                      'constinit std::atomic<vmlSetMode_entry> vmlSetMode_cache{nullptr};', src)
        self.assertEqual(src.count('entry(rvn::vml::vmlSetMode_cache, "rvn_vml_kernel_SetMode")'), 1)
        self.assertEqual(src.count('rvn::enter<vmlSetMode_row>'), 3)
        # what each result answers without the kernel library
        for row, answer in (('vmlSetMode', 'result{0}'), ('vmlGetErrStatus', 'result{RVN_VML_STATUS_NOKERNEL}'),
                            ('vmlSetErrorCallBack', 'result{nullptr}')):
            with self.subTest(row=row):
                body = src[src.index(f'struct {row}_row'):]
                self.assertIn(f'return fn != nullptr ? fn(v...) : {answer};', body[:body.index('\n};')])
        # the C name hands on the low half, the Fortran names the 32-bit
        # value at the address, every name the callback itself
        for entry in ('int32_t vmlSetMode(int64_t value) {\n'
                      '  return rvn::enter<vmlSetMode_row>(rvn::Untraced{}, static_cast<int32_t>(value));',
                      'int32_t vmlsetmode_(const int32_t *value) {\n'
                      '  return rvn::enter<vmlSetMode_row>(rvn::Untraced{}, *value);',
                      'int32_t VMLGETERRSTATUS_(void) {\n  return rvn::enter<vmlGetErrStatus_row>(rvn::Untraced{});',
                      'rvn_vml_error_callback VMLSETERRORCALLBACK_(rvn_vml_error_callback callback) {\n'
                      '  return rvn::enter<vmlSetErrorCallBack_row>(rvn::Untraced{}, callback);'):
            self.assertIn('extern "C" RVN_EXPORT ' + entry, src)


class VmlRefused(unittest.TestCase):
    CASES = [
        ('[functions]\nExp {s q}: a y!\n', 2, 'precision q'),
        ('[functions]\nExp {s s}: a y!\n', 2, 'the precisions of Exp'),
        ('[functions]\nExp {s}: a\n', 2, 'no form takes the arguments a'),
        ('[functions]\nExp {s}: a a!\n', 2, 'an argument named twice'),
        ('[functions]\nExp {s}: a y!:Q\n', 2, 'argument y!:Q'),
        ('[functions]\nExp {c}: a:R y!:R\n', 2, 'a real input and a real output'),
        ('[functions]\nDiv {s}: a:R b y!\n', 2, 'only a one-input function has a real side'),
        ('[functions]\nSinCos {c}: a y1! y2!\n', 2, 'no threader for the shape c_1i_2o'),
        ('[functions]\nPackI {s}: a index:IA y!\n', 2, 'PackI takes V I W'),
        ('[functions]\nPackM {s}: a mask:IA y!\n  index: notice\n', 2, 'pack and unpack have no index rule'),
        ('[functions]\nExp {s}: a y!\n  index: loud\n', 3, 'clause index: loud'),
        ('[functions]\nExp {s}: a y!\nExp {s d}: a y!\n', 3, 'vsExp twice'),
        ('[service]\nvmlGetMode float: NONE\n', 2, 'service record'),
        ('Exp {s}: a y!\n', 1, 'a record before [functions] or [service]'),
    ]

    def test_each_bad_record_is_refused_with_its_line(self):
        assert_refused(self, self.CASES, 'vml')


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
        rc, err, out = run('[t]\n?lange {c} REAL: norm:C m n a@ge(m,n;lda)\n  ws: work:WR@pre(m)\n', 'lapacke')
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
        rc, err, out = run('[t]\n?larfb {d}: storev:C direct:C k v@ge(m,n;ldv) c!@ge(m,n;ldc)\n'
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
    RECORD = '?bx {s}: uplo:C n ncc d:WR@v(n) c!@ge(n,ncc;ldc)?(ncc!=0) a:CE lda\n  ws: work@q(lwork) iwork@pre(n)\n'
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
        ('?cb {s}: uplo:C n m z!@ge(n,n;ldz) ap@sp(uplo,n) bp@sp(uplo,n) ferr:WR\n'
         '  copies: ((z, ldz, gecomputed(m), n, n, 1, 1, 1), '
         '(ap, NOLD, sp(uplo, n), ::rvn::lapacke::packed_count(n), 1, 1, 1, 0), '
         '(bp, NOLD2, sp(uplo, n), ::rvn::lapacke::packed_count(n), 1, 1, 1, 0), (ferr, (m), ge, n, m, 1, 0, 1))\n',
         '?cb {s}: uplo:C n m z!@ge(n,n;ldz) ap@sp(uplo,n) bp@sp(uplo,n) ferr:WR\n'
         '  copies: z!@ge(n,n)+by(gecomputed(m)) ap bp@sp(uplo,n;NOLD2) ferr>@ge(n,m;(m))\n'),
        # checks of a vector by its increment, from an offset, of a matrix
        # in the layout given
        ('?nv {s}: trans:C n x:CE incx e:CE a:CE lda\n'
         '  nans: ((-4, 1, vi(n, x, incx)), (-6, 1, vo(n - 1, e, 1)), '
         '(-7, 1, gel(::rvn::lapacke::csd_storage(matrix_layout, trans), n, n, a, lda)))\n',
         '?nv {s}: trans:C n x:CE incx e:CE a:CE lda\n'
         '  nans: x@vi(n,incx) e@vo(n - 1,1) a@gel(::rvn::lapacke::csd_storage(matrix_layout, trans),n,n;lda)\n'),
        # the arguments the core receives otherwise in a row-major call
        ('?sb {s}: uplo:C m n\n  subst: ((uplo, ::rvn::lapacke::row_major(matrix_layout) ? ::rvn::lapacke::flip(uplo) : '
         'uplo), (m, ::rvn::lapacke::row_major(matrix_layout) ? n : m))\n',
         '?sb {s}: uplo:C m n\n  subst: uplo@flip m@flip(n)\n'),
        # and in either layout
        ('?sl {s}: trans:C m n\n  subst: ((trans, ::rvn::lapacke::bbcsd_trans(matrix_layout, trans)), '
         '(n, n == 0 ? rvn_int{1} : n))\n',
         '?sl {s}: trans:C m n\n  subst: trans@let(::rvn::lapacke::bbcsd_trans(matrix_layout, trans)) '
         'n@let(n == 0 ? rvn_int{1} : n)\n'),
        # a fixed array's size argument, a query's answer of several elements
        ('?wk {s}: n\n  wargs: ((WE, work), (I, lwork), (WR, rwork), (I, lrwork))\n'
         '  core: (LAPACK, wk, INFO, n, work, lwork, rwork, lrwork)\n  query: lrwork == -1\n'
         '  work: ((work, PRE, imax(6, n), lwork, 1), (rwork, Q, 7, lrwork, 1))\n',
         '?wk {s}: n\n  wargs: ((WE, work), (I, lwork), (WR, rwork), (I, lrwork))\n'
         '  core: (LAPACK, wk, INFO, n, work, lwork, rwork, lrwork)\n  query: lrwork == -1\n'
         '  work: work@pre(imax(6, n);lwork) rwork@q(lrwork;7)\n'),
        # a packed copy of other counts than its form's: one row of the
        # packed elements
        ('?pk {s}: uplo:C n q!@ge(n,n;ldq) ap@sp(uplo,n)\n'
         '  copies: ((q, ldq, ge, n, n, 1, 1, 1), (ap, rvn_no_ld, sp(uplo, n), 1, ::rvn::lapacke::packed_count(n), 1, 1, 0))\n',
         '?pk {s}: uplo:C n q!@ge(n,n;ldq) ap@sp(uplo,n)\n'
         '  copies: q ap@sp(uplo,n;rvn_no_ld)+dims(1, ::rvn::lapacke::packed_count(n))\n'),
        # an array whose own size query ends the call's query
        ('?tq {s}: n\n  wargs: ((WE, t), (I, tsize), (WE, work), (I, lwork))\n'
         '  core: (LAPACK, tq, INFO, n, t, tsize, work, lwork)\n  query: tsize == -1 || lwork == -1\n'
         '  work: ((t, ENDQ, 0, NOSIZE, tsize == -1), (work, Q, 0, lwork, 1))\n',
         '?tq {s}: n\n  wargs: ((WE, t), (I, tsize), (WE, work), (I, lwork))\n'
         '  core: (LAPACK, tq, INFO, n, t, tsize, work, lwork)\n  query: tsize == -1 || lwork == -1\n'
         '  work: t@endq?(tsize == -1) work@q(lwork)\n'),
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
        ]
        assert_refused(self, [(record + clause, 2, message) for clause, message in cases], 'lapacke')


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
        ('?gesv {s z}: n nrhs a!@ge(n,n;lda) ipiv:IA b!@ge(n,nrhs;ldb)\n',
         '?gesv {s z} lapack: a!@ge(n,n) b!@ge(n,nrhs)\n'),
        # the workspace's kinds from the LAPACK record too
        ('?gecon {s}: norm:C n a@ge(n,n;lda) anorm:RS@s rcond:WE\n  ws: work@pre(max1(4*n)) iwork:IA@pre(max1(n))\n',
         '?gecon {s} lapack: a@ge(n,n) anorm:RS@s\n  ws: work@pre(max1(4*n)) iwork@pre(max1(n))\n'),
        # without info the core is called without one
        ('?lacgv {c} NOLAYOUT noinfo: n x:WE@v(n) incx\n', '?lacgv {c} NOLAYOUT lapack: x!@v(n)\n'),
        # a LAPACK record of another name; its kinds by precision
        ('?lag2s {d}: m n a@ge(m,n;lda) sa>:WLE@ge(m,n;ldsa)\n', '?lag2s {d} lapack(dlag2s): a@ge(m,n) sa>@ge(m,n)\n'),
        ('?sytrd {s}: uplo:C n a!@sy(uplo,n;lda) d:WE e:WE tau:WE\n  ws: work@q(lwork)\n',
         '?sytrd {s} lapack: a!@sy(uplo,n)\n  ws: work@q(lwork)\n'),
        # checks in another order, by the names of their arrays
        ('?potrs {d}: uplo:C n nrhs a@po(uplo,n;lda) b!@ge(n,nrhs;ldb)\n'
         '  nans: ((-7, 1, ge(n, nrhs, b, ldb)), (-5, 1, po(uplo, n, a, lda)))\n'
         '  lds: ((ldb, nrhs, -8, 1), (lda, n, -6, 1))\n',
         '?potrs {d} lapack: a@po(uplo,n) b!@ge(n,nrhs)\n  nans: b a\n  lds: ldb lda\n'),
        # what the LAPACK routine takes after its workspace the high level
        # takes, and the middle level after its work arrays
        # an argument only the C interface's high level has follows the
        # LAPACK record's; a queried array without a size argument, @q()
        ('?gsx {d}: m n a!@ge(m,n;lda) s:WR superb:HWR\n  wargs: ((WE, work), (I, lwork), (IA, iwork))\n'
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
        ('?rfx {s} noinfo: side:C m n c!@ge(m,n;ldc)\n  wargs: ((WE, work), (I, ldwork))\n'
         '  work: ((ldwork, LET, m, NOSIZE, 1), (work, PRE, ldwork * n, NOSIZE, 1))\n'
         '  core: (LAPACK, rfx, NOINFO, side, m, n, c, ldc, work, ldwork)\n',
         '?rfx {s} lapack: c!@ge(m,n)\n  ws: work@pre(ldwork * n) ldwork@let(m)\n'),
        ('?rfx {c} noinfo: side:C m n c!@ge(m,n;ldc)\n  wargs: ((WE, work), (I, ldwork))\n'
         '  work: ((ldwork, LET, m, NOSIZE, 1), (work, PRE, ldwork * n, NOSIZE, m > 0))\n'
         '  core: (LAPACK, rfx, NOINFO, side, m, n, c, ldc, work, ldwork)\n',
         '?rfx {c} lapack: c!@ge(m,n)\n  ws: work@pre(ldwork * n) ldwork@let(m)\n'
         '  work: ldwork work@pre(ldwork * n)?(m > 0)\n'),
        # a leading dimension the LAPACK record lists as an argument of its
        # own; a kind the C interface gives otherwise
        ('?qpx {d}: m n a!@ge(m,n;lda) tau:WE\n', '?qpx {d} lapack: m:I a!@ge(m,n;lda)\n'),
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
            ('?qpx {s} lapack: m:I a!@ge(m,n;ldq)\n', 'a: its leading dimension ldq is not the integer after it'),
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



class Sparse(unittest.TestCase):
    RECORDS = (
        '[classic.def]\n'
        '/* A solve. */\n'
        '?coosv {s z}: transa{N,T,C} m alpha:E matdescra:MD val:E rowind:IA colind:IA nnz x:E y!:E\n'
        '  check: let transa; neg m; tdesc matdescra; negzn nnz matdescra\n'
        'cspblas_?bsrsymv {s d}: uplo{L,U} mb lb a:E ia:IA ja:IA x:E y!:E\n'
        '  check: let uplo; neg mb; block lb\n'
        '  literal d: lower\n'
        '  report: muted\n'
        '?csrcoo {c}: job:IA n acsr!:E ja!:IA ia!:IA nnz!:IA acoo!:E rowind!:IA colind!:IA info!\n'
        '  check: jin job 1 0 1 2; jge job 5 0; neg n\n')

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


class SparseIe(unittest.TestCase):
    RECORDS = (
        '[classic.def]\n'
        '?csrgemv {d}: transa{N,T,C} m a:E ia:IA ja:IA x:E y!:E\n'
        '  check: let transa; neg m\n'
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
        self.assertIn('/* Products. */\n#line 6 "sparse/routines.rows"\nRVN_SPIE(s_mv,', table)
        self.assertIn('#line 7 "sparse/routines.rows"\nRVN_SPIE(copy,', table)
        # the classic table is written as before, without the operations
        self.assertNotIn('RVN_SPIE', read(self.out, 'classic.def', 'sparse'))

    def test_both_names_are_plain_definitions_calling_the_core_entry(self):
        src = read(self.out, 'ie.cpp', 'sparse')
        self.assertIn('#line 6 "sparse/routines.rows"\n'
                      'extern "C" RVN_EXPORT rvn_sparse_status_t rvn_sparse_z_mv(int32_t operation, RVN_Complex16 alpha, '
                      'rvn_sparse_matrix_t A, struct rvn_matrix_descr descr, const void *x, RVN_Complex16 beta, '
                      'void *y) {\n#line 6 "sparse/routines.rows"\n  return rvn_sparse_z_mv_i8(operation, alpha, A, descr, x, beta, y);\n}', src)
        # the Fortran-convention name reads each value at its address and
        # hands every address on as it came
        self.assertIn('#line 6 "sparse/routines.rows"\n'
                      'extern "C" RVN_EXPORT rvn_sparse_status_t RVN_SPARSE_Z_MV(const int32_t *operation, '
                      'const RVN_Complex16 *alpha, const rvn_sparse_matrix_t *A, const struct rvn_matrix_descr *descr, '
                      'const void *x, const RVN_Complex16 *beta, void *y) {\n#line 6 "sparse/routines.rows"\n'
                      '  return rvn_sparse_z_mv_i8(*operation, *alpha, *A, *descr, x, *beta, y);\n}', src)
        self.assertIn('RVN_SPARSE_COPY(const rvn_sparse_matrix_t *source, const struct rvn_matrix_descr *descr, '
                      'rvn_sparse_matrix_t *dest) {\n#line 7 "sparse/routines.rows"\n  return rvn_sparse_copy_i8(*source, *descr, dest);', src)
        self.assertIn('return rvn_sparse_convert_bsr_i8(*source, *block_size, *block_layout);', src)

    def test_the_core_entries_with_precisions_return_their_body_one_precision_after_another(self):
        src = read(self.out, 'core_ie.inc', 'sparse')
        self.assertIn('#line 6 "sparse/routines.rows"\n'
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
        ('[ie.def]\n?_mv {s}: alpha:SPS\n', 2, 'an element scalar is E, of the precision'),
        ('[ie.def]\ncopy {-}: alpha:E\n', 2, 'an element scalar needs precisions'),
        ('[ie.def]\n?_mv {-}: x\n', 2, 'a template with ? names its precisions'),
        ('[ie.def]\ncopy {s}: x\n', 2, 'a template without ? has no precisions'),
        ('[ie.def]\n?_mv {s}: y!:SPA\n', 2, '! marks nothing here'),
        ('[ie.def]\n?_mv {s}: op{N,T}\n', 2, 'lists no letters'),
        ('[ie.def]\ncopy {-}: x\ncopy {-}: x\n', 3, 'copy twice'),
    ]

    def test_each_bad_record_is_refused_with_its_line(self):
        assert_refused(self, self.CASES, 'sparse')


class Solvers(unittest.TestCase):
    RECORDS = (
        '[iterative.def]\n'
        '/* Conjugate gradients. */\n'
        '?cg_get {d} void NOHOOK: n x!:E b!:E rci_request! ipar!:IA dpar!:R tmp!:E itercount!\n'
        '?csrilu0 {d} void NOHOOK: n a:E ia:IA ja:IA bilu0!:E ipar:IA dpar:R ierr!\n')

    def setUp(self):
        rc, err, self.out = run(self.RECORDS, 'solvers')
        self.assertEqual(rc, 0, err)

    def test_rows_carry_the_table_prefix_name_set_and_written_kinds(self):
        table = read(self.out, 'iterative.def', 'solvers')
        self.assertIn('/* Conjugate gradients. */\n#line 3 "solvers/routines.rows"\n'
                      'RVN_SOLVER(dcg_get, DCG_GET, UP, SOLVER3, iss, NONE, NONE, void,\n'
                      '  (I, n), (DW, x), (DW, b), (IW, rci_request), (IAW, ipar), (DW, dpar), (DW, tmp), '
                      '(IW, itercount))', table)
        self.assertIn('(I, n), (D, a), (IA, ia), (IA, ja), (DW, bilu0), (IA, ipar), (D, dpar), (IW, ierr))', table)

    def test_every_name_is_a_plain_definition_entering_the_untraced_row(self):
        src = read(self.out, 'iterative.cpp', 'solvers')
        self.assertIn('#line 4 "solvers/routines.rows"\nnamespace {\nstruct rvn_solverrow_dcsrilu0 {', src)
        self.assertIn('  static constexpr rvn::Hook hook = RVN_HOOK_NOHOOK;', src)
        self.assertIn('    return rvn_iss_dcsrilu0(n, a, ia, ja, bilu0, ipar, dpar, ierr);', src)
        for name in ('dcsrilu0', 'DCSRILU0', 'dcsrilu0_'):
            self.assertIn(f'extern "C" RVN_EXPORT rvn_solverrow_dcsrilu0::result {name}(const rvn_int * n, '
                          'const double * a,', src)
        self.assertIn('  return rvn::enter<rvn_solverrow_dcsrilu0>(rvn::Untraced{}, n, a, ia, ja, bilu0, ipar, dpar, '
                      'ierr);', src)

    def test_a_table_lists_its_entries_precision_by_precision(self):
        rc, err, out = run('[trust_region.def]\n/* Jacobians. */\n?jacobi_init {d s} rvn_int NOHOOK: handle:HP x!:E\n'
                           '?jacobi_delete {d s} rvn_int NOHOOK: handle:HP\n'
                           '[iterative.def]\n?cg {d} void NOHOOK: n\n', 'solvers')
        self.assertEqual(rc, 0, err)
        table = read(out, 'trust_region.def', 'solvers')
        rows = re.findall(r'^RVN_SOLVER\((\w+),', table, re.M)
        self.assertEqual(rows, ['djacobi_init', 'djacobi_delete', 'sjacobi_init', 'sjacobi_delete'])
        self.assertEqual(table.count('/* Jacobians. */'), 1)
        _, names, _ = public(out, 'solvers')
        self.assertEqual(names[::3], ['djacobi_init', 'djacobi_delete', 'sjacobi_init', 'sjacobi_delete', 'dcg'])

    def test_a_tail_one_row_hands_the_core_the_one_after_the_arguments(self):
        rc, err, out = run('[feast.def]\n?feast_syev {s} void NOHOOK: uplo:CH n a:E e!:R\n  tail: one\n'
                           'feastinit {-} void NOHOOK: fpm!:IA\n', 'solvers')
        self.assertEqual(rc, 0, err)
        self.assertIn('RVN_SOLVER(sfeast_syev, SFEAST_SYEV, UP, SOLVER3, feast, NONE, ONE, void,\n'
                      '  (CH, uplo), (I, n), (F, a), (FW, e))', read(out, 'feast.def', 'solvers'))
        src = read(out, 'feast.cpp', 'solvers')
        self.assertIn('    return rvn_feast_sfeast_syev(uplo, n, a, e, 1);', src)
        self.assertIn('  return rvn::enter<rvn_solverrow_sfeast_syev>(rvn::Untraced{}, uplo, n, a, e);', src)
        self.assertIn('    return rvn_feast_feastinit(fpm);', src)

    def test_a_direct_solver_row_installs_its_hooks_and_answers_to_six_names(self):
        rc, err, out = run('[direct.def]\npardiso_getenv {-} S32 PIVOT: pt:HP what:IA value!:CH\n', 'solvers')
        self.assertEqual(rc, 0, err)
        self.assertIn('RVN_SOLVER(pardiso_getenv, PARDISO_GETENV, UP, SOLVER6, pds, XPP, NONE, S32,\n'
                      '  (HP, pt), (IA, what), (CHW, value))', read(out, 'direct.def', 'solvers'))
        src = read(out, 'direct.cpp', 'solvers')
        self.assertIn('  using result = RVN_RESULT(S32);\n  static constexpr rvn::Hook hook = RVN_HOOK_PIVOT;', src)
        _, names, declared = public(out, 'solvers')
        self.assertEqual(names, ['pardiso_getenv', 'pardiso_getenv__', 'PARDISO_GETENV__', 'PARDISO_GETENV_',
                                 'PARDISO_GETENV', 'pardiso_getenv_'])
        self.assertEqual(declared, names)
        self.assertTrue(read(out, 'declarations.h', 'solvers').startswith('int32_t pardiso_getenv(void **pt, '))

    def test_an_upper_case_name_keeping_a_group_in_lower_case_names_every_variant(self):
        rc, err, out = run('[cluster.def]\nsolver_sc_2d {-} void PROGRESS_ONLY: pt:HP comm:S32\n'
                           '  upper: SOLVER_sc_2D\n', 'solvers')
        self.assertEqual(rc, 0, err)
        self.assertIn('RVN_SOLVER(solver_sc_2d, SOLVER_sc_2D, KEEP, SOLVER6, pds, P, NONE, void,',
                      read(out, 'cluster.def', 'solvers'))
        _, names, _ = public(out, 'solvers')
        self.assertEqual(names, ['solver_sc_2d', 'solver_sc_2d__', 'SOLVER_sc_2D__', 'SOLVER_sc_2D_', 'SOLVER_sc_2D',
                                 'solver_sc_2d_'])

    def test_the_header_declares_and_the_export_list_names_every_name(self):
        decls, names, declared = public(self.out, 'solvers')
        self.assertEqual(names, ['dcg_get', 'DCG_GET', 'dcg_get_', 'dcsrilu0', 'DCSRILU0', 'dcsrilu0_'])
        self.assertEqual(declared, names)
        self.assertEqual(decls[3], 'void dcsrilu0(const rvn_int *n, const double *a, const rvn_int *ia, '
                                   'const rvn_int *ja, double *bilu0, const rvn_int *ipar, const double *dpar, '
                                   'rvn_int *ierr);')


class SolversRefused(unittest.TestCase):
    CASES = [
        ('?cg {d} void NOHOOK: n\n', 1, 'record before the [table]'),
        ('[pardiso.def]\n', 1, "the family's tables are iterative.def, trust_region.def, feast.def, direct.def"),
        ('[cluster.def]\nsolver_sc {-} void NOHOOK: n\n  upper: SOLVER_SD\n', 3, 'upper: SOLVER_SD is not'),
        ('[cluster.def]\nsolver_sc {-} void NOHOOK: n\n  upper: SOLVER_SC\n', 3, 'upper: SOLVER_SC is not'),
        ('[iterative.def]\n?cg {d} void: n\n', 2, 'record head: template {precisions} result hooks'),
        ('[iterative.def]\n?cg {d} void XERBLA: n\n', 2, 'hooks XERBLA: one of NOHOOK, PROGRESS_ONLY, PIVOT'),
        ('[iterative.def]\n?cg {d} quad NOHOOK: n\n', 2, 'result quad is not in the kind vocabulary'),
        ('[iterative.def]\n?cg {q} void NOHOOK: n\n', 2, 'precision q'),
        ('[iterative.def]\ncg {-} void NOHOOK: x:E\n', 2, 'x: an element needs precisions'),
        ('[iterative.def]\n?cg {d} void NOHOOK: c!:MD\n', 2, 'c: kind MDW'),
        ('[iterative.def]\n?cg {d} void NOHOOK: t{N,T}\n', 2, 'no storage form and no letters'),
        ('[iterative.def]\n?cg {d} void NOHOOK: n\n  check: neg n\n', 3, 'unknown clause check: neg n'),
        ('[iterative.def]\n  tail: one\n', 2, 'continuation without a record'),
        ('[iterative.def]\n?cg {d} void NOHOOK: n\n?cg {d} void NOHOOK: n\n', 3, 'dcg twice'),
    ]

    def test_each_bad_record_is_refused_with_its_line(self):
        assert_refused(self, self.CASES, 'solvers')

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
        rows = [l for l in read(out, 'core.def', 'transpose').splitlines() if l.startswith('RVN_CORE')]
        # OpenBLAS's routine takes the Fortran convention's arguments; the
        # body the entry's values
        somatcopy = ('RVN_CORE_CALLEE(somatcopy_, void, (C, ordering), (C, trans), (I, rows), (I, cols), (F, alpha), '
                     '(F, a), (I, lda), (FW, b), (I, ldb))')
        self.assertEqual(rows, [
            somatcopy,
            'RVN_CORE_BODY_OVER(somatcopy, rvn_trans_rvn_somatcopy, void, omatcopy, "SOMATCOPY", (somatcopy_), '
            '(CV, ordering), (CV, trans), (IV, rows), (IV, cols), (FS, alpha), (F, a), (IV, lda), (FW, b), (IV, ldb))',
            'RVN_CORE_BODY(somatadd, rvn_trans_rvn_somatadd, void, omatadd, "SOMATADD", (CV, ordering), (IV, rows), '
            '(FS, alpha), (F, a), (FW, c))',
            somatcopy.replace('somatcopy_', 'zomatcopy_').replace('(F,', '(Z,').replace('FW', 'ZW'),
            'RVN_CORE_BODY_OVER(zomatcopy, rvn_trans_rvn_zomatcopy, void, omatcopy, "ZOMATCOPY", (zomatcopy_), '
            '(CV, ordering), (CV, trans), (IV, rows), (IV, cols), (ZS, alpha), (Z, a), (IV, lda), (ZW, b), (IV, ldb))',
            somatcopy.replace('somatcopy_', 'zomatcopy_').replace('(F,', '(Z,').replace('FW', 'ZW'),
            'RVN_CORE_BODY_OVER(zimatcopy, rvn_trans_rvn_zimatcopy, void, imatcopy, "ZIMATCOPY", (zomatcopy_), '
            '(CV, ordering), (CV, trans), (IV, rows), (IV, cols), (ZS, alpha), (ZW, ab), (IV, lda), (IV, ldb))'])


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


class Dnn(unittest.TestCase):
    RECORDS = (
        '[dnn.def]\n'
        '/* layouts */\n'
        'LayoutSerializationBufferSize {F32 F64} SIZE:\n'
        'ScaleCreate {F32 F64} S32: pScale:DNNA dataLayout:DNNAC alpha:DNNRS\n')

    def setUp(self):
        rc, err, self.out = run(self.RECORDS, 'dnn')
        self.assertEqual(rc, 0, err)

    def test_one_row_per_operation_and_a_definition_per_precision(self):
        table = read(self.out, 'dnn.def', 'dnn')
        self.assertIn('/* layouts */\n#line 3 "dnn/routines.rows"\n'
                      'RVN_DNN(LayoutSerializationBufferSize, SIZE, (DNNVOID, ))', table)
        self.assertIn('RVN_DNN(ScaleCreate, S32, (DNNA, pScale), (DNNAC, dataLayout), (DNNRS, alpha))', table)
        src = read(self.out, 'entries.cpp', 'dnn')
        self.assertIn('extern "C" RVN_EXPORT size_t dnnLayoutSerializationBufferSize_F64(void) {\n'
                      '  return rvn_dnn_LayoutSerializationBufferSize_F64();', src)
        self.assertIn('int32_t dnnScaleCreate_F32(void *pScale, const void *dataLayout, float alpha) {\n'
                      '  return rvn_dnn_ScaleCreate_F32(pScale, dataLayout, alpha);', src)
        self.assertEqual(read(self.out, 'exports.list', 'dnn').split(),
                         ['dnnLayoutSerializationBufferSize_F32;', 'dnnScaleCreate_F32;',
                          'dnnLayoutSerializationBufferSize_F64;', 'dnnScaleCreate_F64;'])


    def test_the_core_entries_answer_unimplemented_with_their_result(self):
        src = read(self.out, 'unimplemented.inc', 'dnn')
        self.assertIn('#line 3 "dnn/routines.rows"\n'
                      'RVN_CORE_EXPORT size_t rvn_dnn_LayoutSerializationBufferSize_F32(void) {\n'
                      '  return unimplemented<size_t>();\n}', src)
        self.assertIn('RVN_CORE_EXPORT int32_t rvn_dnn_ScaleCreate_F64(void *pScale, const void *dataLayout, '
                      'double alpha) {\n  return unimplemented<int32_t>();\n}', src)
        self.assertEqual(len(re.findall(r'^RVN_CORE_EXPORT', src, re.M)), 4)


class DnnRefused(unittest.TestCase):
    CASES = [
        ('[dnn.def]\nFoo {F32 F16} S32:\n', 2, 'precision F16'),
        ('[dnn.def]\nFoo {F32} S64:\n', 2, 'result S64'),
        ('[dnn.def]\nFoo {F32} S32: p:DNNX\n', 2, 'p: kind DNNX'),
        ('[dnn.def]\nFoo {F32} S32: p!:DNNA\n', 2, 'p: kind DNNA'),
        ('[dnn.def]\nFoo S32: p:DNNA\n', 2, 'record head'),
        ('[dnn.def]\nFoo {F32} S32:\nFoo {F32} S32:\n', 3, 'dnnFoo_F32 twice'),
    ]

    def test_each_bad_record_is_refused_with_its_line(self):
        assert_refused(self, self.CASES, 'dnn')


class Service(unittest.TestCase):
    RECORDS = (
        '[service.def]\n'
        'serv calloc RVN_calloc -> rvn_serv_calloc: U64 U64 I32\n'
        'serv get_version_string RVN_Get_Version_String -> rvn_serv_get_version_string rvn_serv_get_version_string_c\n'
        '/* the chain */\n'
        'forward xerbla -> xerbla_\n'
        'hand rvn_set_exit_handler\n')

    def setUp(self):
        rc, err, self.out = run(self.RECORDS, 'service')
        self.assertEqual(rc, 0, err)

    def test_rows_and_plain_assembly(self):
        table = read(self.out, 'service.def', 'service')
        self.assertIn('RVN_SERV(calloc, CALLOC, RVN_calloc, rvn_serv_calloc, U64, U64, I32)', table)
        self.assertIn('RVN_SERV_C(get_version_string, GET_VERSION_STRING, RVN_Get_Version_String, '
                      'rvn_serv_get_version_string, rvn_serv_get_version_string_c)', table)
        self.assertIn('/* the chain */\n#line 5 "service/routines.rows"\nRVN_FORWARD(xerbla, xerbla_)', table)
        src = read(self.out, 'forwards.cpp', 'service')
        self.assertIn('RVN_CALLOC:\\n"\n    "\\tmovq (%rdi), %rdi\\n"\n    "\\tmovq (%rsi), %rsi\\n"\n'
                      '    "\\tmovl (%rdx), %edx\\n"\n    "\\tjmp rvn_serv_calloc@PLT\\n"', src)
        self.assertIn('RVN_Get_Version_String:\\n"\n    "\\tjmp rvn_serv_get_version_string_c@PLT\\n"', src)
        self.assertIn('xerbla:\\n"\n    "\\tjmp xerbla_@PLT\\n"', src)
        self.assertNotIn('rvn_set_exit_handler', src)
        self.assertEqual(read(self.out, 'exports.list', 'service').split(),
                         ['rvn_calloc;', 'rvn_calloc_;', 'RVN_CALLOC;', 'RVN_calloc;', 'rvn_get_version_string;',
                          'rvn_get_version_string_;', 'RVN_GET_VERSION_STRING;', 'RVN_Get_Version_String;',
                          'xerbla;', 'rvn_set_exit_handler;'])


class ServiceRefused(unittest.TestCase):
    CASES = [
        ('[service.def]\nserv foo RVN_Foo -> core: U16\n', 2, 'load U16'),
        ('[service.def]\nforward foo -> bar: I32\n', 2, 'a record is serv'),
        ('[service.def]\nalias foo\n', 2, 'a record is serv'),
        ('[service.def]\nserv foo RVN_Foo -> core: I32 I32 I32 I32 I32 I32 I32\n', 2, 'more loads'),
        ('[service.def]\nforward foo -> a\nhand foo\n', 3, 'foo twice'),
        ('hand foo\n', 1, 'record before the [table]'),
    ]

    def test_each_bad_record_is_refused_with_its_line(self):
        assert_refused(self, self.CASES, 'service')


class DataFitting(unittest.TestCase):
    RECORDS = (
        '[datafitting.def]\n'
        'task dfsNewTask1D: task:HP nx:N x:AC xhint:N0 + width\n'
        'task dfiQueryVal: task:H attr:N val:A\n'
        'order 2 LinearSpline1D\n'
        'cubic 0 DefaultCubicSpline1D cond:2\n'
        'cubic 4 BesselCubicSpline1D\n'
        'hand dfsConstruct1D\n')

    def setUp(self):
        rc, err, self.out = run(self.RECORDS, 'datafitting')
        self.assertEqual(rc, 0, err)

    def test_each_name_variant_reads_its_values_and_keeps_its_cache(self):
        src = read(self.out, 'entries.cpp', 'datafitting')
        self.assertIn('return rvn::vsl::call(*cache_, "rvn_df_kernel_sNewTask1D", task, nx, x, xhint, int32_t{1});',
                      src)
        self.assertIn('return rvn::vsl::call(*cache_, "rvn_df_kernel_iQueryVal", task, attr, val);', src)
        self.assertIn('#line 2 "datafitting/routines.rows"\nextern "C" RVN_EXPORT int32_t '
                      'DFSNEWTASK1D_(void **task, const rvn_int *nx, const void *x, const rvn_int *xhint) {\n'
                      '  static constinit rvn::vsl::Cache cache_{nullptr};\n'
                      '  return rvn_df_body_dfsNewTask1D(cache_, task, *nx, x, (xhint ? *xhint : 0));', src)
        self.assertIn('int32_t dfiqueryval_(void *const *task, const rvn_int *attr, void *val) {\n'
                      '  static constinit rvn::vsl::Cache cache_{nullptr};\n'
                      '  return rvn_df_body_dfiQueryVal(cache_, *task, *attr, val);', src)
        self.assertEqual(src.count('static constinit rvn::vsl::Cache cache_{nullptr};'), 6)
        self.assertNotIn('Construct', src)

    def test_spline_rows_names_and_declarations(self):
        table = read(self.out, 'splines.def', 'datafitting')
        self.assertIn('#ifdef RVN_DF_ORDER\n#line 4 "datafitting/routines.rows"\n'
                      'RVN_DF_ORDER(2, LinearSpline1D)\n#endif', table)
        self.assertIn('RVN_DF_CUBIC(0, DefaultCubicSpline1D, COND(2))\n#line 6 "datafitting/routines.rows"\n'
                      'RVN_DF_CUBIC(4, BesselCubicSpline1D, NONE)\n#endif', table)
        decls, names, declared = public(self.out, 'datafitting')
        self.assertEqual(names, ['dfsNewTask1D', 'dfsnewtask1d_', 'DFSNEWTASK1D_', 'dfiQueryVal', 'dfiqueryval_',
                                 'DFIQUERYVAL_', 'dfsConstruct1D', 'dfsconstruct1d_', 'DFSCONSTRUCT1D_'])
        self.assertEqual(declared, names[:6])
        self.assertIn('int32_t dfsNewTask1D(void **task, rvn_int nx, const void *x, rvn_int xhint);', decls)


    def test_spline_kernels_as_plain_tables(self):
        inc = read(self.out, 'splines.inc', 'datafitting')
        self.assertIn('constexpr rvn_int kOrders[] = {\n#line 4 "datafitting/routines.rows"\n    2,\n};', inc)
        self.assertIn('constexpr const char* kOrderKernel[2][1] = {\n    {\n#line 4 "datafitting/routines.rows"\n'
                      '        "rvn_df_kernel_dDFLinearSpline1D",\n    },\n    {\n#line 4 "datafitting/routines.rows"\n'
                      '        "rvn_df_kernel_sDFLinearSpline1D",\n    },\n};', inc)
        # a type without condition values checks none (-1)
        self.assertIn('constexpr Cubic kCubic[] = {\n#line 5 "datafitting/routines.rows"\n'
                      '    {0, 2, {"rvn_df_kernel_dDFDefaultCubicSpline1D", "rvn_df_kernel_sDFDefaultCubicSpline1D"}},\n'
                      '#line 6 "datafitting/routines.rows"\n'
                      '    {4, -1, {"rvn_df_kernel_dDFBesselCubicSpline1D", "rvn_df_kernel_sDFBesselCubicSpline1D"}},\n};',
                      inc)


class DataFittingRefused(unittest.TestCase):
    CASES = [
        ('[datafitting.def]\ntask dfsFoo: t:X\n', 2, 't: kind X'),
        ('[datafitting.def]\ntask dfsFoo: p!:A\n', 2, 'p: kind A'),
        ('[datafitting.def]\ntask dfsFoo: t:H t:N\n', 2, 't twice'),
        ('[datafitting.def]\ntask vslFoo: t:H\n', 2, 'record head: task name'),
        ('[datafitting.def]\ncubic 0 Kernel cond:x\n', 2, 'cubic type kernel [cond:T]'),
        ('[datafitting.def]\norder two Kernel\n', 2, 'record: task name'),
        ('[datafitting.def]\nspline 2 Kernel\n', 2, 'record: task name'),
        ('[datafitting.def]\ntask dfsFoo: t:H\n  check: t\n', 3, 'take no clauses'),
        ('[datafitting.def]\ntask dfsFoo: t:H\nhand dfsFoo\n', 3, 'dfsFoo twice'),
        ('[datafitting.def]\ncubic 2 A\ncubic 2 B\n', 3, 'twice'),
        ('hand dfsFoo\n', 1, 'record before the [table]'),
    ]

    def test_each_bad_record_is_refused_with_its_line(self):
        assert_refused(self, self.CASES, 'datafitting')


class DataFittingEntries(unittest.TestCase):
    RECORDS = (
        '[datafitting.def]\n'
        'construct dfsConstruct1D: task:H format:N method:N\n'
        'eval dfdInterpolate1D interpolate callbacks: task:H nsite:N site:RC sitehint:N0 dorder:IC r:R cell:I\n'
        'eval dfsIntegrateEx1D integrate callbacks+: task:H llim:RC rhint:N0\n'
        'eval dfdSearchCells1D search_cells search: task:H site:RC cell:I\n'
        'eval dfsSearchCellsEx1D search_cells search+: task:H site:RC cell:I\n')

    def setUp(self):
        rc, err, self.out = run(self.RECORDS, 'datafitting')
        self.assertEqual(rc, 0, err)
        self.src = read(self.out, 'evaluation.inc', 'datafitting')

    def test_each_name_passes_or_reads_its_values_with_its_own_caches(self):
        self.assertIn('#line 2 "datafitting/routines.rows"\n'
                      'extern "C" RVN_EXPORT int32_t dfsConstruct1D(void *task, rvn_int format, rvn_int method) {\n'
                      '  static constinit ConstructVariant v_;\n#line 2 "datafitting/routines.rows"\n'
                      "  return construct<'s'>(v_, task, format, method);\n}", self.src)
        self.assertIn('int32_t DFSCONSTRUCT1D_(void *const *task, const rvn_int *format, const rvn_int *method) {\n'
                      '  static constinit ConstructVariant v_;\n#line 2 "datafitting/routines.rows"\n'
                      "  return construct<'s'>(v_, *task, *format, *method);", self.src)
        # the arrays take the name's precision and pass on as they are; an
        # N0 reads 0 through a null address
        self.assertIn('int32_t dfdInterpolate1D(void *task, rvn_int nsite, const double *site, rvn_int sitehint, '
                      'const rvn_int *dorder, double *r, rvn_int *cell) {', self.src)
        self.assertIn('int32_t dfdinterpolate1d_(void *const *task, const rvn_int *nsite, const double *site, '
                      'const rvn_int *sitehint, const rvn_int *dorder, double *r, rvn_int *cell) {\n'
                      '  static constinit EvalVariant v_;\n#line 3 "datafitting/routines.rows"\n'
                      "  return interpolate<'d', double>(v_, false, *task, *nsite, site, (sitehint ? *sitehint : 0), "
                      'dorder, r, cell, Callbacks{});', self.src)
        self.assertEqual(self.src.count('static constinit ConstructVariant v_;'), 3)
        self.assertEqual(self.src.count('static constinit EvalVariant v_;'), 12)

    def test_a_call_back_set_taken_or_handed_on_empty(self):
        cbs = 'le, le_params, re, re_params, fn, fn_params, search, search_params'
        params = ', '.join('void *' + n for n in cbs.split(', '))
        self.assertIn(f'int32_t dfsIntegrateEx1D(void *task, const float *llim, rvn_int rhint, {params}) {{', self.src)
        self.assertIn(f"  return integrate<'s', float>(v_, true, task, llim, rhint, Callbacks{{{cbs}}});", self.src)
        self.assertIn(f'int32_t dfsintegrateex1d_(void *const *task, const float *llim, const rvn_int *rhint, '
                      f'{params}) {{', self.src)
        self.assertIn("  return search_cells<'d', double>(v_, false, task, site, cell, nullptr, nullptr);", self.src)
        self.assertIn('int32_t DFSSEARCHCELLSEX1D_(void *const *task, const float *site, rvn_int *cell, void *search, '
                      'void *search_params) {', self.src)
        self.assertIn("  return search_cells<'s', float>(v_, true, *task, site, cell, search, search_params);",
                      self.src)

    def test_entries_exported_in_three_names_and_declared_by_hand(self):
        decls, names, declared = public(self.out, 'datafitting')
        self.assertEqual(names[:6], ['dfsConstruct1D', 'dfsconstruct1d_', 'DFSCONSTRUCT1D_', 'dfdInterpolate1D',
                                     'dfdinterpolate1d_', 'DFDINTERPOLATE1D_'])
        self.assertEqual(len(names), 15)
        self.assertEqual(declared, [])
        self.assertNotIn('Construct', read(self.out, 'entries.cpp', 'datafitting'))


class DataFittingEntriesRefused(unittest.TestCase):
    CASES = [
        ('[datafitting.def]\neval dfsFoo interpolate hooks: t:H\n', 2, 'call-backs hooks: one of callbacks, search'),
        ('[datafitting.def]\neval dfsFoo interpolate: t:H\n', 2, 'record head: construct name'),
        ('[datafitting.def]\nconstruct dfiFoo: t:H\n', 2, 'record head: construct name'),
        ('[datafitting.def]\nconstruct dfsFoo: t:HP\n', 2, 't: kind HP'),
        ('[datafitting.def]\neval dfdFoo integrate search: r:A\n', 2, 'r: kind A'),
        ('[datafitting.def]\ntask dfsFoo: r:R\n', 2, 'r: kind R'),
        ('[datafitting.def]\nconstruct dfsFoo: t:H\neval dfsFoo integrate callbacks: t:H\n', 3, 'dfsFoo twice'),
    ]

    def test_each_bad_record_is_refused_with_its_line(self):
        assert_refused(self, self.CASES, 'datafitting')


class Conv(unittest.TestCase):
    RECORDS = (
        '[conv.def]\n'
        'NewTask1D {s z} rvn_conv_newtask: task:TP =job =1 mode:M =dom =prec =1 xshape:S\n'
        'NewTaskX {d} rvn_conv_newtaskx: task:TP dims:N xshape:A x:DA\n'
        'Exec1D {s z} rvn_conv_exec: task:T1 z:DW zstride:S\n'
        'SetStart {-} rvn_conv_edittask: task:TN =5 start:A\n')

    def setUp(self):
        rc, err, self.out = run(self.RECORDS, 'vsl')
        self.assertEqual(rc, 0, err)

    def test_rows_job_by_job_and_operation_word_by_precision(self):
        rows = re.findall(r'^RVN_CONV\((\w+), (\w+), (\w+), (\w+), (.*)\)$', read(self.out, 'conv.def', 'vsl'), re.M)
        self.assertEqual([r[0] for r in rows],
                         ['vslsConvNewTask1D', 'vslzConvNewTask1D', 'vsldConvNewTaskX', 'vslsConvExec1D',
                          'vslzConvExec1D', 'vslConvSetStart', 'vslsCorrNewTask1D', 'vslzCorrNewTask1D',
                          'vsldCorrNewTaskX', 'vslsCorrExec1D', 'vslzCorrExec1D', 'vslCorrSetStart'])
        # the codes of the name: job, domain, precision
        self.assertEqual(rows[7][1:], ('vslzcorrnewtask1d', 'VSLZCORRNEWTASK1D', 'rvn_conv_newtask',
                                       '(TP, task), (K, 2), (K, 1), (M, mode), (K, 2), (K, 2), (K, 1), (S, xshape)'))
        self.assertEqual(rows[2][4], '(TP, task), (N, dims), (A, xshape), (DA_d, x)')
        self.assertEqual(read(self.out, 'exports.list', 'vsl').split()[:4],
                         ['vslsConvNewTask1D;', 'vslsconvnewtask1d;', 'VSLSCONVNEWTASK1D_;', 'vslsconvnewtask1d_;'])

    def test_each_name_makes_its_copies_in_order_then_enters_its_row(self):
        src = read(self.out, 'conv_entries.cpp', 'vsl')
        self.assertIn('extern "C" RVN_EXPORT int32_t vsldConvNewTaskX(rvn_conv_task *task, rvn_int dims, '
                      'const rvn_int *xshape, const double *x) {\n  rvn::conv::Call call_;\n  auto a0 = task;\n'
                      '  const int32_t a1 = call_.count(rvn::conv::low32(dims));\n'
                      '  const int32_t* a2 = call_.narrow(xshape);\n  auto a3 = x;\n'
                      '  return rvn::enter<rvn_convrow_vsldConvNewTaskX>(rvn::Untraced{}, &call_, a0, a1, a2, a3);',
                      src)
        self.assertIn('int32_t VSLZCONVEXEC1D_(const rvn_conv_task *task, RVN_Complex16 *z, const rvn_int *zstride) {'
                      '\n  rvn::conv::Call call_;\n  void* a0 = call_.one_dim_task(rvn::conv::handle(task));\n'
                      '  auto a1 = z;\n  const int32_t a2 = rvn::conv::low32(zstride);\n'
                      '  return rvn::enter<rvn_convrow_vslzConvExec1D>(rvn::Untraced{}, &call_, a0, a1, &a2);', src)
        self.assertIn('&call_, a0, 5, a2);', src)
        self.assertIn('    return rvn_conv_edittask(a...);', src)


    def test_the_header_declares_every_name_in_the_export_order_without_constants(self):
        decls = read(self.out, 'conv_declarations.h', 'vsl').splitlines()
        names = [re.match(r'int32_t (\w+)\(', d).group(1) for d in decls]
        self.assertEqual(names, [n.rstrip(';') for n in read(self.out, 'exports.list', 'vsl').split()][:len(names)])
        self.assertEqual(len(names), 48)
        self.assertIn('int32_t vslzCorrNewTask1D(rvn_conv_task *task, rvn_int mode, rvn_int xshape);', decls)
        self.assertIn('int32_t VSLDCONVNEWTASKX_(rvn_conv_task *task, const rvn_int *dims, const rvn_int *xshape, '
                      'const double *x);', decls)
        self.assertIn('int32_t vslcorrsetstart(const rvn_conv_task *task, const rvn_int *start);', decls)


class ConvRefused(unittest.TestCase):
    CASES = [
        ('[conv.def]\nExec {s q} rvn_conv_exec: task:TN\n', 2, 'precision q'),
        ('[conv.def]\nExec {s} rvn_conv_exec: task:TX\n', 2, 'argument task:TX'),
        ('[conv.def]\nExec {s} rvn_conv_exec: task:TN task:TN\n', 2, 'task twice'),
        ('[conv.def]\nExec {s} rvn_conv_exec: task:TN =mode\n', 2, 'constant =mode'),
        ('[conv.def]\nSetMode {-} rvn_conv_edittask: task:TV =dom\n', 2, 'the operation has no precisions'),
        ('[conv.def]\nSetMode {-} rvn_conv_edittask: task:TV z:DW\n', 2, 'data of an operation without precisions'),
        ('[conv.def]\nexec {s} rvn_conv_exec: task:TN\n', 2, 'record head'),
        ('[conv.def]\nExec {s} rvn_conv_exec: task:TN\n  check: task\n', 3, 'take no clauses'),
        ('[conv.def]\nExec {s} rvn_conv_exec: task:TN\nExec {s} rvn_conv_exec: task:TN\n', 3, 'vslsConvExec twice'),
        ('Exec {s} rvn_conv_exec: task:TN\n', 1, 'record before the [table]'),
    ]

    def test_each_bad_record_is_refused_with_its_line(self):
        assert_refused(self, self.CASES, 'vsl')


class Streams(unittest.TestCase):
    RECORDS = (
        '[streams.def]\n'
        'vslLoadStreamF -> __vslLoadStreamF dyn: stream:HP fname:FNAME\n'
        '  check: if fname VSL_ERROR_BADARGS fname == nullptr\n'
        '  kernel: stream, fname, fname_len\n'
        'vslCopyStreamState -> __vslCopyStreamState: dest:H src:H\n'
        '  check: stream dest\n'
        '  check: stream src\n'
        'vslLeapfrogStream -> __vslLeapfrogStream: stream:H k:NL seed:SEED\n'
        'vslDeleteStream -> __vslDeleteStream: stream:HP\n'
        '  check: stream stream\n'
        # positions that cannot be derived: a condition of two arguments,
        # a handle of none; a status without a name stays a number
        'vslSpelled -> __vslSpelled: a:N b:N\n'
        '  check: if 2 -1234 a < b\n'
        '  check: stream 1 nullptr\n'
        '  check: if b VSL_RNG_ERROR_INVALID_BRNG_INDEX b > 7\n')

    def setUp(self):
        rc, err, self.out = run(self.RECORDS, 'vsl')
        self.assertEqual(rc, 0, err)

    def test_rows_in_the_row_form(self):
        self.assertEqual(re.findall(r'^RVN_VSL\(.*\)$', read(self.out, 'streams.def', 'vsl'), re.M), [
            'RVN_VSL(vslLoadStreamF, vslloadstreamf, VSLLOADSTREAMF, STREAM, __vslLoadStreamF, DYN, HIDDEN, '
            '((IF, fname == nullptr, 2, -3)), (stream, fname, fname_len), (HP, stream), (FNAME, fname))',
            'RVN_VSL(vslCopyStreamState, vslcopystreamstate, VSLCOPYSTREAMSTATE, STREAM, __vslCopyStreamState, '
            'NONE, PLAIN, ((STREAM, dest, 1), (STREAM, src, 2)), (dest, src), (H, dest), (H, src))',
            'RVN_VSL(vslLeapfrogStream, vslleapfrogstream, VSLLEAPFROGSTREAM, STREAM, __vslLeapfrogStream, NONE, '
            'PLAIN, ((NONE)), (stream, k, seed), (H, stream), (NL, k), (SEED, seed))',
            'RVN_VSL(vslDeleteStream, vsldeletestream, VSLDELETESTREAM, STREAM, __vslDeleteStream, NONE, PLAIN, '
            '((STREAM, stream ? *stream : nullptr, 1)), (stream), (HP, stream))',
            'RVN_VSL(vslSpelled, vslspelled, VSLSPELLED, STREAM, __vslSpelled, NONE, PLAIN, '
            '((IF, a < b, 2, -1234), (STREAM, nullptr, 1), (IF, b > 7, 2, -1000)), (a, b), (N, a), (N, b))'])
        self.assertEqual(read(self.out, 'exports.list', 'vsl').split()[:3],
                         ['vslLoadStreamF;', 'vslloadstreamf_;', 'VSLLOADSTREAMF_;'])

    def test_checks_in_order_then_the_kernel_through_one_cache(self):
        src = read(self.out, 'stream_entries.cpp', 'vsl')
        self.assertIn('static constexpr rvn::Hook hook = rvn::Hook::dynamic;', src)
        self.assertIn('    if (fname == nullptr) return rvn::answer(status_, rvn::vsl::refuse(row_name_, 2, -3));', src)
        self.assertLess(src.index('IsStreamValid(dest)'), src.index('IsStreamValid(src)'))
        self.assertIn('return rvn::vsl::call(*cache_, "__vslLoadStreamF", stream, fname, fname_len);', src)
        self.assertIn('int32_t vslloadstreamf_(void ** stream, const char * fname, int32_t rvn_hidden_len) {\n'
                      '  return rvn_vsl_body_vslLoadStreamF(rvn_vsl_cache_vslLoadStreamF, stream, fname, '
                      'rvn_hidden_len);', src)
        self.assertIn('int32_t vslLoadStreamF(void ** stream, const char * fname) {\n'
                      '  return rvn_vsl_body_vslLoadStreamF(rvn_vsl_cache_vslLoadStreamF, stream, fname, -1);', src)
        self.assertIn('(rvn_vsl_cache_vslLeapfrogStream, *stream, rvn::vsl::read_low32(k), seed);', src)
        self.assertIn('(rvn_vsl_cache_vslLeapfrogStream, stream, k, &seed);', src)


class StreamsRefused(unittest.TestCase):
    CASES = [
        ('[streams.def]\nvslFoo -> k: s:X\n', 2, 's: kind X'),
        ('[streams.def]\nvslFoo k: s:H\n', 2, 'record head: name -> kernel'),
        ('[streams.def]\nvslFoo -> k: s:H\n  check: stream\n', 3, 'check: stream ARG | stream POSITION'),
        ('[streams.def]\nvslFoo -> k: s:H\n  check: if s\n', 3, 'check: stream ARG | stream POSITION'),
        # a check names an argument of the record, a stream check a stream
        ('[streams.def]\nvslFoo -> k: s:H n:N\n  check: stream n\n', 3, 'check: stream n: no stream argument'),
        ('[streams.def]\nvslFoo -> k: s:H\n  check: stream t\n', 3, 'check: stream t: no stream argument'),
        ('[streams.def]\nvslFoo -> k: s:H\n  check: if t VSL_ERROR_BADARGS t < 0\n', 3, 'check: no argument t'),
        # a spelled position where the expression names one argument is its place
        ('[streams.def]\nvslFoo -> k: s:H n:N\n  check: if 1 VSL_ERROR_BADARGS n < 0\n', 3,
         'check: position 1, but n is argument 2'),
        ('[streams.def]\nvslFoo -> k: s:H n:N\n  check: stream 2 s\n', 3, 'check: position 2, but s is argument 1'),
        # (a member or a qualified name is no argument)
        ('[streams.def]\nvslFoo -> k: s:H n:N\n  check: if 2 -1234 rvn::n::low32(s->n) < s.n\n', 3,
         'check: position 2, but s is argument 1'),
        ('[streams.def]\nvslFoo -> k: s:H n:N\n  check: if 3 -1234 s == n\n', 3, 'check: position 3 of 2 arguments'),
        # a status the family names is written by its name, and only those
        ('[streams.def]\nvslFoo -> k: s:H n:N\n  check: if n -3 n < 0\n', 3, 'status -3: write VSL_ERROR_BADARGS'),
        ('[streams.def]\nvslFoo -> k: s:H n:N\n  check: if 2 -1000 n < 0\n', 3,
         'status -1000: write VSL_RNG_ERROR_INVALID_BRNG_INDEX'),
        ('[streams.def]\nvslFoo -> k: s:H n:N\n  check: if n BADARGS n < 0\n', 3, 'status BADARGS is not one of'),
        ('[streams.def]\nvslFoo -> k: s:H\n  kernel: s\n  kernel: s\n', 4, 'one kernel:'),
        ('[streams.def]\nvslFoo -> k: s:H\n  tests: s\n', 3, 'one kernel:'),
        ('[streams.def]\nvslFoo -> k: s:H\nvslFoo -> k: s:H\n', 3, 'vslFoo twice'),
        ('[streams.def]\n[streams.def]\n', 2, 'streams.def twice'),
        ('[dist.def]\n', 1, "the family's tables are"),
    ]

    def test_each_bad_record_is_refused_with_its_line(self):
        assert_refused(self, self.CASES, 'vsl')


class Statuses(unittest.TestCase):
    """The statuses the records name are written as their values: each
    must be the value the family's public header gives the name."""

    def test_each_status_is_the_public_headers(self):
        sys.path.insert(0, os.path.dirname(GEN))
        import vocabulary
        statuses = vocabulary.statuses('vsl')
        self.assertEqual(statuses['VSL_ERROR_BADARGS'], -3)
        assert_compiles(self, '#include "rvn_vsl_defs.h"\n' + ''.join(
            f'_Static_assert({name} == {value}, "{name}");\n' for name, value in statuses.items()))


class Rng(unittest.TestCase):
    RECORDS = (
        '[rng.def]\n'
        'v?RngGaussianMV {s d} 3 accurate: dimen:N a:IN\n'
        '  check: if dimen dimen <= 0\n'
        '  width: dimen\n'
        'v?RngHypergeometric {i} 1: l:I32 s:I32\n'
        '  check: neg s; if l l < s\n'
        '  alias: viRngHyperGeometric\n'
        'v?RngUniformBits64 {i} 1:\n'
        '  output: OUT_u64\n')

    def setUp(self):
        rc, err, self.out = run(self.RECORDS, 'vsl')
        self.assertEqual(rc, 0, err)
        self.src = read(self.out, 'rng_entries.cpp', 'vsl')

    def test_names_precision_by_precision_the_alias_last(self):
        names = [n.rstrip(';') for n in read(self.out, 'exports.list', 'vsl').split()]
        self.assertEqual(names[::3][:4] + names[-1:], ['vsRngGaussianMV', 'vdRngGaussianMV', 'viRngHypergeometric',
                                                       'viRngUniformBits64', 'viRngHyperGeometric'])
        self.assertEqual(names[1:3], ['vsrnggaussianmv_', 'VSRNGGAUSSIANMV_'])
        decls = public(self.out, 'vsl')[0]
        self.assertIn('int32_t vdRngGaussianMV(rvn_int method, void *stream, rvn_int n, double *r, rvn_int dimen, '
                      'const double *a);', decls)
        self.assertIn('int32_t VIRNGUNIFORMBITS64_(const rvn_int *method, void *const *stream, const rvn_int *n, '
                      'uint64_t *r);', decls)

    def test_the_common_checks_then_the_records_at_their_positions(self):
        body = self.src[self.src.index('struct rvn_vslrow_viRngHypergeometric'):]
        tests = re.findall(r'    if \((.*)\) return rvn::answer\(status_, (?:rvn::vsl::refuse\(row_name_, (\d+), -3\)|0)', body)
        self.assertEqual(tests[:7], [('method < 0', '1'), ('n < 0', '3'), ('n == 0', ''), ('r == nullptr', '4'),
                                     ('!rvn::vsl::method_known(method, 1, false)', '1'), ('s < 0', '6'),
                                     ('l < s', '5')])
        self.assertLess(body.index('IsStreamValid(stream)'), body.index('n < 0'))
        self.assertIn('rvn::vsl::method_known(method, 3, true)', self.src)
        self.assertIn('#line 3 "vsl/routines.rows"\n    if (dimen <= 0)', self.src)

    def test_the_kernel_in_chunks_and_every_name_on_one_body(self):
        self.assertIn('rvn::vsl::kernel(*cache_, "_vsldRngGaussianMV");', self.src)
        self.assertIn('rvn::vsl::invoke(k_, rvn::vsl::low32(method), stream, count_, r + done_ * dimen, dimen, a);',
                      self.src)
        self.assertIn('invoke(k_, rvn::vsl::low32(method), stream, count_, r + done_);', self.src)
        self.assertIn('RVN_NOINLINE inline int32_t rvn_vsl_body_viRngHypergeometric(', self.src)
        self.assertIn('int32_t virnghypergeometric_(const rvn_int * method, void *const * stream, const rvn_int * n, '
                      'int32_t * r, const int32_t * l, const int32_t * s) {\n'
                      '  return rvn_vsl_body_viRngHypergeometric(rvn_vsl_cache_viRngHypergeometric, *method, *stream, '
                      '*n, r, *l, *s);', self.src)
        self.assertIn('int32_t viRngHyperGeometric(rvn_int method, void * stream, rvn_int n, int32_t * r, int32_t l, '
                      'int32_t s) {\n  return rvn_vsl_body_viRngHypergeometric(rvn_vsl_cache_viRngHypergeometric, '
                      'method, stream, n, r, l, s);', self.src)


class RngRefused(unittest.TestCase):
    CASES = [
        ('[rng.def]\nv?RngFoo {s} 1: a:X\n', 2, 'a: kind X'),
        ('[rng.def]\nv?RngFoo {s}: a:R\n', 2, 'record head: v?RngName'),
        ('[rng.def]\nv?RngFoo {s q} 1: a:R\n', 2, 'precision q'),
        ('[rng.def]\nv?RngFoo {s} 1: n:N\n', 2, 'n twice'),
        ('[rng.def]\nv?RngFoo {s} 1: a:R\n  check: zero a\n', 3, 'a distribution tests neg, if'),
        ('[rng.def]\nv?RngFoo {s} 1: a:R\n  check: neg n\n', 3, 'names no parameter n'),
        ('[rng.def]\nv?RngFoo {s} 1: a:R\n  check: if a\n', 3, 'needs a condition'),
        ('[rng.def]\nv?RngFoo {s} 1: a:R\n  output: OUT_d\n', 3, 'output: OUT_u or OUT_u64'),
        ('[rng.def]\nv?RngFoo {s} 1: a:R\n  width: a\n  width: a\n', 4, 'one kernel:, width:'),
        ('[rng.def]\nv?RngFoo {s d} 1: a:R\nvsRngBar {s} 1: a:R\n', 3, 'record head'),
        ('[rng.def]\nv?RngFoo {s d} 1: a:R\nv?RngFoo {d} 1: a:R\n', 3, 'vdRngFoo twice'),
    ]

    def test_each_bad_record_is_refused_with_its_line(self):
        assert_refused(self, self.CASES, 'vsl')


class Statistics(unittest.TestCase):
    RECORDS = (
        '[ss.def]\n'
        'vsl?SSNewTask {d s} + width: task:HP p:INI x:IN\n'
        'vsl?SSEditTask {d i}: task:H parameter:N address:AC\n'
        'vsl?SSEditRobustCovariance {s} -> EditRCov: task:H rcov:OUT\n'
        'vslSSDeleteTask {-}: task:HP\n'
        '[compute.def]\n'
        'Minmax 0xc00\n'
        'Basic 0x1fe0033ff\n'
        'MissingValues 0x400000 alone\n')

    def setUp(self):
        rc, err, self.out = run(self.RECORDS, 'vsl')
        self.assertEqual(rc, 0, err)
        self.src = read(self.out, 'ss_entries.cpp', 'vsl')

    def test_names_precision_by_precision(self):
        decls, _, names = public(self.out, 'vsl')
        self.assertEqual(names[::3], ['vsldSSNewTask', 'vsldSSEditTask', 'vslsSSNewTask', 'vslsSSEditRobustCovariance',
                                      'vsliSSEditTask', 'vslSSDeleteTask'])
        self.assertIn('int32_t VSLSSSEDITROBUSTCOVARIANCE_(void *const *task, float *rcov);', decls)

    def test_each_name_its_own_cache_and_the_kernel_with_the_arguments(self):
        self.assertIn('int32_t vsldssnewtask_(void ** task, const rvn_int * p, const double * x) {\n'
                      '  static constinit rvn::vsl::Cache cache_{nullptr};\n'
                      '  return rvn_vsl_body_vsldSSNewTask(cache_, task, p, x);', self.src)
        self.assertIn('rvn::vsl::call(*cache_, "__vsldSSNewTask", task, p, x, int32_t{1});', self.src)
        self.assertIn('rvn::vsl::call(*cache_, "__vslsSSEditRCov", task, rcov);', self.src)
        self.assertIn('rvn::vsl::call(*cache_, "__vsliSSEditTask", task, parameter, address);', self.src)
        self.assertIn('rvn::vsl::call(*cache_, "__vslSSDeleteTask", task);', self.src)
        self.assertNotIn('refuse', self.src)

    def test_the_compute_groups_in_order_the_alone_group_last(self):
        groups = read(self.out, 'ss_groups.hpp', 'vsl')
        self.assertIn('constexpr int kGroups = 2;', groups)
        self.assertEqual(re.findall(r'^    (0x\w+),$', groups, re.M), ['0xc00', '0x1fe0033ff', '0x400000'])
        self.assertIn('constexpr uint64_t kAlone = 0x400000;', groups)
        self.assertIn('{"_vslsSSMinmax", "_vslsSSBasic", "_vslsSSMissingValues"}', groups)


class StatisticsRefused(unittest.TestCase):
    CASES = [
        ('[ss.def]\nvsl?SSFoo {d}: t:R_d\n', 2, 't: kind R_d'),
        ('[ss.def]\nvsl?SSFoo {d q}: t:H\n', 2, 'precision q'),
        ('[ss.def]\nvsl?SSFoo {i}: t:H x:IN\n', 2, 'x: data of a task without a data precision'),
        ('[ss.def]\nvsl?SSFoo {d} -> : t:H\n', 2, 'record head: vsl?SSName'),
        ('[ss.def]\nvsl?SSFoo {d}: t:H t:H\n', 2, 't twice'),
        ('[ss.def]\nvsl?SSFoo {d}: t:H\n  check: neg t\n', 3, 'the ss records take no clauses'),
        ('[ss.def]\nvsl?SSFoo {d}: t:H\nvsl?SSFoo {d s}: t:H\n', 3, 'vsldSSFoo twice'),
        ('[compute.def]\nMinmax 12\n', 2, 'KERNEL MASK [alone]'),
        ('[compute.def]\nMinmax 0xc00 alone\nBasic 0x1\n', 3, 'one alone group, the last record'),
        ('[compute.def]\nBasic 0xc00\nBasic 0x1\nMissingValues 0x2 alone\n', 2, 'Basic twice'),
    ]

    def test_each_bad_record_is_refused_with_its_line(self):
        assert_refused(self, self.CASES, 'vsl')


class DftFortran(unittest.TestCase):
    RECORDS = (
        '[fortran.def]\n'
        'compute_forward_cc S32 fwd: h:DFH a:VW b:VW\n'
        'error_message_external CHARP own: buffer:DFCHW buffer_len:DFLEN status:I\n')

    def setUp(self):
        rc, err, self.out = run(self.RECORDS, 'dft')
        self.assertEqual(rc, 0, err)

    def test_compute_forms_and_entry_names(self):
        self.assertIn('RVN_DFTI_F(compute_forward_cc, COMPUTE_FORWARD_CC, S32, FWD, (DFH, h), (VW, a), (VW, b))',
                      read(self.out, 'fortran.def', 'dft'))
        src = read(self.out, 'entries.cpp', 'dft')
        self.assertIn('RVN_EXPORT int32_t rvn_dft_dfti_compute_forward_cc(struct rvn_dfti_node **h, void *a, void *b) {\n'
                      '  return rvn::dft::compute_form(true, h, a, b);', src)
        self.assertNotIn('char *rvn_dft_dfti_error_message_external(char *buffer', src)
        self.assertIn('RVN_EXPORT uint64_t DFTI_ERROR_MESSAGE_EXTERNAL(char *buffer, rvn_int buffer_len, '
                      'const rvn_int *status) {\n'
                      '  return static_cast<uint32_t>((uint64_t)(rvn_dft_dfti_error_message_external(buffer, '
                      'buffer_len, status)));', src)
        self.assertIn('RVN_EXPORT uint64_t dfti_error_message_external_(char *buffer, rvn_int buffer_len, '
                      'const rvn_int *status) __attribute__((alias("DFTI_ERROR_MESSAGE_EXTERNAL")));', src)
        self.assertIn('char *rvn_dft_dfti_error_message_external(char *buffer, rvn_int buffer_len, '
                      'const rvn_int *status);', read(self.out, 'declarations.h', 'dft'))

    def test_the_named_entries_give_their_names_sets(self):
        rc, err, out = run('[fftw.def]\nfftw plan_dft\ndata fftw3_rvn\n[legacy.def]\nlegacy plan_dft\n'
                           '[cluster.def]\ncdft DftiFooDM\nsymbol foo_symbol\n', 'dft')
        self.assertEqual(rc, 0, err)
        self.assertEqual(read(out, 'exports.list', 'dft').split(),
                         ['fftw_plan_dft;', 'fftwf_plan_dft;', 'fftw3_rvn;', 'dfftw_plan_dft_;', 'sfftw_plan_dft_;',
                          'DftiFooDM;', 'DFTIFOODM;', 'DFTIFOODM_;', 'dftifoodm;', 'dftifoodm_;', 'foo_symbol;'])

    def test_c_entries_call_their_bodies_with_the_fixed_parameters(self):
        rc, err, out = run('[c.def]\n'
                           'DftiSetValue setvalue set_value rvn_int va(parameter): d:DFD parameter:I4V\n'
                           'DftiErrorMessage errormessage error_message CHARP nova: status:IV\n', 'dft')
        self.assertEqual(rc, 0, err)
        src = read(out, 'c_entries.inc', 'dft')
        self.assertIn('extern "C" RVN_EXPORT rvn_int rvn_dft_dftisetvalue(struct rvn_dfti_node *d, int32_t parameter, '
                      '...) {\n  va_list ap;\n  va_start(ap, parameter);\n'
                      '  rvn_int r = rvn::dft::set_value(d, parameter, ap);', src)
        self.assertIn('extern "C" RVN_EXPORT char *DftiErrorMessage(rvn_int status) {\n'
                      '  return rvn::dft::error_message(status);', src)
        self.assertEqual(read(out, 'exports.list', 'dft').split(),
                         ['DftiSetValue;', 'rvn_dft_dftisetvalue;', 'DftiErrorMessage;', 'rvn_dft_dftierrormessage;'])


    def test_every_routine_declared_exported_for_the_layer_own_or_not(self):
        self.assertEqual(read(self.out, 'routines.h', 'dft').splitlines()[2:], [
            '#line 2 "dft/routines.rows"',
            'RVN_EXPORT int32_t rvn_dft_dfti_compute_forward_cc(struct rvn_dfti_node **h, void *a, void *b);',
            '#line 3 "dft/routines.rows"',
            'RVN_EXPORT char *rvn_dft_dfti_error_message_external(char *buffer, rvn_int buffer_len, '
            'const rvn_int *status);'])


class DftFortranRefused(unittest.TestCase):
    CASES = [
        ('[fortran.def]\nfoo S64 own: h:DFH\n', 2, 'result S64'),
        ('[fortran.def]\nfoo S32 mine: h:DFH\n', 2, 'body mine'),
        ('[fortran.def]\nfoo S32 own: h:DFX\n', 2, 'h: kind DFX'),
        ('[fortran.def]\nfoo S32 fwd: h:DFH n:I\n', 2, 'a compute form takes the handle'),
        ('[fortran.def]\nfoo S32 own: h:DFH\nfoo S32 own: h:DFH\n', 3, 'rvn_dft_dfti_foo twice'),
        ('[c.def]\nDftiFoo foo foo rvn_int va(n): d:DFD m:IV\n', 2, 'va(n): the last fixed parameter'),
        ('[c.def]\nDftiFoo foo foo rvn_int nova: d:DFH\n[c.def]\n', 3, 'table c.def'),
        ('[fft.def]\n', 1, 'table fft.def'),
        ('[fftw.def]\nlegacy plan_dft\n', 2, 'a record of fftw.def is one of fftw, data'),
        ('[cluster.def]\ncdft DftiFooDM\nsymbol DftiFooDM\n', 3, 'DftiFooDM twice'),
        ('DftiFoo foo foo rvn_int nova: d:DFH\n', 1, 'record before the [table]'),
    ]

    def test_each_bad_record_is_refused_with_its_line(self):
        assert_refused(self, self.CASES, 'dft')


class DftTypedFftw(unittest.TestCase):
    """A typed FFTW3 or legacy record: both precisions' definitions, each
    calling the one body template (or doing nothing), the traits naming
    them, and the distributed-memory entries' aliases."""
    RECORDS = (
        '[fftw.def]\n'
        'fftw plan_dft_1d PLAN dft: n0:INT in:CA out:CA sign:INT flags:U\n'
        'fftw alloc_real RA services: n:SZ\n'
        'fftw cost DBL none: p:PLAN\n'
        'fftw forget_wisdom void none:\n'
        'fftw malloc\n'
        'data fftw3_rvn\n'
        '[legacy.def]\n'
        'legacy import_wisdom: result:IW reader:RCF data:ADDR\n'
        'legacy execute\n'
        '[cluster.def]\n'
        'cdft DftiFooDM\n'
        'symbol foo_symbol\n')

    def setUp(self):
        rc, err, self.out = run(self.RECORDS, 'dft')
        self.assertEqual(rc, 0, err)

    def test_each_precision_defined_over_the_one_body(self):
        src = read(self.out, 'fftw_dft.inc', 'dft')
        self.assertIn('#line 2 "dft/routines.rows"\n'
                      'extern "C" RVN_EXPORT fftw_plan fftw_plan_dft_1d(int n0, fftw_complex *in, fftw_complex *out, '
                      'int sign, unsigned flags) {\n  return entry::plan_dft_1d<double>(n0, in, out, sign, flags);\n}',
                      src)
        self.assertIn('extern "C" RVN_EXPORT fftwf_plan fftwf_plan_dft_1d(int n0, fftwf_complex *in, '
                      'fftwf_complex *out, int sign, unsigned flags) {\n'
                      '  return entry::plan_dft_1d<float>(n0, in, out, sign, flags);\n}', src)
        services = read(self.out, 'fftw_services.inc', 'dft')
        self.assertIn('extern "C" RVN_EXPORT float *fftwf_alloc_real(size_t n) {\n'
                      '  return entry::alloc_real<float>(n);', services)

    def test_none_does_nothing_with_unnamed_parameters(self):
        services = read(self.out, 'fftw_services.inc', 'dft')
        self.assertIn('#line 4 "dft/routines.rows"\n'
                      'extern "C" RVN_EXPORT double fftw_cost(fftw_plan) { return {}; }', services)
        self.assertIn('extern "C" RVN_EXPORT void fftwf_forget_wisdom() {}', services)
        self.assertNotIn('entry::cost', services)

    def test_legacy_entries_declared_and_defined_in_each_precision(self):
        names = read(self.out, 'fftw_names.h', 'dft')
        self.assertIn('#line 9 "dft/routines.rows"\n'
                      'RVN_EXPORT void sfftw_import_wisdom_(rvn_int *result, fftwf_read_char_func reader, '
                      'void *data);', names)
        src = read(self.out, 'legacy.inc', 'dft')
        self.assertIn('extern "C" RVN_EXPORT void dfftw_import_wisdom_(rvn_int *result, fftw_read_char_func reader, '
                      'void *data) {\n  return entry::import_wisdom<double>(result, reader, data);\n}', src)
        # a name-only record is written by hand
        self.assertNotIn('execute', src)

    def test_traits_name_the_typed_entries_of_each_precision(self):
        names = read(self.out, 'fftw_names.h', 'dft')
        double = names[names.index('struct Api<double> {'):names.index('struct Legacy<double>')]
        self.assertIn('  using real = double;\n  using plan = fftw_plan;\n  using complex = fftw_complex;', double)
        self.assertIn('  static constexpr auto cost = &fftw_cost;', double)
        self.assertNotIn('malloc', double)
        single = names[names.index('struct Legacy<float> {'):]
        self.assertIn('  static constexpr auto import_wisdom = &sfftw_import_wisdom_;', single)

    def test_typed_and_name_only_records_export_alike(self):
        self.assertEqual(read(self.out, 'exports.list', 'dft').split(), [
            'fftw_plan_dft_1d;', 'fftwf_plan_dft_1d;', 'fftw_alloc_real;', 'fftwf_alloc_real;', 'fftw_cost;',
            'fftwf_cost;', 'fftw_forget_wisdom;', 'fftwf_forget_wisdom;', 'fftw_malloc;', 'fftwf_malloc;',
            'fftw3_rvn;', 'dfftw_import_wisdom_;', 'sfftw_import_wisdom_;', 'dfftw_execute_;', 'sfftw_execute_;',
            'DftiFooDM;', 'DFTIFOODM;', 'DFTIFOODM_;', 'dftifoodm;', 'dftifoodm_;', 'foo_symbol;'])

    def test_a_named_form_takes_its_entries_in_each_precision(self):
        rc, err, out = run('[fftw.def]\n'
                           'fftw plan_dft PLAN dft: rank:INT n:N in:CA out:CA sign:INT flags:U\n'
                           'fftw execute_dft void dft fresh_pair: p:PLAN in:CA out:CA\n'
                           '[legacy.def]\n'
                           'legacy plan_dft_r2c: p:PV rank:I n:I in:V out:V flags:I\n'
                           'legacy plan_dft_r2c_2d sized2<plan_dft_r2c, single>: p:PV nx:I ny:I in:V out:V flags:I\n'
                           'legacy plan_many_dft many<3, fftw.plan_dft, true>: p:PV\n', 'dft')
        self.assertEqual(rc, 0, err)
        self.assertIn('  return entry::fresh_pair<double>(p, in, out);', read(out, 'fftw_dft.inc', 'dft'))
        src = read(out, 'legacy.inc', 'dft')
        # single: true in single precision only
        self.assertIn('  return entry::sized2<double, &dfftw_plan_dft_r2c_, false>(p, nx, ny, in, out, flags);', src)
        self.assertIn('  return entry::sized2<float, &sfftw_plan_dft_r2c_, true>(p, nx, ny, in, out, flags);', src)
        self.assertIn('  return entry::many<float, 3, &fftwf_plan_dft, true>(p);', src)

    def test_cluster_entries_aliased_to_their_first_name(self):
        src = read(self.out, 'cluster.inc', 'dft')
        self.assertIn('#line 12 "dft/routines.rows"\n'
                      'extern "C" RVN_EXPORT decltype(DftiFooDM) DFTIFOODM __attribute__((alias("DftiFooDM")));', src)
        self.assertIn('decltype(DftiFooDM) dftifoodm_ __attribute__((alias("DftiFooDM")));', src)
        self.assertNotIn('foo_symbol', src)


class DftTypedFftwRefused(unittest.TestCase):
    CASES = [
        ('[fftw.def]\nfftw plan_dft PLAN dft: n:I\n', 2, 'n: kind I'),
        ('[fftw.def]\nfftw plan_dft PLAN dft: p:PV\n', 2, 'p: kind PV'),
        ('[fftw.def]\nfftw plan_dft S32 dft: n:INT\n', 2, 'result S32'),
        ('[fftw.def]\nfftw plan_dft PLAN legacy: n:INT\n', 2, 'source legacy'),
        ('[fftw.def]\nfftw plan_dft PLAN: n:INT\n', 2, 'record head: fftw name result source'),
        ('[fftw.def]\nfftw plan_dft PLAN dft: n:INT n:INT\n', 2, 'n twice'),
        ('[fftw.def]\nfftw cost\nfftw cost DBL none: p:PLAN\n', 3, 'fftw_cost twice'),
        ('[legacy.def]\nlegacy execute: p:PLAN\n', 2, 'p: kind PLAN'),
        ('[legacy.def]\nlegacy execute void on_plan: p:CPV\n', 2, 'record head: legacy name'),
        ('[legacy.def]\nfftw execute: p:CPV\n', 2, 'a record of legacy.def is one of legacy'),
        ('[cluster.def]\ncdft DftiFooDM: h:I\n', 2, 'a record of cluster.def is one of cdft, symbol'),
        ('[legacy.def]\nlegacy plan_dft_1d sized1<plan_dft>: p:PV\n', 2, 'sized1<plan_dft>: no typed legacy record'),
        ('[legacy.def]\nlegacy plan_dft: p:PV\nlegacy plan_dft_1d sized1<fftw.plan_dft>: p:PV\n', 3,
         'sized1<fftw.plan_dft>: no typed fftw record plan_dft'),
        ('[fftw.def]\nfftw plan_dft\nfftw plan_dft_1d PLAN dft sized1<plan_dft>: n0:INT\n', 3,
         'sized1<plan_dft>: no typed fftw record plan_dft'),
        ('[legacy.def]\nlegacy plan_dft many<-1>: p:PV\n', 2, 'arguments are entries, numbers, true, false'),
        ('[fftw.def]\nfftw cost DBL none fresh_pair: p:PLAN\n', 2, 'an entry of no body has no form'),
        ('[legacy.def]\nlegacy plan_dft many<plan_dft: p:PV\n', 2, 'record head: legacy name [form<...>]'),
    ]

    def test_each_bad_record_is_refused_with_its_line(self):
        assert_refused(self, self.CASES, 'dft')


class OneReader(unittest.TestCase):
    """Every family's record file is read the one way: the same refusals of
    a misplaced line, in every dialect, each naming its line."""
    CASES = [
        ('blas', '?x {s} void NZ: n\n', 1, 'record before the [table]'),
        ('lapack', '[t.def]\n  check: neg n\n', 2, 'continuation without a record'),
        ('blas', '[t.def]\n?x {s} void NZ: n\n  core: own\n[t.def]\n', 4, 'table t.def twice'),
        ('blas', '[t.def: u.def]\n?x {s} void NZ: n\n  core: own\n', 1, 'table t.def includes u.def, no table of the file'),
        ('dnn', '[dnn.def: x.def]\n', 1, "the family's tables include no others"),
        ('dnn', '[dnn.def]\nFoo {F32} S32:\n[more.def]\n', 3, 'the family has one table'),
        ('dnn', '  x: y\n', 1, "the family's records take no clauses"),
        ('pde', '[trig.def]\n  prefixed: x\n', 2, 'continuation without a record'),
        ('solvers', '[iterative.def]\n?cg {d} void NOHOOK: n\n[iterative.def]\n', 3, 'table iterative.def twice'),
        ('vml', '[functions]\n  index: plain\n', 2, 'continuation without a record'),
        ('vml', '[other]\n', 1, "table other: the family's tables are functions, service"),
    ]

    def test_a_misplaced_line_is_refused_alike_in_every_family(self):
        for family, body, line, message in self.CASES:
            with self.subTest(family=family, body=body):
                rc, err, _ = run(body, family)
                self.assertEqual(rc, 1)
                self.assertIn(f'routines.rows:{line}: {message}', err)


class Vocabulary(unittest.TestCase):
    """rvn/kinds.h, rvn/names.h, rvn/vml_variants.h, rvn/vml_shapes.h and
    rvn/lapacke_kinds.h are written from the generator's vocabulary: the headers in the tree
    are what its records give, and the name sets the C side expands are
    those the generator derives."""

    def test_the_headers_are_those_the_records_give(self):
        sys.path.insert(0, os.path.dirname(GEN))
        import vocabulary
        for name in vocabulary.HEADERS:
            with self.subTest(header=name), open(os.path.join(ROOT, 'include', 'rvn', name)) as f:
                self.assertEqual(f.read(), vocabulary.header(name))

    def test_a_name_set_expands_as_the_generator_names_it(self):
        cc = shutil.which('cc') or shutil.which('gcc')
        if cc is None:
            self.skipTest('no C compiler')
        sys.path.insert(0, os.path.dirname(GEN))
        import rowgen
        src = ('#include "rvn/names.h"\n#define SHOW(n, ctx) @n@\n'
               'RVN_NAMES_LAPACK_X(SHOW, x, getrf, GETRF)\nRVN_NAMES_TRANS_F(SHOW, x, d, D, imatcopy, IMATCOPY)\n')
        out = subprocess.run([cc, '-E', '-P', '-I', os.path.join(ROOT, 'include'), '-x', 'c', '-'], input=src,
                             capture_output=True, text=True, check=True).stdout
        want = ([v('getrf', 'GETRF') for v in rowgen.read_name_set('LAPACK_X')] +
                [v('d', 'D', 'imatcopy', 'IMATCOPY') for v in rowgen.read_name_set('TRANS_F')])
        self.assertEqual(re.findall(r'@\s*(\w+)\s*@', out), want)
        self.assertEqual(want[:2], ['rvn_getrf', 'rvn_getrf_'])


class VmlShapes(unittest.TestCase):
    """The vocabulary's threader shapes are what the generated sources call:
    each must be a threader rvn/core/vml.h declares, reading the input's
    and writing the output's element type the row states."""

    # the parameter (from 0) holding the first output array, by form
    OUTPUT_AT = {'1': 3, 'POWX': 3, '1_2': 3, '2': 4, 'LINFRAC': 4}

    def test_every_shape_is_a_declared_threader_of_its_element_types(self):
        sys.path.insert(0, os.path.dirname(GEN))
        import vocabulary
        shapes = vocabulary.vml_shapes()
        self.assertEqual(shapes['c_1i_s_1o'], ('1', 'c', 's'))
        lines = ['#include <tuple>', '#include <type_traits>', '#include "rvn/core/vml.h"',
                 'template <class F> struct params;',
                 'template <class... A> struct params<void (*)(A...)> { using type = std::tuple<A...>; };',
                 'template <class F, int i> using param = std::tuple_element_t<i, typename params<F>::type>;']
        for shape, (form, src, dst) in shapes.items():
            f = f'decltype(&rvn_vml_serv_threader_{shape})'
            lines += [f'static_assert(std::is_same_v<param<{f}, 2>, const RVN_ELEM({src}) *>, "{shape} input");',
                      f'static_assert(std::is_same_v<param<{f}, {self.OUTPUT_AT[form]}>, RVN_ELEM({dst}) *>, '
                      f'"{shape} output");']
        assert_compiles(self, '\n'.join(lines) + '\n', 'c++')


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
        import rowgen
        inc = os.path.join(ROOT, 'include')
        kinds = rowgen.read_kinds()
        lapacke_gen.read_kinds(rowgen, kinds)
        lines, expected = [], {}
        for kind in sorted(lapacke_gen.TYPES):
            for p in rowgen.PRECISIONS:
                try:
                    want = lapacke_gen.TYPES[kind](p)
                except (KeyError, TypeError):
                    continue  # no precision one lower or higher
                expected[f'{kind} {p}'] = want
                lines += [f'@{kind} {p}@ RVN_LK_T({p}, {kind})', f'%{kind} {p}% {want}']
        for p in rowgen.PRECISIONS:
            for part, macro in (('ES', 'RVN_ELEM'), ('RS', 'RVN_REAL')):
                key = f'{macro} {p}'
                expected[key] = kinds[rowgen.precision_kind(part, p)]['type']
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
