#!/usr/bin/env python3
"""The service generation (service_gen.py) on records written here: what a
good record derives, and the message of each record it must refuse."""
import unittest

from fixture import run, read, assert_refused


class Service(unittest.TestCase):
    RECORDS = (
        '[service.def]\n'
        'serv calloc RVN_calloc -> rvn_serv_calloc: U64 U64 I32 = void *(uint64_t count, uint64_t size, int32_t alignment)\n'
        'serv get_version_string RVN_Get_Version_String -> rvn_serv_get_version_string rvn_serv_get_version_string_c'
        ' = void (char *buffer, int32_t length)\n'
        '/* the chain */\n'
        'forward xerbla -> xerbla_ = void (const char *name, const rvn_int *pos, int32_t len)\n'
        'hand rvn_set_exit_handler\n')

    def setUp(self):
        rc, err, self.out = run(self.RECORDS, 'service')
        self.assertEqual(rc, 0, err)

    def test_rows_and_plain_assembly(self):
        table = read(self.out, 'service.def', 'service')
        self.assertIn('RVN_SERV(calloc, CALLOC, RVN_calloc, rvn_serv_calloc, U64, U64, I32)', table)
        self.assertIn('RVN_SERV_C(get_version_string, GET_VERSION_STRING, RVN_Get_Version_String, '
                      'rvn_serv_get_version_string, rvn_serv_get_version_string_c)', table)
        self.assertIn('/* the chain */\n#line 5 "service/routines.rows"\nRVN_FORWARD(xerbla, xerbla_)', table)
        src = read(self.out, 'forwards.cpp', 'service')
        self.assertIn('RVN_CALLOC:\\n"\n    "\\tmovq (%rdi), %rdi\\n"\n    "\\tmovq (%rsi), %rsi\\n"\n'
                      '    "\\tmovl (%rdx), %edx\\n"\n    "\\tjmp rvn_serv_calloc@PLT\\n"', src)
        self.assertIn('RVN_Get_Version_String:\\n"\n    "\\tjmp rvn_serv_get_version_string_c@PLT\\n"', src)
        self.assertIn('xerbla:\\n"\n    "\\tjmp xerbla_@PLT\\n"', src)
        self.assertNotIn('rvn_set_exit_handler', src)
        self.assertEqual(read(self.out, 'exports.list', 'service').split(),
                         ['rvn_calloc;', 'rvn_calloc_;', 'RVN_CALLOC;', 'RVN_calloc;', 'rvn_get_version_string;',
                          'rvn_get_version_string_;', 'RVN_GET_VERSION_STRING;', 'RVN_Get_Version_String;',
                          'xerbla;', 'rvn_set_exit_handler;'])


class ServiceRefused(unittest.TestCase):
    CASES = [
        ('[service.def]\nserv foo RVN_Foo -> core: U16\n', 2, 'load U16'),
        ('[service.def]\nforward foo -> bar: I32\n', 2, 'a record is serv'),
        ('[service.def]\nalias foo\n', 2, 'a record is serv'),
        ('[service.def]\nserv foo RVN_Foo -> core: I32 I32 I32 I32 I32 I32 I32\n', 2, 'more loads'),
        ('[service.def]\nforward foo -> a = void (void)\nhand foo\n', 3, 'foo twice'),
        ('hand foo\n', 1, 'record before the [table]'),
    ]

    def test_each_bad_record_is_refused_with_its_line(self):
        assert_refused(self, self.CASES, 'service')


if __name__ == '__main__':
    unittest.main()
