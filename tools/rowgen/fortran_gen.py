#!/usr/bin/env python3
"""The BLAS and LAPACK generation (the driver rowgen.py runs it for blas/
and lapack/).

Reads a family's routine records (<family>/routines.rows) and the
generator's vocabulary (tools/rowgen/vocabulary.rows: the kinds, the
precisions, the result kinds and the name sets, from which
include/rvn/kinds.h and include/rvn/names.h are written), and writes,
under the output directory:

  <family>/<table>.def   the row tables the stand-ins, the tests, the public
                         headers and the export list read, each row preceded
                         by a #line directive naming its record line;
  <family>/<family>.def  the family table including every table;
  <family>/*.cpp         the traced routines as plain definitions on
                         rvn::enter<Row>, one per name of the family's set,
                         and their argument checkers (BLAS: wrappers.cpp and
                         checkers.cpp, with the batched routines and the
                         direct dispatchers; LAPACK: one source per table, with
                         the table's untraced shapes, forwarders, checked
                         untraced routines and 32-bit adapters, as plain
                         code too);
  blas/openblas.def      the rows of the BLAS records whose core: clause
                         says the stand-in forwards them to OpenBLAS;
  blas/core_openblas.inc, core_bodies.inc, core_level3.inc
                         the core stand-in's entry of every BLAS routine that
                         OpenBLAS or a body of the stand-in computes (the
                         records' core: clauses), and the dispatchers'
                         x-kernels, as plain C++ the stand-in includes;
  lapack/core.def        the core stand-in's entry of every LAPACK routine,
                         by who computes it (the records' core: clauses), as
                         rows (the routine index and the tests read them);
  lapack/core_engine.inc, core_guarded.inc, core_bodies.inc
                         the same entries as plain C++ the stand-in
                         includes, by who computes them;
  lapack/core_floors.hpp the checkers' tests as plain C++ for the core,
                         which settles its workspace queries against them;
  blas/core_entries.h, lapack/core_entries.h
                         the core's entries as plain declarations, which
                         include/rvn/core/blas.h and lapack.h include;
  <family>/declarations.h, <family>/exports.list
                         the family's part of the public header, one
                         declaration a line, and of the export list, one
                         name a line (every generated family: write_public).

The C-convention family (cblas) is written by its own module, cblas_gen.py.

Derived, never written in a record: the member names and their upper-case
forms, the trace formats, the xerbla name literals and their padding, the
checker positions, the hidden lengths, the kinds of each precision.
The record format is described in docs/routine-records.md.
"""
import os
import re

import checkterms
from surface import (ELEMENT, ENGINE_THREADS, REAL, RecordError, arg_names, body_call, c_param, concrete_result,
                     core_definition, declaration, engine_declaration, hidden_params, hook_value, line_directive,
                     params, parse, precision_kind, read_core_results, read_kinds, read_name_set,
                     read_result_leads, read_results, read_rules, table_text, test_condition, timing_value,
                     untraced_source, write_if_changed, write_lines, write_public)


# ---------------------------------------------------------------- records


# ------------------------------------------------------------- families

class Family:
    """What the BLAS and LAPACK families share: their kinds and result
    leads, their name set, their rules column (each value's timing rule and
    hooks), core and checker prefixes. Each family is a subclass stating
    what differs: its row macros, its row kinds and which are traced, the
    name its checkers report under, its rows, public part and outputs."""
    name = None
    # the row macros of the family's tables
    macros = ()
    # the rules an untraced row may say (None: any)
    untraced_rules = None
    # the hook a checked wrapper installs whatever its rule says (None: the
    # rule's own)
    checked_hook = None
    # whether the checkers are defined apart from the wrappers, which
    # declare them
    checkers_apart = False
    # whether a checker stores minus the failing position in INFO
    sets_info = False
    # whether a record may state the floors of a traced routine's queried
    # workspace (floor:)
    floors = False

    def __init__(self):
        self.kinds = read_kinds()
        self.leads = read_result_leads()
        self.names = read_name_set(self.name.upper())
        self.rules = read_rules(self.name)
        self.core = 'rvn_' + self.name + '_'
        self.checker = 'rvn_' + self.name + '_errchk_'

    def traced(self, kind):
        return kind in ('NC', 'CK', 'X')

    def xerbla(self, rec, upper):
        """The name literal a member's checker reports under."""
        return '"' + upper + '"'

    def check(self, records):
        """The family's own checks of its records, after each record's."""

    def traced_row(self, macro, m, *columns):
        """A traced row: the names, result, rule and trace format, the
        row's own columns, the arguments by kind."""
        return (f'{macro}({m.l}, {m.U}, {m.result}, {m.rule}, {m.fmt()}, ' + ''.join(f'{c}, ' for c in columns) +
                row_args(m) + ')')


class BlasFamily(Family):
    name = 'blas'
    macros = ('RVN_BLAS_NC', 'RVN_BLAS_CK', 'RVN_BLAS_DIRECT', 'RVN_BLAS_BATCH', 'RVN_BLAS_DIRECT3')
    # a BLAS checker runs after the xerbla hook
    checked_hook = 'XERBLA'
    # the BLAS checkers are defined in checkers.cpp
    checkers_apart = True

    def __init__(self):
        super().__init__()
        self.direct_names = read_name_set('BLAS_DIRECT')

    def row_kind(self, rec):
        if rec.direct:
            return 'DIRECT' if rec.direct[0] == 'direct' else 'DIRECT3'
        if rec.groups:
            return 'BATCH'
        return 'CK' if rec.checks is not None else 'NC'

    def xerbla(self, rec, upper):
        """The upper-case name padded as the record's xerbla: pad N says."""
        return '"' + upper + ' ' * rec.pad + '"'

    def check(self, records):
        check_engines(records)

    def table_row(self, m):
        rec, kind = m.rec, m.kind
        if kind == 'NC':
            return self.traced_row('RVN_BLAS_NC', m)
        if kind == 'CK':
            return self.traced_row('RVN_BLAS_CK', m, m.xerbla, tests_macro(rec))
        if kind == 'BATCH':
            return self.traced_row('RVN_BLAS_BATCH', m, m.xerbla, rec.groups, tests_macro(rec))
        core = m.l[:-len('_direct')]
        cond = rec.direct_of.get(m.p, rec.direct[1])
        return f'RVN_BLAS_{kind}({m.l}, {m.U}, {m.result}, rvn_blas_{core}, rvn_blas_x{core}, {cond}, {row_args(m)})'

    def public_member(self, m, ps, checker, result):
        """A member's declarations and exported names: every name of its
        set (a dispatcher's the direct set's, a Level 3 one with the flag
        last), then its checker."""
        if m.kind in ('DIRECT', 'DIRECT3'):
            variants = self.direct_names
            if m.kind == 'DIRECT3':
                ps.append('const void *flag')
        else:
            variants = self.names
        own = [v(m.l, m.U) for v in variants]
        return [declaration(result(m)[0], n, ps) for n in own], own + checker

    def write_core(self, out, ordered, members, rows_path, head, chead):
        """The stand-in core's entries that OpenBLAS and the bodies compute
        (ordered: the members in table order)."""
        # the rows the stand-in forwards to OpenBLAS, whatever table they sit in
        forwarded = [m for m in members if m.rec.extra.get('core') == 'openblas']
        write_if_changed(os.path.join(out, self.name, 'openblas.def'),
                         table_text(self.name, None, forwarded, [], rows_path, head, table_row))
        for f, text in blas_core_sources(ordered, rows_path, head).items():
            write_if_changed(os.path.join(out, self.name, f), text)
        if os.path.exists(os.path.join(out, self.name, 'core.def')):
            os.remove(os.path.join(out, self.name, 'core.def'))  # the entries' former table

    def write_sources(self, out, tables, members, rows_path, chead, frame):
        """The traced routines, the batched ones and the dispatchers in
        wrappers.cpp, the checkers in checkers.cpp."""
        src = [chead, frame, '']
        chk = [chead, frame, '']
        for m in members:
            if self.traced(m.kind) or m.kind == 'BATCH':
                src.append(wrapper_source(m, rows_path))
            elif m.kind in ('DIRECT', 'DIRECT3'):
                src.append(direct_source(m, rows_path))
            if m.kind == 'CK':
                chk.append(checker_source(m, rows_path))
            elif m.kind == 'BATCH':
                chk.append(batch_checker_source(m, rows_path))
        write_lines(os.path.join(out, self.name, 'wrappers.cpp'), src)
        write_lines(os.path.join(out, self.name, 'checkers.cpp'), chk)


