"""Convolution and correlation, stream, distribution and statistics
records (vsl/routines.rows) to the family's code.

Called by rowgen.py for the vsl family. One record states one operation
for both jobs and its precisions:

    Exec1D {s d c z} rvn_conv_exec: task:T1 x:DA xstride:S y:DA ystride:S z:DW zstride:S

It writes, under the output directory:

  vsl/conv.def          the rows (RVN_CONV(M, l, U, core, (kind, argument)
                        ...), each after a #line naming its record), which
                        the tests read (the table ends with #undef
                        RVN_CONV);
  vsl/conv_declarations.h
                        every row's four names as plain declarations, in
                        the rows' order, which the public header rvn_conv.h
                        includes;
  vsl/conv_entries.cpp  every row's four names (the name sets CONV_C and
                        CONV_F of include/rvn/names.h) as plain extern "C"
                        definitions after a #line back to the record: each
                        takes its arguments into the call's 32-bit copies
                        (rvn::conv::Call, vsl/conv_frame.hpp), in argument
                        order, and enters the row's untraced row type
                        rvn_convrow_<M>, whose screen answers a refusal the
                        copies met and whose core calls the core entry;
  vsl/declarations.h    the stream, distribution and statistics names,
                        which rvn_vsl.h includes;
  vsl/exports.list      the four names of every row, then the stream,
                        distribution and statistics names;
  vsl/streams.def, vsl/stream_entries.cpp
                        the stream records' rows and entries (an entry
                        without arguments keeps its body out of line, its
                        names only jump to it; a hand record, an entry
                        written in vsl/, is only declared and exported
                        under its one name);
  vsl/rng_entries.cpp   the distributions (the [rng.def] records): per
                        name and precision its row type, out-of-line body
                        and three names, as plain code;
  vsl/ss_entries.cpp    the statistics tasks ([ss.def]), the same way,
                        each name with a kernel cache of its own;
  vsl/ss_hand.inc       the names of the [ss.def] records with a hand body
                        (the compute routines), each calling the body
                        template of vsl/ss.cpp for its precision and place,
                        which vsl/ss.cpp includes at its end;
  vsl/ss_groups.hpp     the compute groups ([compute.def]) that
                        vsl/ss.cpp reads: their estimate bits in order,
                        those of the groups exempt from the observation
                        checks and each precision's kernel names.
"""
import os
import re

import checkterms
import surface
import vocabulary
from surface import read_records, split_head, template_precisions, write_if_changed, write_lines

PRECISIONS = 'sdcz'
JOBS = (('Conv', 1), ('Corr', 2))
# Each kind of a convolution record (the vocabulary's [conv.entry_kinds],
# kinds.h's RVN_CVKIND_ rows): its C-convention type, its Fortran-convention
# type and how the name takes it; DA and DW, the precision's data, stand
# for their rows DA_<p>, DW_<p>, and a constant for K.
CONV_ROWS = vocabulary.entry_kinds('conv')
KINDS = {k: v for k, v in CONV_ROWS.items() if '_' not in k and k != 'K'}
KINDS.update(DA=None, DW=None)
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


def head(rec, line):
    (rec.template, precs, rec.core), argtext = split_head(rec, line, *surface.head_form('vsl conv'))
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


TABLES = ('conv.def', 'streams.def', 'rng.def', 'ss.def', 'compute.def')
# Each kind of a stream, distribution or statistics record (the
# vocabulary's [entries.entry_kinds], but for data fitting's own):
# C-convention type, Fortran-convention type, read rule (what the entry's
# body receives), the body's value type.
SKINDS = {k: v for k, v in vocabulary.entry_kinds('entries').items() if k not in ('N0', 'RW', 'RC')}
C_VALUE = {'VAL': '{}', 'LOW': '{}', 'ADDR': '{}', 'SEED': '&{}', 'FNAME': '{}, -1'}
F_VALUE = {'VAL': '*{}', 'LOW': 'rvn::vsl::read_low32({})', 'ADDR': '{}', 'SEED': '{}', 'FNAME': '{}, rvn_hidden_len'}



