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
        import surface
        src = ('#include "rvn/names.h"\n#define SHOW(n, ctx) @n@\n'
               'RVN_NAMES_LAPACK_X(SHOW, x, getrf, GETRF)\nRVN_NAMES_TRANS_F(SHOW, x, d, D, imatcopy, IMATCOPY)\n')
        out = subprocess.run([cc, '-E', '-P', '-I', os.path.join(ROOT, 'include'), '-x', 'c', '-'], input=src,
                             capture_output=True, text=True, check=True).stdout
        want = ([v('getrf', 'GETRF') for v in surface.read_name_set('LAPACK_X')] +
                [v('d', 'D', 'imatcopy', 'IMATCOPY') for v in surface.read_name_set('TRANS_F')])
        self.assertEqual(re.findall(r'@\s*(\w+)\s*@', out), want)
        self.assertEqual(want[:2], ['rvn_getrf', 'rvn_getrf_'])


class KindNamespace(unittest.TestCase):
    """A kind's name is given by one table of kinds in the whole
    vocabulary, whatever its facets: a name given again by another table
    is refused with the line, and so is a letter the generated rows spell
    (a kind's row letter) given to another kind of its table."""

    def test_a_name_given_by_two_tables_is_refused_with_its_line(self):
        sys.path.insert(0, os.path.dirname(GEN))
        import vocabulary
        from unittest import mock
        from recordfile import FamilyRecord

        def row(name, text):
            r = FamilyRecord('vocabulary.rows', 9, [], vocabulary.VocabularyError, None)
            r.name, r.text, r.note = name, text, None
            return r

        self.assertEqual(vocabulary.entry_kinds('pde')['PDEH'], ('DFTI_DESCRIPTOR_HANDLE *', 'rvn_dfti_node **'))
        for table, bad, read, message in (
                # the same name in a table of the other shape
                ('pde.entry_kinds', row('H', 'void *, void *'), lambda: vocabulary.entry_kinds('pde'),
                 'vocabulary.rows:9: kind H: given by entries.entry_kinds and pde.entry_kinds, one name a kind'),
                ('pde.entry_kinds', row('I', 'rvn_int, const rvn_int *'), vocabulary.kinds,
                 'vocabulary.rows:9: kind I: given by fortran.kinds and pde.entry_kinds'),
                # the letter another table's kind is spelled in its rows is no
                # kind's name there
                ('fftw.entry_kinds', row('CVN', 'const int *'), lambda: vocabulary.entry_kinds('fftw'),
                 'vocabulary.rows:9: kind CVN: given by conv.entry_kinds and fftw.entry_kinds'),
                # a row letter spelling a kind the vocabulary does not give,
                # or one its table's rows spell already
                ('row_letters', row('XX', 'X'), vocabulary.row_letters,
                 'vocabulary.rows:9: row letter of XX: no kind XX'),
                ('row_letters', row('TN', 'T1'), vocabulary.row_letters,
                 'vocabulary.rows:9: row letter of TN: T1 spells T1 of conv.entry_kinds'),
                # a C LAPACK kind's, by its table
                ('row_letters', row('lapacke_kinds XX', 'X'), lambda: vocabulary.row_letters('lapacke_kinds'),
                 'vocabulary.rows:9: row letter of lapacke_kinds XX: no kind lapacke_kinds XX'),
                ('row_letters', row('lapacke_kinds RS', 'CE'), lambda: vocabulary.row_letters('lapacke_kinds'),
                 'vocabulary.rows:9: row letter of lapacke_kinds RS: CE spells CE of lapacke_kinds'),
                ('row_letters', row('lapacke_kinds RS', 'I'), lambda: vocabulary.row_letters('lapacke_kinds'),
                 'vocabulary.rows:9: row letter of lapacke_kinds RS: I spells IV of lapacke_kinds'),
                # a C LAPACK kind named like a kind of the vocabulary that it
                # is not
                ('lapacke_kinds', row('I', 'K IV 1'), vocabulary.lapacke_kinds,
                 "vocabulary.rows:9: C LAPACK kind I: the vocabulary's kind I is another, one name a kind"),
                # a head form whose pattern does not compile
                ('heads', row('vsl bad', '(vsl\\w+ = name: arguments'), vocabulary.head_forms,
                 'vocabulary.rows:9: head form vsl bad: missing ), unterminated subpattern'),
                # twice in one table
                ('conv.entry_kinds', row('TP', 'rvn_conv_task *, rvn_conv_task *, ADDR'),
                 lambda: vocabulary.entry_kinds('conv'), 'vocabulary.rows:9: kind TP twice'),
                # an entry kind short of its table's facets
                ('pde.entry_kinds', row('PDEX', 'void *'), lambda: vocabulary.entry_kinds('pde'),
                 'vocabulary.rows:9: kind PDEX: public, core')):
            tables = dict(vocabulary.tables())
            tables[table] = tables[table] + [bad]
            with self.subTest(row=f'{table} {bad.name}'), \
                    mock.patch.object(vocabulary, 'tables', return_value=tables):
                with self.assertRaises(vocabulary.VocabularyError) as e:
                    read()
                self.assertEqual(str(e.exception)[:len(message)], message)

