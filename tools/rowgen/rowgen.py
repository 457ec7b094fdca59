#!/usr/bin/env python3
"""Routine-record generator: the driver.

Generates each family named on the command line from its records
(<family>/routines.rows) into the output directory, by the family's
module: tools/rowgen/<family>_gen.py where the family has one,
fortran_gen.py for the BLAS and LAPACK families (which refuses any other). Each module reads what it
shares with the others from surface.py (the vocabulary, the record
reader and its head forms, the C text every family writes alike); the
driver only chooses the module and reports a refusal.

The record format is described in docs/routine-records.md.
"""
import argparse
import importlib
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from surface import RecordError  # noqa: E402


def generate(root, family, out):
    # a family with a module of its own gets it; the BLAS and LAPACK module
    # generates the others, or refuses a family it has no rules for
    if os.path.exists(os.path.join(os.path.dirname(os.path.abspath(__file__)), family + '_gen.py')):
        return importlib.import_module(family + '_gen').generate(root, out)
    return importlib.import_module('fortran_gen').generate(root, family, out)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--root', required=True)
    ap.add_argument('--out', required=True)
    ap.add_argument('families', nargs='+')
    a = ap.parse_args()
    try:
        for f in a.families:
            generate(os.path.abspath(a.root), f, a.out)
    except RecordError as e:
        print('rowgen: ' + str(e), file=sys.stderr)
        sys.exit(1)


if __name__ == '__main__':
    main()