def stream_head(rec, line):
    rec.table = 'streams.def'
    rec.checks, rec.kargs, rec.dyn, rec.kernel = [], None, False, None
    rec.hand = line.split(None, 1)[:1] == ['hand']
    if rec.hand:
        # written in vsl/: only its one name is declared and exported
        (rec.template,) = surface.named_head(rec, line, *surface.head_form('vsl hand'), SKINDS)
        return
    (rec.template, rec.kernel, dyn) = surface.named_head(rec, line, *surface.head_form('vsl stream'), SKINDS)
    rec.dyn = bool(dyn)


# The handle a stream check of an argument reads, by the argument's kind.
STREAM_HANDLE = {'H': '{}', 'HS': '{0} ? *{0} : nullptr'}
STREAM_CHECKS = 'check: stream ARG | stream POSITION HANDLE | if ARG STATUS CONDITION | if POSITION STATUS CONDITION'


def check_position(rec, at, expr):
    """The argument place of a check (from 1): at is the argument's name,
    or a position spelled where it cannot be derived, which must agree
    with the place of the one argument expr names, if it names one."""
    names = [a.name for a in rec.args]
    if not at.isdigit():
        if at not in names:
            raise rec.err(f'check: no argument {at}')
        return names.index(at) + 1
    named = [n for n in dict.fromkeys(re.findall(r'(?<![\w:.>])[A-Za-z_]\w*', expr)) if n in names]
    if len(named) == 1 and names.index(named[0]) + 1 != int(at):
        raise rec.err(f'check: position {at}, but {named[0]} is argument {names.index(named[0]) + 1}: '
                      f'name the argument')
    if not 1 <= int(at) <= len(names):
        raise rec.err(f'check: position {at} of {len(names)} arguments')
    return int(at)


def check_status(rec, status):
    """A check's status: a name of the family's statuses ([statuses] of the
    vocabulary), or a number none of them names."""
    try:
        statuses = vocabulary.statuses('vsl')
    except vocabulary.VocabularyError as e:
        raise rec.err(str(e))
    if re.fullmatch(r'-?\d+', status):
        named = [n for n, v in statuses.items() if v == int(status)]
        if named:
            raise rec.err(f'check: status {status}: write {named[0]}')
        return status
    if status not in statuses:
        raise rec.err(f'check: status {status} is not one of ' + ', '.join(statuses))
    return str(statuses[status])


def stream_clause(rec, text):
    key, _, val = text.partition(':')
    val = val.strip()
    if rec.hand:
        raise rec.err(f'clause {text}: an entry written by hand takes no clauses')
    if key == 'check':
        m = (re.fullmatch(r'(stream) (\w+)()()', val) or re.fullmatch(r'(stream) (\d+)() (.+)', val) or
             re.fullmatch(r'(if) (\w+) (-?\w+) (.+)', val))
        if not m:
            raise rec.err(STREAM_CHECKS)
        op, at, status, expr = m.groups()
        if op == 'stream' and not expr:
            kind = next((a.kind for a in rec.args if a.name == at), None)
            if kind not in STREAM_HANDLE:
                raise rec.err(f'check: stream {at}: no stream argument (' + ', '.join(STREAM_HANDLE) + ')')
            expr = STREAM_HANDLE[kind].format(at)
        pos = str(check_position(rec, at, expr))
        rec.checks.append(('STREAM', expr, pos) if op == 'stream' else ('IF', expr, pos, check_status(rec, status)))
    elif key == 'kernel' and val and rec.kargs is None:
        rec.kargs = val
    else:
        raise rec.err('clause ' + text + ': check: or one kernel:')


# A distribution's parameters: the kinds of a record, R and IN standing for
# the precision's real parameter and input array.
RNG_KINDS = ('R', 'IN', 'N', 'I32')
RNG_PRECISIONS = 'sdi'
# Every distribution takes these first; the generator writes their checks.
RNG_LEAD = (('method', 'N'), ('stream', 'H'), ('n', 'N'), ('r', None))
RNG_TESTS = checkterms.ADMITTED['distributions']


