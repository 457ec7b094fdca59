#!/usr/bin/env python3
"""The neural-network generation (dnn_gen.py) on records written here: what
a good record derives, and the message of each record it must refuse."""
import re
import unittest

from fixture import run, read, assert_refused


class Dnn(unittest.TestCase):
    RECORDS = (
        '[dnn.def]\n'
        '/* layouts */\n'
        'LayoutSerializationBufferSize {F32 F64} SIZE:\n'
        'ScaleCreate {F32 F64} S32: pScale:DNNA dataLayout:DNNAC alpha:DNNRS\n')

    def setUp(self):
        rc, err, self.out = run(self.RECORDS, 'dnn')
        self.assertEqual(rc, 0, err)

    def test_one_row_per_operation_and_a_definition_per_precision(self):
        table = read(self.out, 'dnn.def', 'dnn')
        self.assertIn('/* layouts */\n#line 3 "dnn/routines.rows"\n'
                      'RVN_DNN(LayoutSerializationBufferSize, SIZE, (DNNVOID, ))', table)
        self.assertIn('RVN_DNN(ScaleCreate, S32, (DNNA, pScale), (DNNAC, dataLayout), (DNNRS, alpha))', table)
        src = read(self.out, 'entries.cpp', 'dnn')
        self.assertIn('extern "C" RVN_EXPORT size_t dnnLayoutSerializationBufferSize_F64(void) {\n'
                      '  return rvn_dnn_LayoutSerializationBufferSize_F64();', src)
        self.assertIn('int32_t dnnScaleCreate_F32(void *pScale, const void *dataLayout, float alpha) {\n'
                      '  return rvn_dnn_ScaleCreate_F32(pScale, dataLayout, alpha);', src)
        self.assertEqual(read(self.out, 'exports.list', 'dnn').split(),
                         ['dnnLayoutSerializationBufferSize_F32;', 'dnnScaleCreate_F32;',
                          'dnnLayoutSerializationBufferSize_F64;', 'dnnScaleCreate_F64;'])


    def test_the_core_entries_answer_unimplemented_with_their_result(self):
        src = read(self.out, 'unimplemented.inc', 'dnn')
        self.assertIn('#line 3 "dnn/routines.rows"\n'
                      'RVN_CORE_EXPORT size_t rvn_dnn_LayoutSerializationBufferSize_F32(void) {\n'
                      '  return unimplemented<size_t>();\n}', src)
        self.assertIn('RVN_CORE_EXPORT int32_t rvn_dnn_ScaleCreate_F64(void *pScale, const void *dataLayout, '
                      'double alpha) {\n  return unimplemented<int32_t>();\n}', src)
        self.assertEqual(len(re.findall(r'^RVN_CORE_EXPORT', src, re.M)), 4)


class DnnRefused(unittest.TestCase):
    CASES = [
        ('[dnn.def]\nFoo {F32 F16} S32:\n', 2, 'precision F16'),
        ('[dnn.def]\nFoo {F32} S64:\n', 2, 'result S64'),
        ('[dnn.def]\nFoo {F32} S32: p:DNNX\n', 2, 'p: kind DNNX'),
        ('[dnn.def]\nFoo {F32} S32: p!:DNNA\n', 2, 'p: kind DNNA'),
        ('[dnn.def]\nFoo S32: p:DNNA\n', 2, 'record head'),
        ('[dnn.def]\nFoo {F32} S32:\nFoo {F32} S32:\n', 3, 'dnnFoo_F32 twice'),
    ]

    def test_each_bad_record_is_refused_with_its_line(self):
        assert_refused(self, self.CASES, 'dnn')


if __name__ == '__main__':
    unittest.main()
