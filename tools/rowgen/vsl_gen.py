"""Convolution and correlation records (vsl/routines.rows) to the family's
code.

Called by rowgen.py for the vsl family. One record states one operation
for both jobs and its precisions:

    Exec1D {s d c z} rvn_conv_exec: task:T1 x:DA xstride:S y:DA ystride:S z:DW zstride:S

It writes, under the output directory:

  vsl/conv.def          the rows (RVN_CONV(M, l, U, core, (kind, argument)
                        ...), each after a #line naming its record), which
                        the public header rvn_conv.h and the tests read
                        (the table ends with #undef RVN_CONV);
  vsl/conv_entries.cpp  every row's four names (the name sets CONV_C and
                        CONV_F of include/rvn/names.h) as plain extern "C"
                        definitions after a #line back to the record: each
                        takes its arguments into the call's 32-bit copies
                        (rvn::conv::Call, vsl/conv_frame.hpp), in argument
                        order, and enters the row's untraced row type
                        rvn_convrow_<M>, whose screen answers a refusal the
                        copies met and whose core calls the core entry;
  vsl/declarations.h    (empty: rvn_conv.h declares from the rows);
  vsl/exports.list      the four names of every row.
"""
import os
import re

from recordfile import write_if_changed

PRECISIONS = 'sdcz'
JOBS = (('Conv', 1), ('Corr', 2))
ELEMENT = {'s': ('float', 'F'), 'd': ('double', 'D'), 'c': ('RVN_Complex8', 'CX'), 'z': ('RVN_Complex16', 'Z')}
# Each kind: its C-convention type, its Fortran-convention type and how the
# name takes it (the step of the conv kinds of include/rvn/kinds.h).
KINDS = {
    'TP': ('rvn_conv_task *', 'rvn_conv_task *', 'ADDR'),
    'TN': ('rvn_conv_task', 'const rvn_conv_task *', 'TASKN'),
    'T1': ('rvn_conv_task', 'const rvn_conv_task *', 'TASK1'),
    'TV': ('rvn_conv_task', 'const rvn_conv_task *', 'TASKV'),
    'M': ('rvn_int', 'const rvn_int *', 'LOW'),
    'N': ('rvn_int', 'const rvn_int *', 'COUNT'),
    'A': ('const rvn_int *', 'const rvn_int *', 'NARROW'),
    'S': ('rvn_int', 'const rvn_int *', 'ONE'),
    'DA': (None, None, 'ADDR'),
    'DW': (None, None, 'ADDR'),
}
# What each step declares (the local a, from the argument n) and gives the core.
TAKE = {
    'ADDR': ('auto {a} = {n};', '{a}'),
    'TASKN': ('void* {a} = call_.counted_task(rvn::conv::handle({n}));', '{a}'),
    'TASK1': ('void* {a} = call_.one_dim_task(rvn::conv::handle({n}));', '{a}'),
    'TASKV': ('void* {a} = rvn::conv::handle({n});', '{a}'),
    'LOW': ('const int32_t {a} = rvn::conv::low32({n});', '{a}'),
    'COUNT': ('const int32_t {a} = call_.count(rvn::conv::low32({n}));', '{a}'),
    'NARROW': ('const int32_t* {a} = call_.narrow({n});', '{a}'),
    'ONE': ('const int32_t {a} = rvn::conv::low32({n});', '&{a}'),
}
CONSTANTS = {'job', 'dom', 'prec'}


def head(rec, line, rowgen):
    h, sep, argtext = line.partition(':')
    m = re.fullmatch(r'([A-Z]\w*)\s+\{([^}]*)\}\s+(\w+)', h.strip())
    if not sep or not m:
        raise rec.err('record head: Op {precisions} core: arguments')
    rec.template, precs, rec.core = m.groups()
    rec.precisions = precs.split()
    if rec.precisions != ['-']:
        for p in rec.precisions:
            if p not in PRECISIONS:
                raise rec.err('precision ' + p)
    rec.args = []
    for tok in argtext.split():
        if tok.startswith('='):
            v = tok[1:]
            if not (v.isdigit() or v in CONSTANTS):
                raise rec.err(f'constant {tok}: a number, =job, =dom or =prec')
            if v in CONSTANTS and rec.precisions == ['-'] and v != 'job':
                raise rec.err(f'{tok}: the operation has no precisions')
            rec.args.append(('K', v))
            continue
        name, _, kind = tok.partition(':')
        if not re.fullmatch(r'\w+', name) or kind not in KINDS:
            raise rec.err(f'argument {tok}: name:KIND, KIND one of {", ".join(KINDS)}')
        if kind in ('DA', 'DW') and rec.precisions == ['-']:
            raise rec.err(f'{name}: data of an operation without precisions')
        if any(n == name for k, n in rec.args if k != 'K'):
            raise rec.err(name + ' twice')
        rec.args.append((kind, name))