class LapackFamily(Family):
    name = 'lapack'
    macros = ('RVN_LAPACK', 'RVN_LAPACK_CK', 'RVN_LAPACK_CHK', 'RVN_LAPACK_X', 'RVN_LAPACK_PS',
              'RVN_LAPACK_PSCK', 'RVN_LAPACK_A32')
    untraced_rules = ('untraced', 'adapter32', 'checker')
    sets_info = True
    floors = True

    def __init__(self):
        super().__init__()
        self.ext_names = read_name_set('LAPACK_X')

    def row_kind(self, rec):
        if rec.timing == 'untraced':
            return 'PSCK' if rec.checks is not None else 'PS'
        if rec.timing == 'adapter32':
            return 'A32'
        if rec.timing == 'checker':
            return 'CHK'
        if rec.extension:
            return 'X'
        return 'CK' if rec.checks is not None else 'NC'

    def table_row(self, m):
        rec, kind = m.rec, m.kind
        args = row_args(m)
        if kind == 'NC':
            return self.traced_row('RVN_LAPACK', m)
        if kind == 'CK':
            return self.traced_row('RVN_LAPACK_CK', m, tests_macro(rec))
        if kind == 'X':
            return self.traced_row('RVN_LAPACK_X', m)
        if kind == 'PS':
            return f'RVN_LAPACK_PS({m.l}, {m.U}, {args})'
        if kind == 'PSCK':
            a32 = 'A32' if rec.adapter32 else 'NOA32'
            return f'RVN_LAPACK_PSCK({m.l}, {m.U}, {a32}, {tests_macro(rec)}, {args})'
        if kind == 'A32':
            return f'RVN_LAPACK_A32({m.l}, {args})'
        return f'RVN_LAPACK_CHK({m.l}, {m.U}, {tests_macro(rec)}, {args})'

    def public_member(self, m, ps, checker, result):
        """A member's declarations and exported names: a lone checker's
        name, a 32-bit adapter's _4dfl name, an untraced routine's names
        without leading result parameters or callers' lengths (and its
        checker and adapter), or every name of a traced routine's set and
        its checker."""
        kind = m.kind
        if kind == 'CHK':
            return [], [self.checker + m.l]
        if kind == 'A32':
            return [declaration('int32_t', m.l + '_4dfl', ps)], [m.l + '_4dfl']
        own = [v(m.l, m.U) for v in m.names()]
        if kind in ('PS', 'PSCK'):
            names = list(own)
            if kind == 'PSCK':
                names.append('rvn_lapack_ps_errchk_' + m.l)
                if m.rec.adapter32:
                    names.append(m.l + '_4dfl')
            return [declaration('void', n, ps) for n in own], names
        rtype, lead = result(m)
        full = (lead + ' ' if lead else '') + ', '.join(ps) + caller_len_params(m)
        return [declaration(rtype, n, full) for n in own], own + checker

    def write_core(self, out, ordered, members, rows_path, head, chead):
        """The stand-in core's queried-workspace floors, entry rows and
        entries, and the reference routines it builds."""
        chead_floors = chead.replace('\n', '') + '\n'
        write_if_changed(os.path.join(out, self.name, 'core_floors.hpp'), floors_text(members, rows_path, chead_floors))
        write_if_changed(os.path.join(out, self.name, 'core.def'), core_text(ordered, rows_path, head))
        for f, text in core_sources(ordered, rows_path, head).items():
            write_if_changed(os.path.join(out, self.name, f), text)
        write_if_changed(os.path.join(out, self.name, 'reference.cmake'), reference_text(ordered, head))

    def write_sources(self, out, tables, members, rows_path, chead, frame):
        """One source per table: every routine and checker of the table as
        plain code, in record order; a table no longer in the records leaves
        no table or source behind, which the build would still read or
        compile."""
        for t in tables:
            src = [chead, frame, '']
            for m in members:
                if m.rec.table != t:
                    continue
                if m.kind == 'CK':
                    src.append(checker_source(m, rows_path))
                if self.traced(m.kind):
                    src.append(wrapper_source(m, rows_path))
                else:
                    src += untraced_lapack_source(m, rows_path)
            write_lines(os.path.join(out, self.name, t[:-4] + '.cpp'), src)
        kept = set(tables) | {t[:-4] + '.cpp' for t in tables} | {self.name + '.def', 'core.def'}
        for f in os.listdir(os.path.join(out, self.name)):
            if f.endswith(('.def', '.cpp')) and f not in kept:
                os.remove(os.path.join(out, self.name, f))


# The family of each record file that this module generates itself.
FAMILIES = {f.name: f for f in (BlasFamily, LapackFamily)}


def family_of(name):
    if name not in FAMILIES:
        raise RecordError('no generator rules for the family ' + name)
    return FAMILIES[name]()


# Who computes a BLAS routine in the stand-in: OpenBLAS's routine of the
# same name, the stand-in's one body of the routine (body), or code of the
# stand-in's own written by hand (own).
ENGINES = ('openblas', 'own')


def blas_core(rec):
    """A BLAS record's core clause split into who computes it, the body's
    name, the OpenBLAS routines of other records the body computes with
    (their templates, in order) and whether the body reports under the
    padded xerbla name: core: body [NAME] [?ROUTINE...] [padded]."""
    w = rec.extra['core'].split()
    padded = w[-1] == 'padded' and w[0] == 'body'
    if padded:
        w = w[:-1]
    callees = []
    while w[0] == 'body' and len(w) > 1 and w[-1].startswith('?'):
        callees.insert(0, w.pop())
    name = rec.template.replace('?', '')
    if w[0] == 'body' and len(w) == 2:
        name = w.pop()
    if len(w) != 1 or (w[0] != 'body' and (callees or padded)):
        raise rec.err('core: openblas, own, or body [NAME] [?ROUTINE...] [padded]')
    if not re.fullmatch(r'[a-z][a-z0-9_]*', name):
        raise rec.err(f'core: body {name}: a body is named as a C++ function is')
    return w[0], name, callees, padded


def check_engines(records):
    """Every BLAS routine with a core entry says who computes it; a
    dispatcher, whose x-kernel is the regular entry's computation, says
    nothing."""
    for rec in records:
        core = rec.extra.get('core')
        if rec.direct:
            if core is not None:
                raise rec.err('a dispatcher has no core entry of its own to compute')
        elif core is None:
            raise rec.err('core: who computes the routine in the stand-in (' + ' or '.join(ENGINES) +
                          ') or the body of it that the stand-in has (body)')
        elif core.split()[0] not in ENGINES + ('body',):
            raise rec.err(f'core: {core} is none of ' + ', '.join(ENGINES + ('body',)))
        else:
            blas_core(rec)


