#!/usr/bin/env python3
"""The vector-math generation (vml_gen.py) on records written here: the
rows and forms of a good record, the threader shapes, and the message of
each record it must refuse."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

from fixture import ROOT, GEN, run, read, public, assert_compiles, assert_refused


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
        # the kernel library reads no rows: its tables are plain definitions
        self.assertFalse(os.path.exists(os.path.join(self.out, 'rvn')))

    def test_each_kernel_table_is_a_plain_definition_over_its_template(self):
        def tables(t):
            """Each definition's template and its two tables' names, after
            the #line of its record."""
            text = read(self.out, f'kernel_tables/{t}.inc', 'vml')
            self.assertNotRegex(text.replace('RVN_VML_TABLE_SIZE', ''), r'RVN_(VML|STANDIN|KERNEL)_|##|#define')
            found = re.findall(r'(#line (\d+) "vml/routines.rows"\n)using (\w+)_table = (.*);\n'
                               r'\1extern "C" \[\[gnu::visibility\("default"\)\]\] const \3_table::kernel '
                               r'rvn_vml_kernel_\3_ttab\[RVN_VML_TABLE_SIZE\] = '
                               r'\{\3_table::at<0>, \3_table::at<1>, \3_table::at<2>\};\n'
                               r'\1extern "C" \[\[gnu::visibility\("default"\)\]\] const float '
                               r'rvn_vml_kernel_\3_ctab\[RVN_VML_TABLE_SIZE\] = \{kCosts\[0\], kCosts\[1\], '
                               r'kCosts\[2\]\};\n', text)
            self.assertEqual(len(found), text.count('_ttab['), text)
            return [(int(line), key, template) for _, line, key, template in found]

        expect = {
            'real_single': [(3, 's', 'Sqrt', 'single_table<"Sqrt", &S::Sqrt>')],
            'real_double': [(4, 'd', 'Abs', 'double_table<"Abs", &D::Abs>')],
            'complex': [(3, 'c', 'Sqrt', 'complex_table<"Sqrt", rvn_vml_kernel_c_1i_1o, &Z::Sqrt, Sqrt_blocks>'),
                        (5, 'c', 'CIS', 'complex_table<"CIS", rvn_vml_kernel_s_1i_c_1o, &Z::CIS, CIS_blocks>'),
                        (4, 'z', 'Abs', 'complex_table<"Abs", rvn_vml_kernel_z_1i_d_1o, &Z::Abs, Abs_blocks>')],
            'two_inputs': [(7, 'd', 'Pow', 'two_table<"Pow", double, &R2::Pow<double>>'),
                           (7, 'z', 'Pow', 'complex_two_table<"Pow", RVN_Complex16, &Z::Pow, Pow_blocks>')],
            'scalars_and_pairs': [
                (10, 's', 'LinearFrac', 'linear_frac_table<float, &R2::LinearFrac<float>>'),
                (9, 'z', 'Powx', 'complex_powx_table<"Powx", RVN_Complex16, &Z::Powx, Powx_blocks>')],
            'pack': [(12, 'd', 'UnpackI', 'pack_table<UnpackI, double>')],
        }
        for t, rows in expect.items():
            with self.subTest(table=t):
                self.assertEqual(tables(t), [(line, p + F, template) for line, p, F, template in rows])
        # a complex function's members in cx::Exact and cx::Ops, once for
        # both precisions
        text = read(self.out, 'kernel_tables/complex.inc', 'vml')
        self.assertEqual(text.count('struct Sqrt_blocks {'), 1)
        self.assertIn('struct Abs_blocks {\n'
                      '  template <class Exact = cx::Exact> static constexpr auto exact = &Exact::Abs;\n'
                      '  template <int I, class Ops = cx::Ops> static constexpr auto ops = &Ops::template Abs<I>;\n'
                      '};', text)
        self.assertNotIn('_blocks', read(self.out, 'kernel_tables/pack.inc', 'vml'))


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


@unittest.skipUnless(ROOT and (shutil.which('c++') or shutil.which('g++')), 'needs a C++ compiler')


class VmlFormsRefused(unittest.TestCase):
    """The kernel library's tables over a table of forms (forms.hpp) that
    lacks a function's row: the build stops, naming the function at its
    record, rather than giving the function its element kernel."""
    RECORDS = '[functions]\nExp {d c}: a y!\nPow {s}: a b y!\nAdd {s}: a b y!\n'
    # (row as the table of forms has it, the row changed, the kernel
    # library's file, the diagnostic's name of the function, its record)
    CASES = [
        ('one<double, "Exp">', 'one<double, "Exq">', 'kernels_real_double.cpp', 'Name<4>{"Exp"}', 2),
        ('complex<"Exp">', 'complex<"Exq">', 'kernels_complex.cpp', 'Name<4>{"Exp"}', 2),
        ('two<float, "Pow">', 'two<float, "Pw">', 'kernels_two_inputs.cpp', 'Name<4>{"Pow"}', 3),
        # a function without a vector form says so: without its no_form
        # row it is refused as well
        ('template <> inline constexpr auto two<float, "Add"> = no_form;', '', 'kernels_two_inputs.cpp',
         'Name<4>{"Add"}', 4),
    ]

    def setUp(self):
        rc, err, self.out = run(self.RECORDS, 'vml')
        self.assertEqual(rc, 0, err)
        self.compiler = shutil.which('c++') or shutil.which('g++')

    def compile(self, vml, source):
        """Compiles one of the kernel library's files, at the lowest tier,
        against the generated tables and the copy vml of standin/vml."""
        return subprocess.run([self.compiler, '-std=c++20', '-fsyntax-only', '-DRVN_VML_TIER=3', '-mssse3',
                               '-I', self.out, '-I', os.path.join(ROOT, 'include'), '-I', vml,
                               os.path.join(vml, source)], capture_output=True, text=True)

    def test_a_function_without_its_row_stops_the_build_naming_it(self):
        for row, changed, source, name, line in self.CASES:
            with self.subTest(row=row):
                vml = os.path.join(tempfile.mkdtemp(), 'vml')
                shutil.copytree(os.path.join(ROOT, 'standin', 'vml'), vml)
                p = self.compile(vml, source)
                if 'sleef.h' in p.stderr:
                    self.skipTest('no SLEEF header')
                self.assertEqual(p.returncode, 0, p.stderr)
                forms = os.path.join(vml, 'forms.hpp')
                with open(forms) as f:
                    text = f.read()
                self.assertIn(row, text)
                with open(forms, 'w') as f:
                    f.write(text.replace(row, changed))
                p = self.compile(vml, source)
                self.assertNotEqual(p.returncode, 0)
                self.assertIn('no row in the table of forms (forms.hpp) for this', p.stderr)
                self.assertIn(name, p.stderr)
                self.assertIn(f'vml/routines.rows:{line}:', p.stderr)


