#!/usr/bin/env python3
"""The Fourier-transform generation (dft_gen.py) on records written here:
what a good record derives, and the message of each record it must
refuse."""
import unittest

from fixture import run, read, assert_refused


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

    def test_stand_in_traits_name_the_same_c_entries(self):
        engine = read(self.out, 'fftw_engine.h', 'dft')
        names = read(self.out, 'fftw_names.h', 'dft')
        self.assertIn('namespace rvn::standin {', engine)
        for real in ('double', 'float'):
            mine = engine[engine.index(f'struct FftwEngine<{real}> {{'):]
            mine = mine[mine.index('\n'):mine.index('};')]
            api = names[names.index(f'struct Api<{real}> {{'):]
            self.assertEqual(mine, api[api.index('\n'):api.index('};')])
        single = engine[engine.index('struct FftwEngine<float> {'):]
        self.assertIn('  using plan = fftwf_plan;', single)
        self.assertIn('  static constexpr auto plan_dft_1d = &fftwf_plan_dft_1d;', single)
        # neither the legacy entries nor a name-only record
        self.assertNotIn('import_wisdom', engine)
        self.assertNotIn('malloc', engine)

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


if __name__ == '__main__':
    unittest.main()
