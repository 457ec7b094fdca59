"""DFTI records (dft/routines.rows: the Fortran-convention routines, the
C entries, the FFTW3, legacy FFTW3 and distributed-memory entries) to the
family's table and code.

Called by rowgen.py for the dft family. One record states one routine:

    compute_forward_cc S32 fwd: h:DFH a:VW b:VW                    [fortran.def]
    DftiCommitDescriptor commitdescriptor commit rvn_int nova: d:DFD    [c.def]
    fftw plan_dft_2d PLAN dft sized2<plan_dft>: n0:INT n1:INT ...      [fftw.def]
    legacy execute on_plan<fftw.execute>: p:CPV                        [legacy.def]

and the generator derives its upper-case name, its four entry names (the
name set DFTI_F of include/rvn/names.h) and the parameters' types (the
kinds of include/rvn/kinds.h). It writes, under the output directory:

  dft/fortran.def    the row table, RVN_DFTI_F(op, OP, result, body,
                     (kind, name)...), one row per record after a #line
                     naming it;
  dft/routines.h     the routines rvn_dft_dfti_<op> as plain exported
                     declarations, which dft/dfti.hpp includes for the
                     sources that call one another by them;
  dft/entries.cpp    the compute forms' bodies (fwd, bwd: the descriptor's
                     compute function over the data arrays given) and every
                     routine's four entry names, as plain code after a
                     #line back to the record; an own body is hand-written
                     in dft/;
  dft/c_entries.inc  the C entries' two names each (the name set DFTI_C),
                     each calling its body in dft/c.cpp with the fixed
                     parameters and a va_list after them where the entry is
                     variadic, as plain code after a #line back to the
                     record; dft/c.cpp includes it after the bodies;
  dft/fftw_names.h   the typed FFTW3 and legacy records' entries of each
                     precision under one name (rvn::fftw::Api<R>, with the
                     precision's FFTW3 types, and rvn::fftw::Legacy<R>),
                     and the legacy entries' declarations; dft/fftw.hpp
                     includes it;
  dft/fftw_engine.h  the same FFTW3 traits as rvn::standin::FftwEngine<R>,
                     for the stand-ins that call FFTW itself by these
                     names (standin/fftw_traits.hpp includes it);
  dft/fftw_dft.inc, dft/fftw_r2r.inc, dft/fftw_services.inc, dft/legacy.inc
                     a typed record's two definitions, fftw_<name> and
                     fftwf_<name> (dfftw_<name>_ and sfftw_<name>_), each
                     calling the body entry::<name><R>, or the form the
                     record names, entry::<form><R, arguments...>, of the
                     source the record names (dft/fftw_<source>.cpp,
                     dft/legacy.cpp, which includes the file after the
                     bodies), or doing nothing (none, in
                     fftw_services.inc), as plain code after a #line back
                     to the record;
  dft/cluster.inc    the four other names of each distributed-memory entry,
                     aliases of the first, which dft/cluster.cpp defines and
                     includes the file after;
  (a name-only FFTW3 or legacy record names an entry written by hand in
  dft/, the data and pointer-variable records exported objects: they give
  the export list its names);
  dft/declarations.h, dft/exports.list
                     the routines and their entry names, for rvn_dfti.h and
                     the export list (surface.write_public).
"""
import os
import re

import surface
import vocabulary
from surface import GenericRecord, read_records, write_if_changed, write_lines

BODIES = ('fwd', 'bwd', 'own')
RESULTS = ('S32', 'rvn_int', 'CHARP')
KINDS = ('DFH', 'I', 'IA', 'IAW', 'IW', 'D', 'F', 'DW', 'FW', 'VW', 'DFCH', 'DFCHW', 'DFLEN')
# The C entries' results and kinds: by value, as C passes them.
C_RESULTS = ('rvn_int', 'CHARP')
C_KINDS = ('DFH', 'DFD', 'I4V', 'IV', 'VW')


def parse(path):
    """The records of every table, each in its table's form."""
    return read_records(path, surface.RecordError, lambda rec, line: HEADS[rec.table](rec, line),
                        tables=list(HEADS), record=GenericRecord)[1]