def blas_core_sources(members, rows_path, head):
    """blas/core_openblas.inc, core_bodies.inc: the stand-in core's entry
    of every BLAS routine that OpenBLAS or a body of the stand-in computes,
    in the family table's order (blas.cpp and blas_bodies.cpp include
    them; the core's own are written by hand beside them). OpenBLAS's
    routine takes the entry's arguments without the hidden lengths (a
    complex result it returns, which the entry stores through the hidden
    first argument: rvn_si::stored); a body rvn_own::<NAME> takes the name
    it reports under, the OpenBLAS routines it computes with, then the
    arguments, and is instantiated for the element type of its arguments,
    or of the member's precision where no argument has it. A dispatcher's
    x-kernel is its regular entry's computation (rvn_si::as_regular, in
    core_openblas.inc); a Level 3 one calls the regular entry with its
    hidden lengths (core_level3.inc, which level3.cpp includes)."""
    core_type = read_core_results()
    results = read_results()
    comment = head.replace('/* ', '// ').replace(' */', '').rstrip('\n')
    forwarded, bodies, level3 = [comment], [comment], [comment]
    by_name = {m.l: m for m in members}
    for m in members:
        line = line_directive(m.rec, rows_path)
        P, A = params(m), arg_names(m)
        if m.kind == 'DIRECT':
            base = m.l[:-len('_direct')]
            R = results[m.result][0]
            forwarded += core_definition(line, R, m.fam.core + 'x' + base, P,
                                         f'return rvn_si::as_regular<{R}>(&{m.fam.core + base}, {A});')
            continue
        if m.kind == 'DIRECT3':
            base = m.l[:-len('_direct')]
            level3 += core_definition(line, results[m.result][0], m.fam.core + 'x' + base, P + hidden_params(m),
                                      f'return {m.fam.core + base}({A}{hidden_args(m)});')
            continue
        if m.rec.direct:
            continue
        who, name, templates, padded = blas_core(m.rec)
        if who == 'own':
            continue
        entry = m.fam.core + m.l
        R = core_type[m.result]
        batch = ', int64_t' if m.kind == 'BATCH' else ''
        PH = P + batch + hidden_params(m)
        if who == 'openblas':
            if m.result == 'HRP':
                rest = ', '.join(f'{m.kinds[k]["type"]} {n}' for k, n in m.args[1:])
                forwarded += engine_declaration(line, element_type(m), m.l + '_', rest)
                forwarded += core_definition(line, 'void', entry, PH, f'rvn_si::stored<{m.l}_>({A});')
            else:
                forwarded += engine_declaration(line, R, m.l + '_', P)
                forwarded += core_definition(line, R, entry, PH, f'return {m.l}_({A});')
            continue
        spelled = dict(m.rec.members)[m.p]
        callees = []
        for t in templates:
            other = by_name.get(t.replace('?', spelled))
            if other is None or other.rec.template != t:
                raise m.rec.err(f'core: {t} has no member {t.replace("?", spelled)}')
            if other.rec.direct or blas_core(other.rec)[0] != 'openblas':
                raise m.rec.err(f'core: {other.l} is not a routine of OpenBLAS')
            callees.append((other, other.l + '_'))
        said = m.xerbla if padded else f'"{m.U}"'
        if m.p != '-' and not any(k in (ELEMENT[m.p], ELEMENT[m.p] + 'W') for k, _ in m.args):
            # no argument is of the precision's elements (?gemm_alloc): the
            # body is named with them
            name = f'{name}<{element_type(m)}>'
        bodies += callee_declarations(line, callees, core_type)
        bodies += core_definition(line, R, entry, PH, body_call(name, said, [r for _, r in callees], A))
    return {'core_openblas.inc': '\n'.join(forwarded) + '\n', 'core_bodies.inc': '\n'.join(bodies) + '\n',
            'core_level3.inc': '\n'.join(level3) + '\n'}


# Who computes a LAPACK routine in the stand-in core (its core: clause,
# core p q: for some precisions): the engine's routine of the same name
# (OpenBLAS or the reference archives, the default), the renamed reference
# copy rvn_ref_<name>_, the stand-in's own body (the default of an
# extension), a guarded call (the test the core makes first, then the
# engine's routine or, with reference, the reference copy), or nothing
# (none, with the reason). The engine's routine, plain or guarded, may be
# another record's of the same arguments (engine ?larfgp: the older name of
# a routine renamed since reaches the routine under its new name).
LAPACK_CORES = ('engine', 'reference', 'own', 'guarded', 'none', 'body')


def lapack_core(m):
    """The core clause of a LAPACK member, checked: a precision's own
    clause before the record's."""
    rec = m.rec
    general, own = None, None
    for key, v in rec.extra.items():
        kw = key.split()
        if kw[0] != 'core':
            continue
        for p in kw[1:]:
            if p not in [q for q, _ in rec.members]:
                raise rec.err(f'core {p}: the record has no precision {p}')
        if len(kw) == 1:
            general = v
        elif m.p in kw[1:]:
            own = v
    v = own if own is not None else general
    if m.kind in ('CHK', 'A32'):
        if v is not None:
            raise rec.err(f'{m.l}: a {"checker" if m.kind == "CHK" else "32-bit adapter"} has no core entry')
        return None
    if v is None:
        # an extension, the library's own routine, has no engine routine
        return 'own' if m.kind == 'X' else engine_strings(m, 'engine', 'engine')
    w = v.split()
    if w[0] not in LAPACK_CORES:
        raise rec.err(f'core: {w[0]} is none of ' + ', '.join(LAPACK_CORES))
    if w[0] in ('engine', 'guarded') and w[-1].startswith('?'):
        w = w[:-1]  # the engine's routine of another record (core_callee)
    if w[-1] == 'redirect':
        # the reference copies' calls of the routine reach the stand-in's
        # rvn_si_<name>_: the body's, or the stand-in's own code's
        if w[0] == 'body' and not (len(w) > 1 and w[-2].startswith('?')):
            raise rec.err('core: body ?ROUTINE... redirect: the body is over engine routines')
        # an engine routine reading strings, whose entry hands on the
        # caller's lengths, while the stand-in's own code is rvn_si_<name>_
        strings = w == ['engine', 'redirect'] and string_args(m)
        if (w[0] not in ('body', 'own', 'guarded') and not strings) or (w[0] == 'guarded' and len(w) != 3):
            raise rec.err('core: redirect follows body ?ROUTINE..., own or guarded TEST '
                          '(engine, for a routine reading strings)')
        w = w[:-1]
    while w[0] == 'body' and w[-1].startswith('?'):
        w = w[:-1]  # the engine's routines the body computes with
    if w[0] in ('engine', 'reference', 'own', 'body') and len(w) != 1:
        raise rec.err(f'core: {w[0]} takes nothing more' + (' than ?ROUTINE' if w[0] in ('engine', 'body') else ''))
    if w[0] == 'guarded' and not (len(w) == 2 or (len(w) == 3 and w[2] == 'reference')):
        raise rec.err('core: guarded TEST [reference | ?ROUTINE]')
    if w[0] == 'none' and len(w) < 2:
        raise rec.err('core: none, and the reason')
    if m.kind == 'X' and w[0] not in ('own', 'body', 'none'):
        raise rec.err(f'{m.l}: an extension is computed by the stand-in (core: own or none)')
    if m.kind in ('PS', 'PSCK') and w[0] == 'none':
        raise rec.err(f'{m.l}: an untraced routine is computed (core: none answers through a traced entry)')
    return engine_strings(m, w[0], v)


def engine_strings(m, word, v):
    """The core clause v, whose word is word, checked for the strings the
    member reads: the engine's routine is handed their lengths, and the
    entry has no others to hand on (no option letter), no workspace to
    settle and no complex result to store."""
    if word in ('engine', 'reference') and string_args(m) and (
            has_floor(m) or m.result == 'HRP' or m.kind in ('PS', 'PSCK')
            or any(m.kinds[k]['hidden'] == 1 for k, _ in m.args)):
        raise m.rec.err(f'{m.l}: the engine\'s routine reads strings with their lengths alone '
                        '(no option letter, workspace floor, complex result or untraced entry)')
    return v


