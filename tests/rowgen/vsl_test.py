#!/usr/bin/env python3
"""The statistics, random-stream and convolution generation (vsl_gen.py)
on records written here: what a good record derives, and the message of
each record it must refuse."""
import os
import re
import sys
import unittest

from fixture import GEN, run, read, public, assert_compiles, assert_refused


class Conv(unittest.TestCase):
    RECORDS = (
        '[conv.def]\n'
        'NewTask1D {s z} rvn_conv_newtask: task:TP =job =1 mode:M =dom =prec =1 xshape:CVS\n'
        'NewTaskX {d} rvn_conv_newtaskx: task:TP dims:CVN xshape:CVA x:DA\n'
        'Exec1D {s z} rvn_conv_exec: task:T1 z:DW zstride:CVS\n'
        'SetStart {-} rvn_conv_edittask: task:TN =5 start:CVA\n')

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
        'vslLoadStreamF -> __vslLoadStreamF dyn: stream:HS fname:FNAME\n'
        '  check: if fname VSL_ERROR_BADARGS fname == nullptr\n'
        '  kernel: stream, fname, fname_len\n'
        'vslCopyStreamState -> __vslCopyStreamState: dest:H src:H\n'
        '  check: stream dest\n'
        '  check: stream src\n'
        'vslLeapfrogStream -> __vslLeapfrogStream: stream:H k:NL seed:SEED\n'
        'vslDeleteStream -> __vslDeleteStream: stream:HS\n'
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
        'vsl?SSNewTask {d s} + width: task:HS p:INI x:IN\n'
        'vsl?SSEditTask {d i}: task:H parameter:N address:AC\n'
        'vsl?SSEditRobustCovariance {s} -> EditRCov: task:H rcov:OUT\n'
        'vslSSDeleteTask {-}: task:HS\n'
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
        ('[compute.def]\nMinmax 12\n', 2, 'KERNEL MASK [exempt] [alone]'),
        ('[compute.def]\nMinmax 0xc00 alone\nBasic 0x1\n', 3, 'one alone group, the last record'),
        ('[compute.def]\nBasic 0xc00\nBasic 0x1\nMissingValues 0x2 alone\n', 2, 'Basic twice'),
    ]

    def test_each_bad_record_is_refused_with_its_line(self):
        assert_refused(self, self.CASES, 'vsl')