def rng_head(rec, line):
    rec.template, precs, methods, accurate = surface.named_head(
        rec, line, *surface.head_form('vsl rng'), RNG_KINDS)
    rec.precisions = template_precisions(rec, rec.template, precs, RNG_PRECISIONS)
    rec.methods, rec.accurate = int(methods), bool(accurate)
    rec.params, rec.names = rec.args, [n for n, _ in RNG_LEAD] + [a.name for a in rec.args]
    for a in rec.params:
        if a.name in rec.names[:len(RNG_LEAD)]:
            raise rec.err(a.name + ' twice')
    rec.checks, rec.kargs, rec.width, rec.output, rec.alias = [], None, None, None, None


def rng_clause(rec, text):
    key, _, val = text.partition(':')
    val = val.strip()
    if key == 'check' and val:
        for c in val.split(';'):
            op, arg, expr = surface.parse_check(rec, c.strip())
            if op not in RNG_TESTS:
                raise rec.err(f'check {op}: a distribution tests ' + ', '.join(RNG_TESTS))
            if arg not in rec.names[len(RNG_LEAD):]:
                raise rec.err(f'check {op} names no parameter {arg}')
            if op == 'if' and not expr:
                raise rec.err(f'check if {arg} needs a condition')
            rec.checks.append((surface.test_condition(op, arg, expr, None, None), rec.names.index(arg) + 1, rec.at))
    elif key in ('kernel', 'width', 'output', 'alias') and val and getattr(rec, key if key != 'kernel' else 'kargs') is None:
        if key == 'output' and val not in ('OUT_u', 'OUT_u64'):
            raise rec.err('output: OUT_u or OUT_u64')
        setattr(rec, key if key != 'kernel' else 'kargs', val)
    else:
        raise rec.err('clause ' + text + ': check:, or one kernel:, width:, output:, alias:')


# A statistics task's arguments: IN and OUT stand for the precision's input
# and output arrays.
SS_KINDS = ('H', 'HS', 'N', 'U64', 'INI', 'AC', 'IN', 'OUT')


def ss_head(rec, line):
    rec.template, precs, rec.op, rec.hand, width = surface.named_head(
        rec, line, *surface.head_form('vsl ss'), SS_KINDS)
    rec.precisions = template_precisions(rec, rec.template, precs, 'dsi')
    rec.width = bool(width)
    if rec.hand and rec.width:
        raise rec.err(f'hand {rec.hand}: the body is given the arguments alone, no + width')
    if rec.hand and rec.precisions == ['']:
        raise rec.err(f'hand {rec.hand}: the body is a template of the precision, a name with ?')
    for a in rec.args:
        if a.kind in ('IN', 'OUT') and not set(rec.precisions) <= set('ds'):
            raise rec.err(f'{a.name}: data of a task without a data precision')


def compute_head(rec, line):
    m = re.fullmatch(r'(\w+) (0x[0-9a-f]+)( exempt)?( alone)?', line.strip())
    if not m:
        raise rec.err('record: KERNEL MASK [exempt] [alone]')
    rec.template, rec.mask, exempt, alone = m.groups()
    rec.exempt, rec.alone = bool(exempt), bool(alone)


def parse(path):
    def record(rec, line):
        if rec.table == 'conv.def':
            head(rec, line)
        elif rec.table == 'rng.def':
            rng_head(rec, line)
        elif rec.table == 'ss.def':
            ss_head(rec, line)
        elif rec.table == 'compute.def':
            compute_head(rec, line)
        else:
            stream_head(rec, line)

    def clause(rec, text):
        if rec.table == 'rng.def':
            return rng_clause(rec, text)
        if rec.table != 'streams.def':
            raise rec.err(f'the {rec.table[:-4]} records take no clauses')
        stream_clause(rec, text)
    return read_records(path, surface.RecordError, record, clause, tables=TABLES)[1]


def listed(*parts):
    """The parts that are not empty, comma-separated: a parameter or
    argument list whose record part may be empty (an entry without
    arguments)."""
    return ', '.join(p for p in parts if p)


