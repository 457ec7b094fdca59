#!/usr/bin/env python3
"""The generator (rowgen.py) on BLAS and LAPACK records written here: the
derived columns of a good record, the core entries, and the message of
each record it must refuse."""
import os
import re
import shutil
import subprocess
import sys
import unittest

from fixture import ROOT, GEN, run, read, core_entries, public, assert_refused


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
            '  direct3: (rvn::blas::direct_flag(flag) || *m < 9)\n')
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
            '  direct: (rvn::blas::direct_flag(flag) || *n <= 8)\n'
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
                          '  const entry chosen = (rvn::blas::direct_flag(flag) || *n <= 8) ? &rvn_blas_xsaxpy : '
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


class BlasCore(unittest.TestCase):
    """blas/core_openblas.inc, core_bodies.inc: the stand-in's entry of each
    BLAS routine, by who computes it, as plain C++."""

    def core_entries(self, records):
        rc, err, out = run(records)
        self.assertEqual(rc, 0, err)
        return (core_entries(self, read(out, 'core_openblas.inc')), core_entries(self, read(out, 'core_bodies.inc')),
                core_entries(self, read(out, 'core_level3.inc')))

    def test_each_member_gets_the_entry_its_clause_names(self):
        forwarded, bodies, _ = self.core_entries(
            '[t.def]\n'
            '?dotc {c} HRP NZ: res!:E n x@vec(incx)\n  core: openblas\n'
            '?gemm {s} void NZ: transa{N,T} m alpha:E a@ge(lda)\n  core: openblas\n'
            '?mt {s z} void NZ: uplo{U,L} n alpha:E a@ge(lda)\n  core: body\n'
            '?mb {s} void NZ: transa:CG{N,T} m:IG alpha:E a:V lda:IG group_count group_size:IG\n'
            '  groups: group_count\n  check: gneg m\n  core: body ?gemm padded\n'
            '?alloc {s d} ADDR NZ: n\n  core: body\n'
            'scm {-} void NZ: n a:F c!:CX\n  core: body mixed\n'
            '?free {s} void NZ: buffer!:E\n  core: own\n')
        sgemm = ('extern "C" void sgemm_(const char * transa, const rvn_int * m, const float * alpha, const float * a, '
                 'const rvn_int * lda);')
        self.assertEqual(forwarded, [
            # a complex result OpenBLAS returns, stored by the entry
            'extern "C" RVN_Complex8 cdotc_(const rvn_int * n, const RVN_Complex8 * x, const rvn_int * incx);',
            'RVN_CORE_EXPORT void rvn_blas_cdotc(RVN_Complex8 * res, const rvn_int * n, const RVN_Complex8 * x, '
            'const rvn_int * incx) { rvn_si::stored<cdotc_>(res, n, x, incx); }',
            # OpenBLAS's routine takes no hidden lengths
            sgemm,
            'RVN_CORE_EXPORT void rvn_blas_sgemm(const char * transa, const rvn_int * m, const float * alpha, '
            'const float * a, const rvn_int * lda, int32_t) { return sgemm_(transa, m, alpha, a, lda); }'])
        self.assertEqual(bodies, [
            'RVN_CORE_EXPORT void rvn_blas_smt(const char * uplo, const rvn_int * n, const float * alpha, '
            'const float * a, const rvn_int * lda, int32_t) { return rvn_own::mt("SMT", uplo, n, alpha, a, lda); }',
            'RVN_CORE_EXPORT void rvn_blas_zmt(const char * uplo, const rvn_int * n, const RVN_Complex16 * alpha, '
            'const RVN_Complex16 * a, const rvn_int * lda, int32_t) { return rvn_own::mt("ZMT", uplo, n, alpha, a, '
            'lda); }',
            # the OpenBLAS routine the body computes with, declared first;
            # the padded xerbla name; the batch's 64-bit 0 before its lengths
            sgemm,
            'RVN_CORE_EXPORT void rvn_blas_smb(const char * transa, const rvn_int * m, const float * alpha, '
            'const void * a, const rvn_int * lda, const rvn_int * group_count, const rvn_int * group_size, int64_t, '
            'int32_t) { return rvn_own::mb("SMB ", sgemm_, transa, m, alpha, a, lda, group_count, group_size); }',
            # no argument of the precision's elements: the body is named with them
            'RVN_CORE_EXPORT void *rvn_blas_salloc(const rvn_int * n) { return rvn_own::alloc<float>("SALLOC", n); }',
            'RVN_CORE_EXPORT void *rvn_blas_dalloc(const rvn_int * n) { return rvn_own::alloc<double>("DALLOC", n); }',
            # a body named in the clause, shared by records of one computation
            'RVN_CORE_EXPORT void rvn_blas_scm(const rvn_int * n, const float * a, RVN_Complex8 * c) { '
            'return rvn_own::mixed("SCM", n, a, c); }'])
    def test_a_dispatchers_x_kernel_computes_as_its_regular_entry(self):
        forwarded, _, level3 = self.core_entries(
            '[t.def]\n'
            '?axpy {s} void NZ: n x@vec(incx)\n  core: openblas\n'
            '?gemm {z} void NZ: transa{N,T} m a@ge(lda)\n  core: openblas\n'
            '?axpy_direct {s} void: n x@vec(incx) flag\n'
            '  direct: (rvn::blas::direct_flag(flag) || *n <= 8)\n'
            '?gemm_direct {z} void: transa:C m a@ge(lda)\n'
            '  direct3: (*m < 9)\n')
        # the dispatcher's whole argument list, the flag too, on to the
        # regular entry; a Level 3 one keeps the flag apart and passes the
        # hidden lengths
        self.assertEqual(forwarded[4:], [
            'RVN_CORE_EXPORT void rvn_blas_xsaxpy(const rvn_int * n, const float * x, const rvn_int * incx, '
            'const rvn_int * flag) { return rvn_si::as_regular<void>(&rvn_blas_saxpy, n, x, incx, flag); }'])
        self.assertEqual(level3, [
            'RVN_CORE_EXPORT void rvn_blas_xzgemm(const char * transa, const rvn_int * m, const RVN_Complex16 * a, '
            'const rvn_int * lda, int32_t) { return rvn_blas_zgemm(transa, m, a, lda, 1); }'])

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
            '  direct: (rvn::blas::direct_flag(flag) || *n <= 8)\n'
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
        self.assertIn('timing = rvn::Timing::WhileNonzeroRejectedModeOne;', src)
        self.assertIn('hook = rvn::Hook::progress;', src)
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
        self.assertIn('static constexpr rvn::Hook hook = rvn::Hook::xerbla;', src)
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
        self.assertIn('static constexpr rvn::Hook hook = rvn::Hook::none;', src)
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

    # who computes each member in the stand-in, by the records' core: clauses
    CORE_RECORDS = ('[t.def]\n'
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
                    '?gesv {d} void adapter32: n info!\n')

    def test_the_core_table_says_who_computes_each_member(self):
        rc, err, out = run(self.CORE_RECORDS, 'lapack')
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

    def test_the_core_entries_are_plain_cpp_by_who_computes_them(self):
        rc, err, out = run(self.CORE_RECORDS +
                           '?ladiv {c} HRP XERBLA: res!:E x:E y:E\n'
                           '?lamch {s} float XERBLA: cmach:C\n', 'lapack')
        self.assertEqual(rc, 0, err)
        sgeqrf = ('(const rvn_int * m, float * a, const rvn_int * lda, float * work, const rvn_int * lwork, '
                  'rvn_int * info)')
        dgeqrf = sgeqrf.replace('float', 'double')
        names = 'static constexpr const char* rvn_si_names[] = {"m", "a", "lda", "work", "lwork", "info"};'
        gbtrs = '(const rvn_int * n, const float * ab, const rvn_int * ldab, rvn_int * info)'
        self.assertEqual(core_entries(self, read(out, 'core_engine.inc', 'lapack')), [
            # the engine's routine, then the entry calling it under the
            # name it reports under and settling a query against the
            # routine's floor; the renamed reference copy where the
            # record says so
            'extern "C" void sgeqrf_' + sgeqrf + ';',
            'RVN_CORE_EXPORT void rvn_lapack_sgeqrf' + sgeqrf + ' { ' + names +
            ' return rvn_si::engine_entry<sgeqrf_, rvn_si_names, rvn_floor::sgeqrf>("SGEQRF", m, a, lda, work, lwork, info); }',
            'extern "C" void rvn_ref_dgeqrf_' + dgeqrf + ';',
            'RVN_CORE_EXPORT void rvn_lapack_dgeqrf' + dgeqrf + ' { ' + names +
            ' return rvn_si::engine_entry<rvn_ref_dgeqrf_, rvn_si_names, rvn_floor::dgeqrf>("DGEQRF", m, a, lda, work, lwork, '
            'info); }',
            # not computed: the answer names the routine and its INFO
            'RVN_CORE_EXPORT void rvn_lapack_slaq5(const rvn_int * n, rvn_int * info) { '
            'return not_computed<void>("SLAQ5", {info_slot("n", n), info_slot("info", info)}); }',
            # an untraced entry calls the routine; no own entry, no adapter's
            'extern "C" void zdtsvb_(const rvn_int * n, rvn_int * info);',
            'RVN_CORE_EXPORT void rvn_lapack_ps_zdtsvb(const rvn_int * n, rvn_int * info) { zdtsvb_(n, info); }',
            # a complex function's value stored through the hidden first argument
            'extern "C" RVN_Complex8 cladiv_(const RVN_Complex8 * x, const RVN_Complex8 * y);',
            'RVN_CORE_EXPORT void rvn_lapack_cladiv(RVN_Complex8 * res, const RVN_Complex8 * x, '
            'const RVN_Complex8 * y) { rvn_si::stored<cladiv_>(res, x, y); }',
            # a result without a workspace; the option letter's hidden length
            # is not passed on
            'extern "C" float slamch_(const char * cmach);',
            'RVN_CORE_EXPORT float rvn_lapack_slamch(const char * cmach, int32_t) { '
            'static constexpr const char* rvn_si_names[] = {"cmach"}; '
            'return rvn_si::engine_entry<slamch_, rvn_si_names, rvn_si::no_floor>("SLAMCH", cmach); }'])
        self.assertEqual(core_entries(self, read(out, 'core_guarded.inc', 'lapack')), [
            # the test under the routine's name, then the routine
            'extern "C" void sgbtrs_' + gbtrs + ';',
            'RVN_CORE_EXPORT void rvn_lapack_sgbtrs' + gbtrs + ' { '
            'rvn_si::guarded<sgbtrs_>("SGBTRS", info, gbtrs_refused("SGBTRS", n, ab, ldab, info), n, ab, ldab, info); }',
            'extern "C" void rvn_ref_cgbtrs_' + gbtrs.replace('float', 'RVN_Complex8') + ';',
            'RVN_CORE_EXPORT void rvn_lapack_cgbtrs' + gbtrs.replace('float', 'RVN_Complex8') + ' { '
            'rvn_si::guarded<rvn_ref_cgbtrs_>("CGBTRS", info, gbtrs_refused("CGBTRS", n, ab, ldab, info), n, ab, ldab, info); }'])
        self.assertEqual(core_entries(self, read(out, 'core_bodies.inc', 'lapack')), [])

    def test_an_engine_routine_reading_strings_gets_the_callers_lengths(self):
        rc, err, out = run('[t.def]\n'
                           'lsamen {-} rvn_int NOHOOK: n ca:S cb:S\n'
                           'iparmq {-} rvn_int XERBLA: ispec name:S opts:S n lwork\n', 'lapack')
        self.assertEqual(rc, 0, err)
        # the engine takes the lengths as size_t, a negative one as none
        self.assertEqual(core_entries(self, read(out, 'core_engine.inc', 'lapack')), [
            'extern "C" rvn_int lsamen_(const rvn_int * n, const char * ca, const char * cb, size_t ca_len, '
            'size_t cb_len);',
            'RVN_CORE_EXPORT rvn_int rvn_lapack_lsamen(const rvn_int * n, const char * ca, const char * cb, '
            'int64_t ca_len, int64_t cb_len) { return lsamen_(n, ca, cb, ca_len > 0 ? static_cast<size_t>(ca_len) '
            ': 0, cb_len > 0 ? static_cast<size_t>(cb_len) : 0); }',
            'extern "C" rvn_int iparmq_(const rvn_int * ispec, const char * name, const char * opts, '
            'const rvn_int * n, const rvn_int * lwork, size_t name_len, size_t opts_len);',
            'RVN_CORE_EXPORT rvn_int rvn_lapack_iparmq(const rvn_int * ispec, const char * name, const char * opts, '
            'const rvn_int * n, const rvn_int * lwork, int64_t name_len, int64_t opts_len) { return iparmq_(ispec, '
            'name, opts, n, lwork, name_len > 0 ? static_cast<size_t>(name_len) : 0, opts_len > 0 ? '
            'static_cast<size_t>(opts_len) : 0); }'])
        rows = [l for l in read(out, 'core.def', 'lapack').splitlines() if l.startswith('RVN_CORE')]
        self.assertEqual(rows[0], 'RVN_CORE_ENGINE(lsamen, rvn_int, none, lsamen_, (I, n), (S, ca), (S, cb))')
        # strings beside an option letter (whose length the engine is not
        # given), or an untraced routine's, have no engine entry
        assert_refused(self, [
            ('[t.def]\n' + body, 2, 'the engine\'s routine reads strings with their lengths alone')
            for body in ('x {-} rvn_int XERBLA: uplo:C name:S\n', 'x {-} void untraced: name:S\n')], 'lapack')

    def test_a_redirected_engine_routine_reading_strings_gets_the_callers_lengths(self):
        # the entry is the engine's routine with the lengths; the reference
        # copies' calls go to the stand-in's own rvn_si_<name>_
        rc, err, out = run('[t.def]\nilaenv {-} rvn_int XERBLA: ispec name:S n1\n  core: engine redirect\n', 'lapack')
        self.assertEqual(rc, 0, err)
        self.assertEqual(core_entries(self, read(out, 'core_engine.inc', 'lapack')), [
            'extern "C" rvn_int ilaenv_(const rvn_int * ispec, const char * name, const rvn_int * n1, size_t name_len);',
            'RVN_CORE_EXPORT rvn_int rvn_lapack_ilaenv(const rvn_int * ispec, const char * name, const rvn_int * n1, '
            'int64_t name_len) { return ilaenv_(ispec, name, n1, name_len > 0 ? static_cast<size_t>(name_len) : 0); }'])
        self.assertIn('\nRVN_CORE_ENGINE(ilaenv, rvn_int, none, ilaenv_, (I, ispec), (S, name), (I, n1))\n',
                      read(out, 'core.def', 'lapack'))
        self.assertIn('set(RVN_REFERENCE_REDIRECTS ilaenv)', read(out, 'reference.cmake', 'lapack'))
        # nothing else of the engine is redirected: not another record's
        # routine, not the reference copy, not a routine without strings
        assert_refused(self, [
            ('[t.def]\nx {-} rvn_int XERBLA: ispec name:S\n  core: ' + clause + '\n', 2,
             'core: redirect follows body ?ROUTINE..., own or guarded TEST (engine, for a routine reading strings)')
            for clause in ('engine ?y redirect', 'reference redirect')]
            + [('[t.def]\nx {-} rvn_int XERBLA: ispec\n  core: engine redirect\n', 2, 'core: redirect follows body')],
            'lapack')

    def test_a_body_entry_calls_the_body_with_its_engine_routines(self):
        rc, err, out = run('[t.def]\n'
                           '?getri {d} void XERBLA: n a!@ge(lda) ipiv:IA info!\n'
                           '?getrinp {d} void XERBLA: n a!@ge(lda) info!\n'
                           '  names: extension\n'
                           '  core: body ?getri\n'
                           '?tprfb {d} void XERBLA: side:C m v@ge(ldv)\n'
                           '  core: body ?tprfb redirect\n'
                           '?lascl2 {s} float XERBLA: m d:R x!@ge(ldx)\n'
                           '  core: body\n', 'lapack')
        self.assertEqual(rc, 0, err)
        tprfb = '(const char * side, const rvn_int * m, const double * v, const rvn_int * ldv'
        self.assertEqual(core_entries(self, read(out, 'core_bodies.inc', 'lapack')), [
            # the routine the body computes with, declared first, handed on
            # after the name
            'extern "C" void dgetri_(const rvn_int * n, double * a, const rvn_int * lda, const rvn_int * ipiv, '
            'rvn_int * info);',
            'RVN_CORE_EXPORT void rvn_lapack_dgetrinp(const rvn_int * n, double * a, const rvn_int * lda, '
            'rvn_int * info) { return rvn_own::getrinp("RVN_DGETRINP", dgetri_, n, a, lda, info); }',
            # redirected: the body is rvn_si_<name>_, which the entry reaches
            'extern "C" void dtprfb_' + tprfb + ');',
            'RVN_CORE_EXPORT void rvn_si_dtprfb_' + tprfb + ') { return rvn_own::tprfb("DTPRFB", dtprfb_, side, m, '
            'v, ldv); }',
            'RVN_CORE_EXPORT void rvn_lapack_dtprfb' + tprfb + ', int32_t) { return rvn_si_dtprfb_(side, m, v, '
            'ldv); }',
            'RVN_CORE_EXPORT float rvn_lapack_slascl2(const rvn_int * m, const float * d, float * x, '
            'const rvn_int * ldx) { return rvn_own::lascl2("SLASCL2", m, d, x, ldx); }'])
        self.assertEqual(core_entries(self, read(out, 'core_engine.inc', 'lapack'))[0],
                         'extern "C" void dgetri_(const rvn_int * n, double * a, const rvn_int * lda, '
                         'const rvn_int * ipiv, rvn_int * info);')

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


class Driver(unittest.TestCase):
    """The driver chooses a family's module: its own where it has one,
    the BLAS and LAPACK module otherwise, which refuses a family it has no
    rules for; a refusal of any module is reported the same way."""

    def test_a_family_without_a_module_or_rules_is_refused(self):
        rc, err, _ = run('[t.def]\n?x {s} void XERBLA: n\n', 'nosuch')
        self.assertEqual(rc, 1)
        self.assertEqual(err, 'rowgen: no generator rules for the family nosuch\n')

    def test_a_family_module_refusal_is_reported_with_its_line(self):
        # the C LAPACK module's own error type (a utility record without
        # its result, refused by its head form)
        rc, err, _ = run('[utilities.def]\nlapy2 {s d}: x y\n', 'lapacke', lapack='')
        self.assertEqual(rc, 1)
        self.assertRegex(err, r'^rowgen: .*/lapacke/routines.rows:2: record head: '
                              r'utility record: suffix \{precisions\} result: arguments\n$')


if __name__ == '__main__':
    unittest.main()