def core_callee(m, template, by_name, same=True):
    """The engine's routine that a member's core: engine ?ROUTINE or
    guarded TEST ?ROUTINE names: the member of that record of the same
    precision, which must take the same arguments (same); the body that
    core: body ?ROUTINE names calls it with arguments of its own."""
    spelled = dict(m.rec.members)[m.p]
    other = by_name.get(template.replace('?', spelled))
    if other is None or other.rec.template != template:
        raise m.rec.err(f'core: {template} has no member {template.replace("?", spelled)}')
    if same and ([k for k, _ in other.args] != [k for k, _ in m.args] or other.result != m.result):
        raise m.rec.err(f'core: {other.l} takes other arguments than {m.l}')
    # a body may wrap the engine's routine of its own name; it reaches
    # another record's as the core entry of that record would, through
    # the renamed reference copy where that record says reference
    oc = (lapack_core(other) or 'none').split()
    if other is not m and (oc[0] not in ('engine', 'reference', 'guarded') or oc[-1].startswith('?')
                           or (same and oc[-1] == 'reference')):
        raise m.rec.err(f'core: {other.l} is not a routine of the engine')
    return other, (f'rvn_ref_{other.l}_' if other is not m and oc[-1] == 'reference' else other.l + '_')


def core_parts(m, core, by_name):
    """Who computes the member, from its core: clause: the clause's word
    (engine, reference, guarded, none, body, own), the routine called, the
    engine's routines a body computes with (member, routine), whether the
    body is redirected, and the entry's name."""
    w = core.split()
    redirect = w[-1] == 'redirect'
    if redirect:
        w = w[:-1]
    routine = f'rvn_ref_{m.l}_' if w[-1] == 'reference' else f'{m.l}_'
    callees = []
    while w[-1].startswith('?'):
        callees.insert(0, core_callee(m, w[-1], by_name, same=w[0] != 'body'))
        w = w[:-1]
    if callees and w[0] != 'body':
        routine = callees[0][1]
    untraced = m.kind in ('PS', 'PSCK')
    if w[0] in ('engine', 'reference') and not untraced and m.result == 'HRP' and has_floor(m):
        raise m.rec.err(f'{m.l}: a complex function result has no workspace to settle')
    entry = ('rvn_lapack_ps_' if untraced else 'rvn_lapack_') + m.l
    return w, routine, callees, redirect, untraced, entry


def core_row(m, core, by_name):
    """The member's row of lapack/core.def, by who computes it."""
    args = ', '.join(f'({k}, {n})' for k, n in m.args)
    w, routine, callees, redirect, untraced, entry = core_parts(m, core, by_name)
    if w[0] in ('engine', 'reference'):
        if untraced:
            return f'RVN_CORE_PS({m.l}, {routine}, {args})'
        if m.result == 'HRP':
            # the engine returns the complex value, which the entry stores
            # through its hidden first argument
            (k, n), rest = m.args[0], ', '.join(f'({k}, {n})' for k, n in m.args[1:])
            return f'RVN_CORE_ENGINE_HRP({m.l}, {m.p}, {routine}, ({k}, {n}), {rest})'
        floor = 'tests' if has_floor(m) else 'none'
        return f'RVN_CORE_ENGINE({m.l}, {m.result}, {floor}, {routine}, {args})'
    if w[0] == 'guarded':
        mac = 'RVN_CORE_PS_GUARDED' if untraced else 'RVN_CORE_GUARDED'
        return f'{mac}({m.l}, {m.U}, {m.result}, {w[1]}, {routine}, {args})'
    if w[0] == 'none':
        return f'RVN_CORE_NONE({m.l}, "{m.trace_name}", {m.result}, {args})'
    if w[0] == 'body':
        # the stand-in's one template body of the routine, its name the
        # routine's without the precision; it reports under the member's name
        body = m.rec.template.replace('?', '')
        if callees:
            # the body computes with the engine's routines the rows declare,
            # handed to it after the name in the clause's order
            rows = [f'RVN_CORE_CALLEE({r}, {c.result}, ' + ', '.join(f'({k}, {n})' for k, n in c.args) + ')'
                    for c, r in callees]
            routines = ', '.join(r for _, r in callees)
            if redirect:
                # the body is also rvn_si_<name>_, which the reference
                # copies call in place of the engine's routine (the
                # stand-in's RVN_REFERENCE_REDIRECTS); the entry reaches
                # the body through it
                return '\n'.join(rows + [f'RVN_CORE_BODY_REDIRECT({m.l}, {entry}, {m.result}, {body}, '
                                          f'"{m.trace_name}", rvn_si_{m.l}_, ({routines}), {args})'])
            return '\n'.join(rows + [f'RVN_CORE_BODY_OVER({m.l}, {entry}, {m.result}, {body}, "{m.trace_name}", '
                                      f'({routines}), {args})'])
        return f'RVN_CORE_BODY({m.l}, {entry}, {m.result}, {body}, "{m.trace_name}", {args})'
    return f'RVN_CORE_OWN({m.l}, {entry}, {m.result}, {args})'


def reference_text(members, head):
    """lapack/reference.cmake: the reference routines the stand-in core
    calls as renamed copies rvn_ref_<name>_ (core: reference, guarded TEST
    reference, and a record's reference: routines, which the layer does not
    export), and those whose calls in the copies go to the stand-in's
    rvn_si_<name>_ instead (core: ... redirect, reference: NAME... redirect),
    in the family table's order; standin/core reads them to build the
    archive of the copies (reference_overrides.cmake)."""
    copies, redirects = [], []
    named = {m.l for m in members}
    last = None
    for m in members:
        core = lapack_core(m)
        if core is not None:
            w = core.split()
            if w[-1] == 'redirect':
                redirects.append(m.l)
            elif w[-1] == 'reference':
                copies.append(m.l)
        if m.rec is last:
            continue
        last = m.rec
        v = m.rec.extra.get('reference')
        if v is None:
            continue
        if m.kind in ('CHK', 'A32'):
            raise m.rec.err('reference: a LAPACK routine with a core entry stands behind the routines named')
        w = v.split()
        redirect = w[-1] == 'redirect'
        names = w[:-1] if redirect else w
        if not names:
            raise m.rec.err('reference: NAME... [redirect]')
        for n in names:
            if n in named:
                raise m.rec.err(f'reference: {n} has a record, whose core: clause says who computes it')
            if n in copies:
                raise m.rec.err(f'reference: {n} twice')
            copies.append(n)
            if redirect:
                redirects.append(n)
    head = head.replace('/*', '#').replace(' */', '')
    return (head + '# The renamed reference copies the stand-in core calls, and the routines whose\n'
            '# calls in those copies reach the stand-in\'s rvn_si_<name>_ instead.\n'
            'set(RVN_REFERENCE_OVERRIDE_ROUTINES ' + ' '.join(copies) + ')\n'
            'set(RVN_REFERENCE_REDIRECTS ' + ' '.join(redirects) + ')\n')


CORE_MACROS = ('RVN_CORE_ENGINE', 'RVN_CORE_ENGINE_HRP', 'RVN_CORE_PS', 'RVN_CORE_GUARDED', 'RVN_CORE_PS_GUARDED', 'RVN_CORE_NONE',
               'RVN_CORE_OWN', 'RVN_CORE_BODY', 'RVN_CORE_CALLEE', 'RVN_CORE_BODY_OVER', 'RVN_CORE_BODY_REDIRECT')


def core_text(members, rows_path, head):
    """lapack/core.def: the stand-in core's entry of every member that has
    one, as its core: clause says, in the family table's order."""
    body = [head, '/* Who computes each routine in the core stand-in. The including file defines',
            '   the row macros it needs; the others expand to nothing. */']
    for mac in CORE_MACROS:
        body += [f'#ifndef {mac}', f'#define {mac}(...)', '#endif']
    last = None
    by_name = {m.l: m for m in members}
    for m in members:
        core = lapack_core(m)
        if core is None:
            continue
        if m.rec is not last:
            if core.startswith('none '):
                body.append(f'/* {m.rec.template}: not computed, {core[5:]}. */')
            last = m.rec
        body.append(line_directive(m.rec, rows_path))
        body.append(core_row(m, core, by_name))
    body.append('/* The row macros end with the table. */')
    body += [f'#undef {mac}' for mac in CORE_MACROS]
    return '\n'.join(body) + '\n'


# ------------------------------------------- the stand-in core's entries
# The core's entries as plain C++, each declaration and definition after a
# #line naming its record. The stand-in's files include them where they
# tell the steps (standin/core: lapack.cpp, lapack_guards.cpp,
# lapack_bodies.cpp, blas.cpp, blas_bodies.cpp, transpose.cpp): the text
# names the routines, types the arguments and calls the engine's routine,
# a body of the stand-in or one of the stand-in's templates.

