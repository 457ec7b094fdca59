#!/usr/bin/env python3
"""The routine index's writer (tools/make_routine_index.py) and its check
(tools/check_routine_index.py) on a header and a purpose table written
here."""
import os
import re
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..')
WRITER = os.path.join(ROOT, 'tools', 'make_routine_index.py')
CHECK = os.path.join(ROOT, 'tools', 'check_routine_index.py')

HEADER = '''/* a header as the build expands it */
#include <stdint.h>
void dsyevd(const char *jobz, const char *uplo, const rvn_int *n, double *a, const rvn_int *lda, double *w,
            double *work, const rvn_int *lwork, rvn_int *iwork, const rvn_int *liwork, rvn_int *info);
void zheevd(const char *jobz, const char *uplo, const rvn_int *n, RVN_Complex16 *a, const rvn_int *lda, double *w,
            RVN_Complex16 *work, const rvn_int *lwork, double *rwork, const rvn_int *lrwork, rvn_int *iwork,
            const rvn_int *liwork, rvn_int *info);
rvn_int LAPACKE_dsyevd(int matrix_layout, char jobz, char uplo, rvn_int n, double *a, rvn_int lda, double *w);
rvn_int LAPACKE_dsyevd_work(int matrix_layout, char jobz, char uplo, rvn_int n, double *a, rvn_int lda,
                            double *w, double *work, rvn_int lwork, rvn_int *iwork, rvn_int liwork);
float sasum(const rvn_int *n, const float *x, const rvn_int *incx);
double dasum(const rvn_int *n, const double *x, const rvn_int *incx);
void dormqr(const char *side, const char *trans, const rvn_int *m, const rvn_int *n, const rvn_int *k,
            const double *a, const rvn_int *lda, const double *tau, double *c, const rvn_int *ldc, double *work,
            const rvn_int *lwork, rvn_int *info);
struct plan_hooks { void *(*constructor)(void); };
extern int64_t (*TransformDM_symbol)(void *, ...);
#define TransformDM(...) (TransformDM_symbol ? TransformDM_symbol(__VA_ARGS__) : (int64_t)7)
'''

NAMES = ['dsyevd', 'dsyevd_', 'zheevd', 'zheevd_', 'LAPACKE_dsyevd', 'LAPACKE_dsyevd_work', 'sasum', 'dasum',
         'dormqr', 'TransformDM_symbol']

GOOD = '''# purposes
?syevd\tall eigenvalues and optionally the eigenvectors of a {type} {sym} matrix; {query}
?heevd\tall eigenvalues and optionally the eigenvectors of a {type} {sym} matrix, reduced first by `{p}hetrd`; {query}
?asum\tsum of the absolute values of a {type} vector
sasum\tsum of abs(x(i)) of a single-precision real vector
dormqr\tmultiplies C by the Q of `dgeqrf`; {query}
transformdm_symbol\tcomputes a transform through the pointer a loaded library fills in
'''


def write_index(tmp, purposes, header=HEADER, names=NAMES):
    inc = os.path.join(tmp, 'include')
    os.makedirs(inc, exist_ok=True)
    with open(os.path.join(inc, 'rvn_test.h'), 'w') as f:
        f.write(header)
    paths = {k: os.path.join(tmp, k) for k in ('names.tsv', 'purposes.tsv', 'status.tsv', 'core.def', 'routines.md')}
    with open(paths['names.tsv'], 'w') as f:
        f.write(''.join('%s\tfam\tt.def\n' % n for n in names))
    with open(paths['purposes.tsv'], 'w') as f:
        f.write(purposes)
    open(paths['status.tsv'], 'w').close()
    open(paths['core.def'], 'w').close()
    subprocess.run([sys.executable, WRITER, paths['names.tsv'], inc, paths['purposes.tsv'], paths['status.tsv'],
                    paths['core.def'], paths['routines.md']], check=True, capture_output=True)
    rows = {}
    with open(paths['routines.md']) as f:
        for line in f:
            if line.startswith('| `'):
                cells = [c.strip() for c in line.strip().strip('|').split(' | ')]
                rows[cells[0].strip('`')] = cells
    return paths['routines.md'], inc, rows


def check(index, inc):
    p = subprocess.run([sys.executable, CHECK, index, inc], capture_output=True, text=True)
    return p.returncode, p.stdout


