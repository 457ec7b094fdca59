#!/usr/bin/env python3
"""The solvers' generation (solvers_gen.py) on records written here: what a
good record derives, and the message of each record it must refuse."""
import os
import re
import unittest

from fixture import run, read, public, assert_refused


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
        self.assertIn('  static constexpr rvn::Hook hook = rvn::Hook::none;', src)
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

    def test_a_body_clause_writes_the_core_entry_calling_the_stand_in_body(self):
        # the body's template arguments given for each precision; its
        # arguments the record's (the 1 taken but not handed on) or, when
        # the clause lists them, those; the entries taking the 1 first,
        # precision by precision; a record without body: has no entry
        rc, err, out = run('[feast.def]\n'
                           '?feast_srci {s} void NOHOOK: ijob! ze!:CX work!:E\n  body: rci<R, E, Z, C>\n'
                           '?feast_syev {s} void NOHOOK: uplo:CH a:E e!:R\n  tail: one\n  body: full_ev<R,E,C>\n'
                           '?feast_heev {z} void NOHOOK: uplo:CH a:E e!:R\n  tail: one\n  body: full_ev<R, E, C>\n'
                           'feastinit {-} void NOHOOK: fpm!:IA\n'
                           '[trust_region.def]\n'
                           '?trnlsp_init {d} rvn_int NOHOOK: handle:HP x!:E\n'
                           '  body: tr_init<E>(handle, x, nullptr, false)\n'
                           'tr_count {-} rvn_int NOHOOK: handle:HP\n  body: count\n', 'solvers')
        self.assertEqual(rc, 0, err)
        src = read(out, 'core_feast.inc', 'solvers')
        self.assertIn('#line 4 "solvers/routines.rows"\n'
                      'RVN_CORE_EXPORT void rvn_feast_sfeast_syev(const char * uplo, const float * a, float * e, '
                      'int32_t) {\n  full_ev<float, float, false>(uplo, a, e);\n}', src)
        self.assertIn('  full_ev<double, RVN_Complex16, true>(uplo, a, e);', src)
        self.assertIn('#line 2 "solvers/routines.rows"\n'
                      'RVN_CORE_EXPORT void rvn_feast_sfeast_srci(rvn_int * ijob, RVN_Complex8 * ze, float * work) {\n'
                      '  rci<float, float, RVN_Complex8, false>(ijob, ze, work);\n}', src)
        self.assertEqual(re.findall(r'rvn_feast_(\w+)\(', src), ['sfeast_syev', 'zfeast_heev', 'sfeast_srci'])
        src = read(out, 'core_trust_region.inc', 'solvers')
        self.assertIn('RVN_CORE_EXPORT rvn_int rvn_trs_dtrnlsp_init(void ** handle, double * x) {\n'
                      '  return tr_init<double>(handle, x, nullptr, false);\n}', src)
        self.assertIn('RVN_CORE_EXPORT rvn_int rvn_trs_tr_count(void ** handle) {\n  return count(handle);\n}', src)
        # a table without body: records gets no file
        rc, err, out = run('[iterative.def]\n?cg {d} void NOHOOK: n\n', 'solvers')
        self.assertEqual(rc, 0, err)
        self.assertFalse(os.path.exists(os.path.join(out, 'solvers', 'core_iterative.inc')))

    def test_a_direct_solver_row_installs_its_hooks_and_answers_to_six_names(self):
        rc, err, out = run('[direct.def]\npardiso_getenv {-} S32 PIVOT: pt:HP what:IA value!:CH\n', 'solvers')
        self.assertEqual(rc, 0, err)
        self.assertIn('RVN_SOLVER(pardiso_getenv, PARDISO_GETENV, UP, SOLVER6, pds, XPP, NONE, S32,\n'
                      '  (HP, pt), (IA, what), (CHW, value))', read(out, 'direct.def', 'solvers'))
        src = read(out, 'direct.cpp', 'solvers')
        self.assertIn('  using result = RVN_RESULT(S32);\n  static constexpr rvn::Hook hook = rvn::Hook::pivot;', src)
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
        ('[iterative.def]\n?cg {d} void NOHOOK: n\n  body: cg<Q>\n', 3, 'body: template argument Q, one of E, R'),
        ('[iterative.def]\ncg {-} void NOHOOK: n\n  body: cg<E>\n', 3, 'template arguments need precisions'),
        ('[iterative.def]\n?cg {d} void NOHOOK: n\n  body: cg(n, m)\n', 3, 'body: m is neither an argument'),
        ('[iterative.def]\n?cg {d} void NOHOOK: n\n  body: cg<E>(n\n', 3, 'is not name<types>(arguments)'),
        ('[iterative.def]\n?cg {d} void NOHOOK: n\n  body: cg\n  body: cg2\n', 4, 'body: twice'),
    ]

    def test_each_bad_record_is_refused_with_its_line(self):
        assert_refused(self, self.CASES, 'solvers')


if __name__ == '__main__':
    unittest.main()