def string_args(m):
    """The strings a member reads (kind S), whose callers' lengths reach
    the core."""
    return [n for k, n in m.args if m.kinds[k]['hidden'] == 2]


def reported_name(routine):
    """The name the engine's routine (or its renamed reference copy)
    gives xerbla: the entry calls it under a watch of that name, which
    stores INFO where the routine refused without storing it."""
    return routine.removeprefix('rvn_ref_').rstrip('_').upper()


def callee_declarations(line, callees, core_type):
    """The engine's routines a body computes with, (member, routine)."""
    out = []
    for c, r in callees:
        out += engine_declaration(line, core_type[c.result], r, params(c))
    return out


def element_type(m):
    """The value type of the member's precision's elements."""
    return m.kinds[precision_kind('ES', m.p)]['type']


LAPACK_CORE_SOURCES = ('core_engine.inc', 'core_guarded.inc', 'core_bodies.inc')


def core_sources(members, rows_path, head):
    """lapack/core_engine.inc, core_guarded.inc, core_bodies.inc: the
    stand-in core's LAPACK entries, by who computes them, in the family
    table's order (lapack.cpp, lapack_guards.cpp and lapack_bodies.cpp
    include them). A traced entry of the engine's routine settles a
    workspace query against its floor (rvn_si::engine_entry, with the
    floor of lapack/core_floors.hpp or rvn_si::no_floor); an untraced one
    calls the routine, as does one reading strings, with the caller's
    lengths; a complex function's entry stores the value through
    its hidden first argument (rvn_si::stored); a guarded one calls the
    routine unless the test refuses (rvn_si::guarded); one not computed
    answers so (not_computed); a body's entry calls rvn_own::<body>."""
    core_type = read_core_results()
    by_name = {m.l: m for m in members}
    out = {f: [head.replace('/* ', '// ').replace(' */', '').rstrip('\n')] for f in LAPACK_CORE_SOURCES}
    for m in members:
        core = lapack_core(m)
        if core is None:
            continue
        w, routine, callees, redirect, untraced, entry = core_parts(m, core, by_name)
        line = line_directive(m.rec, rows_path)
        R = 'void' if untraced else core_type[m.result]
        P, PH, A = params(m), params(m) + hidden_params(m), arg_names(m)
        if w[0] in ('engine', 'reference'):
            text = out['core_engine.inc']
            if untraced:
                text += engine_declaration(line, 'void', routine, P)
                text += core_definition(line, 'void', entry, PH, f'{routine}({A});')
            elif m.result == 'HRP':
                rest = m.args[1:]
                text += engine_declaration(line, element_type(m), routine,
                                           ', '.join(f'{m.kinds[k]["type"]} {n}' for k, n in rest))
                text += core_definition(line, 'void', entry, PH, f'rvn_si::stored<{routine}>({A});')
            elif string_args(m):
                # the engine's routine reads the strings with the caller's
                # lengths, handed on as it takes them (a negative one
                # reads no character)
                lens = ''.join(f', {n}_len > 0 ? static_cast<size_t>({n}_len) : 0' for n in string_args(m))
                text += [line, 'extern "C" ' + declaration(R, routine, P + ''.join(
                    f', size_t {n}_len' for n in string_args(m)))]
                text += core_definition(line, R, entry, P + ''.join(f', int64_t {n}_len' for n in string_args(m)),
                                        f'return {routine}({A}{lens});')
            else:
                floor = f'rvn_floor::{m.l}' if has_floor(m) else 'rvn_si::no_floor'
                text += engine_declaration(line, R, routine, P)
                text += [line, f'RVN_CORE_EXPORT {c_param(R, entry)}({PH}) {{', ENGINE_THREADS,
                         '  static constexpr const char* rvn_si_names[] = {' +
                         ', '.join(f'"{n}"' for _, n in m.args) + '};',
                         f'  return rvn_si::engine_entry<{routine}, rvn_si_names, {floor}>'
                         f'("{reported_name(routine)}", {A});', '}']
        elif w[0] == 'guarded':
            text = out['core_guarded.inc']
            text += engine_declaration(line, R, routine, P)
            info = 'info' if any(n == 'info' and m.kinds[k]['type'] == 'rvn_int *' for k, n in m.args) else 'nullptr'
            text += core_definition(line, R, entry, PH, f'rvn_si::guarded<{routine}>("{reported_name(routine)}", '
                                    f'{info}, {w[1]}("{m.U}", {A}), {A});')
        elif w[0] == 'none':
            slots = ', '.join(f'info_slot("{n}", {n})' for _, n in m.args)
            out['core_engine.inc'].extend(core_definition(line, R, entry, PH,
                                                          f'return not_computed<{R}>("{m.trace_name}", {{{slots}}});'))
        elif w[0] == 'body':
            text = out['core_bodies.inc']
            body = m.rec.template.replace('?', '')
            routines = [r for _, r in callees]
            text += callee_declarations(line, callees, core_type)
            call = body_call(body, f'"{m.trace_name}"', routines, A)
            if redirect:
                # the body is also rvn_si_<name>_, which the reference
                # copies call in place of the engine's routine; the entry
                # reaches the body through it
                text += core_definition(line, R, f'rvn_si_{m.l}_', P, call)
                text += core_definition(line, R, entry, PH, f'return rvn_si_{m.l}_({A});')
            else:
                text += core_definition(line, R, entry, PH, call)
    return {f: '\n'.join(t) + '\n' for f, t in out.items()}


# ------------------------------------------------------------- expansion

class Member:
    """One routine of a record: its names, its argument kinds."""

    def __init__(self, fam, rec, p, spelled):
        self.fam = fam
        self.rec = rec
        self.p = p
        self.kind = fam.row_kind(rec)
        self.l = rec.template.replace('?', spelled)
        self.U = self.l.upper()
        self.kinds = fam.kinds
        self.args = []
        for a in rec.args:
            k = concrete_kind(rec, a, p)
            if k not in self.kinds:
                raise rec.err(f'{self.l}: kind {k} of {a.name} is not in the kind vocabulary')
            self.args.append((k, a.name))
        self.result = concrete_result(rec, rec.result, p, self.kinds)
        self.rule = rec.timing_of.get(p, rec.timing)
        if fam.traced(self.kind) and self.rule not in fam.rules:
            raise rec.err(f'{self.l}: rule {self.rule} is none of ' + ', '.join(sorted(fam.rules)))
        if not fam.traced(self.kind) and fam.untraced_rules is not None and self.rule not in fam.untraced_rules:
            raise rec.err(f'{self.l}: rule {self.rule}')
        self.xerbla = fam.xerbla(rec, self.U)
        self.trace_name = ('RVN_' if self.kind == 'X' else '') + self.U

    def fmt(self):
        conv = {'i': '%lli', 'c': '%c', 'p': '%p'}
        return '"' + self.trace_name + '(' + ','.join(conv[self.kinds[k]['class']] for k, _ in self.args) + ')"'

    def names(self):
        return self.fam.ext_names if self.kind == 'X' else self.fam.names


def concrete_kind(rec, a, p):
    k = a.kind
    if k in ('E', 'R'):
        if p == '-':
            raise rec.err(f'{a.name}: kind {k} in a record without precisions')
        k = (ELEMENT if k == 'E' else REAL)[p]
    return k + 'W' if a.written else k


def check_record(rec):
    names = [a.name for a in rec.args]
    if len(set(names)) != len(names):
        raise rec.err('an argument named twice')
    for op, arg, expr in (rec.checks or []) + (rec.floor or []):
        if arg not in names:
            raise rec.err(f'check {op} names no argument {arg}')
        a = rec.args[names.index(arg)]
        if op in ('let', 'glet') and not a.letters:
            raise rec.err(f'{arg} has no letters to test')
        if op == 'gsize':
            raise rec.err('check gsize: a test of the C-convention batches')
        if checkterms.takes_expression(op) and not expr:
            raise rec.err(f'check {op} {arg} needs an expression')
    if rec.groups and rec.groups not in names:
        raise rec.err('group count ' + rec.groups + ' is no argument')