class HandEntries(unittest.TestCase):
    """An entry without arguments, an entry written by hand (its one name
    declared and exported), and task routines whose names call a body
    written by hand."""
    RECORDS = (
        '[streams.def]\n'
        'vslGetNumRegBrngs -> __vslGetNumRegBrngs:\n'
        'hand rvn_vml_service_IsStreamValid: stream:AC\n'
        '[ss.def]\n'
        'vsl?SSCompute {d s} hand compute: task:H estimates:U64 method:N\n'
        'vsl?SSEditTask {d}: task:H parameter:N address:AC\n')

    def setUp(self):
        rc, err, self.out = run(self.RECORDS, 'vsl')
        self.assertEqual(rc, 0, err)

    def test_every_name_declared_and_exported_the_hand_entry_alone(self):
        decls, names, declared = public(self.out, 'vsl')
        self.assertEqual(names, ['vslGetNumRegBrngs', 'vslgetnumregbrngs_', 'VSLGETNUMREGBRNGS_',
                                 'rvn_vml_service_IsStreamValid',
                                 'vsldSSCompute', 'vsldsscompute_', 'VSLDSSCOMPUTE_',
                                 'vsldSSEditTask', 'vsldssedittask_', 'VSLDSSEDITTASK_',
                                 'vslsSSCompute', 'vslssscompute_', 'VSLSSSCOMPUTE_'])
        self.assertEqual(declared, names)
        for d in ('int32_t vslGetNumRegBrngs(void);', 'int32_t VSLGETNUMREGBRNGS_(void);',
                  'int32_t rvn_vml_service_IsStreamValid(const void *stream);',
                  'int32_t vslsSSCompute(void *task, uint64_t estimates, rvn_int method);',
                  'int32_t vsldsscompute_(void *const *task, const uint64_t *estimates, const rvn_int *method);'):
            self.assertIn(d, decls)
        assert_compiles(self, '#include <stdint.h>\n#include "rvn/kinds.h"\n' + '\n'.join(decls) + '\n')

    def test_the_entry_without_arguments_has_one_body_its_names_jump_to(self):
        self.assertEqual(re.findall(r'^RVN_VSL\(.*\)$', read(self.out, 'streams.def', 'vsl'), re.M), [
            'RVN_VSL(vslGetNumRegBrngs, vslgetnumregbrngs, VSLGETNUMREGBRNGS, STREAM, __vslGetNumRegBrngs, NONE, '
            'PLAIN, ((NONE)), ())'])
        src = read(self.out, 'stream_entries.cpp', 'vsl')
        self.assertIn('  [[gnu::always_inline]] static bool screen(int32_t& status_, rvn::vsl::Cache*) {\n'
                      '    return true;\n  }\n'
                      '  [[gnu::always_inline]] static int32_t core(rvn::vsl::Cache* cache_) {\n'
                      '#line 2 "vsl/routines.rows"\n'
                      '    return rvn::vsl::call(*cache_, "__vslGetNumRegBrngs");', src)
        self.assertIn('RVN_NOINLINE inline int32_t rvn_vsl_body_vslGetNumRegBrngs(rvn::vsl::Cache& cache_) {\n'
                      '  return rvn::enter<rvn_vslrow_vslGetNumRegBrngs>(rvn::Untraced{}, &cache_);', src)
        for name in ('vslGetNumRegBrngs', 'vslgetnumregbrngs_', 'VSLGETNUMREGBRNGS_'):
            self.assertIn(f'extern "C" RVN_EXPORT int32_t {name}() {{\n'
                          '  return rvn_vsl_body_vslGetNumRegBrngs(rvn_vsl_cache_vslGetNumRegBrngs);\n}', src)
        # the hand entry is defined where it is written, not here
        self.assertNotIn('IsStreamValid', src)

    def test_the_hand_bodies_names_call_the_template_of_their_precision_and_place(self):
        src = read(self.out, 'ss_hand.inc', 'vsl')
        calls = re.findall(r'^extern "C" RVN_EXPORT int32_t (\w+)\((.*)\) \{\n  return (compute<.*);$', src, re.M)
        self.assertEqual(calls, [
            ('vsldSSCompute', 'void * task, uint64_t estimates, rvn_int method',
             "compute<'d', 0>(task, estimates, method)"),
            ('vsldsscompute_', 'void *const * task, const uint64_t * estimates, const rvn_int * method',
             "compute<'d', 1>(*task, *estimates, *method)"),
            ('VSLDSSCOMPUTE_', 'void *const * task, const uint64_t * estimates, const rvn_int * method',
             "compute<'d', 2>(*task, *estimates, *method)"),
            ('vslsSSCompute', 'void * task, uint64_t estimates, rvn_int method',
             "compute<'s', 0>(task, estimates, method)"),
            ('vslssscompute_', 'void *const * task, const uint64_t * estimates, const rvn_int * method',
             "compute<'s', 1>(*task, *estimates, *method)"),
            ('VSLSSSCOMPUTE_', 'void *const * task, const uint64_t * estimates, const rvn_int * method',
             "compute<'s', 2>(*task, *estimates, *method)")])
        self.assertEqual(src.count('#line 5 "vsl/routines.rows"'), 6)
        tasks = read(self.out, 'ss_entries.cpp', 'vsl')
        self.assertNotIn('Compute', tasks)
        self.assertIn('rvn::vsl::call(*cache_, "__vsldSSEditTask", task, parameter, address);', tasks)


class HandEntriesRefused(unittest.TestCase):
    CASES = [
        ('[streams.def]\nhand rvn_foo: s:X\n', 2, 's: kind X'),
        ('[streams.def]\nhand rvn foo: s:AC\n', 2, 'record head: name -> kernel [dyn]: arguments | hand name'),
        ('[streams.def]\nhand rvn_foo: s:AC\n  check: stream 1 s\n', 3,
         'an entry written by hand takes no clauses'),
        ('[streams.def]\nhand rvn_foo: s:AC\n  kernel: s\n', 3, 'an entry written by hand takes no clauses'),
        ('[streams.def]\nhand rvn_foo: s:AC\nhand rvn_foo:\n', 3, 'rvn_foo twice'),
        ('[streams.def]\nvslFoo -> __vslFoo:\nhand vslFoo:\n', 3, 'vslFoo twice'),
        ('[streams.def]\nvslFoo -> __vslFoo:\n  check: stream 1 nullptr\n', 3, 'check: position 1 of 0 arguments'),
        ('[ss.def]\nvsl?SSFoo {d} hand foo + width: t:H\n', 2, 'hand foo: the body is given the arguments alone'),
        ('[ss.def]\nvslSSFoo {-} hand foo: t:H\n', 2, 'hand foo: the body is a template of the precision'),
        ('[ss.def]\nvsl?SSFoo {d} hand foo -> Bar: t:H\n', 2, 'record head: vsl?SSName'),
        ('[ss.def]\nvsl?SSFoo {d} hand: t:H\n', 2, 'record head: vsl?SSName'),
        ('[ss.def]\nvsl?SSFoo {d} hand foo: t:FNAME\n', 2, 't: kind FNAME'),
        ('[ss.def]\nvsl?SSFoo {d} hand foo: t:H\n  check: neg t\n', 3, 'the ss records take no clauses'),
        ('[ss.def]\nvsl?SSFoo {d} hand foo: t:H\nvsl?SSFoo {d}: t:H\n', 3, 'vsldSSFoo twice'),
    ]

    def test_each_bad_record_is_refused_with_its_line(self):
        assert_refused(self, self.CASES, 'vsl')


if __name__ == '__main__':
    unittest.main()