def conventions(args):
    """The parameters of a name and the values it hands on, in the C and
    then the Fortran convention (a file name's hidden length left out)."""
    return [(', '.join(f'{SKINDS[a.kind][f]} {a.name}' for a in args),
             ', '.join(value[SKINDS[a.kind][2]].format(a.name) for a in args))
            for f, value in ((0, C_VALUE), (1, F_VALUE))]


def stream_source(rec, line, f_names, per_name=False):
    """A stream or task entry: its row type, body and three names. A
    stream entry's names share one kernel cache; per_name (the statistics
    tasks) gives each name a cache of its own."""
    M = rec.template
    hidden = any(k == 'FNAME' for _, k in [(a.name, a.kind) for a in rec.args])
    bp = ', '.join(f'{SKINDS[a.kind][3]} {a.name}' + (f', int32_t {a.name}_len' if a.kind == 'FNAME' else '')
                   for a in rec.args)
    ba = ', '.join(a.name + (f', {a.name}_len' if a.kind == 'FNAME' else '') for a in rec.args)
    kargs = rec.kargs or ', '.join(a.name for a in rec.args)
    out = [line, 'namespace {'] + ([] if per_name else [f'[[maybe_unused]] constinit rvn::vsl::Cache rvn_vsl_cache_{M}{{nullptr}};'])
    out += [f'struct rvn_vslrow_{M} {{', '  using result = int32_t;',
           f'  static constexpr rvn::Hook hook = rvn::Hook::{"dynamic" if rec.dyn else "none"};',
           f'  static constexpr char row_name_[] = "{M}";',
           f'  [[gnu::always_inline]] static bool screen({listed("int32_t& status_", "rvn::vsl::Cache*", bp)}) {{']
    for c in rec.checks:
        out.append(line)
        if c[0] == 'IF':
            out.append(f'    if ({c[1]}) return rvn::answer(status_, rvn::vsl::refuse(row_name_, {c[2]}, {c[3]}));')
        else:
            out += [f'    if (const int32_t st_ = rvn_vml_service_IsStreamValid({c[1]}); st_ < 0) [[unlikely]]',
                    f'      return rvn::answer(status_, rvn::vsl::refuse(row_name_, {c[2]}, st_));']
    out += ['    return true;', '  }',
            f'  [[gnu::always_inline]] static int32_t core({listed("rvn::vsl::Cache* cache_", bp)}) {{', line,
            f'    return rvn::vsl::call({listed("*cache_", chr(34) + rec.kernel + chr(34), kargs)});', '  }', '};',
            # with no argument to read, every name only jumps to one body
            ('' if rec.args else 'RVN_NOINLINE ') + f'inline int32_t rvn_vsl_body_{M}({listed("rvn::vsl::Cache& cache_", bp)}) {{',
            f'  return rvn::enter<rvn_vslrow_{M}>({listed("rvn::Untraced{}", "&cache_", ba)});', '}', '}  // namespace']
    (c_params, cv), (f_params, fv) = conventions(rec.args)
    f_params = listed(f_params, 'int32_t rvn_hidden_len' if hidden else '')
    own = ['  static constinit rvn::vsl::Cache cache_{nullptr};'] if per_name else []
    cache = 'cache_' if per_name else f'rvn_vsl_cache_{M}'
    for name, params, values in [(M, c_params, cv)] + [(n(M.lower(), M.upper()), f_params, fv) for n in f_names]:
        out += [line, f'extern "C" RVN_EXPORT int32_t {name}({params}) {{'] + own
        out += [f'  return rvn_vsl_body_{M}({listed(cache, values)});', '}']
    return out


def hand_source(m, line, f_names):
    """A task routine whose body is written by hand (hand BODY): each of
    its three names reads its arguments as its kinds say and calls the
    template BODY<'p', i> of vsl/ss.cpp, p the precision and i the name's
    place (0 the C-convention name, then the Fortran-convention names in
    the name set's order), so that every name may keep state of its own."""
    (c_params, cv), (f_params, fv) = conventions(m.args)
    T = m.template
    out = []
    for i, (name, params, values) in enumerate([(T, c_params, cv)] + [(n(T.lower(), T.upper()), f_params, fv)
                                                                      for n in f_names]):
        out += [line, f'extern "C" RVN_EXPORT int32_t {name}({params}) {{',
                f"  return {m.rec.hand}<'{m.precision}', {i}>({values});", '}']
    return out


