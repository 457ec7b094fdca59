"""Service records (service/routines.rows) to the family's table and code.

Called by rowgen.py for the service family. The records (their grammar is
in the head of service/routines.rows):

    serv calloc RVN_calloc -> rvn_serv_calloc: U64 U64 I32 = void *(uint64_t count, uint64_t size, int32_t alignment)
    forward lsame -> rvn_serv_lsame = rvn_int (const char *a, const char *b, int32_t la, int32_t lb)
    forward cdecl_xerbla -> xerbla core = void (const char *name, const rvn_int *pos, int32_t len)
    forward xerbla_ -> XERBLA_ undeclared = void (const char *name, const rvn_int *pos, int32_t len)
    hand rvn_set_exit_handler

It writes, under the output directory:

  service/service.def  the row table (RVN_SERV, RVN_SERV_C, RVN_FORWARD
                       rows, each after a #line naming its record) that the
                       service tests read;
  service/forwards.cpp every service entry and forward as plain assembly
                       after a #line back to its record: the loads of the
                       Fortran-convention names, then a tail jump through
                       the procedure linkage table;
  service/declarations.h, service/exports.list
                       each service entry's declarations, which
                       rvn_service.h includes: its C-convention name with
                       the record's prototype, then its Fortran-convention
                       names, each loaded argument taken at its address;
                       then each forward declared there, with its
                       record's prototype; and every exported name;
  service/core_entries.h
                       the core entries the service entries continue at,
                       each with the record's prototype, then the
                       forwards declared in the core only (core), which
                       rvn/core/service.h includes inside its extern "C";
  service/aux_declarations.h
                       the forwards marked aux (the LAPACK auxiliaries a
                       program may define itself: lsame, second, dsecnd,
                       xerbla), which rvn_lapack_aux.h includes, so that
                       rvn_service.h declares none of them.
A forward marked undeclared is declared in neither: a caller defines the
name to replace what it continues at.
"""
import os
import re

import surface
from surface import read_records, split_head, write_if_changed, write_lines

# The argument registers in order, at each load width, and its move.
REGISTERS = {'U64': ('%rdi', '%rsi', '%rdx', '%rcx', '%r8', '%r9'),
             'I32': ('%edi', '%esi', '%edx', '%ecx', '%r8d', '%r9d')}
MOVE = {'U64': 'movq', 'I32': 'movl'}
# The C types a load of each width reads: a 64-bit unsigned value or an
# address, a 32-bit value.
LOADED = {'U64': ('a uint64_t or an address', lambda t: t == 'uint64_t' or t.endswith('*')),
          'I32': ('an int32_t', lambda t: t == 'int32_t')}
PARAMETER = re.compile(r'(.*?[\w*])\s*\b(\w+)')
# The record heads, before the prototype: each record's form.
HEADS = ('serv', 'forward', 'hand')
USAGE = ('a record is serv name C-name -> core [C-core][: loads] = prototype, '
         'forward name -> target [core|aux|undeclared] = prototype or hand name')
# Where a forward is declared: the public header (no word), the core's
# header only, the auxiliaries' header of its own, or nowhere.
WHERE = ('core', 'aux', 'undeclared')


def parse(path):
    def head(rec, line):
        words = line.split()
        rec.what = words[0] if words else ''
        line, typed, prototype = line.partition(' = ')
        if typed and rec.what == 'hand':
            raise rec.err('only a serv or forward record states a prototype')
        if rec.what not in HEADS:
            raise rec.err('record head: ' + USAGE)
        # a serv record's loads are its arguments, left out with their ':'
        # where it loads none; the other records have none
        rec.fields, loads = split_head(rec, line, *surface.head_form('service ' + rec.what, USAGE),
                                       arguments=None if rec.what == 'serv' else False)
        if rec.what == 'forward':
            rec.fields, rec.where = rec.fields[:2], rec.fields[2]
            if rec.where is not None and rec.where not in WHERE:
                raise rec.err(f'forward {rec.fields[0]} {rec.where}: declared in the public header, or core, aux '
                              'or undeclared')
        rec.loads = loads.split()
        for w in rec.loads:
            if w not in REGISTERS:
                raise rec.err(f'load {w}: U64 or I32')
        if len(rec.loads) > len(REGISTERS['U64']):
            raise rec.err('more loads than argument registers')
        if rec.what != 'hand':
            prototype_of(rec, prototype)

    return read_records(path, surface.RecordError, head, one=True)[1]


def prototype_of(rec, text):
    """A serv or forward record's C prototype, 'result (type name, ...)' or
    'result (void)': rec.result and rec.params, (type, name) each; every
    load reads a parameter of its width."""
    m = re.fullmatch(r'(\S.*?)\s*\((.*)\)', text.strip())
    if not m:
        raise rec.err(f'a {rec.what} record ends with = its C prototype, result (type name, ...)')
    rec.result, params = m.groups()
    rec.params = []
    if params.strip() != 'void':
        for p in params.split(','):
            pm = PARAMETER.fullmatch(p.strip())
            if not pm:
                raise rec.err(f'parameter {p.strip()}: type name')
            rec.params.append(pm.groups())
    if len(rec.loads) > len(rec.params):
        raise rec.err('more loads than parameters')
    for w, (t, n) in zip(rec.loads, rec.params):
        what, loads = LOADED[w]
        if not loads(t):
            raise rec.err(f'load {w} of {n} ({t}): {w} loads {what}')


