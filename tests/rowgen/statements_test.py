#!/usr/bin/env python3
"""What the records state and the generator only writes out: who computes
a classic sparse routine (core:), which statistics groups are computed
without the observation checks (exempt), and the service entries' C
prototypes; what a good record derives, and the message of each record
it must refuse."""
import re
import unittest

from fixture import run, read, assert_compiles, assert_refused


class SparseCore(unittest.TestCase):
    # a product named like no storage's, a record named like a product
    # computed by its own body, and a zero-based solve
    RECORDS = (
        '[classic.def]\n'
        '?csrfoo {d}: transa{N,T,C} m a:E ia:IA ja:IA x:E y!:E\n'
        '  check: let transa; neg m\n'
        '  core: csr::foo\n'
        '?csrgemv {s}: transa{N,T,C} m a:E ia:IA ja:IA x:E y!:E\n'
        '  check: let transa; neg m\n'
        '  core: body\n'
        'cspblas_?cootrsv {z}: uplo{L,U} transa{N,T,C} diag{N,U} m val:E rowind:IA colind:IA nnz x:E y!:E\n'
        '  check: let uplo; let transa; let diag; neg m\n'
        '  core: cspblas_coo::trsv\n')

    def test_the_clause_alone_decides_the_body_and_its_file(self):
        rc, err, out = run(self.RECORDS, 'sparse')
        self.assertEqual(rc, 0, err)
        products = read(out, 'core_products.inc', 'sparse')
        others = read(out, 'core_conversions.inc', 'sparse')
        self.assertEqual(re.findall(r'rvn_spblas_rvn_(\w+)\(', products), ['dcsrfoo', 'cspblas_zcootrsv'])
        self.assertIn('#line 2 "sparse/routines.rows"\nRVN_CORE_EXPORT void rvn_spblas_rvn_dcsrfoo(', products)
        self.assertIn('  csr::foo(transa, m, a, ia, ja, x, y);\n}', products)
        self.assertIn('  cspblas_coo::trsv(uplo, transa, diag, m, val, rowind, colind, nnz, x, y);\n}', products)
        # core: body, the body named as the routine, whatever its name
        self.assertEqual(re.findall(r'rvn_spblas_rvn_(\w+)\(', others), ['scsrgemv'])
        self.assertIn('#line 5 "sparse/routines.rows"\n', others)
        self.assertIn('  csrgemv(transa, m, a, ia, ja, x, y);\n}', others)

    def test_each_bad_clause_is_refused_with_its_line(self):
        head = '[classic.def]\n?csrmv {s d}: transa{N,T,C} m x:E y!:E\n  check: let transa; neg m\n'
        assert_refused(self, [
            (head + '  core d: csr::mv\n', 4, 'core: one body computes every precision'),
            (head + '  core: csr::mv\n  core: csr::mv\n', 5, 'core: twice'),
            (head + '  core: csrmv\n', 4, 'core: csrmv: storage::operation or body'),
            (head + '  core: csr::Mv\n', 4, 'storage::operation or body'),
            (head + '  core: csr::mv extra\n', 4, 'storage::operation or body'),
            (head + '  core: body csrmv\n', 4, 'storage::operation or body'),
            (head, 2, 'core: who computes the routine in the stand-in'),
            ('[ie.def]\n?_mv {s}: operation:SP32 x:SPAC\n  core: ie::mv\n', 3, 'unknown clause core'),
        ], 'sparse')


class StatisticsExempt(unittest.TestCase):
    def groups(self, records):
        rc, err, out = run('[compute.def]\n' + records, 'vsl')
        self.assertEqual(rc, 0, err)
        return read(out, 'ss_groups.hpp', 'vsl')

    def test_the_exempt_bits_are_those_of_the_groups_marked(self):
        for records, exempt in [
            ('Minmax 0xc00\nBasic 0x1fe0033ff\nMissingValues 0x400000 alone\n', '0x0'),
            ('Minmax 0xc00\nPartialCovariance 0x300000 exempt\nStreamQuantiles 0x1000000 exempt\n'
             'MissingValues 0x400000 alone\n', '0x1300000'),
            # the group computed alone may be exempt too
            ('Minmax 0xc00\nMissingValues 0x400000 exempt alone\n', '0x400000'),
        ]:
            with self.subTest(records=records):
                groups = self.groups(records)
                self.assertIn(f'constexpr uint64_t kExempt = {exempt};', groups)
                # the marks change no group's bits nor its place
                self.assertEqual(re.findall(r'^    (0x\w+),$', groups, re.M),
                                 re.findall(r' (0x\w+)', records))

    def test_a_misplaced_mark_is_refused(self):
        assert_refused(self, [
            ('[compute.def]\nMinmax 0xc00\nMissingValues 0x400000 alone exempt\n', 3, 'KERNEL MASK [exempt] [alone]'),
            ('[compute.def]\nMinmax exempt 0xc00\nMissingValues 0x400000 alone\n', 2, 'KERNEL MASK [exempt] [alone]'),
            ('[compute.def]\nMinmax 0xc00 exempt exempt\nMissingValues 0x400000 alone\n', 2,
             'KERNEL MASK [exempt] [alone]'),
        ], 'vsl')