def fortran_head(rec, line):
    rec.template, rec.result, rec.body = surface.named_head(
        rec, line, *surface.head_form('dft fortran'), KINDS)
    if rec.result not in RESULTS:
        raise rec.err('result ' + rec.result)
    if rec.body not in BODIES:
        raise rec.err(f'body {rec.body}: one of {", ".join(BODIES)}')
    if rec.body != 'own' and ([a.kind for a in rec.args[:1]] != ['DFH'] or
                              any(a.kind != 'VW' for a in rec.args[1:]) or not 2 <= len(rec.args) <= 5):
        raise rec.err('a compute form takes the handle and one to four data arrays')


def c_head(rec, line):
    rec.template, rec.second, rec.body, rec.result, va = surface.named_head(
        rec, line, *surface.head_form('dft c'), C_KINDS)
    if rec.result not in C_RESULTS:
        raise rec.err('result ' + rec.result)
    rec.last = va[3:-1] if va != 'nova' else None
    if rec.last is not None and (not rec.args or rec.args[-1].name != rec.last):
        raise rec.err(f'{va}: the last fixed parameter')


# The name-only tables: what each record word names, and the name set that
# gives its exported names (None: the name itself).
NAMED = {'fftw.def': {'fftw': 'FFTW', 'data': None}, 'legacy.def': {'legacy': 'FFTW_F'},
         'cluster.def': {'cdft': 'CDFT', 'symbol': None}}

# The typed FFTW3 and legacy records: each kind's C type in a precision,
# {R} its real type and {plan}, {complex}, ... the precision's FFTW3 type
# of that name (FFTW_TYPES, through the FFTW name set: fftw_plan,
# fftwf_plan). The precisions in the order of the FFTW and FFTW_F name sets.
PRECISIONS = ('double', 'float')
FFTW_TYPES = ('plan', 'complex', 'iodim', 'iodim64', 'r2r_kind', 'read_char_func', 'write_char_func')
FFTW_KINDS = {k: t for k, (t,) in vocabulary.entry_kinds('fftw').items() if k not in ('PV', 'CPV')}
# The results: the vocabulary's void and CHARP, the others the kinds'.
FFTW_RESULTS = {k: vocabulary.results()[k][0] if k in ('void', 'CHARP') else FFTW_KINDS[k]
                for k in ('void', 'INT', 'DBL', 'ADDR', 'CHARP', 'RA', 'CA', 'PLAN')}
# Where a typed FFTW3 record's body is: entry::<name><R> of dft/fftw_<source>.cpp,
# or none (nothing done, a zero result).
FFTW_SOURCES = ('dft', 'r2r', 'services', 'none')
# The legacy entries take every argument by address: PV the plan variable,
# CPV one read, I an API integer, VW a data array, IW an integer result,
# DBLW a double result, RCF and WCF the caller's character functions (I, VW
# and IW the vocabulary's kinds, the others its FFTW3 ones).
LEGACY_KINDS = {k: vocabulary.kinds()[k]['type'] if k in ('I', 'VW', 'IW') else vocabulary.entry_kinds('fftw')[k][0]
                for k in ('PV', 'CPV', 'I', 'VW', 'IW', 'DBLW', 'ADDR', 'RCF', 'WCF')}



# A typed record's body: entry::<name><R> unless the record names a shared
# form, form<argument, ...>, called as entry::<form><R, argument...>. An
# argument: an entry of the record's table (its address in the precision),
# fftw.<name> a C entry (from a legacy record), a number, true, false, or
# single (true in single precision only: which checks apply); the form
# ends the head of a typed record (the vocabulary's heads dft fftw and dft
# legacy).
FORM_ARG = re.compile(r'(?:fftw\.)?[A-Za-z_]\w*|\d+')


def read_form(rec, form, args):
    rec.form = form
    rec.form_args = [] if args is None else [a.strip() for a in args.split(',')]
    if args is not None and not all(FORM_ARG.fullmatch(a) for a in rec.form_args):
        raise rec.err(f'form {form}<{args}>: arguments are entries, numbers, true, false or single')
    if form is not None and rec.source == 'none':
        raise rec.err('an entry of no body has no form')


def fftw_head(rec, line):
    rec.template, rec.result, rec.source, form, args = surface.named_head(
        rec, line, *surface.head_form('dft fftw'), FFTW_KINDS)
    if rec.result not in FFTW_RESULTS:
        raise rec.err(f'result {rec.result}: one of {", ".join(FFTW_RESULTS)}')
    if rec.source not in FFTW_SOURCES:
        raise rec.err(f'source {rec.source}: one of {", ".join(FFTW_SOURCES)}')
    read_form(rec, form, args)


