#!/usr/bin/env python3
"""Runs every fitting script of tools/ (fit_*.py) in its check mode: each
computes its tables again and compares them, bit for bit, with those of
standin/vml (tools/fits.md lists which script writes which table).

  python3 tools/check_fits.py

Exits 1 if a script reports a difference or fails, 0 when every table
is what its script computes.
"""
import glob
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    scripts = sorted(glob.glob(os.path.join(HERE, 'fit_*.py')))
    failed = []
    for path in scripts:
        name = os.path.basename(path)
        start = time.monotonic()
        run = subprocess.run([sys.executable, path, '--check'], cwd=HERE, capture_output=True, text=True)
        took = time.monotonic() - start
        print('== %s: %s (%.1f s)' % (name, 'ok' if run.returncode == 0 else 'FAILED', took))
        if run.returncode != 0:
            failed.append(name)
            sys.stdout.write(run.stdout)
            sys.stdout.write(run.stderr)
    if not scripts:
        failed.append('no fit_*.py found')
    print('%d scripts, %d failed%s' % (len(scripts), len(failed), (': ' + ', '.join(failed)) if failed else ''))
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
