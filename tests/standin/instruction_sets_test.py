#!/usr/bin/env python3
"""The instruction-set check (tools/check_instruction_sets.py) on the small
stand-ins' folder instruction_sets/ (the vector kernels' vml/ and the
core's folders, its kernels folder among them): it refuses exactly the
lines marked "// refused" there (each of its rules, and none of what it
lets pass: the instruction set's places, the system primitives), each as
an error that fails the check; the stamp the build waits for is written
only when the check passes.

  instruction_sets_test.py PROJECT_SOURCE_DIR"""
import contextlib
import importlib.util
import io
import os
import re
import sys
import tempfile
import unittest

ROOT = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..')
FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'instruction_sets')
_spec = importlib.util.spec_from_file_location('check_instruction_sets',
                                               os.path.join(ROOT, 'tools', 'check_instruction_sets.py'))
check = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(check)


def run(*args):
    out = io.StringIO()
    with contextlib.redirect_stdout(out):
        status = check.main(['check_instruction_sets.py', *args])
    return status, out.getvalue()


def marked():
    """(file in the folder, line) of each line the fixtures mark as refused."""
    lines = set()
    for folder, _, names in os.walk(FIXTURES):
        for name in names:
            path = os.path.join(folder, name)
            with open(path) as f:
                for k, line in enumerate(f):
                    if line.rstrip().endswith('// refused'):
                        lines.add((os.path.relpath(path, FIXTURES), k + 1))
    return lines


class Refusals(unittest.TestCase):
    def test_refuses_the_marked_lines_alone(self):
        status, out = run(FIXTURES)
        refused = {(os.path.relpath(m.group(1), FIXTURES), int(m.group(2)))
                   for m in re.finditer(r'^(.*?):(\d+): error: ', out, re.M)}
        self.assertEqual(status, 1)
        self.assertEqual(refused, marked())

    def test_messages_name_the_intrinsic_and_the_rule(self):
        _, out = run(FIXTURES)
        self.assertIn("vml/lanes_widget.hpp:8: error: intrinsic _mm256_min_pd outside the instruction set's places "
                      '(vml/lanes_avx.hpp, vml/lanes_avx512.hpp, vml/lanes_sse.hpp, core/kernels/)', out)
        self.assertIn("core/spin.cpp:5: error: intrinsic _mm_add_epi64 outside the instruction set's places", out)
        self.assertIn("vml/lanes_widget.hpp:9: error: tier conditional outside forms.hpp and the instruction set's "
                      'places', out)
        self.assertIn('vml/kernels_other.cpp:8: error: tier conditional outside forms.hpp', out)
        self.assertIn("lanes.hpp:11: error: tier conditional in lanes.hpp outside the choice of the instruction set's "
                      'header', out)


class Stamp(unittest.TestCase):
    def test_written_only_when_the_check_passes(self):
        for clean, want, stamped in [(False, 1, False), (True, 0, True)]:  # (clean folder, status, stamped)
            with self.subTest(clean=clean), tempfile.TemporaryDirectory() as tmp:
                folders = [FIXTURES]
                if clean:
                    folders = [os.path.join(tmp, 'clean')]
                    os.mkdir(folders[0])
                    with open(os.path.join(folders[0], 'lanes_plain.hpp'), 'w') as f:
                        f.write('inline vd twice(vd x) { return x + x; }\n')
                stamp = os.path.join(tmp, 'checked.stamp')
                status, out = run('--stamp', stamp, *folders)
                self.assertEqual(status, want, out)
                self.assertEqual(os.path.exists(stamp), stamped)


if __name__ == '__main__':
    unittest.main()