def legacy_head(rec, line):
    rec.template, form, args = surface.named_head(rec, line, *surface.head_form('dft legacy'), LEGACY_KINDS)
    rec.result, rec.source = 'void', 'legacy'
    read_form(rec, form, args)


def form_call(rec, i, entries, name_sets):
    """The body a typed record's definition of precision i calls."""
    own = 'FFTW' if rec.what == 'fftw' else 'FFTW_F'
    targs = [PRECISIONS[i]]
    for a in rec.form_args:
        table, name = ('fftw', a[5:]) if a.startswith('fftw.') else (rec.what, a)
        if a in ('true', 'false') or a.isdigit():
            targs.append(a)
        elif a == 'single':
            targs.append('true' if PRECISIONS[i] == 'float' else 'false')
        elif name not in entries[table]:
            raise rec.err(f'{rec.form}<{a}>: no typed {table} record {name}')
        else:
            targs.append('&' + name_sets['FFTW' if table == 'fftw' else own][i](name))
    return f'entry::{rec.form or rec.template}<{", ".join(targs)}>'


TYPED = {'fftw.def': ('fftw', fftw_head), 'legacy.def': ('legacy', legacy_head)}


def named_only(table):
    def head(rec, line):
        rec.typed = table in TYPED and ':' in line and line.split()[0] == TYPED[table][0]
        if rec.typed:
            rec.what = TYPED[table][0]
            TYPED[table][1](rec, line)
            return
        m = re.fullmatch(r'(\w+) (\w+)', line.strip())
        if not m or m.group(1) not in NAMED[table]:
            raise rec.err(f'a record of {table} is one of {", ".join(NAMED[table])} and a name')
        rec.what, rec.template = m.groups()
    return head


HEADS = {'fortran.def': fortran_head, 'c.def': c_head, **{t: named_only(t) for t in NAMED}}


def c_entries(rec, names, kinds, results, line):
    """The names of a C entry, each the body's call."""
    result = results[rec.result][0]
    params = ', '.join(surface.c_param(kinds[a.kind]['type'], a.name) for a in rec.args)
    args = ', '.join(a.name for a in rec.args)
    out = []
    for name in names:
        if rec.last is None:
            out += [line, f'extern "C" RVN_EXPORT {surface.c_param(result, name)}({params}) {{',
                    f'  return rvn::dft::{rec.body}({args});', '}']
        else:
            out += [line, f'extern "C" RVN_EXPORT {surface.c_param(result, name)}({params}, ...) {{',
                    '  va_list ap;', f'  va_start(ap, {rec.last});',
                    f'  {surface.c_param(result, "r")} = rvn::dft::{rec.body}({args}, ap);', '  va_end(ap);',
                    '  return r;', '}']
    return out


class PrecisionTypes(dict):
    """A precision's types for a kind's pattern: {R} the real type, any
    other {name} the precision's FFTW3 type of that name."""

    def __init__(self, real, fftw_name):
        super().__init__(R=real)
        self.fftw_name = fftw_name

    def __missing__(self, key):
        return self.fftw_name(key)


def fftw_definitions(rec, kinds, line, name_sets, prec_names, entries):
    """A typed FFTW3 or legacy record's two definitions, each calling its
    body (or doing nothing), and its lines of the names header: the
    legacy entries' declarations, and every entry's member of its
    precision's traits."""
    defs, decls, members = [], [], [[], []]
    names = [v(rec.template) for v in name_sets['FFTW' if rec.what == 'fftw' else 'FFTW_F']]
    result_kinds = FFTW_RESULTS if rec.what == 'fftw' else {'void': 'void'}
    for i, (real, name) in enumerate(zip(PRECISIONS, names)):
        types = PrecisionTypes(real, prec_names[i])
        result = result_kinds[rec.result].format_map(types)
        ctypes = [kinds[a.kind].format_map(types) for a in rec.args]
        members[i].append(f'  static constexpr auto {rec.template} = &{name};')
        if rec.source == 'none':
            params = ', '.join(t.rstrip() for t in ctypes)
            body = '{}' if result == 'void' else '{ return {}; }'
            defs += [line, f'extern "C" RVN_EXPORT {surface.c_param(result, name)}({params}) {body}']
            continue
        params = ', '.join(surface.c_param(t, a.name) for t, a in zip(ctypes, rec.args))
        args = ', '.join(a.name for a in rec.args)
        if rec.what == 'legacy':
            decls += [line, f'RVN_EXPORT {surface.declaration(result, name, params)}']
        defs += [line, f'extern "C" RVN_EXPORT {surface.c_param(result, name)}({params}) {{',
                 f'  return {form_call(rec, i, entries, name_sets)}({args});', '}']
    return defs, decls, members


