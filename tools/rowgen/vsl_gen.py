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

from recordfile import read_records, write_if_changed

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


TABLES = ('conv.def', 'streams.def')
# Each kind of a stream record: C-convention type, Fortran-convention type,
# read rule, the body's value type (the vsl kinds of include/rvn/kinds.h).
SKINDS = {
    'H': ('void *', 'void *const *', 'VAL', 'void *'),
    'HP': ('void **', 'void **', 'ADDR', 'void **'),
    'N': ('rvn_int', 'const rvn_int *', 'VAL', 'rvn_int'),
    'NL': ('rvn_int', 'const rvn_int *', 'LOW', 'rvn_int'),
    'SEED': ('rvn_int', 'const rvn_int *', 'SEED', 'const rvn_int *'),
    'R_s': ('float', 'const float *', 'VAL', 'float'),
    'R_d': ('double', 'const double *', 'VAL', 'double'),
    'IN_s': ('const float *', 'const float *', 'ADDR', 'const float *'),
    'IN_d': ('const double *', 'const double *', 'ADDR', 'const double *'),
    'IBUF': ('const uint32_t *', 'const uint32_t *', 'ADDR', 'const uint32_t *'),
    'A': ('void *', 'void *', 'ADDR', 'void *'),
    'AC': ('const void *', 'const void *', 'ADDR', 'const void *'),
    'FN': ('void *', 'void *', 'ADDR', 'void *'),
    'FNAME': ('const char *', 'const char *', 'FNAME', 'const char *'),
}
C_VALUE = {'VAL': '{}', 'LOW': '{}', 'ADDR': '{}', 'SEED': '&{}', 'FNAME': '{}, -1'}
F_VALUE = {'VAL': '*{}', 'LOW': 'rvn::vsl::read_low32({})', 'ADDR': '{}', 'SEED': '{}', 'FNAME': '{}, rvn_hidden_len'}


def stream_head(rec, line, rowgen):
    rec.table = 'streams.def'
    (rec.template, rec.kernel, dyn) = rowgen.named_head(rec, line, r'(vsl\w+) -> (\w+)( dyn)?',
                                                        'name -> kernel [dyn]: arguments', SKINDS)
    rec.dyn = bool(dyn)
    rec.checks, rec.kargs = [], None


def stream_clause(rec, text):
    key, _, val = text.partition(':')
    val = val.strip()
    if key == 'check':
        m = re.fullmatch(r'stream (\d+) (.+)', val) or re.fullmatch(r'if (\d+) (-\d+) (.+)', val)
        if not m:
            raise rec.err('check: stream POSITION HANDLE | if POSITION STATUS CONDITION')
        rec.checks.append(('STREAM', m.group(2), m.group(1)) if val.startswith('stream') else
                          ('IF', m.group(3), m.group(1), m.group(2)))
    elif key == 'kernel' and val and rec.kargs is None:
        rec.kargs = val
    else:
        raise rec.err('clause ' + text + ': check: or one kernel:')


def parse(path, rowgen):
    def record(rec, line):
        if rec.table == 'conv.def':
            head(rec, line, rowgen)
        else:
            stream_head(rec, line, rowgen)

    def clause(rec, text):
        if rec.table != 'streams.def':
            raise rec.err('the conv records take no clauses')
        stream_clause(rec, text)
    return read_records(path, rowgen.RecordError, record, clause, tables=TABLES)[1]