def check_expr(rec, expr):
    """An ld bound: an argument name reads the integer it points at."""
    names = {a.name for a in rec.args}
    return '*' + expr if expr in names else expr


def tests_macro(rec):
    """The tests as the tables spell them, positions derived."""
    names = [a.name for a in rec.args]
    out = []
    if rec.pre:
        out.append(rec.pre)
    for op, arg, expr in rec.checks:
        pos = names.index(arg) + 1
        a = rec.args[pos - 1]
        g = 'G' if op[0] == 'g' else 'T'
        base = op[1:] if op[0] == 'g' else op
        if base == 'let':
            lets = ', '.join('"' + x + '"' for x in a.letters)
            out.append(f'RVN_{g}_LET({pos}, {arg}, {lets})')
        elif base in ('neg', 'zero'):
            out.append(f'RVN_{g}_{base.upper()}({pos}, {arg})')
        else:
            e = check_expr(rec, expr) if op == 'ld' else expr
            out.append(f'RVN_{g}_{base.upper()}({pos}, {arg}, {e})')
    return '(' + ' '.join(out) + ')'


def row_args(m):
    """A row's arguments, each (kind, name)."""
    return ', '.join(f'({k}, {n})' for k, n in m.args)


def table_row(m):
    return m.fam.table_row(m)


# ------------------------------------------------------------ C++ output
# Result types and the leading result parameters come from the frame's own
# vocabulary (RVN_RESULT, RVN_RESULT_PARAMS and RVN_RESULT_ARGS in
# include/rvn/kinds.h); the timing rules and hooks are written as the
# rvn::Timing and rvn::Hook enumerators the generator's vocabulary names
# them by (timing_value, hook_value), the trace values and the per-variant
# mode cache as plain code.

# The trace value of an argument n, by its kind's trace facet (service/
# frame.hpp's trace_* helpers); a batch's per-group arrays read the group
# count the format prelude holds in rvn_groups.
TRACE_VALUE = {
    'INT': 'rvn::trace_int({})',
    'LETTER': 'rvn::trace_letter({})',
    'ADDR': 'rvn::trace_addr({})',
    'VALUE': 'static_cast<long long>({})',
    'ZVALUE': 'static_cast<long long>(static_cast<uint32_t>({}))',
    'FNADDR': 'rvn::trace_addr(reinterpret_cast<const void*>({}))',
    'GLETTER': 'rvn::trace_group_letter({}, rvn_groups)',
    'GINT': 'rvn::trace_group_int({}, rvn_groups)',
}
# A name variant's statics: a read-only -1 of its own and the mode
# address cached from it.
MODE_CACHE = ['  static constexpr int32_t cache_unresolved = -1;',
              '  constinit static rvn::ModeAddr cache{&cache_unresolved};']


def hidden_args(m):
    out = ''
    for k, n in m.args:
        h = m.kinds[k]['hidden']
        out += ', 1' if h == 1 else f', static_cast<int64_t>({n}_len)' if h == 2 else ''
    return out


def caller_len_params(m):
    return ''.join(f', int32_t {n}_len' for k, n in m.args if m.kinds[k]['hidden'] == 2)


def caller_len_args(m):
    return ''.join(f', {n}_len' for k, n in m.args if m.kinds[k]['hidden'] == 2)


def wrapper_source(m, rows_path):
    """A traced routine's row type and its names. A batched routine's
    checker and core take a 64-bit 0 after the declared arguments; its trace
    line reads the group count before the per-group fields."""
    rec = m.rec
    batch = m.kind == 'BATCH'
    checked = m.kind in ('CK', 'BATCH')
    extra = ', int64_t{0}' if batch else ''
    prelude = f'const rvn_int rvn_groups = rvn::trace_int({rec.groups}); ' if batch else ''
    P = params(m)
    A = arg_names(m)
    R = m.result
    # a character function's result buffer and its length come first
    lead_p, lead_a = (f'RVN_RESULT_PARAMS({R}) ', f'RVN_RESULT_ARGS({R}) ') if R in m.fam.leads else ('', '')
    frame_params = f'{lead_p}{P}{caller_len_params(m)}'
    frame_args = f'{lead_a}{A}{caller_len_args(m)}'
    row = 'rvn_row_' + m.l
    check = m.fam.checker + m.l if checked else 'rvn::no_check'
    timing, hook = m.fam.rules[m.rule]
    if checked and m.fam.checked_hook:
        hook = m.fam.checked_hook
    if checked and hook == 'NOHOOK':
        raise rec.err(f'{m.l}: a checked routine installs the xerbla hook')
    tv = ', '.join(TRACE_VALUE[m.kinds[k]['trace']].format(n) for k, n in m.args)
    out = [line_directive(rec, rows_path)]
    if checked and m.fam.checkers_apart:
        # the checkers are defined in a source of their own
        ret, xp = ('rvn_int', ', int64_t') if batch else ('int32_t', '')
        out.append(f'extern "C" {ret} {check}({P}{xp}{hidden_params(m)});')
    out += [
        'namespace {',
        f'struct {row} {{',
        f'  using result = RVN_RESULT({R});',
        f'  static constexpr rvn::Timing timing = {timing_value(timing)};',
        f'  static constexpr rvn::Hook hook = {hook_value(hook)};',
        f'  [[gnu::always_inline]] static result core({frame_params}) {{',
        f'    return {m.fam.core}{m.l}({lead_a}{A}{extra}{hidden_args(m)});',
        '  }',
        f'  [[gnu::always_inline]] static bool accepted({frame_params}) {{',
        f'    return {check}({A}{extra}{hidden_args(m)}) == 0;',
        '  }',
        f'  static void format(char* line, {frame_params}) {{',
        f'    {prelude}rvn_serv_snprintf_s(line, rvn::kTraceBuffer, rvn::kTraceBuffer - 1, {m.fmt()}, {tv});',
        '  }',
        '};',
        '}  // namespace',
    ]
    for name in m.names():
        out += [
            line_directive(rec, rows_path),
            f'extern "C" RVN_EXPORT {row}::result {name(m.l, m.U)}({frame_params}) {{',
            *MODE_CACHE,
            f'  return rvn::enter<{row}>(cache, {frame_args});',
            '}',
        ]
    return '\n'.join(out)


def checker_source(m, rows_path, name=None):
    """The first failure is reported under the member's xerbla name (BLAS:
    padded) and the checker returns 1; where the family's checkers set
    INFO (LAPACK), INFO starts at 0 and the first failure stores minus its
    position there. The checker is named name (rvn_<family>_errchk_<name>
    by default)."""
    rec = m.rec
    sets_info = m.fam.sets_info
    name = name or m.fam.checker + m.l
    out = [line_directive(rec, rows_path),
           f'extern "C" RVN_EXPORT int32_t {name}({params(m)}{hidden_params(m)}) {{',
           '  rvn_int pos = 0;']
    if sets_info:
        out.append('  *info = 0;')
    out += test_lines(rec, '  ')
    n = len(m.xerbla) - 2
    out.append('  if (pos != 0) {')
    if sets_info:
        out.append('    *info = -pos;')
    out += [f'    cdecl_xerbla({m.xerbla}, &pos, {n});',
            '    return 1;',
            '  }',
            '  return 0;',
            '}']
    return '\n'.join(out)


# The LAPACK untraced shapes. Their core entry is rvn_lapack_ps_<name>,
# reached under the LAPACK name set; a 32-bit adapter's is the routine's
# own core entry.

def passed_len_params(m):
    """A forwarder's names receive one 32-bit length per option letter or
    string and hand it on as it came; a caller that passes none (a C
    caller) leaves its value unspecified, as for any Fortran routine."""
    return ''.join(f', int32_t {n}_len' for k, n in m.args if m.kinds[k]['hidden'])


