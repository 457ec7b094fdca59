#!/usr/bin/env python3
"""The record reader (recordfile.py) on record files written here: a
misplaced line refused alike in every family."""
import unittest

from fixture import run


class OneReader(unittest.TestCase):
    """Every family's record file is read the one way: the same refusals of
    a misplaced line, in every dialect, each naming its line."""
    CASES = [
        ('blas', '?x {s} void NZ: n\n', 1, 'record before the [table]'),
        ('lapack', '[t.def]\n  check: neg n\n', 2, 'continuation without a record'),
        ('blas', '[t.def]\n?x {s} void NZ: n\n  core: own\n[t.def]\n', 4, 'table t.def twice'),
        ('blas', '[t.def: u.def]\n?x {s} void NZ: n\n  core: own\n', 1, 'table t.def includes u.def, no table of the file'),
        ('dnn', '[dnn.def: x.def]\n', 1, "the family's tables include no others"),
        ('dnn', '[dnn.def]\nFoo {F32} S32:\n[more.def]\n', 3, 'the family has one table'),
        ('dnn', '  x: y\n', 1, "the family's records take no clauses"),
        ('pde', '[trig.def]\n  prefixed: x\n', 2, 'continuation without a record'),
        ('solvers', '[iterative.def]\n?cg {d} void NOHOOK: n\n[iterative.def]\n', 3, 'table iterative.def twice'),
        ('vml', '[functions]\n  index: plain\n', 2, 'continuation without a record'),
        ('vml', '[other]\n', 1, "table other: the family's tables are functions, service"),
    ]

    def test_a_misplaced_line_is_refused_alike_in_every_family(self):
        for family, body, line, message in self.CASES:
            with self.subTest(family=family, body=body):
                rc, err, _ = run(body, family)
                self.assertEqual(rc, 1)
                self.assertIn(f'routines.rows:{line}: {message}', err)


if __name__ == '__main__':
    unittest.main()