def c_params(rec):
    """A record's parameters as its prototype spells them."""
    return [surface.c_param(t, n) for t, n in rec.params] or ['void']


def declarations(rec, fortran):
    """A serv record's public declarations: the C-convention name with the
    record's prototype, then each Fortran-convention name, which takes each
    loaded parameter at its address."""
    name, cname = rec.fields[:2]
    c = c_params(rec)
    f = [surface.c_param(f'{t}const *' if t.endswith('*') else f'const {t} *', n)
         for t, n in rec.params[:len(rec.loads)]] + c[len(rec.loads):]
    return [surface.declaration(rec.result, cname, c)] + [surface.declaration(rec.result, v(name, name.upper()), f)
                                                         for v in fortran]


def core_entries(rec):
    """The core entries a serv record continues at, with its prototype."""
    return [surface.declaration(rec.result, core, c_params(rec)) for core in rec.fields[2:] if core]


def c_type(rec):
    """The function type of a record's prototype, the spaces of its
    spelling aside: (result, parameter types)."""
    spelled = lambda t: re.sub(r'\s*\*\s*', '*', ' '.join(t.split()))
    return spelled(rec.result), [spelled(t) for t, _ in rec.params]


def same_types(records):
    """A forward continues at a name of its own function type: refused when
    it continues at a record's name (another forward, a serv record's
    C-convention name or core entry) declared with another."""
    typed = {}
    for rec in records:
        if rec.what == 'forward':
            typed[rec.fields[0]] = rec
        elif rec.what == 'serv':
            typed.update((n, rec) for n in rec.fields[1:] if n)
    for rec in records:
        target = typed.get(rec.fields[1]) if rec.what == 'forward' else None
        if target is not None and c_type(target) != c_type(rec):
            raise rec.err(f'forward {rec.fields[0]}: {rec.fields[1]} is declared with another type')


def table_row(rec):
    if rec.what == 'forward':
        return 'RVN_FORWARD({}, {})'.format(*rec.fields)
    name, cname, core, ccore = rec.fields
    loads = ''.join(', ' + w for w in rec.loads)
    if ccore:
        return f'RVN_SERV_C({name}, {name.upper()}, {cname}, {core}, {ccore}{loads})'
    return f'RVN_SERV({name}, {name.upper()}, {cname}, {core}{loads})'


def assembly(names, loads, target):
    """One body under every name: the loads, then the tail jump."""
    text = ['\\t.text\\n\\t.p2align 4\\n']
    text += [f'.globl {n}\\n\\t.type {n}, @function\\n{n}:\\n' for n in names]
    for k, w in enumerate(loads):
        text.append(f'\\t{MOVE[w]} ({REGISTERS["U64"][k]}), {REGISTERS[w][k]}\\n')
    text.append(f'\\tjmp {target}@PLT\\n')
    text += [f'\\t.size {n}, .-{n}\\n' for n in names]
    return 'asm(' + '\n    '.join(f'"{t}"' for t in text) + ');'


def generate(root, out):
    records, rows_path, _, (fortran,) = surface.own_family(root, 'service', parse, 'SERV_F')
    gen = surface.generated_by('service')
    table = [f'/* {gen} */', TABLE_HEAD]
    src = [f'// {gen}', '// Each entry is a tail jump to the next name through the procedure linkage',
           '// table, so that any argument list and any result pass through untouched and',
           '// every hop stays interposable.', '']
    same_types(records)
    exports, seen, decls, entries, forwards = [], set(), [], [f'/* {gen} */'], {None: [], 'core': [], 'aux': []}
    for rec in records:
        line = surface.line_directive(rec, rows_path)
        if rec.what == 'hand':
            names = [rec.fields[0]]
        elif rec.what == 'forward':
            names = [rec.fields[0]]
            table += rec.comment + [line, table_row(rec)]
            src += [line, assembly(names, [], rec.fields[1])]
            forwards.get(rec.where, []).append(surface.declaration(rec.result, names[0], c_params(rec)))
        else:
            name, cname, core, ccore = rec.fields
            f_names = [v(name, name.upper()) for v in fortran]
            names = f_names + [cname]
            table += rec.comment + [line, table_row(rec)]
            src += [line, assembly(f_names, rec.loads, core), assembly([cname], [], ccore or core)]
            decls += declarations(rec, fortran)
            entries += core_entries(rec)
        for n in names:
            if n in seen:
                raise rec.err(n + ' twice')
            seen.add(n)
        exports += names
    write_lines(os.path.join(out, 'service', 'service.def'), table)
    write_lines(os.path.join(out, 'service', 'forwards.cpp'), src)
    surface.write_public(out, 'service', decls + forwards[None], exports)
    write_lines(os.path.join(out, 'service', 'core_entries.h'), entries + forwards['core'])
    write_if_changed(os.path.join(out, 'service', 'aux_declarations.h'), ''.join(d + '\n' for d in forwards['aux']))


TABLE_HEAD = '''/* Service entry points.

   RVN_SERV(name, NAME, C name, core entry, loads...)
     Fortran-convention variants rvn_<name>, RVN_<NAME>, rvn_<name>_ load
     the listed leading arguments through their addresses (U64: 64 bits,
     I32: 32 bits) and pass every other argument as received; the
     C-convention variant passes everything unchanged.
   RVN_SERV_C(name, NAME, C name, Fortran core entry, C core entry, loads...)
     as RVN_SERV, with a C-convention variant of its own core entry.
   RVN_FORWARD(exported name, target)
     an exported name whose only act is to continue at target. */'''