def passed_len_args(m):
    return ''.join(f', {n}_len' for k, n in m.args if m.kinds[k]['hidden'])


# The 32-bit integers of an adapter, read (S32, I) or written (S32W, IW).
A32_READ = ('S32', 'I')
A32_WRITTEN = ('S32W', 'IW')


def a32_row_type(m, k):
    """The type an adapter hands to the row in place of a 32-bit integer."""
    if k in A32_READ:
        return 'const rvn_int*'
    if k in A32_WRITTEN:
        return 'rvn_int*'
    return m.kinds[k]['type']


def adapter32_source(m, rows_path, row):
    """<name>_4dfl: its 32-bit integers are widened into API-integer
    temporaries, the row is entered untraced with the temporaries in their
    places, and the written ones are narrowed back; it returns the narrowed
    INFO. A written temporary starts at 0, so that a core that stores
    nothing reports success rather than whatever the stack held."""
    ps, tmps, args, back = [], [], [], []
    for k, n in m.args:
        if k in A32_READ:
            ps.append(f'const int32_t* {n}')
            tmps.append(f'  const rvn_int {n}_wide = *{n};')
            args.append(f'&{n}_wide')
        elif k in A32_WRITTEN:
            ps.append(f'int32_t* {n}')
            tmps.append(f'  rvn_int {n}_wide = 0;')
            args.append(f'&{n}_wide')
            back.append(f'  *{n} = static_cast<int32_t>({n}_wide);')
        else:
            ps.append(f'{m.kinds[k]["type"]} {n}')
            args.append(n)
    line = line_directive(m.rec, rows_path)
    return [line, f'extern "C" RVN_EXPORT int32_t {m.l}_4dfl({", ".join(ps)}) {{', *tmps,
            f'  rvn::enter<{row}>(rvn::Untraced{{}}, {", ".join(args)});', *back, '  return *info;', '}']


def untraced_lapack_source(m, rows_path):
    """A forwarder (PS: no hook, no check, the caller's hidden lengths
    handed on), a checked untraced routine (PSCK: the xerbla hook, then the
    checker rvn_lapack_ps_errchk_<name>, then the core, both with the
    hidden lengths of 1, and with adapter32 its 32-bit adapter), a 32-bit
    adapter of a traced routine (A32: the core entry with the widened
    integers, no hook, no checker, no trace), or a checker whose routine's
    wrappers come with another row (CHK)."""
    line = line_directive(m.rec, rows_path)
    if m.kind == 'CHK':
        return [checker_source(m, rows_path)]
    names = [name(m.l, m.U) for name in m.fam.names]
    if m.kind == 'PS':
        row = 'rvn_psrow_' + m.l
        return untraced_source(line, row, 'void', 'NOHOOK', 'rvn_lapack_ps_' + m.l, 'rvn::no_check',
                               params(m) + passed_len_params(m), arg_names(m) + passed_len_args(m), names)
    if m.kind == 'PSCK':
        row = 'rvn_psrow_' + m.l
        check = 'rvn_lapack_ps_errchk_' + m.l
        out = [checker_source(m, rows_path, check)]
        out += untraced_source(line, row, 'void', 'XERBLA', 'rvn_lapack_ps_' + m.l, check, params(m),
                               arg_names(m), names, tail=hidden_args(m))
        if m.rec.adapter32:
            out += adapter32_source(m, rows_path, row)
        return out
    # the core entry is reached under a name of the adapter's own, bound to
    # the entry's symbol, so that the adapter needs no row of the routine in
    # the same table; the call stays an interposable call by name
    row = 'rvn_a32row_' + m.l
    core = 'rvn_a32_core_' + m.l
    row_params = ', '.join(f'{a32_row_type(m, k)} {n}' for k, n in m.args)
    out = [line, f'extern "C" void {core}({", ".join(a32_row_type(m, k) for k, _ in m.args)}{hidden_params(m)}) '
           f'__asm__("{m.fam.core}{m.l}");']
    out += untraced_source(line, row, 'void', 'NOHOOK', core, 'rvn::no_check', row_params, arg_names(m), [],
                           tail=hidden_args(m))
    return out + adapter32_source(m, rows_path, row)


def batch_checker_source(m, rows_path):
    """A batched checker: a negative group count is reported before
    anything else and a count of 0 is accepted without reading any array;
    each group test runs over every group (index i) before the next test
    starts, and the first group that fails decides. The first failure is
    reported under the padded xerbla name and the checker returns 1."""
    rec = m.rec
    names = [a.name for a in rec.args]
    out = [line_directive(rec, rows_path),
           f'extern "C" RVN_EXPORT rvn_int {m.fam.checker}{m.l}({params(m)}, int64_t{hidden_params(m)}) {{',
           '  rvn_int pos = 0;', f'  const rvn_int groups = *{rec.groups};', '  if (groups < 0) {',
           f'    pos = {names.index(rec.groups) + 1};', '  } else if (groups == 0) {', '    return 0;', '  } else {']
    if rec.pre:
        out.append('    ' + rec.pre)
    for op, arg, expr in rec.checks:
        if op[0] != 'g':
            out += test_lines(rec, '    ', [(op, arg, expr)])[1 if rec.pre else 0:]
            continue
        pos = names.index(arg) + 1
        a = rec.args[pos - 1]
        cond = test_condition(op, f'{arg}[i]', expr, 'rvn::max1',
                              lambda: f'!rvn::letter_in(&{arg}[i], ' + ', '.join(f'"{x}"' for x in a.letters) + ')')
        out.append(f'    for (rvn_int i = 0; pos == 0 && i < groups; ++i)')
        out.append(f'      if ({cond}) pos = {pos};')
    out += ['  }', '  if (pos != 0) {', f'    cdecl_xerbla({m.xerbla}, &pos, {len(m.xerbla) - 2});', '    return 1;',
            '  }', '  return 0;', '}']
    return '\n'.join(out)


def core_entries_text(members, head):
    """blas/core_entries.h, lapack/core_entries.h: the core's entry of
    every member, one declaration a line. A regular entry takes the
    wrapper's arguments (after a character result's buffer and length) and
    one hidden length per option letter, a batched one a 64-bit 0 between
    the two; an untraced forwarder's entry is rvn_lapack_ps_<name>; a
    BLAS x-kernel takes its dispatcher's arguments, a level 3 one the
    hidden lengths too. 32-bit adapters and checkers have no entry of
    their own."""
    core_type = read_core_results()
    results = read_results()
    out = [head.rstrip('\n'), '/* The core\'s entries. Included by rvn/core/<family>.h inside its extern "C". */']
    for m in members:
        P, H = params(m), hidden_params(m)
        if m.kind in ('DIRECT', 'DIRECT3'):
            xk = m.fam.core + 'x' + m.l[:-len('_direct')]
            out.append(declaration(results[m.result][0], xk, P + (H if m.kind == 'DIRECT3' else '')))
        elif m.kind in ('PS', 'PSCK'):
            out.append(declaration('void', 'rvn_lapack_ps_' + m.l, P + H))
        elif m.kind in ('NC', 'CK', 'X', 'BATCH'):
            lead = results[m.result][1]
            extra = ', int64_t' if m.kind == 'BATCH' else ''
            out.append(declaration(core_type[m.result], m.fam.core + m.l, (lead + ' ' if lead else '') + P + extra + H))
    return '\n'.join(out) + '\n'