def standin_editors(records, rows_path, gen):
    """The stand-in's editor kernels, from the [ss.def] records named
    vsl?SSEdit* other than the task editor (which sets a field by its code):
    per record and precision the kernel the layer's call names, its
    parameters the record's names in the record's order, each set into the
    field the hand-written struct of the kernel's own operation (EditRCov,
    ...) gives for that name, so that a parameter renamed or added in the
    records fails to compile. Included by the stand-in's ss_task.cpp."""
    out = [f'// {gen}']
    edits = [r for r in records if r.table == 'ss.def' and r.template.startswith('vsl?SSEdit')
             and r.template != 'vsl?SSEditTask']
    for m in in_precision_order(edits, lambda r, p: SsMember(r, p)):
        task, names = m.rec.args[0].name, [a.name for a in m.rec.args[1:]]
        fields = m.kernel[len(f'__vsl{m.precision}SS'):]
        out += [surface.line_directive(m.rec, rows_path),
                f'RVN_RNG_EXPORT int32_t {m.kernel}(void* {task}, ' + ', '.join(f'void* {n}' for n in names) + ') {',
                f'  return set_named({task}, {{' + ', '.join(f'{{{fields}::{n}, {n}}}' for n in names) + '});', '}']
    return '\n'.join(out) + '\n'


def stream_row(rec):
    M = rec.template
    hidden = any(a.kind == 'FNAME' for a in rec.args)
    checks = ', '.join('(' + ', '.join(c) + ')' for c in rec.checks) or '(NONE)'
    kargs = rec.kargs or ', '.join(a.name for a in rec.args)
    return (f'RVN_VSL({M}, {M.lower()}, {M.upper()}, STREAM, {rec.kernel}, {"DYN" if rec.dyn else "NONE"}, '
            f'{"HIDDEN" if hidden else "PLAIN"}, ({checks}), ({kargs})' +
            ''.join(f', ({vocabulary.row_letter(a.kind)}, {a.name})' for a in rec.args) + ')')


class RngMember:
    """A distribution of one precision: its name, kernel, the (argument,
    kind) list, the first four included."""

    def __init__(self, rec, p):
        self.rec = rec
        self.M = rec.template.replace('?', p)
        self.kernel = '_vsl' + self.M[1:]
        lead = [(n, k or rec.output or 'OUT_' + p) for n, k in RNG_LEAD]
        self.args = lead + [(a.name, a.kind + '_' + p if a.kind in ('R', 'IN') else a.kind) for a in rec.params]


def typed(args, facet):
    return ', '.join(f'{SKINDS[k][facet]} {n}' for n, k in args)