class VmlRefused(unittest.TestCase):
    CASES = [
        ('[functions]\nExp s d: a y!\n', 2, 'record head: Name {precisions}: arguments'),
        ('[functions]\nExp {s}\n', 2, 'record head: Name {precisions}: arguments'),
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
        ('[service]\nloader rvn_vml_serv_cpu_detect: NONE\n', 2, 'record head: loader name'),
        ('Exp {s}: a y!\n', 1, 'a record before [functions] or [service]'),
    ]

    def test_each_bad_record_is_refused_with_its_line(self):
        assert_refused(self, self.CASES, 'vml')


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

    def test_the_core_threaders_are_the_declared_ones_calling_their_kernels(self):
        # one definition per shape, after a #line to its shape, handing
        # the shape's threshold and arrays to the core's split; they must
        # match rvn/core/vml.h's declarations and call the kernel types of
        # standin/vml on each piece
        rc, err, out = run(Vml.RECORDS, 'vml')
        self.assertEqual(rc, 0, err)
        src = read(out, 'core_threaders.inc', 'vml')
        sys.path.insert(0, os.path.dirname(GEN))
        import vocabulary
        shapes = list(vocabulary.vml_shapes())
        self.assertEqual(re.findall(r'rvn_vml_serv_threader_(\w+)\(', src), shapes)
        self.assertRegex(src, r'#line \d+ "tools/rowgen/vocabulary.rows"\n'
                              r'RVN_CORE_EXPORT void rvn_vml_serv_threader_d_1i_1o\(')
        threshold = vocabulary.vml_thresholds()['z_cz_2i_z_1o']
        self.assertIn('RVN_Complex16* y, void* handle, double b_real, double b_imag, float constant) {\n'
                      f'  rvn::standin::vml::split(n, {threshold}, handle, {{rvn::standin::vml::span(a)}}, '
                      '{rvn::standin::vml::span(y)}, [=](int32_t i, int32_t m) {\n'
                      '    reinterpret_cast<rvn_vml_kernel_z_cz_2i_z_1o>(kernel)(m, a + i, '
                      'RVN_Complex16{b_real, b_imag}, y + i);', src)
        self.assertIn('{rvn::standin::vml::span(a), rvn::standin::vml::span(b)}, {rvn::standin::vml::span(y)}, '
                      '[=](int32_t i, int32_t m) {\n'
                      '    reinterpret_cast<rvn_vml_kernel_s_6i_1o>(kernel)(m, a + i, b + i, k1, k2, k3, k4, y + i);',
                      src)
        self.assertIn('{rvn::standin::vml::span(y1), rvn::standin::vml::span(y2)}', src)
        kernels = os.path.join(ROOT, 'standin', 'vml', 'kernel_types.h')
        single = os.path.join(ROOT, 'standin', 'vml', 'rvn_vml_kernel.h')
        split = os.path.join(ROOT, 'standin', 'core', 'vml_threads.hpp')
        assert_compiles(self, '#define RVN_CORE_EXPORT extern "C"\n#include "rvn/core/vml.h"\n'
                              f'#include "{kernels}"\n#include "{single}"\n#include "{split}"\n' + src, 'c++',
                        'c++20')

    def test_a_shape_of_a_form_without_a_threader_is_refused(self):
        sys.path.insert(0, os.path.dirname(GEN))
        import surface
        import vml_gen
        import vocabulary
        from unittest import mock
        tables = dict(vocabulary.tables())
        bad = mock.Mock(path='vocabulary.rows', line=7, comment=[], text='POW3 d d 1000')
        bad.name = 'd_3i_1o'
        shapes = dict(vocabulary.vml_shapes(), d_3i_1o=('POW3', 'd', 'd'))
        tables['vml_shapes'] = tables['vml_shapes'] + [bad]
        with mock.patch.object(vocabulary, 'tables', return_value=tables), \
                mock.patch.object(vocabulary, 'vml_shapes', return_value=shapes):
            with self.assertRaises(surface.RecordError) as e:
                vml_gen.core_threaders('vocabulary.rows')
        self.assertIn('vocabulary.rows:7: threader shape d_3i_1o: form POW3, one of 1, 2, POWX', str(e.exception))


if __name__ == '__main__':
    unittest.main()
