"""DFTI Fortran-convention records (dft/routines.rows) to the family's
table and code.

Called by rowgen.py for the dft family. One record states one routine:

    compute_forward_cc S32 fwd: h:DFH a:VW b:VW

and the generator derives its upper-case name, its four entry names (the
name set DFTI_F of include/rvn/names.h) and the parameters' types (the
kinds of include/rvn/kinds.h). It writes, under the output directory:

  dft/fortran.def    the row table, RVN_DFTI_F(op, OP, result, body,
                     (kind, name)...), one row per record after a #line
                     naming it, from which dft/dfti.hpp declares the
                     routines;
  dft/entries.cpp    the compute forms' bodies (fwd, bwd: the descriptor's
                     compute function over the data arrays given) and every
                     routine's four entry names, as plain code after a
                     #line back to the record; an own body is hand-written
                     in dft/;
  dft/declarations.h, dft/exports.list
                     the routines and their entry names, for rvn_dfti.h and
                     the export list (rowgen.write_public).
"""
import os

from recordfile import write_if_changed

BODIES = ('fwd', 'bwd', 'own')
RESULTS = ('S32', 'rvn_int', 'CHARP')
KINDS = ('DFH', 'I', 'IA', 'IAW', 'IW', 'D', 'F', 'DW', 'FW', 'VW', 'DFCH', 'DFCHW', 'DFLEN')


def parse(path, rowgen):
    def head(rec, line):
        rec.template, rec.result, rec.body = rowgen.named_head(
            rec, line, r'(\w+)\s+(\w+)\s+(\w+)', 'op result body: parameters', KINDS)
        if rec.result not in RESULTS:
            raise rec.err('result ' + rec.result)
        if rec.body not in BODIES:
            raise rec.err(f'body {rec.body}: one of {", ".join(BODIES)}')
        if rec.body != 'own' and ([a.kind for a in rec.args[:1]] != ['DFH'] or
                                  any(a.kind != 'VW' for a in rec.args[1:]) or not 2 <= len(rec.args) <= 5):
            raise rec.err('a compute form takes the handle and one to four data arrays')

    return rowgen.clauseless_records(path, head, rowgen.RecordError)


def generate(root, out, rowgen):
    records, rows_path, kinds, (entries,) = rowgen.own_family(root, 'dft', parse, 'DFTI_F')
    results = rowgen.read_results(os.path.join(root, 'include', 'rvn', 'kinds.h'))
    gen = rowgen.generated_by('dft')
    table = [f'/* {gen} */', TABLE_HEAD]
    src = [f'// {gen}', '#include "dft/dfti.hpp"', '', 'extern "C" {']
    decls, exports, seen = [], [], set()
    for rec in records:
        op, OP = rec.template, rec.template.upper()
        line = rowgen.line_directive(rec, rows_path)
        table += rec.comment + [line, f'RVN_DFTI_F({op}, {OP}, {rec.result}, {rec.body.upper()}, ' +
                                ', '.join(f'({a.kind}, {a.name})' for a in rec.args) + ')']
        params = [rowgen.c_param(kinds[a.kind]['type'], a.name) for a in rec.args]
        args = ', '.join(a.name for a in rec.args)
        routine = 'rvn_dft_dfti_' + op
        names = [v(op, OP) for v in entries]
        for n in [routine] + names:
            if n in seen:
                raise rec.err(n + ' twice')
            seen.add(n)
        result = results[rec.result][0]
        decls.append(rowgen.declaration(result, routine, params))
        decls += [rowgen.declaration('uint64_t', n, params) for n in names]
        exports += [routine] + names
        src.append(line)
        if rec.body != 'own':
            forward = 'true' if rec.body == 'fwd' else 'false'
            src += [f'RVN_EXPORT {rowgen.declaration(result, routine, params)[:-1]} {{',
                    f'  return rvn::dft::compute_form({forward}, {args});', '}']
        first, *others = names
        src += [f'RVN_EXPORT {rowgen.declaration("uint64_t", first, params)[:-1]} {{',
                f'  return static_cast<uint32_t>((uint64_t)({routine}({args})));', '}']
        src += [f'RVN_EXPORT {rowgen.declaration("uint64_t", n, params)[:-1]} __attribute__((alias("{first}")));'
                for n in others]
    src.append('}  // extern "C"')
    write_if_changed(os.path.join(out, 'dft', 'fortran.def'), '\n'.join(table) + '\n')
    write_if_changed(os.path.join(out, 'dft', 'entries.cpp'), '\n'.join(src) + '\n')
    rowgen.write_public(out, 'dft', decls, exports)


TABLE_HEAD = '''/* The Fortran-convention DFTI routines rvn_dft_dfti_<op>, one row each.

     RVN_DFTI_F(op, OP, result, body, (kind, parameter)...)

   body: FWD and BWD the compute forms, OWN a body of its own in dft/.
   result and kinds: those of include/rvn/kinds.h. */'''