class Writer(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.index, self.inc, self.rows = write_index(self.tmp.name, GOOD)

    def tearDown(self):
        self.tmp.cleanup()

    def purpose(self, name):
        return self.rows[name][5]

    def test_family_line_per_precision_and_own_query(self):
        cases = [
            ('dsyevd', 'double-precision real symmetric matrix; LWORK or LIWORK = −1 is a workspace query'),
            ('zheevd', 'double-precision complex Hermitian matrix, reduced first by `zhetrd`; '
                       'LWORK, LRWORK or LIWORK = −1 is a workspace query'),
            # the C routine takes the Fortran routine's line with its own prototype's query
            ('LAPACKE_dsyevd', 'double-precision real symmetric matrix'),
            ('LAPACKE_dsyevd_work', 'symmetric matrix; LWORK or LIWORK = −1 is a workspace query'),
            ('dasum', 'sum of the absolute values of a double-precision real vector'),
            ('sasum', 'sum of abs(x(i)) of a single-precision real vector'),  # its own line first
            ('dormqr', 'the Q of `dgeqrf`; LWORK = −1 is a workspace query'),
        ]
        for name, text in cases:
            with self.subTest(name=name):
                self.assertTrue(self.purpose(name).endswith(text), self.purpose(name))
                self.assertNotIn('{', self.purpose(name))

    def test_macro_names_the_row(self):
        self.assertIn('TransformDM', self.rows)
        self.assertEqual(self.rows['TransformDM'][1], '`TransformDM_symbol`')
        self.assertNotIn('TransformDM_symbol', self.rows)

    def test_check_accepts_the_good_table(self):
        status, out = check(self.index, self.inc)
        self.assertEqual(status, 0, out)


class Check(unittest.TestCase):
    FAULTS = [
        # (a purpose line, what the check must say)
        ('dsyevd\tas `cheev`, eigenvectors by divide and conquer', 'given as `cheev`'),
        ('dsyevd\tall eigenvalues; LWORK, LRWORK or LIWORK = −1 is a workspace query', 'names LRWORK'),
        ('dasum\tn (API integer), x (float array), incx (API integer)', 'lists arguments'),
        ('dasum\tsum of the absolute values of a float vector', 'says "float"'),
        ('dasum\tsum of the absolute values of a single-precision vector', 'says "single-precision"'),
        ('dasum\tn, x, incx', 'lists arguments'),
        ('dasum\tsum of the absolute values of a complex vector', 'says "complex vector"'),
        ('zheevd\teigenvalues of a real symmetric matrix', 'says "real symmetric"'),
        ('dormqr\targument-checking wrapper', 'says what it is'),
        ('dormqr\tthe double-precision form of SORMQR', 'given as `SORMQR`'),
        ('dormqr\terror, progress', 'lists arguments'),
    ]

    def test_each_fault_refused(self):
        for line, message in self.FAULTS:
            with self.subTest(line=line), tempfile.TemporaryDirectory() as tmp:
                key = line.split('\t')[0]
                good = ''.join(l + '\n' for l in GOOD.splitlines() if not l.startswith(key + '\t'))
                header = HEADER + 'void sormqr(const char *side, const rvn_int *m);\nvoid cheev(const char *jobz, RVN_Complex8 *a);\n'
                index, inc, _ = write_index(tmp, good + line + '\n', header, NAMES + ['sormqr', 'cheev'])
                status, out = check(index, inc)
                self.assertEqual(status, 1, out)
                self.assertRegex(out, r'(?m)^%s\b.*%s' % (re.escape(key), re.escape(message)))

    def test_declared_name_without_row(self):
        with tempfile.TemporaryDirectory() as tmp:
            header = HEADER + 'void dgelss(const rvn_int *m);\n#define Compute2(...) (Compute2_symbol ? Compute2_symbol(__VA_ARGS__) : 7)\nextern int (*Compute2_symbol)(void *, ...);\n'
            index, inc, _ = write_index(tmp, GOOD, header)
            status, out = check(index, inc)
            self.assertEqual(status, 1, out)
            for name in ('dgelss', 'Compute2_symbol', 'Compute2'):
                self.assertRegex(out, r'(?m)^%s: declared in .*, no row$' % name)
            # a structure's member and the header's assertions are no names of the library
            self.assertNotIn('constructor', out)


if __name__ == '__main__':
    unittest.main()