class ServicePrototypes(unittest.TestCase):
    # loads of both widths, an address loaded as 64 bits, a parameter
    # passed as received after the loads, a C-convention core of its own,
    # no parameters; forwards declared in the public header, in the core's
    # only and nowhere, one continuing at a serv record's core entry, one
    # at another forward spelling the same types with other spaces
    RECORDS = (
        '[service.def]\n'
        'serv realloc RVN_realloc -> rvn_serv_realloc: U64 U64 = void *(void *block, uint64_t bytes)\n'
        'serv set_mpi RVN_Set_mpi -> rvn_serv_set_mpi: I32 = int32_t (int32_t vendor, const char *custom_library)\n'
        'serv version RVN_Version -> rvn_serv_version rvn_serv_version_c = void (char *buffer, int32_t length)\n'
        'serv finalize RVN_Finalize -> rvn_serv_finalize = void (void)\n'
        'forward dsecnd -> rvn_serv_dsecnd = double (void)\n'
        'forward iface_realloc -> rvn_serv_realloc core = void *(void *block, uint64_t bytes)\n'
        'forward xerbla -> xerbla_ = void (const char *name, const int64_t *pos, int32_t len)\n'
        'forward xerbla_ -> rvn_serv_xerbla undeclared = void (const char* name, const int64_t* pos, int32_t len)\n'
        'hand rvn_set_exit_handler\n')

    def test_every_name_and_core_entry_is_declared_from_the_prototype(self):
        rc, err, out = run(self.RECORDS, 'service')
        self.assertEqual(rc, 0, err)
        self.assertEqual(read(out, 'declarations.h', 'service').splitlines(), [
            'void *RVN_realloc(void *block, uint64_t bytes);',
            'void *rvn_realloc(void *const *block, const uint64_t *bytes);',
            'void *rvn_realloc_(void *const *block, const uint64_t *bytes);',
            'void *RVN_REALLOC(void *const *block, const uint64_t *bytes);',
            'int32_t RVN_Set_mpi(int32_t vendor, const char *custom_library);',
            'int32_t rvn_set_mpi(const int32_t *vendor, const char *custom_library);',
            'int32_t rvn_set_mpi_(const int32_t *vendor, const char *custom_library);',
            'int32_t RVN_SET_MPI(const int32_t *vendor, const char *custom_library);',
            'void RVN_Version(char *buffer, int32_t length);',
            'void rvn_version(char *buffer, int32_t length);',
            'void rvn_version_(char *buffer, int32_t length);',
            'void RVN_VERSION(char *buffer, int32_t length);',
            'void RVN_Finalize(void);',
            'void rvn_finalize(void);',
            'void rvn_finalize_(void);',
            'void RVN_FINALIZE(void);',
            'double dsecnd(void);',
            'void xerbla(const char *name, const int64_t *pos, int32_t len);',
        ])
        self.assertEqual(read(out, 'core_entries.h', 'service').splitlines()[1:], [
            'void *rvn_serv_realloc(void *block, uint64_t bytes);',
            'int32_t rvn_serv_set_mpi(int32_t vendor, const char *custom_library);',
            'void rvn_serv_version(char *buffer, int32_t length);',
            'void rvn_serv_version_c(char *buffer, int32_t length);',
            'void rvn_serv_finalize(void);',
            'void *iface_realloc(void *block, uint64_t bytes);',
        ])
        # the loads the assembly makes are the record's, whatever the prototype
        src = read(out, 'forwards.cpp', 'service')
        self.assertIn('RVN_SET_MPI:\\n"\n    "\\tmovl (%rdi), %edi\\n"\n    "\\tjmp rvn_serv_set_mpi@PLT\\n"', src)

    def test_the_declarations_compile_as_c_and_cxx(self):
        rc, err, out = run(self.RECORDS, 'service')
        self.assertEqual(rc, 0, err)
        src = ('#include <stdint.h>\n' +
               read(out, 'declarations.h', 'service') + read(out, 'core_entries.h', 'service'))
        for lang in ('c', 'c++'):
            with self.subTest(lang=lang):
                assert_compiles(self, src, lang)

    def test_each_bad_prototype_is_refused_with_its_line(self):
        serv = '[service.def]\nserv foo RVN_Foo -> rvn_serv_foo'
        assert_refused(self, [
            (serv + ': I32\n', 2, 'a serv record ends with = its C prototype'),
            (serv + ': I32 = int32_t\n', 2, 'a serv record ends with = its C prototype'),
            (serv + ': I32 I32 = void (int32_t n)\n', 2, 'more loads than parameters'),
            (serv + ': I32 = void (uint64_t n)\n', 2, 'load I32 of n (uint64_t): I32 loads an int32_t'),
            (serv + ': U64 = void (int32_t n)\n', 2, 'load U64 of n (int32_t): U64 loads a uint64_t or an address'),
            (serv + ': U64 = void (const char n)\n', 2, 'load U64 of n (const char)'),
            (serv + ' = void (int32_t)\n', 2, 'parameter int32_t: type name'),
            (serv + ' = void (int32_t n, )\n', 2, 'parameter : type name'),
            ('[service.def]\nforward foo -> bar\n', 2, 'a forward record ends with = its C prototype'),
            ('[service.def]\nforward foo -> bar public = void (void)\n', 2, 'forward foo public: declared in'),
            ('[service.def]\nhand foo = void (void)\n', 2, 'only a serv or forward record states a prototype'),
            # a hop of a chain, or a forward to a serv record's core entry,
            # of another type than the name it continues at
            ('[service.def]\nforward a -> b = int (int32_t n)\nforward b -> c = int (int64_t n)\n', 2,
             'forward a: b is declared with another type'),
            (serv + ': I32 = int32_t (int32_t n)\nforward iface_foo -> rvn_serv_foo core = int64_t (int32_t n)\n', 3,
             'forward iface_foo: rvn_serv_foo is declared with another type'),
        ], 'service')


if __name__ == '__main__':
    unittest.main()