def rng_source(m, line, rows_path, f_names):
    """A distribution's row type, its out-of-line body and its names: the
    checks every distribution makes, in order (a count of 0 answers 0 after
    the first three), then its own; the kernel drawn in chunks of a 32-bit
    count, the output advancing by the values drawn (done_) times the
    width."""
    rec, M = m.rec, m.M
    bp = typed(m.args, 3)

    def refuse(cond, pos, at=line):
        return [at, f'    if ({cond}) return rvn::answer(status_, rvn::vsl::refuse(row_name_, {pos}, -3));']
    out = [line, 'namespace {', f'constinit rvn::vsl::Cache rvn_vsl_cache_{M}{{nullptr}};',
           f'struct rvn_vslrow_{M} {{', '  using result = int32_t;', '  static constexpr rvn::Hook hook = rvn::Hook::none;',
           f'  static constexpr char row_name_[] = "{M}";',
           f'  [[gnu::always_inline]] static bool screen(int32_t& status_, rvn::vsl::Cache*, {bp}) {{']
    out += refuse('method < 0', 1)
    out += [line, '    if (const int32_t st_ = rvn_vml_service_IsStreamValid(stream); st_ < 0) [[unlikely]]',
            '      return rvn::answer(status_, rvn::vsl::refuse(row_name_, 2, st_));']
    out += refuse('n < 0', 3) + [line, '    if (n == 0) return rvn::answer(status_, 0);'] + refuse('r == nullptr', 4)
    out += refuse(f'!rvn::vsl::method_known(method, {rec.methods}, {"true" if rec.accurate else "false"})', 1)
    for cond, pos, no in rec.checks:
        out += refuse(cond, pos, f'#line {no} "{rows_path}"')
    kargs = rec.kargs if rec.kargs is not None else ', '.join(n for n, _ in m.args[len(RNG_LEAD):])
    at = 'r + done_' + (f' * {rec.width}' if rec.width else '')
    out += ['    return true;', '  }',
            f'  [[gnu::always_inline]] static int32_t core(rvn::vsl::Cache* cache_, {bp}) {{', line,
            f'    void* k_ = rvn::vsl::kernel(*cache_, "{m.kernel}");', '    if (k_ == nullptr) return RVN_VSL_NO_KERNEL;',
            '    return rvn::vsl::in_chunks(n, [&](rvn_int done_, int32_t count_) {',
            f'      return rvn::vsl::invoke(k_, rvn::vsl::low32(method), stream, count_, {at}' +
            (f', {kargs}' if kargs else '') + ');', '    });', '  }', '};',
            '// out of line: the names only read their arguments and jump',
            f'RVN_NOINLINE inline int32_t rvn_vsl_body_{M}(rvn::vsl::Cache& cache_, {bp}) {{',
            f'  return rvn::enter<rvn_vslrow_{M}>(rvn::Untraced{{}}, &cache_, {", ".join(n for n, _ in m.args)});',
            '}', '}  // namespace']
    cv = ', '.join(C_VALUE[SKINDS[k][2]].format(n) for n, k in m.args)
    fv = ', '.join(F_VALUE[SKINDS[k][2]].format(n) for n, k in m.args)
    for name, params, values in [(M, typed(m.args, 0), cv)] + [(f(M.lower(), M.upper()), typed(m.args, 1), fv)
                                                              for f in f_names]:
        out += [line, f'extern "C" RVN_EXPORT int32_t {name}({params}) {{',
                f'  return rvn_vsl_body_{M}(rvn_vsl_cache_{M}, {values});', '}']
    if rec.alias:
        out += [line, f'extern "C" RVN_EXPORT int32_t {rec.alias}({typed(m.args, 0)}) {{',
                f'  return rvn_vsl_body_{M}(rvn_vsl_cache_{M}, {", ".join(n for n, _ in m.args)});', '}']
    return out


def declarations(name, args, f_names):
    """The C-convention name and the Fortran-convention names of an entry
    taking args (an FNAME argument's hidden length last)."""
    c = [surface.c_param(SKINDS[k][0], n) for n, k in args] or ['void']
    f = [surface.c_param(SKINDS[k][1], n) for n, k in args] + (['int32_t'] if any(k == 'FNAME' for _, k in args) else [])
    f = f or ['void']
    return [surface.declaration('int32_t', name, c)] + [surface.declaration('int32_t', n(name.lower(), name.upper()), f)
                                                       for n in f_names]


class SsMember:
    """A statistics task routine of one precision, as a stream entry
    without checks: its name, kernel, arguments and what the kernel gets."""

    def __init__(self, rec, p):
        self.rec, self.precision = rec, p
        self.template = rec.template.replace('?', p)
        op = rec.op or self.template[len('vsl') + len(p) + len('SS'):]
        self.kernel = f'__vsl{p}SS{op}'
        self.args = [surface.Arg(a.name, a.kind + '_' + p if a.kind in ('IN', 'OUT') else a.kind, False)
                     for a in rec.args]
        self.dyn, self.checks = False, []
        # creation hands the kernel the integer-width flag 1 last
        self.kargs = ', '.join([a.name for a in rec.args] + ['int32_t{1}']) if rec.width else None


def in_precision_order(records, member):
    """Precision by precision, as the records first give them."""
    order = []
    for rec in records:
        order += [p for p in rec.precisions if p not in order]
    return [member(rec, p) for p in order for rec in records if p in rec.precisions]