def c_traits(name, i, members, prec_names):
    """The traits of precision i over the typed FFTW3 records: its FFTW3
    types and every C entry's address under the record's name."""
    real = PRECISIONS[i]
    return ['', 'template <>', f'struct {name}<{real}> {{', f'  using real = {real};',
            *[f'  using {t} = {prec_names[i](t)};' for t in FFTW_TYPES], *members['fftw'][i], '};']


def names_header(gen, decls, members, prec_names):
    """dft/fftw_names.h: the legacy declarations and the two traits."""
    out = [f'// {gen}', '// The typed FFTW3 and legacy entries of each precision under one name, for the',
           '// templates of dft/ that call one another by these names. Included by dft/fftw.hpp.', '#pragma once',
           '', 'extern "C" {', *decls, '}', '', 'namespace rvn::fftw {', '',
           'template <class R>', 'struct Api;', 'template <class R>', 'struct Legacy;']
    for i, real in enumerate(PRECISIONS):
        out += c_traits('Api', i, members, prec_names)
        out += ['', 'template <>', f'struct Legacy<{real}> {{', *members['legacy'][i], '};']
    return out + ['', '}  // namespace rvn::fftw']


def engine_header(gen, members, prec_names):
    """dft/fftw_engine.h: the same C traits for the stand-ins, which call
    FFTW itself by these names (declared by the fftw3.h included first)."""
    out = [f'// {gen}', '// FFTW\'s C entries of each precision under one name, with its types, for the',
           '// stand-ins that compute with FFTW (standin/fftw_traits.hpp): the fftw3.h included',
           '// before this file declares them.', '#pragma once', '', 'namespace rvn::standin {', '',
           'template <class R>', 'struct FftwEngine;']
    for i in range(len(PRECISIONS)):
        out += c_traits('FftwEngine', i, members, prec_names)
    return out + ['', '}  // namespace rvn::standin']


def cluster_aliases(rec, names, line):
    """A distributed-memory entry's other names, aliases of the first, which
    dft/cluster.cpp defines."""
    first, *others = names
    return [line] + [f'extern "C" RVN_EXPORT decltype({first}) {n} __attribute__((alias("{first}")));'
                     for n in others]