def parse(path, rowgen):
    return rowgen.clauseless_records(path, lambda rec, line: head(rec, line, rowgen), rowgen.RecordError)


class Member:
    def __init__(self, rec, job, code, p):
        self.rec = rec
        self.M = f'vsl{p}{job}{rec.template}'
        self.l = self.M.lower()
        self.U = self.M.upper()
        values = {'job': str(code), 'dom': '2' if p in 'cz' else '1', 'prec': '2' if p in 'dz' else '1'}
        self.args = []     # (kind of the row, name or value, C type, F type, step)
        for kind, n in rec.args:
            if kind == 'K':
                self.args.append(('K', values.get(n, n), None, None, 'CONST'))
            elif kind in ('DA', 'DW'):
                t, k = ELEMENT[p]
                t = (t if kind == 'DW' else 'const ' + t) + ' *'
                self.args.append((f'{kind}_{p}', n, t, t, 'ADDR'))
            else:
                c, f, step = KINDS[kind]
                self.args.append((kind, n, c, f, step))


def members_of(records):
    """Job by job; consecutive records whose operations start with the same
    word, precision by precision."""
    groups = []
    for rec in records:
        word = re.match(r'[A-Z][a-z]*', rec.template).group(0)
        if groups and groups[-1][0] == word and groups[-1][1][0].precisions == rec.precisions:
            groups[-1][1].append(rec)
        else:
            groups.append((word, [rec]))
    out = []
    for job, code in JOBS:
        for _, recs in groups:
            precs = recs[0].precisions
            for p in ([''] if precs == ['-'] else precs):
                out += [Member(rec, job, code, p) for rec in recs]
    return out


def entry_source(m, name, f, rowgen):
    params = ', '.join(rowgen.c_param(a[3] if f else a[2], a[1]) for a in m.args if a[0] != 'K')
    out = [f'extern "C" RVN_EXPORT int32_t {name}({params}) {{', '  rvn::conv::Call call_;']
    gives = []
    for i, (kind, n, _, _, step) in enumerate(m.args):
        if step == 'CONST':
            gives.append(n)
            continue
        take, give = TAKE[step]
        out.append('  ' + take.format(a=f'a{i}', n=n))
        gives.append(give.format(a=f'a{i}'))
    out += [f'  return rvn::enter<rvn_convrow_{m.M}>(rvn::Untraced{{}}, &call_, {", ".join(gives)});', '}']
    return out


def generate(root, out, rowgen):
    records, rows_path, _, (c_names, f_names) = rowgen.own_family(root, 'vsl', parse, 'CONV_C', 'CONV_F')
    members = members_of(records)
    seen = set()
    for m in members:
        if m.M in seen:
            raise m.rec.err(m.M + ' twice')
        seen.add(m.M)
    gen = rowgen.generated_by('vsl')
    exports, table = [], [f'/* {gen} */']
    src = [f'// {gen}', '#include "vsl/conv_frame.hpp"', '']
    for m in members:
        line = rowgen.line_directive(m.rec, rows_path)
        cn = [n(m.M) for n in c_names]
        fn = [n(m.l, m.U) for n in f_names]
        exports += cn + fn
        table += [line, f'RVN_CONV({m.M}, {m.l}, {m.U}, {m.rec.core}, ' +
                  ', '.join(f'({k}, {n})' for k, n, _, _, _ in m.args) + ')']
        src += [line, 'namespace {', f'struct rvn_convrow_{m.M} {{', '  using result = int32_t;',
                '  static constexpr rvn::Hook hook = rvn::Hook::none;', '  template <class... A>',
                '  [[gnu::always_inline]] static bool screen(int32_t& status, const rvn::conv::Call* call, A...) {',
                '    return !call->refused() || rvn::answer(status, call->refusal());', '  }',
                '  template <class... A>',
                '  [[gnu::always_inline]] static int32_t core(const rvn::conv::Call*, A... a) {', line,
                f'    return {m.rec.core}(a...);', '  }', '};', '}  // namespace']
        for name in cn:
            src += [line] + entry_source(m, name, False, rowgen)
        for name in fn:
            src += [line] + entry_source(m, name, True, rowgen)
    rowgen.write_public(out, 'vsl', [], exports)
    write_if_changed(os.path.join(out, 'vsl', 'conv.def'), '\n'.join(table + ['#undef RVN_CONV']) + '\n')
    write_if_changed(os.path.join(out, 'vsl', 'conv_entries.cpp'), '\n'.join(src) + '\n')