def compute_groups(records, rows_path, gen):
    """The compute kernels' groups, in dispatch order, the group computed
    alone last: their estimate bits and each precision's kernel names."""
    groups = [r for r in records if not r.alone]
    alone = [r for r in records if r.alone]
    names = [r.template for r in records]
    for r in records:
        if names.count(r.template) > 1:
            raise r.err(r.template + ' twice')
    if len(alone) != 1 or records[-1] is not alone[0]:
        raise (records[-1] if records else alone[0]).err('one alone group, the last record')
    out = [f'// {gen}', '#pragma once', '', '#include <cstdint>', '', 'namespace rvn::vsl::ss {', '',
           f'constexpr int kGroups = {len(groups)};', '// The estimate bits of each group; those of the group computed '
           'alone last.', 'constexpr uint64_t kGroupMask[kGroups + 1] = {']
    for r in records:
        out += [f'#line {r.line} "{rows_path}"', f'    {r.mask},']
    exempt = 0
    for r in records:
        if r.exempt:
            exempt |= int(r.mask, 16)
    out += ['};', f'constexpr uint64_t kAlone = {alone[0].mask};',
            '// The estimate bits of the groups computed without the checks of the observations',
            '// (their count, the matrix and its storage).', f'constexpr uint64_t kExempt = {exempt:#x};', '',
            "// Each group's kernel, by precision.",
            'template <char P>', 'struct Kernels;']
    for p in 'ds':
        out += ['template <>', f"struct Kernels<'{p}'> {{",
                '  static constexpr const char* name[kGroups + 1] = {' +
                ', '.join(f'"_vsl{p}SS{r.template}"' for r in records) + '};', '};']
    return out + ['', '}  // namespace rvn::vsl::ss']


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
                c, f, step = (re.sub(r'RVN_KTYPE\((\w+)\)', lambda m: vocabulary.kinds()[m.group(1)]['type'], t)
                              for t in CONV_ROWS[f'{kind}_{p}'])
                self.args.append((f'{kind}_{p}', n, c, f, step))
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


def conv_params(m, f):
    """The parameters of a name in the C (f false) or the Fortran convention,
    the constants left out."""
    return ', '.join(surface.c_param(a[3] if f else a[2], a[1]) for a in m.args if a[0] != 'K')


def entry_source(m, name, f):
    out = [f'extern "C" RVN_EXPORT int32_t {name}({conv_params(m, f)}) {{', '  rvn::conv::Call call_;']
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