class FrameEnumerators(unittest.TestCase):
    """The rows' timing rules and hooks are written as the rvn::Timing and
    rvn::Hook enumerators the vocabulary gives their names: each must be
    one of service/frame.hpp, and a name the vocabulary does not give is
    refused, naming it and the names it gives."""

    def vocabulary(self):
        sys.path.insert(0, os.path.dirname(GEN))
        import surface
        import vocabulary
        return surface, vocabulary

    def test_each_name_spells_a_distinct_enumerator_of_the_frame(self):
        surface, vocabulary = self.vocabulary()
        self.assertEqual(surface.timing_value('NZM1'), 'rvn::Timing::WhileNonzeroRejectedModeOne')
        self.assertEqual(surface.hook_value('PROGRESS_ONLY'), 'rvn::Hook::progress_only')
        lines = [f'#include "{os.path.join(ROOT, "service", "frame.hpp")}"']
        for enum, values in (('Timing', vocabulary.timings()), ('Hook', vocabulary.hooks())):
            self.assertEqual(len(set(values.values())), len(values), values)
            for name, value in values.items():
                lines.append(f'static_assert(std::is_same_v<decltype({value}), rvn::{enum}>, "{name}");')
        # every rule of the families' records names a timing rule and a hook given
        for family in ('blas', 'lapack'):
            for value, (timing, hook) in surface.read_rules(family).items():
                with self.subTest(rule=f'{family} {value}'):
                    self.assertIn(timing, vocabulary.timings())
                    self.assertIn(hook, vocabulary.hooks())
        assert_compiles(self, '\n'.join(lines) + '\n', 'c++', 'c++20')

    def test_a_name_the_vocabulary_does_not_give_is_refused(self):
        surface, vocabulary = self.vocabulary()
        for read, name, message in (
                (surface.timing_value, 'NZ2', "timing rule NZ2 is none of the vocabulary's NZ, M1, NZM1"),
                (surface.hook_value, 'XPP', "hook XPP is none of the vocabulary's NOHOOK, XERBLA, PROGRESS,")):
            with self.subTest(name=name), self.assertRaises(surface.RecordError) as e:
                read(name)
            self.assertIn(message, str(e.exception))

    def test_a_vocabulary_row_naming_what_the_frame_has_not_is_refused_with_its_line(self):
        surface, vocabulary = self.vocabulary()
        from unittest import mock
        from recordfile import FamilyRecord

        def row(table, name, text):
            r = FamilyRecord('vocabulary.rows', 7, [], vocabulary.VocabularyError, table)
            r.name, r.text, r.note = name, text, None
            return r

        for table, bad, read, message in (
                ('rules', row('rules', 'lapack XERBLA_Q', 'Q XERBLA'), lambda: surface.read_rules('lapack'),
                 'vocabulary.rows:7: rule lapack XERBLA_Q: Q is none of NZ, M1, NZM1'),
                ('rules', row('rules', 'blas NZ', 'NZ XPP'), lambda: surface.read_rules('lapack'),
                 'vocabulary.rows:7: rule blas NZ: XPP is none of NOHOOK, XERBLA'),
                ('hooks', row('hooks', 'PIVOT2', 'pivot, again'), lambda: surface.hook_value('PIVOT'),
                 'vocabulary.rows:7: hooks: NAME: enumerator of rvn::Hook, each name once'),
                ('timings', row('timings', 'NZ', 'WhileNonzero'), lambda: surface.timing_value('NZ'),
                 'vocabulary.rows:7: timings: NAME: enumerator of rvn::Timing, each name once')):
            tables = dict(vocabulary.tables())
            tables[table] = tables[table] + [bad]
            with self.subTest(row=bad.name), mock.patch.object(vocabulary, 'tables', return_value=tables):
                with self.assertRaises(surface.RecordError) as e:
                    read()
                self.assertEqual(str(e.exception)[:len(message)], message)


if __name__ == '__main__':
    unittest.main()
