"""Trigonometric-transform and Poisson-solver records (pde/routines.rows)
to the family's tables and code.

Called by rowgen.py for the pde family. One record states one routine for
its precisions ({d s}; {-} a routine without them, its name its
template):

    ?_init_trig_transform {d s}: n tt ipar!:IA ?par!:E stat!
      prefixed: _

and the generator derives each member's names (the name set PDE of
include/rvn/names.h), the types of its arguments (the kinds of
include/rvn/kinds.h), its core entry (the table's prefix and its name) and
its argument count. It writes, under the output directory:

  pde/trig.def, pde/poisson.def
                     the row tables, RVN_PDETT / RVN_PDEPL(name, NAME,
                     count, (type, name)...), each row after a #line naming
                     its record, that the FFTW interface and the tests
                     read;
  pde/entries.cpp    every member's three names as plain extern "C" code,
                     after a #line back to its record: the first name's
                     body hands every argument on to the core entry, the
                     other two are its aliases;
  pde/core_entries.h the core entries as plain declarations, which
                     include/rvn/core/pde.h includes;
  pde/core_bodies.inc
                     the core entries as plain definitions for the
                     stand-in, after a #line back to their record, each
                     handing its arguments (typed as the record states,
                     a handle rvn_dfti_node **) to body::<routine><R> (R
                     its precision's real type; body::<routine> for a
                     routine without precisions), which the stand-in that
                     includes it defines;
  pde/trig_entries.h the trigonometric transforms' first names as plain
                     exported declarations, every argument an address as
                     entries.cpp defines them, which dft/fftw.hpp includes;
  pde/declarations.h, pde/exports.list
                     the public header's declarations and the exported
                     names (surface.write_public).
"""
import os
import re

import surface
import vocabulary
from surface import GenericRecord, read_records, write_lines

PRECISIONS = 'ds-'
# Each table: its row macro and the prefix of its core entries.
TABLES = {'trig.def': ('RVN_PDETT', 'rvn_pdett_'), 'poisson.def': ('RVN_PDEPL', 'rvn_pdepl_')}
# The argument kinds: a kind of kinds.h (E the precision's element kind)
# or one of the vocabulary's [pde.entry_kinds], with its type in the
# public declaration and as the core stand-in spells it.
OWN = vocabulary.entry_kinds('pde')
KINDS = {'I': 'I', 'IA': 'IA', 'E': 'E', 'CH': 'CH', **{k: None for k in OWN}}
OWN_TYPES = {k: public for k, (public, _) in OWN.items()}
CORE_TYPES = {k: core for k, (_, core) in OWN.items()}
REAL = {'d': 'double', 's': 'float'}
WRITTEN = {'I', 'IA', 'E', *OWN}
# The precision mark an argument name may hold, as the common grammar
# reads it.
MARK = 'P__'


class Record(GenericRecord):
    def __init__(self, path, line, comment, err, table):
        super().__init__(path, line, comment, err, table)
        self.prefixed = None


def parse(path):
    def clause(rec, text):
        key, _, val = text.partition(':')
        if key != 'prefixed' or not re.fullmatch(r'\w+', val.strip()):
            raise rec.err('unknown clause ' + text)
        rec.prefixed = val.strip()

    def head(rec, line):
        words, sep, argtext = line.partition(':')
        surface.generic_head(rec, words + sep + argtext.replace('?', MARK), PRECISIONS, KINDS, WRITTEN,
                            letters=False)

    return read_records(path, surface.RecordError, head, clause, tables=list(TABLES), record=Record)[1]


class Member:
    def __init__(self, rec, p, prefix, names, kinds):
        self.rec = rec
        self.l = prefix + rec.template.replace('?', p)
        self.U = self.l.upper()
        self.macro, core = TABLES[rec.table]
        self.core = core + self.l
        self.names = [n(self.l, self.U) for n in names]
        # the stand-in's body of the routine, of every prefix
        self.body = f'body::{rec.template[2:]}<{REAL[p]}>' if p else f'body::{rec.template}'
        self.args, self.core_types = [], []
        for a in rec.args:
            if a.kind in OWN_TYPES:
                t = OWN_TYPES[a.kind]
            else:
                k = surface.ELEMENT[p] if a.kind == 'E' else a.kind
                k += 'W' if a.written else ''
                if k not in kinds:
                    raise rec.err(f'{a.name}: no kind {k} in kinds.h')
                t = kinds[k]['type']
            self.args.append((t, a.name.replace(MARK, p)))
            self.core_types.append(CORE_TYPES.get(a.kind, t))


