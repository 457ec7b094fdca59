"""Matrix transposition records (transpose/routines.rows) to the family's
code.

Called by rowgen.py for the transpose family. One record states one
routine for all its precisions:

    ?omatcopy {s d c z}: ordering:C trans:C rows cols alpha:S a:E lda b!:E ldb

and the generator derives each member's four names (the name sets
TRANS_C and TRANS_F of include/rvn/names.h), the types of both calling
conventions (the kinds of include/rvn/kinds.h) and the core entry
rvn_trans_rvn_<name>. It writes, under the output directory:

  transpose/entries.cpp   the four names of every member as plain extern "C"
                          definitions, each after a #line back to its
                          record: the C-convention name passes its values
                          on; a Fortran-convention name reads each letter,
                          integer and scalar through its address and passes
                          the values on with the arrays' addresses and its
                          caller's hidden lengths, as received;
  transpose/core.h        the core entries' declarations, which the core
                          and the layer read (include/rvn/core/transpose.h);
  transpose/core_bodies.inc
                          the core stand-in's entry of every member as plain
                          C++, which hands its values to the stand-in's one
                          body of the routine (the record's core: clause,
                          below);
  transpose/declarations.h, transpose/exports.list
                          the public header's declarations and the exported
                          names (surface.write_public).

The one clause a record takes says who computes it in the stand-in:
core: body (the default), the stand-in's one body rvn_own::<routine> of
all precisions; core: body ?ROUTINE..., the body computing with OpenBLAS's
routines of those records' names in the member's precision, which take the
Fortran convention's arguments without hidden lengths (?imatcopy: core:
body ?omatcopy).
"""
import os

import surface
from surface import write_if_changed, write_lines

PRECISIONS = 'sdcz'
# Each argument kind of a record, the vocabulary's kind (C, I) or the
# precision's part (E its element array, ES its element scalar) that the
# Fortran-convention names take, with the kind the C-convention name takes
# (include/rvn/kinds.h; E: the precision's element kind, W its written
# form, S its by-value form) and how a Fortran-convention name passes it
# on ('*' the value it addresses).
KINDS = {
    #      C convention  Fortran convention  passed on
    'C': ('CV', 'C', '*'),
    'I': ('IV', 'I', '*'),
    'ES': ('ES', 'E', '*'),
    'E': ('E', 'E', ''),
}
WRITTEN = {'E'}


def parse(path):
    def clause(rec, text):
        key, _, val = text.partition(':')
        w = val.split()
        if key.strip() != 'core':
            raise rec.err("the family's records take no clauses but core: (who computes the routine)")
        if not w or w[0] != 'body' or not all(t.startswith('?') for t in w[1:]):
            raise rec.err('core: body [?ROUTINE...]')
        rec.callees = w[1:]

    def head(rec, line):
        rec.callees = []
        surface.generic_head(rec, line, PRECISIONS, KINDS, WRITTEN, letters=False)

    return surface.read_records(path, surface.RecordError, head, clause, one=True, record=surface.GenericRecord)[1]


class Member:
    def __init__(self, rec, p, element, c_names, f_names, kinds):
        self.rec, self.p = rec, p
        op = rec.template.replace('?', '')
        self.l = rec.template.replace('?', p)
        self.core = 'rvn_trans_rvn_' + self.l
        self.c_names = [n(p, p.upper(), op, op.upper()) for n in c_names]
        self.f_names = [n(p, p.upper(), op, op.upper()) for n in f_names]

        def kind_of(k, a):
            k = k.replace('E', element, 1) if k.startswith('E') else k
            if a.written:
                k += 'W'
            if k not in kinds:
                raise rec.err(f'{a.name}: no kind {k} in kinds.h')
            return k

        # the kinds of both conventions, as the core table's rows name them
        self.c_kinds = [(kind_of(KINDS[a.kind][0], a), a.name) for a in rec.args]
        self.f_kinds = [(kind_of(KINDS[a.kind][1], a), a.name) for a in rec.args]
        self.c_params = [(kinds[k]['type'], n) for k, n in self.c_kinds]
        self.f_params = [(kinds[k]['type'], n) for k, n in self.f_kinds]
        self.loads = [KINDS[a.kind][2] + a.name for a in rec.args]
        self.lens = [a.name + '_len' for a in rec.args if a.kind == 'C']


def param_list(params):
    return ', '.join(surface.c_param(t, n) for t, n in params)


