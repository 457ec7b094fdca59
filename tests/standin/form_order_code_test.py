#!/usr/bin/env python3
"""The include-order tool (tools/form_order_code.py): its comparison of two
libraries function by function (code that only moved, its literals with
it, compares equal; a changed instruction or literal is found, in that
function alone) and its rewriting of the form headers' list.

  form_order_code_test.py PROJECT_SOURCE_DIR"""
import importlib.util
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..')
HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location('form_order_code', os.path.join(ROOT, 'tools', 'form_order_code.py'))
tool = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(tool)

# Two functions with literals of their own: scaled reads a double constant,
# shifted a vector of them.
FUNCTIONS = {
    'scaled': '__attribute__((noinline)) double scaled(double x) { return x * SCALE; }\n',
    'shifted': '__attribute__((noinline)) v4 shifted(v4 x) { return x + (v4){1.5, 2.5, 3.5, 4.5}; }\n',
}


def build(folder, scale, first):
    """librvn_vml_t7.so in folder, the function first emitted first."""
    os.makedirs(folder, exist_ok=True)
    src = os.path.join(folder, 'lib.c')
    with open(src, 'w') as f:
        f.write('typedef double v4 __attribute__((vector_size(32)));\n')
        f.write(''.join(FUNCTIONS[name] for name in sorted(FUNCTIONS, key=lambda name: name != first)))
    subprocess.run(['cc', '-O2', '-mavx', '-fPIC', '-shared', '-fno-toplevel-reorder', f'-DSCALE={scale}', src,
                    '-o', os.path.join(folder, 'librvn_vml_t7.so')], check=True)


class Compare(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.tmp)

    def lib(self, name, scale, first):
        build(os.path.join(self.tmp, name), scale, first)
        return tool.library(os.path.join(self.tmp, name), '7')

    def test_moved_code_compares_equal_and_a_change_is_found(self):
        base = self.lib('base', 3.25, 'scaled')
        cases = [  # (what, scale, first emitted, .text the same, functions that differ)
            ('the same', 3.25, 'scaled', True, []),
            ('moved', 3.25, 'shifted', False, []),
            ('another literal', 3.75, 'scaled', False, ['scaled']),
            ('moved, another literal', 3.75, 'shifted', False, ['scaled']),
        ]
        for what, scale, first, same, differ in cases:
            with self.subTest(what):
                other = self.lib(what.replace(' ', '_').replace(',', ''), scale, first)
                got_same, names, _ = tool.compare_tier(base, other)
                self.assertEqual(got_same, same)
                self.assertEqual(names, differ)


class Order(unittest.TestCase):
    def test_the_list_alone_is_rewritten(self):
        with tempfile.TemporaryDirectory() as tmp:
            header = os.path.join(tmp, 'sleef_kernel.hpp')
            shutil.copy(os.path.join(HERE, 'form_include_order', 'swapped.hpp'), header)
            before = open(header).read().split('\n')
            recorded, order = tool.write_order(header, 'reversed')
            after = open(header).read().split('\n')
            self.assertEqual(order, recorded[::-1])
            self.assertEqual(len(after), len(before))
            inside = [line for line in after if line.startswith('#include')]
            self.assertEqual(inside, [f'#include "{name}"' for name in order])
            self.assertEqual([line for line in after if not line.startswith('#include')],
                             [line for line in before if not line.startswith('#include')])

    def test_orders(self):
        recorded = ['lanes_b.hpp', 'lanes_c.hpp', 'lanes_a.hpp']
        self.assertEqual(tool.order_of(recorded, 'alphabetical'), ['lanes_a.hpp', 'lanes_b.hpp', 'lanes_c.hpp'])
        self.assertEqual(sorted(tool.order_of(recorded, 'shuffle:3')), sorted(recorded))
        self.assertEqual(tool.order_of(recorded, 'lanes_a.hpp,lanes_c.hpp,lanes_b.hpp'),
                         ['lanes_a.hpp', 'lanes_c.hpp', 'lanes_b.hpp'])
        with self.assertRaises(SystemExit):  # a header missing
            tool.order_of(recorded, 'lanes_a.hpp,lanes_c.hpp')


if __name__ == '__main__':
    unittest.main()