def generate(root, out):
    records, rows_path, kinds, (entries, c_names, *sets) = surface.own_family(
        root, 'dft', parse, 'DFTI_F', 'DFTI_C', 'FFTW', 'FFTW_F', 'CDFT')
    name_sets = dict(zip(('FFTW', 'FFTW_F', 'CDFT'), sets))
    results = surface.read_results()
    gen = surface.generated_by('dft')
    table = [f'/* {gen} */', TABLE_HEAD]
    src = [f'// {gen}', '#include "dft/dfti.hpp"', '', 'extern "C" {']
    decls, exports, seen = [], [], set()
    routines = [f'// {gen}', '// The Fortran-convention routines. Included by dft/dfti.hpp inside its extern "C".']
    c_src = [f'// {gen}', '// The C DFTI entries, included at the end of dft/c.cpp, which holds their bodies.']
    prec_names = name_sets['FFTW']
    fftw_src = {s: [f'// {gen}'] for s in ('dft', 'r2r', 'services', 'legacy')}
    fftw_decls, fftw_members = [], {'fftw': [[], []], 'legacy': [[], []]}
    typed_entries = {w: {r.template for r in records if r.table in TYPED and r.typed and r.what == w}
                     for w in ('fftw', 'legacy')}
    cluster_src = [f'// {gen}', '// The distributed-memory entries\' other names, included at the end of dft/cluster.cpp.']
    for rec in records:
        if rec.table in NAMED:
            set_name = NAMED[rec.table][rec.what]
            n = rec.template
            names = [n] if set_name is None else [v(n, n.upper(), n.lower()) for v in name_sets[set_name]]
            for x in names:
                if x in seen:
                    raise rec.err(x + ' twice')
                seen.add(x)
            exports += names
            if rec.typed:
                kinds_of = FFTW_KINDS if rec.what == 'fftw' else LEGACY_KINDS
                defs, d, m = fftw_definitions(rec, kinds_of, surface.line_directive(rec, rows_path), name_sets,
                                              prec_names, typed_entries)
                fftw_src['services' if rec.source == 'none' else rec.source] += defs
                fftw_decls += d
                for i in range(2):
                    fftw_members[rec.what][i] += m[i]
            elif rec.what == 'cdft':
                cluster_src += cluster_aliases(rec, names, surface.line_directive(rec, rows_path))
            continue
        if rec.table == 'c.def':
            line = surface.line_directive(rec, rows_path)
            names = [v(rec.template, rec.second) for v in c_names]
            for n in names:
                if n in seen:
                    raise rec.err(n + ' twice')
                seen.add(n)
            exports += names
            c_src += c_entries(rec, names, kinds, results, line)
            continue
        op, OP = rec.template, rec.template.upper()
        line = surface.line_directive(rec, rows_path)
        table += rec.comment + [line, f'RVN_DFTI_F({op}, {OP}, {rec.result}, {rec.body.upper()}, ' +
                                ', '.join(f'({a.kind}, {a.name})' for a in rec.args) + ')']
        params = [surface.c_param(kinds[a.kind]['type'], a.name) for a in rec.args]
        args = ', '.join(a.name for a in rec.args)
        routine = 'rvn_dft_dfti_' + op
        names = [v(op, OP) for v in entries]
        for n in [routine] + names:
            if n in seen:
                raise rec.err(n + ' twice')
            seen.add(n)
        result = results[rec.result][0]
        decls.append(surface.declaration(result, routine, params))
        routines += [line, 'RVN_EXPORT ' + decls[-1]]
        decls += [surface.declaration('uint64_t', n, params) for n in names]
        exports += [routine] + names
        src.append(line)
        if rec.body != 'own':
            forward = 'true' if rec.body == 'fwd' else 'false'
            src += [f'RVN_EXPORT {surface.declaration(result, routine, params)[:-1]} {{',
                    f'  return rvn::dft::compute_form({forward}, {args});', '}']
        first, *others = names
        src += [f'RVN_EXPORT {surface.declaration("uint64_t", first, params)[:-1]} {{',
                f'  return static_cast<uint32_t>((uint64_t)({routine}({args})));', '}']
        src += [f'RVN_EXPORT {surface.declaration("uint64_t", n, params)[:-1]} __attribute__((alias("{first}")));'
                for n in others]
    src.append('}  // extern "C"')
    write_lines(os.path.join(out, 'dft', 'fortran.def'), table)
    write_lines(os.path.join(out, 'dft', 'routines.h'), routines)
    write_lines(os.path.join(out, 'dft', 'c_entries.inc'), c_src)
    write_lines(os.path.join(out, 'dft', 'entries.cpp'), src)
    for source, lines in fftw_src.items():
        name = 'legacy.inc' if source == 'legacy' else f'fftw_{source}.inc'
        write_lines(os.path.join(out, 'dft', name), lines)
    write_if_changed(os.path.join(out, 'dft', 'fftw_names.h'),
                     '\n'.join(names_header(gen, fftw_decls, fftw_members, prec_names)) + '\n')
    write_if_changed(os.path.join(out, 'dft', 'fftw_engine.h'),
                     '\n'.join(engine_header(gen, fftw_members, prec_names)) + '\n')
    write_lines(os.path.join(out, 'dft', 'cluster.inc'), cluster_src)
    surface.write_public(out, 'dft', decls, exports)


TABLE_HEAD = '''/* The Fortran-convention DFTI routines rvn_dft_dfti_<op>, one row each.

     RVN_DFTI_F(op, OP, result, body, (kind, parameter)...)

   body: FWD and BWD the compute forms, OWN a body of its own in dft/.
   result and kinds: those of include/rvn/kinds.h. */'''