def members_of(records, table, names, kinds):
    """A table's members in its order: the precisions in turn, then the
    routines without them; then the same under their prefixed names."""
    recs = [r for r in records if r.table == table]
    order = [(r, p) for p in 'ds' for r in recs if p in r.precisions] + [(r, '') for r in recs if r.precisions == ['-']]
    out = [Member(r, p, '', names, kinds) for r, p in order]
    out += [Member(r, p, r.prefixed, names, kinds) for r, p in order if r.prefixed]
    return out


def generate(root, out):
    records, rows_path, kinds, (names,) = surface.own_family(root, 'pde', parse, 'PDE')
    gen = surface.generated_by('pde')
    decls, exports, seen = [], [], set()
    # the core's entries as plain declarations (rvn/core/pde.h includes
    # them): every argument an address
    core_decls = [f'/* {gen} */']
    core_defs = [f'// {gen}']
    trig_decls = [f'// {gen}', '// The trigonometric transforms. Included by dft/fftw.hpp inside its extern "C".']
    src = [f'// {gen}', '#include "rvn/core/pde.h"', '#include "rvn/export.h"', '', 'extern "C" {']
    for table, (macro, core) in TABLES.items():
        body, last = [f'/* {gen} */', TABLE_HEAD[table]], None
        for m in members_of(records, table, names, kinds):
            if m.l in seen:
                raise m.rec.err(m.l + ' twice')
            seen.add(m.l)
            line = surface.line_directive(m.rec, rows_path)
            if m.rec is not last:
                if m.rec.comment:
                    body += m.rec.comment
                last = m.rec
            args = ', '.join(f'({t.strip()}, {n})' for t, n in m.args)
            body += [line, f'{macro}({m.l}, {m.U}, {len(m.args)},', f'  {args})']
            params = [surface.c_param(t, n) for t, n in m.args]
            decls += [surface.declaration('void', n, params) for n in m.names]
            exports += m.names
            first, *others = m.names
            addresses = ', '.join(f'void *{n}' for _, n in m.args)
            core_decls.append(surface.declaration('void', m.core,
                                                 ', '.join(f'void *a{i}' for i in range(1, len(m.args) + 1))))
            core_params = [surface.c_param(t, n) for t, (_, n) in zip(m.core_types, m.args)]
            core_defs += [line, f'RVN_CORE_EXPORT {surface.declaration("void", m.core, core_params)[:-1]} {{',
                          f'  {m.body}({", ".join(n for _, n in m.args)});', '}']
            if table == 'trig.def':
                trig_decls += [line, f'RVN_EXPORT void {first}({addresses});']
            src += [line, f'RVN_EXPORT void {first}({addresses}) {{ {m.core}({", ".join(n for _, n in m.args)}); }}']
            src += [f'RVN_EXPORT void {n}({addresses}) __attribute__((alias("{first}")));' for n in others]
        write_lines(os.path.join(out, 'pde', table), body)
    src.append('}')
    surface.write_public(out, 'pde', decls, exports)
    write_lines(os.path.join(out, 'pde', 'entries.cpp'), src)
    write_lines(os.path.join(out, 'pde', 'core_entries.h'), core_decls)
    write_lines(os.path.join(out, 'pde', 'trig_entries.h'), trig_decls)
    write_lines(os.path.join(out, 'pde', 'core_bodies.inc'), core_defs)


TABLE_HEAD = {
    'trig.def': '''/* Trigonometric-transform entries: one row per routine and precision.

     RVN_PDETT(name, NAME, argument count, (type, name) ...)

   Each is exported under name, NAME and name_ (one body), handing its
   arguments, every one an address, to the core entry rvn_pdett_<name>. */''',
    'poisson.def': '''/* Poisson-solver entries: one row per routine and precision.

     RVN_PDEPL(name, NAME, argument count, (type, name) ...)

   Each is exported under name, NAME and name_ (one body), handing its
   arguments, every one an address, to the core entry rvn_pdepl_<name>. */''',
}