def stream_source(rec, line, f_names):
    M = rec.template
    hidden = any(k == 'FNAME' for _, k in [(a.name, a.kind) for a in rec.args])
    bp = ', '.join(f'{SKINDS[a.kind][3]} {a.name}' + (f', int32_t {a.name}_len' if a.kind == 'FNAME' else '')
                   for a in rec.args)
    ba = ', '.join(a.name + (f', {a.name}_len' if a.kind == 'FNAME' else '') for a in rec.args)
    kargs = rec.kargs or ', '.join(a.name for a in rec.args)
    out = [line, 'namespace {', f'[[maybe_unused]] constinit rvn::vsl::Cache rvn_vsl_cache_{M}{{nullptr}};',
           f'struct rvn_vslrow_{M} {{', '  using result = int32_t;',
           f'  static constexpr rvn::Hook hook = rvn::Hook::{"dynamic" if rec.dyn else "none"};',
           f'  static constexpr char row_name_[] = "{M}";',
           f'  [[gnu::always_inline]] static bool screen(int32_t& status_, rvn::vsl::Cache*, {bp}) {{']
    for c in rec.checks:
        out.append(line)
        if c[0] == 'IF':
            out.append(f'    if ({c[1]}) return rvn::answer(status_, rvn::vsl::refuse(row_name_, {c[2]}, {c[3]}));')
        else:
            out += [f'    if (const int32_t st_ = rvn_vml_service_IsStreamValid({c[1]}); st_ < 0) [[unlikely]]',
                    f'      return rvn::answer(status_, rvn::vsl::refuse(row_name_, {c[2]}, st_));']
    out += ['    return true;', '  }',
            f'  [[gnu::always_inline]] static int32_t core(rvn::vsl::Cache* cache_, {bp}) {{', line,
            f'    return rvn::vsl::call(*cache_, "{rec.kernel}", {kargs});', '  }', '};',
            f'inline int32_t rvn_vsl_body_{M}(rvn::vsl::Cache& cache_, {bp}) {{',
            f'  return rvn::enter<rvn_vslrow_{M}>(rvn::Untraced{{}}, &cache_, {ba});', '}', '}  // namespace']
    c_params = ', '.join(f'{SKINDS[a.kind][0]} {a.name}' for a in rec.args)
    f_params = ', '.join(f'{SKINDS[a.kind][1]} {a.name}' for a in rec.args) + (', int32_t rvn_hidden_len' if hidden else '')
    cv = ', '.join(C_VALUE[SKINDS[a.kind][2]].format(a.name) for a in rec.args)
    fv = ', '.join(F_VALUE[SKINDS[a.kind][2]].format(a.name) for a in rec.args)
    out += [line, f'extern "C" RVN_EXPORT int32_t {M}({c_params}) {{',
            f'  return rvn_vsl_body_{M}(rvn_vsl_cache_{M}, {cv});', '}']
    for n in f_names:
        out += [line, f'extern "C" RVN_EXPORT int32_t {n(M.lower(), M.upper())}({f_params}) {{',
                f'  return rvn_vsl_body_{M}(rvn_vsl_cache_{M}, {fv});', '}']
    return out


def stream_row(rec):
    M = rec.template
    hidden = any(a.kind == 'FNAME' for a in rec.args)
    checks = ', '.join('(' + ', '.join(c) + ')' for c in rec.checks) or '(NONE)'
    kargs = rec.kargs or ', '.join(a.name for a in rec.args)
    return (f'RVN_VSL({M}, {M.lower()}, {M.upper()}, STREAM, {rec.kernel}, {"DYN" if rec.dyn else "NONE"}, '
            f'{"HIDDEN" if hidden else "PLAIN"}, ({checks}), ({kargs}), ' +
            ', '.join(f'({a.kind}, {a.name})' for a in rec.args) + ')')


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
    records, rows_path, _, (c_names, f_names, vsl_f) = rowgen.own_family(root, 'vsl', parse, 'CONV_C', 'CONV_F',
                                                                         'VSL_F')
    streams = [r for r in records if r.table == 'streams.def']
    members = members_of([r for r in records if r.table == 'conv.def'])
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
    seen = set()
    stab, ssrc = [f'/* {gen} */'], [f'// {gen}', '#include "vsl/frame.hpp"', '']
    for rec in streams:
        if rec.template in seen:
            raise rec.err(rec.template + ' twice')
        seen.add(rec.template)
        line = rowgen.line_directive(rec, rows_path)
        exports += [rec.template] + [n(rec.template.lower(), rec.template.upper()) for n in vsl_f]
        stab += [line, stream_row(rec)]
        ssrc += stream_source(rec, line, vsl_f)
    write_if_changed(os.path.join(out, 'vsl', 'streams.def'), '\n'.join(stab) + '\n')
    write_if_changed(os.path.join(out, 'vsl', 'stream_entries.cpp'), '\n'.join(ssrc) + '\n')
    rowgen.write_public(out, 'vsl', [], exports)
    write_if_changed(os.path.join(out, 'vsl', 'conv.def'), '\n'.join(table + ['#undef RVN_CONV']) + '\n')
    write_if_changed(os.path.join(out, 'vsl', 'conv_entries.cpp'), '\n'.join(src) + '\n')