def direct_source(m, rows_path):
    """A direct dispatcher: no hook, check or trace; each name chooses the
    core's x-kernel or its regular entry and continues there with its whole
    argument list. A level 3 dispatcher (DIRECT3) keeps the flag apart:
    the chosen entry gets the arguments before it and one hidden length per
    option letter."""
    rec = m.rec
    base = m.l[:-len('_direct')]
    reg, xk = m.fam.core + base, m.fam.core + 'x' + base
    cond = rec.direct_of.get(m.p, rec.direct[1])
    R = f'RVN_RESULT({m.result})'
    line = line_directive(rec, rows_path)
    out = []
    for name in m.fam.direct_names:
        out.append(line)
        if m.kind == 'DIRECT':
            types = ', '.join(m.kinds[k]['type'] for k, _ in m.args)
            out += [f'extern "C" RVN_EXPORT {R} {name(m.l, m.U)}({params(m)}) {{',
                    f'  using entry = {R} (*)({types});',
                    f'  const entry chosen = {cond} ? &{xk} : rvn::entry_as<entry>(&{reg});',
                    f'  return chosen({arg_names(m)});', '}']
        else:
            out += [f'extern "C" RVN_EXPORT {R} {name(m.l, m.U)}({params(m)}, const void* flag) {{',
                    f'  const decltype(&{xk}) chosen = {cond} ? &{xk} : &{reg};',
                    f'  return chosen({arg_names(m)}{hidden_args(m)});', '}']
    return '\n'.join(out)


# The size arguments of a workspace query: each follows the array whose
# first element answers it.
SIZE_NAMES = ('lwork', 'liwork', 'lrwork', 'tsize')


def test_lines(rec, indent, tests=None):
    """The checker's tests (or those given) as plain statements: pos is set
    to the position of the first that fails."""
    names = [a.name for a in rec.args]
    out = []
    if rec.pre and rec.checks:
        out.append(indent + rec.pre)
    for op, arg, expr in rec.checks if tests is None else tests:
        pos = names.index(arg) + 1
        a = rec.args[pos - 1]
        if op == 'work':
            # -1 asks for the workspace size
            cond = f'*{arg} < ({expr}) && *{arg} != -1'
        elif op in ('let', 'neg', 'zero', 'ld', 'if'):
            cond = test_condition(op, '*' + arg, check_expr(rec, expr) if op == 'ld' else expr, 'rvn::max1',
                                  lambda: '!rvn::letter_in(' + arg + ', ' + ', '.join('"' + x + '"' for x in a.letters) + ')')
        else:
            raise rec.err('group tests belong to batched records')
        out.append(f'{indent}if (pos == 0 && ({cond})) pos = {pos};')
    return out


def floor_source(m, rows_path):
    """The core's floor of a checked routine: the routine's arguments and
    the checker's tests, called with sizes[i] in place of each size
    argument i + 1, answering the position of the first that fails, 0 when
    they accept."""
    members, binds = [], []
    for i, (k, n) in enumerate(m.args):
        t = m.kinds[k]['type']
        if n in SIZE_NAMES:
            members.append(f'  {t} const& given_{n};')
            binds.append(f'    [[maybe_unused]] const rvn_int* {n} = &sizes[{i}];')
        else:
            members.append(f'  {t} const& {n};')
    return '\n'.join([line_directive(m.rec, rows_path), f'struct {m.l} {{', *members,
                      '  rvn_int operator()(const rvn_int* sizes) const {', *binds,
                      '    rvn_int pos = 0;', *test_lines(m.rec, '    ', floor_tests(m)), '    return pos;', '  }',
                      '};'])


def floor_tests(m):
    """What the core's floor of a member tests: its checker's tests, then
    the routine's own demands that its query does not answer (floor:)."""
    return (m.rec.checks if m.kind == 'CK' else []) + (m.rec.floor or [])


def has_floor(m):
    return m.kind in ('CK', 'NC') and bool(floor_tests(m))


def floors_text(members, rows_path, head):
    """lapack/core_floors.hpp: the floor of every traced routine with
    checker tests or demands of its own, which the core settles the
    answers of a workspace query against (the stand-in includes nothing of
    the layer: the tests' terms are rvn/check_terms.hpp). Those without a
    query have one too, as the core's generic entry names it whether or not
    it asks."""
    out = [head, '#pragma once', '', '#include "rvn/check_terms.hpp"', '#include "rvn/kinds.h"', '',
           'namespace rvn_floor {']
    for m in members:
        if has_floor(m):
            out.append(floor_source(m, rows_path))
    out.append('}  // namespace rvn_floor')
    return '\n'.join(out) + '\n'


# ------------------------------------- the public header's part, the export list
# Each generated family writes the declarations of its part of the public
# header and its part of the export list from its records, the names in
# the same order:
#   <family>/declarations.h  one declaration a line, which the public
#                            header includes and tools/expand_header.cmake
#                            writes into the header users see;
#   <family>/exports.list    one exported name a line, as the version
#                            script lists it (tools/make_export_map.cmake).


def table_order(tables, includes):
    """The tables in the order the family table reads them: every table no
    other includes, in order, each after the tables it includes."""
    included = {i for t in tables for i in includes[t]}
    order = []

    def visit(t):
        for i in includes[t]:
            visit(i)
        order.append(t)

    for t in tables:
        if t not in included:
            visit(t)
    return order


def in_table_order(members, tables, includes):
    """The members as the family table lists their rows."""
    rank = {t: i for i, t in enumerate(table_order(tables, includes))}
    return sorted(members, key=lambda m: rank[m.rec.table])


def public_part(fam, members, results):
    """The declarations and the exported names of the BLAS and LAPACK
    members, as their header and their export list give them: every name
    of the member's set, the checkers exported but not declared, the 32-bit
    adapters and the untraced routines without leading result parameters
    or callers' lengths."""
    decls, names = [], []

    def result(m):
        if m.result not in results:
            raise m.rec.err(f'{m.l}: result {m.result} is not in the kind vocabulary')
        return results[m.result]

    for m in members:
        ps = [c_param(m.kinds[k]['type'], n) for k, n in m.args]
        checker = [m.fam.checker + m.l] if m.kind in ('CK', 'BATCH') else []
        d, n = fam.public_member(m, ps, checker, result)
        decls += d
        names += n
    return decls, names


# ------------------------------------------------------------------ main


def generate(root, family, out):
    rows_path = os.path.join(root, family, 'routines.rows')
    fam = family_of(family)
    records, tables, includes = parse(rows_path)
    # #line names the records relative to the source tree, so that every
    # checkout generates the same text; surface.cmake maps the path back.
    rows_path = os.path.join(family, 'routines.rows')
    members = []
    for rec in records:
        check_record(rec)
        for p, spelled in rec.members:
            members.append(Member(fam, rec, p, spelled))
    seen = set()
    for m in members:
        if m.rec.floor and (not fam.floors or m.kind not in ('CK', 'NC')):
            raise m.rec.err(f'{m.l}: floor: the demands of a traced LAPACK routine on its queried workspace')
        # a 32-bit adapter exports <name>_4dfl beside its routine
        key = (m.l, m.kind == 'A32')
        if key in seen:
            raise m.rec.err(m.l + ' twice')
        seen.add(key)
    fam.check(records)
    ordered = in_table_order(members, tables, includes)
    write_public(out, family, *public_part(fam, ordered, read_results()))
    head = f'/* Generated by tools/rowgen/rowgen.py from {family}/routines.rows: edit the records there. */\n'
    write_if_changed(os.path.join(out, family, 'core_entries.h'), core_entries_text(ordered, head))
    chead = f'// Generated by tools/rowgen/rowgen.py from {family}/routines.rows: edit the records there.\n'
    frame = f'#include "{family}/frame.hpp"'
    # the tables
    for t in tables:
        write_if_changed(os.path.join(out, family, t),
                         table_text(family, t, members, includes[t], rows_path, head, table_row))
    included = {i for t in tables for i in includes[t]}
    agg = [head, '/* Every table of the family. The including file defines the row macros it',
           '   needs; the others expand to nothing. */']
    for mac in fam.macros:
        agg += [f'#ifndef {mac}', f'#define {mac}(...)', '#endif']
    for t in tables:
        if t not in included:
            agg.append(f'#include "{family}/{t}"')
    agg.append('/* The row macros end with the table. */')
    agg += [f'#undef {mac}' for mac in fam.macros]
    write_lines(os.path.join(out, family, family + '.def'), agg)
    fam.write_core(out, ordered, members, rows_path, head, chead)
    # the traced routines and the checkers
    fam.write_sources(out, tables, members, rows_path, chead, frame)

