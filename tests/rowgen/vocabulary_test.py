#!/usr/bin/env python3
"""The vocabulary (vocabulary.py) and the headers written from it: the
headers in the tree, the name sets, and the frame's timing rules and
hooks."""
import os
import re
import shutil
import subprocess
import sys
import unittest

from fixture import ROOT, GEN, read, assert_compiles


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


class FrameEnumerators(unittest.TestCase):
    """The rows' timing rules and hooks are written as the rvn::Timing and
    rvn::Hook enumerators the vocabulary gives their names: each must be
    one of service/frame.hpp, and a name the vocabulary does not give is
    refused, naming it and the names it gives."""

    def vocabulary(self):
        sys.path.insert(0, os.path.dirname(GEN))
        import rowgen
        import vocabulary
        return rowgen, vocabulary

    def test_each_name_spells_a_distinct_enumerator_of_the_frame(self):
        rowgen, vocabulary = self.vocabulary()
        self.assertEqual(rowgen.timing_value('NZM1'), 'rvn::Timing::WhileNonzeroRejectedModeOne')
        self.assertEqual(rowgen.hook_value('PROGRESS_ONLY'), 'rvn::Hook::progress_only')
        lines = [f'#include "{os.path.join(ROOT, "service", "frame.hpp")}"']
        for enum, values in (('Timing', vocabulary.timings()), ('Hook', vocabulary.hooks())):
            self.assertEqual(len(set(values.values())), len(values), values)
            for name, value in values.items():
                lines.append(f'static_assert(std::is_same_v<decltype({value}), rvn::{enum}>, "{name}");')
        # every rule of the families' records names a timing rule and a hook given
        for family in ('blas', 'lapack'):
            for value, (timing, hook) in rowgen.read_rules(family).items():
                with self.subTest(rule=f'{family} {value}'):
                    self.assertIn(timing, vocabulary.timings())
                    self.assertIn(hook, vocabulary.hooks())
        assert_compiles(self, '\n'.join(lines) + '\n', 'c++', 'c++20')

    def test_a_name_the_vocabulary_does_not_give_is_refused(self):
        rowgen, vocabulary = self.vocabulary()
        for read, name, message in (
                (rowgen.timing_value, 'NZ2', "timing rule NZ2 is none of the vocabulary's NZ, M1, NZM1"),
                (rowgen.hook_value, 'XPP', "hook XPP is none of the vocabulary's NOHOOK, XERBLA, PROGRESS,")):
            with self.subTest(name=name), self.assertRaises(rowgen.RecordError) as e:
                read(name)
            self.assertIn(message, str(e.exception))

    def test_a_vocabulary_row_naming_what_the_frame_has_not_is_refused_with_its_line(self):
        rowgen, vocabulary = self.vocabulary()
        from unittest import mock
        from recordfile import FamilyRecord

        def row(table, name, text):
            r = FamilyRecord('vocabulary.rows', 7, [], vocabulary.VocabularyError, table)
            r.name, r.text, r.note = name, text, None
            return r

        for table, bad, read, message in (
                ('rules', row('rules', 'lapack XERBLA_Q', 'Q XERBLA'), lambda: rowgen.read_rules('lapack'),
                 'vocabulary.rows:7: rule lapack XERBLA_Q: Q is none of NZ, M1, NZM1'),
                ('rules', row('rules', 'blas NZ', 'NZ XPP'), lambda: rowgen.read_rules('lapack'),
                 'vocabulary.rows:7: rule blas NZ: XPP is none of NOHOOK, XERBLA'),
                ('hooks', row('hooks', 'PIVOT2', 'pivot, again'), lambda: rowgen.hook_value('PIVOT'),
                 'vocabulary.rows:7: hooks: NAME: enumerator of rvn::Hook, each name once'),
                ('timings', row('timings', 'NZ', 'WhileNonzero'), lambda: rowgen.timing_value('NZ'),
                 'vocabulary.rows:7: timings: NAME: enumerator of rvn::Timing, each name once')):
            tables = dict(vocabulary.tables())
            tables[table] = tables[table] + [bad]
            with self.subTest(row=bad.name), mock.patch.object(vocabulary, 'tables', return_value=tables):
                with self.assertRaises(rowgen.RecordError) as e:
                    read()
                self.assertEqual(str(e.exception)[:len(message)], message)


if __name__ == '__main__':
    unittest.main()