def generate(root, out):
    records, rows_path, _, (c_names, f_names, vsl_f) = surface.own_family(root, 'vsl', parse, 'CONV_C', 'CONV_F',
                                                                         'VSL_F')
    streams = [r for r in records if r.table == 'streams.def']
    members = members_of([r for r in records if r.table == 'conv.def'])
    seen = set()
    for m in members:
        if m.M in seen:
            raise m.rec.err(m.M + ' twice')
        seen.add(m.M)
    gen = surface.generated_by('vsl')
    exports, table = [], [f'/* {gen} */']
    conv_decls = []
    src = [f'// {gen}', '#include "vsl/conv_frame.hpp"', '']
    for m in members:
        line = surface.line_directive(m.rec, rows_path)
        cn = [n(m.M) for n in c_names]
        fn = [n(m.l, m.U) for n in f_names]
        exports += cn + fn
        table += [line, f'RVN_CONV({m.M}, {m.l}, {m.U}, {m.rec.core}, ' +
                  ', '.join(f'({vocabulary.row_letter(k)}, {n})' for k, n, _, _, _ in m.args) + ')']
        src += [line, 'namespace {', f'struct rvn_convrow_{m.M} {{', '  using result = int32_t;',
                '  static constexpr rvn::Hook hook = rvn::Hook::none;', '  template <class... A>',
                '  [[gnu::always_inline]] static bool screen(int32_t& status, const rvn::conv::Call* call, A...) {',
                '    return !call->refused() || rvn::answer(status, call->refusal());', '  }',
                '  template <class... A>',
                '  [[gnu::always_inline]] static int32_t core(const rvn::conv::Call*, A... a) {', line,
                f'    return {m.rec.core}(a...);', '  }', '};', '}  // namespace']
        conv_decls += [surface.declaration('int32_t', name, conv_params(m, f))
                       for names, f in ((cn, False), (fn, True)) for name in names]
        for name in cn:
            src += [line] + entry_source(m, name, False)
        for name in fn:
            src += [line] + entry_source(m, name, True)
    seen = set()
    decls = []
    stab, ssrc = [f'/* {gen} */'], [f'// {gen}', '#include "vsl/frame.hpp"', '']
    for rec in streams:
        if rec.template in seen:
            raise rec.err(rec.template + ' twice')
        seen.add(rec.template)
        line = surface.line_directive(rec, rows_path)
        f_names = [] if rec.hand else vsl_f
        exports += [rec.template] + [n(rec.template.lower(), rec.template.upper()) for n in f_names]
        decls += declarations(rec.template, [(a.name, a.kind) for a in rec.args], f_names)
        if not rec.hand:
            stab += [line, stream_row(rec)]
            ssrc += stream_source(rec, line, vsl_f)
    rsrc, aliases = [f'// {gen}', '#include "vsl/frame.hpp"', ''], []
    for m in in_precision_order([r for r in records if r.table == 'rng.def'], RngMember):
        for name in [m.M] + ([m.rec.alias] if m.rec.alias else []):
            if name in seen:
                raise m.rec.err(name + ' twice')
            seen.add(name)
        line = surface.line_directive(m.rec, rows_path)
        exports += [m.M] + [n(m.M.lower(), m.M.upper()) for n in vsl_f]
        decls += declarations(m.M, m.args, vsl_f)
        rsrc += rng_source(m, line, rows_path, vsl_f)
        if m.rec.alias:
            aliases.append((m.rec.alias, m.args))
    # a second C-convention name comes after every distribution's names
    exports += [a for a, _ in aliases]
    decls += [declarations(a, args, [])[0] for a, args in aliases]
    tsrc = [f'// {gen}', '#include "vsl/frame.hpp"', '']
    hsrc = [f'// {gen}', '// The names of the task routines with a body written by hand. Included by vsl/ss.cpp at its end.']
    for m in in_precision_order([r for r in records if r.table == 'ss.def'], lambda r, p: SsMember(r, p)):
        if m.template in seen:
            raise m.rec.err(m.template + ' twice')
        seen.add(m.template)
        line = surface.line_directive(m.rec, rows_path)
        exports += [m.template] + [n(m.template.lower(), m.template.upper()) for n in vsl_f]
        decls += declarations(m.template, [(a.name, a.kind) for a in m.args], vsl_f)
        if m.rec.hand:
            hsrc += hand_source(m, line, vsl_f)
        else:
            tsrc += stream_source(m, line, vsl_f, per_name=True)
    groups = [r for r in records if r.table == 'compute.def']
    if groups:
        write_lines(os.path.join(out, 'vsl', 'ss_groups.hpp'), compute_groups(groups, rows_path, gen))
    write_lines(os.path.join(out, 'vsl', 'ss_entries.cpp'), tsrc)
    write_lines(os.path.join(out, 'vsl', 'ss_hand.inc'), hsrc)
    write_if_changed(os.path.join(out, 'vsl', 'standin_ss_editors.inc'), standin_editors(records, rows_path, gen))
    write_lines(os.path.join(out, 'vsl', 'streams.def'), stab)
    write_lines(os.path.join(out, 'vsl', 'stream_entries.cpp'), ssrc)
    write_lines(os.path.join(out, 'vsl', 'rng_entries.cpp'), rsrc)
    surface.write_public(out, 'vsl', decls, exports)
    write_lines(os.path.join(out, 'vsl', 'conv.def'), table + ['#undef RVN_CONV'])
    write_lines(os.path.join(out, 'vsl', 'conv_entries.cpp'), src)
    write_lines(os.path.join(out, 'vsl', 'conv_declarations.h'), conv_decls)
