#!/usr/bin/env python3
"""The data-fitting generation (datafitting_gen.py) on records written
here: what a good record derives, and the message of each record it must
refuse."""
import unittest

from fixture import run, read, public, assert_refused


class DataFitting(unittest.TestCase):
    RECORDS = (
        '[datafitting.def]\n'
        'task dfsNewTask1D: task:HS nx:N x:AC xhint:N0 + width\n'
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
        ('[datafitting.def]\norder two Kernel\n', 2, 'record head: order N kernel'),
        ('[datafitting.def]\norder 2 Kernel: x:N\n', 2, 'record head: order N kernel'),
        ('[datafitting.def]\nhand vslFoo\n', 2, 'record head: hand name'),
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
        'eval dfdInterpolate1D interpolate callbacks: task:H nsite:N site:RC sitehint:N0 dorder:IA r:RW cell:IW\n'
        'eval dfsIntegrateEx1D integrate callbacks+: task:H llim:RC rhint:N0\n'
        'eval dfdSearchCells1D search_cells search: task:H site:RC cell:IW\n'
        'eval dfsSearchCellsEx1D search_cells search+: task:H site:RC cell:IW\n')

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
        ('[datafitting.def]\nconstruct dfsFoo: t:HS\n', 2, 't: kind HS'),
        ('[datafitting.def]\neval dfdFoo integrate search: r:A\n', 2, 'r: kind A'),
        ('[datafitting.def]\ntask dfsFoo: r:R\n', 2, 'r: kind R'),
        ('[datafitting.def]\nconstruct dfsFoo: t:H\neval dfsFoo integrate callbacks: t:H\n', 3, 'dfsFoo twice'),
    ]

    def test_each_bad_record_is_refused_with_its_line(self):
        assert_refused(self, self.CASES, 'datafitting')


if __name__ == '__main__':
    unittest.main()
