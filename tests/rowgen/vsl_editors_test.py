#!/usr/bin/env python3
"""The stand-in's statistics editors written by vsl_gen.py from the
[ss.def] records: which kernels it writes, their parameters by the records'
names, and that a parameter the hand part does not know fails to compile."""
import os
import re
import shutil
import subprocess
import unittest

from fixture import run, read

# What the stand-in's ss_task.cpp gives the editors it includes: the
# export macro, the setter, and a struct a kernel with a field per name.
HAND = '''#include <cstdint>
#include <initializer_list>
#define RVN_RNG_EXPORT extern "C"
struct Named { int field; void* value; };
int32_t set_named(void*, std::initializer_list<Named>) { return 0; }
struct EditMoments { static constexpr int mean = 0, r2m = 1; };
struct EditRCov { static constexpr int rcov_storage = 2, rcov = 3; };
#include "vsl/standin_ss_editors.inc"
'''


def records(moments='mean:OUT r2m:OUT'):
    return ('[ss.def]\n'
            'vsl?SSNewTask {d s} + width: task:HS p:INI x:IN\n'
            'vsl?SSEditTask {d s i}: task:H parameter:N address:AC\n'
            f'vsl?SSEditMoments {{d s}}: task:H {moments}\n'
            'vsl?SSEditRobustCovariance {s} -> EditRCov: task:H rcov_storage:INI rcov:OUT\n'
            'vslSSDeleteTask {-}: task:HS\n')


def editors(body):
    rc, err, out = run(body, 'vsl')
    assert rc == 0, err
    return out, read(out, 'standin_ss_editors.inc', 'vsl')


def compiles(test, out):
    """(exit status, messages) of the hand part with the editors written in out."""
    compiler = shutil.which('c++') or shutil.which('g++')
    if compiler is None:
        test.skipTest('no compiler')
    p = subprocess.run([compiler, '-std=c++17', '-fsyntax-only', '-I', out, '-x', 'c++', '-'], input=HAND,
                       capture_output=True, text=True, env=dict(os.environ, LC_ALL='C'))
    return p.returncode, p.stderr


class StandinEditors(unittest.TestCase):
    def test_every_edit_record_in_its_precisions_and_nothing_else(self):
        _, src = editors(records())
        self.assertEqual(re.findall(r'^RVN_RNG_EXPORT int32_t (\w+)\(', src, re.M),
                         ['__vsldSSEditMoments', '__vslsSSEditMoments', '__vslsSSEditRCov'])

    def test_parameters_by_the_records_names_in_their_order_each_set_by_its_kernels_struct(self):
        _, src = editors(records())
        self.assertIn('#line 5 "vsl/routines.rows"\n'
                      'RVN_RNG_EXPORT int32_t __vslsSSEditRCov(void* task, void* rcov_storage, void* rcov) {\n'
                      '  return set_named(task, {{EditRCov::rcov_storage, rcov_storage}, {EditRCov::rcov, rcov}});\n}',
                      src)
        # a reordered record only reorders the pairs
        _, swapped = editors(records('r2m:OUT mean:OUT'))
        self.assertIn('__vsldSSEditMoments(void* task, void* r2m, void* mean) {\n'
                      '  return set_named(task, {{EditMoments::r2m, r2m}, {EditMoments::mean, mean}});', swapped)

    def test_a_name_the_hand_part_does_not_know_fails_to_compile(self):
        out, _ = editors(records())
        rc, err = compiles(self, out)
        self.assertEqual(rc, 0, err)
        for moments, unknown in (('average:OUT r2m:OUT', 'average'), ('mean:OUT r2m:OUT r3m:OUT', 'r3m')):
            with self.subTest(moments=moments):
                out, _ = editors(records(moments))
                rc, err = compiles(self, out)
                self.assertNotEqual(rc, 0)
                self.assertRegex(err, rf"'{unknown}' is not a member of 'EditMoments'")


if __name__ == '__main__':
    unittest.main()
