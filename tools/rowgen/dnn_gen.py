"""Neural-network records (dnn/routines.rows) to the family's table and
code.

Called by rowgen.py for the dnn family. One record states one operation
for its precisions:

    LayoutCreate {F32 F64} S32: pLayout:DNNA dimension:DNNZ size:DNNAC strides:DNNAC

and the generator derives each member's name (the name sets DNN_F32 and
DNN_F64 of include/rvn/names.h), its core entry rvn_dnn_<Name>_<P>, and
the parameters' types (the kinds of include/rvn/kinds.h; DNNRS the
precision's real type). It writes, under the output directory:

  dnn/dnn.def        the row table, RVN_DNN(Name, result, (kind, name)...),
                     one row per record after a #line naming it, that the
                     stand-in and the tests read;
  dnn/entries.cpp    every member as a plain extern "C" definition after a
                     #line back to its record, calling its core entry with
                     every argument as received and returning its result;
  dnn/core_entries.h the core's entries as plain declarations, which
                     include/rvn/core/dnn.h includes;
  dnn/unimplemented.inc
                     the core's entries as plain extern "C" definitions,
                     each after a #line back to its record and answering
                     unimplemented<result>(), which the stand-in that
                     includes it defines;
  dnn/declarations.h, dnn/exports.list
                     the public header's declarations and the exported
                     names (surface.write_public).
"""
import os

import surface
from surface import write_lines

PRECISIONS = ('F32', 'F64')
REAL = {'F32': 'float', 'F64': 'double'}
KINDS = ('DNNA', 'DNNAC', 'DNNZ', 'DNN32', 'DNNU32', 'DNNRS')
RESULTS = ('S32', 'SIZE')


def parse(path):
    def head(rec, line):
        rec.template, precisions, rec.result = surface.named_head(
            rec, line, *surface.head_form('dnn record'), KINDS)
        rec.precisions = precisions.split()
        for p in rec.precisions:
            if p not in PRECISIONS:
                raise rec.err('precision ' + p)
        if rec.result not in RESULTS:
            raise rec.err('result ' + rec.result)

    return surface.clauseless_records(path, head, surface.RecordError)


def generate(root, out):
    records, rows_path, kinds, sets = surface.own_family(root, 'dnn', parse, 'DNN_F32', 'DNN_F64')
    names = dict(zip(PRECISIONS, sets))
    results = surface.read_results()
    gen = surface.generated_by('dnn')
    table = [f'/* {gen} */', TABLE_HEAD]
    src = [f'// {gen}', '#include "rvn/core/dnn.h"', '#include "rvn/export.h"', '']
    decls, exports, seen = [], [], set()
    # the core's entries as plain declarations (rvn/core/dnn.h includes them)
    core_decls = [f'/* {gen} */']
    core_defs = [f'// {gen}']
    for rec in records:
        line = surface.line_directive(rec, rows_path)
        args = ', '.join(f'({a.kind}, {a.name})' for a in rec.args) or '(DNNVOID, )'
        table += rec.comment + [line, f'RVN_DNN({rec.template}, {rec.result}, {args})']
    for p in PRECISIONS:
        for rec in records:
            if p not in rec.precisions:
                continue
            name = names[p][0](rec.template)
            if name in seen:
                raise rec.err(name + ' twice')
            seen.add(name)
            params = [surface.c_param(REAL[p] if a.kind == 'DNNRS' else kinds[a.kind]['type'], a.name)
                      for a in rec.args] or ['void']
            result = results[rec.result][0]
            core = f'rvn_dnn_{rec.template}_{p}'
            decls.append(surface.declaration(result, name, params))
            core_decls.append(surface.declaration(result, core, params))
            core_defs += [surface.line_directive(rec, rows_path),
                          f'RVN_CORE_EXPORT {surface.declaration(result, core, params)[:-1]} {{',
                          f'  return unimplemented<{result}>();', '}']
            exports.append(name)
            src += [surface.line_directive(rec, rows_path),
                    f'extern "C" RVN_EXPORT {surface.declaration(result, name, params)[:-1]} {{',
                    f'  return {core}({", ".join(a.name for a in rec.args)});', '}']
    table.append('#undef RVN_DNN')
    write_lines(os.path.join(out, 'dnn', 'dnn.def'), table)
    write_lines(os.path.join(out, 'dnn', 'entries.cpp'), src)
    write_lines(os.path.join(out, 'dnn', 'core_entries.h'), core_decls)
    write_lines(os.path.join(out, 'dnn', 'unimplemented.inc'), core_defs)
    surface.write_public(out, 'dnn', decls, exports)


TABLE_HEAD = '''/* Neural-network entries: one row per operation, each exported as
   dnn<Name>_F32 and dnn<Name>_F64 and forwarded unchanged to
   rvn_dnn_<Name>_F32 and rvn_dnn_<Name>_F64.

     RVN_DNN(Name, result, (kind, parameter)...)

   result: S32 a status, SIZE a byte count. Kinds (include/rvn/kinds.h):
   DNNA an address, DNNAC a read-only address, DNNZ a size_t value, DNN32
   a 32-bit value, DNNU32 an unsigned 32-bit value, DNNRS a real scalar of
   the entry's precision (RVN_DNN_REAL), DNNVOID no parameter. */'''