def member_source(m, line):
    c_params = param_list(m.c_params)
    lens = ''.join(f', int32_t {n}' for n in m.lens)
    f_params = param_list(m.f_params) + lens
    c_types = ', '.join(t for t, _ in m.c_params) + ''.join(', int32_t' for _ in m.lens)
    values = ', '.join(n for _, n in m.c_params)
    loads = ', '.join(m.loads) + ''.join(f', {n}' for n in m.lens)
    out = []
    for name in m.c_names:
        out += [line, f'extern "C" RVN_EXPORT void {name}({c_params}) {{', f'  {m.core}({values});', '}']
    for name in m.f_names:
        out += [line, f'extern "C" RVN_EXPORT void {name}({f_params}) {{',
                f'  using with_lengths = void (*)({c_types});',
                f'  rvn::entry_as<with_lengths>(&{m.core})({loads});', '}']
    return '\n'.join(out)


def core_text(members, rows_path, kinds):
    """transpose/core_bodies.inc: each member's core entry, as plain C++,
    calling the routine's one body with the name it reports under, the
    OpenBLAS routines it computes with (declared before it) and its values
    (standin/core/transpose.cpp includes it)."""
    by_name = {m.l: m for m in members}
    body = [f'// {surface.generated_by("transpose")}']
    for m in members:
        line = surface.line_directive(m.rec, rows_path)
        name = m.rec.template.replace('?', '')
        routines = []
        for t in m.rec.callees:
            other = by_name.get(t.replace('?', m.p))
            if other is None:
                raise m.rec.err(f'core: {t} has no member {t.replace("?", m.p)}')
            routines.append(other.l + '_')
            body += surface.engine_declaration(line, 'void', other.l + '_',
                                              ', '.join(f'{kinds[k]["type"]} {n}' for k, n in other.f_kinds))
        ps = ', '.join(f'{kinds[k]["type"]} {n}' for k, n in m.c_kinds)
        ps += ''.join(surface.HIDDEN_PARAM[kinds[k]['hidden']] for k, _ in m.c_kinds)
        body += surface.core_definition(line, 'void', m.core, ps,
                                       surface.body_call(name, f'"{m.l.upper()}"', routines,
                                                        ', '.join(n for _, n in m.c_kinds)))
    return '\n'.join(body) + '\n'


def generate(root, out):
    records, rows_path, kinds, (c_names, f_names) = surface.own_family(root, 'transpose', parse, 'TRANS_C', 'TRANS_F')
    # the table order of the records' members: precision by precision
    members = [Member(rec, p, surface.ELEMENT[p], c_names, f_names, kinds) for p in PRECISIONS for rec in records if p in rec.precisions]
    seen = set()
    for m in members:
        if m.l in seen:
            raise m.rec.err(m.l + ' twice')
        seen.add(m.l)

    decls, exports, core = [], [], []
    for m in members:
        c_params = [surface.c_param(t, n) for t, n in m.c_params]
        f_params = [surface.c_param(t, n) for t, n in m.f_params] + [f'int32_t {n}' for n in m.lens]
        decls += [surface.declaration('void', n, c_params) for n in m.c_names]
        decls += [surface.declaration('void', n, f_params) for n in m.f_names]
        exports += m.f_names + m.c_names
        core.append(surface.declaration('void', m.core, c_params))
    surface.write_public(out, 'transpose', decls, exports)

    gen = surface.generated_by('transpose')
    write_if_changed(os.path.join(out, 'transpose', 'core.h'),
                     '\n'.join([f'/* {gen} */', '/* The core\'s matrix transposition entries, with their',
                                '   C-convention arguments. */', '#pragma once', '', '#include "rvn_types.h"', '',
                                '#ifdef __cplusplus', 'extern "C" {', '#endif'] + core +
                               ['#ifdef __cplusplus', '}', '#endif']) + '\n')
    src = [f'// {gen}', '#include "rvn/core/transpose.h"', '#include "rvn/entry_as.hpp"', '#include "rvn/export.h"',
           '#include "rvn_trans.h"', '']
    for m in members:
        src.append(member_source(m, surface.line_directive(m.rec, rows_path)))
    write_lines(os.path.join(out, 'transpose', 'entries.cpp'), src)
    write_if_changed(os.path.join(out, 'transpose', 'core_bodies.inc'), core_text(members, rows_path, kinds))
    stale = os.path.join(out, 'transpose', 'core.def')  # the entries' former table
    if os.path.exists(stale):
        os.remove(stale)
