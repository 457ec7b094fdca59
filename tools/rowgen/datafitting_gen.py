"""Data-fitting records (datafitting/routines.rows) to the family's code.

Called by rowgen.py for the datafitting family. The records:

    task dfdNewTask1D: task:HS nx:N x:AC xhint:N0 ny:N0 y:AC yhint:N0 + width
    order 2 LinearSpline1D
    cubic 0 DefaultCubicSpline1D cond:2
    construct dfdConstruct1D: task:H format:N method:N
    eval dfdSearchCellsEx1D search_cells search+: task:H method:N nsite:N site:RC sitehint:N0 datahint:RC cell:I
    hand dfdConstruct1D

It writes, under the output directory:

  datafitting/entries.cpp   every task entry in its three names (the C
                            name, then the name set VSL_F of
                            include/rvn/names.h) as plain extern "C"
                            definitions, each after a #line back to its
                            record: one untraced row type per routine
                            (service/frame.hpp) whose core calls the kernel
                            through the name variant's own cache
                            (vsl/frame.hpp);
  datafitting/splines.def   the spline kernels' rows (RVN_DF_ORDER,
                            RVN_DF_CUBIC);
  datafitting/splines.inc   the same kernels as plain constant tables
                            (kOrders, kOrderKernel, kCubic), each entry
                            after a #line back to its record, which
                            datafitting/compute.cpp includes after its
                            Cubic type;
  datafitting/evaluation.inc
                            the construction and evaluation entries in
                            their three names as plain extern "C"
                            definitions, each after a #line back to its
                            record, calling the checking templates of
                            datafitting/compute.cpp (which includes the
                            file at its end) with the name variant's own
                            kernel caches;
  datafitting/declarations.h, datafitting/exports.list
                            the task entries' declarations, which
                            include/rvn_df.h includes (the evaluation
                            entries it declares by hand), and every
                            exported name (surface.write_public).
"""
import os

import surface
import vocabulary
from surface import split_head, write_lines

# Each argument kind (the vocabulary's [entries.entry_kinds], shared with
# the statistics): its C-convention type, its Fortran-convention type and
# how a Fortran-convention name reads its value (by the kind's read rule).
READS = {'VAL': '*{}', 'VAL0': '({0} ? *{0} : 0)', 'ADDR': '{}'}
ENTRIES = vocabulary.entry_kinds('entries')
KINDS = {k: ENTRIES[k][:2] + (READS[ENTRIES[k][2]],) for k in ('H', 'HS', 'N', 'N0', 'A', 'AC', 'RW', 'RC')}
KERNEL_PREFIX = 'rvn_df_kernel_'
# The construction and evaluation entries' kinds: those of the tasks that
# they use, the precision's real arrays (RW written, RC read) and integer
# arrays (the vocabulary's IW written, IA read), each passed on as it is.
ENTRY_KINDS = {k: ENTRIES[k][:2] + (READS[ENTRIES[k][2]],) for k in ('H', 'N', 'N0', 'RW', 'RC')}
ENTRY_KINDS.update({k: (vocabulary.kinds()[k]['type'],) * 2 + ('{}',) for k in ('IW', 'IA')})
REALS = {'d': 'double', 's': 'float'}
# The call-back sets an evaluation template takes after its arguments: the
# parameters an entry taking them declares, what it hands on, and what an
# entry without them hands on.
CALLBACK_SETS = {
    'callbacks': (['le', 'le_params', 're', 're_params', 'fn', 'fn_params', 'search', 'search_params'],
                  'Callbacks{{{}}}', 'Callbacks{}'),
    'search': (['search', 'search_params'], '{}', 'nullptr, nullptr'),
}


def task_head(rec, line):
    body = line[len('task'):]
    width = body.rstrip().endswith('+ width')
    if width:
        body = body.rstrip()[:-len('+ width')]
    (rec.template,) = surface.named_head(rec, body, *surface.head_form('datafitting task'), KINDS)
    rec.width = width
    # The real arrays (RW, RC) take the type of the name's precision.
    rec.real = REALS.get(rec.template[2])
    if rec.real is None and any(a.kind in ('RW', 'RC') for a in rec.args):
        raise rec.err(f'{rec.template}: a real array in a routine of no precision')


def entry_head(rec, line):
    if rec.shape == 'construct':
        (rec.template,) = surface.named_head(rec, line[len('construct'):], *surface.head_form('datafitting construct'),
                                             ENTRY_KINDS)
        rec.op, rec.callbacks = 'construct', None
    else:
        rec.template, rec.op, rec.callbacks, plus = surface.named_head(
            rec, line[len('eval'):], *surface.head_form('datafitting eval'), ENTRY_KINDS)
        if rec.callbacks not in CALLBACK_SETS:
            raise rec.err(f'call-backs {rec.callbacks}: one of {", ".join(CALLBACK_SETS)}')
        rec.ex = plus == '+'
    rec.precision = rec.template[2]


def head(rec, line):
    word = line.split(None, 1)[0]
    rec.shape = word
    if word == 'task':
        task_head(rec, line)
        return
    if word in ('construct', 'eval'):
        entry_head(rec, line)
        return
    if word == 'order':
        (rec.order, rec.kernel), _ = split_head(rec, line, *surface.head_form('datafitting order'), arguments=False)
    elif word == 'cubic':
        (rec.type, rec.kernel, rec.cond), _ = split_head(rec, line, *surface.head_form('datafitting cubic'),
                                                         arguments=False)
    elif word == 'hand':
        (rec.template,), _ = split_head(rec, line, *surface.head_form('datafitting hand'), arguments=False)
    else:
        raise rec.err('record: task name: arguments [+ width] | order N kernel | cubic type kernel [cond:T] | '
                      'construct name: arguments | eval name template call-backs[+]: arguments | hand name')


def parse(path):
    return surface.clauseless_records(path, lambda rec, line: head(rec, line), surface.RecordError)


def names(rec, f_names):
    M = rec.template
    return [M] + [n(M.lower(), M.upper()) for n in f_names]


def task_kind(rec, a, i):
    """Element i of a task argument's kind, a real array typed by the
    task's precision."""
    return KINDS[a.kind][i].replace('{R}', rec.real or '')


def task_params(rec, i):
    return [surface.c_param(task_kind(rec, a, i), a.name) for a in rec.args]


def task_source(rec, line, f_names):
    M = rec.template
    row = 'rvn_dfrow_' + M
    body = 'rvn_df_body_' + M
    kernel = KERNEL_PREFIX + M[2:]
    params = ', '.join(task_params(rec, 0))
    args = ', '.join(a.name for a in rec.args)
    kargs = args + (', int32_t{1}' if rec.width else '')
    f_params = ', '.join(task_params(rec, 1))
    f_values = ', '.join(task_kind(rec, a, 2).format(a.name) for a in rec.args)
    cache = '  static constinit rvn::vsl::Cache cache_{nullptr};'
    out = [line, 'namespace {', f'struct {row} {{', '  using result = int32_t;',
           '  static constexpr rvn::Hook hook = rvn::Hook::none;',
           f'  [[gnu::always_inline]] static bool screen(int32_t&, rvn::vsl::Cache*, {params}) {{ return true; }}',
           f'  [[gnu::always_inline]] static int32_t core(rvn::vsl::Cache* cache_, {params}) {{', line,
           f'    return rvn::vsl::call(*cache_, "{kernel}", {kargs});', '  }', '};',
           f'inline int32_t {body}(rvn::vsl::Cache& cache_, {params}) {{',
           f'  return rvn::enter<{row}>(rvn::Untraced{{}}, &cache_, {args});', '}', '}  // namespace',
           line, f'extern "C" RVN_EXPORT int32_t {M}({params}) {{', cache, f'  return {body}(cache_, {args});', '}']
    for name in names(rec, f_names)[1:]:
        out += [line, f'extern "C" RVN_EXPORT int32_t {name}({f_params}) {{', cache,
                f'  return {body}(cache_, {f_values});', '}']
    return out


def entry_source(rec, line, f_names):
    """A construction or evaluation entry in its three names: the C
    convention by value, the Fortran convention by address (an N0 reading 0
    through a null address), each with its own kernel caches."""
    p = rec.precision
    T = REALS[p]
    kind = lambda a, i: ENTRY_KINDS[a.kind][i].replace('{R}', T)
    params = [surface.c_param(kind(a, 0), a.name) for a in rec.args]
    f_params = [surface.c_param(kind(a, 1), a.name) for a in rec.args]
    values = [a.name for a in rec.args]
    f_values = [kind(a, 2).format(a.name) for a in rec.args]
    if rec.op == 'construct':
        variant, call, lead, tail = 'ConstructVariant', f"construct<'{p}'>", [], []
    else:
        names_, taken, empty = CALLBACK_SETS[rec.callbacks]
        variant, call, lead = 'EvalVariant', f"{rec.op}<'{p}', {T}>", ['true' if rec.ex else 'false']
        tail = [taken.format(', '.join(names_)) if rec.ex else empty]
        if rec.ex:
            params += ['void *' + n for n in names_]
            f_params += ['void *' + n for n in names_]
    out = []
    for i, name in enumerate(names(rec, f_names)):
        ps, vs = (params, values) if i == 0 else (f_params, f_values)
        out += [line, f'extern "C" RVN_EXPORT int32_t {name}({", ".join(ps)}) {{',
                f'  static constinit {variant} v_;', line,
                f'  return {call}({", ".join(["v_"] + lead + vs + tail)});', '}']
    return out


def generate(root, out):
    records, rows_path, _, (f_names,) = surface.own_family(root, 'datafitting', parse, 'VSL_F')
    seen = set()
    for rec in records:
        key = getattr(rec, 'template', None) or (rec.shape, getattr(rec, 'order', None) or rec.type)
        if key in seen:
            raise rec.err(f'{key} twice')
        seen.add(key)
    tasks = [r for r in records if r.shape == 'task']
    gen = surface.generated_by('datafitting')

    exports = [n for r in records if r.shape in ('task', 'construct', 'eval', 'hand') for n in names(r, f_names)]
    decls = []
    for rec in tasks:
        c_name, *f = names(rec, f_names)
        decls.append(surface.declaration('int32_t', c_name, task_params(rec, 0)))
        decls += [surface.declaration('int32_t', n, task_params(rec, 1)) for n in f]
    surface.write_public(out, 'datafitting', decls, exports)

    src = [f'// {gen}', '#include "vsl/frame.hpp"', '']
    for rec in tasks:
        src += task_source(rec, surface.line_directive(rec, rows_path), f_names)
    write_lines(os.path.join(out, 'datafitting', 'entries.cpp'), src)

    tab = [f'/* {gen} */', '/* Spline construction kernels by order and type.',
           '     RVN_DF_ORDER(order, kernel suffix): orders 2 and 3 (order 3 only for',
           '       types 0 and 1).',
           '     RVN_DF_CUBIC(type, kernel suffix, condition check): the cubic types; the',
           '       check NONE, or COND(type) for the types that need condition values',
           '       and the condition type given. */', '#ifdef RVN_DF_ORDER']
    for rec in records:
        if rec.shape == 'order':
            tab += [surface.line_directive(rec, rows_path), f'RVN_DF_ORDER({rec.order}, {rec.kernel})']
    tab += ['#endif', '#ifdef RVN_DF_CUBIC']
    for rec in records:
        if rec.shape == 'cubic':
            check = f'COND({rec.cond})' if rec.cond else 'NONE'
            tab += [surface.line_directive(rec, rows_path), f'RVN_DF_CUBIC({rec.type}, {rec.kernel}, {check})']
    tab.append('#endif')
    write_lines(os.path.join(out, 'datafitting', 'splines.def'), tab)

    ev = [f'// {gen}', '// The construction and evaluation entries. Included by datafitting/compute.cpp at its end.']
    for rec in records:
        if rec.shape in ('construct', 'eval'):
            ev += entry_source(rec, surface.line_directive(rec, rows_path), f_names)
    write_lines(os.path.join(out, 'datafitting', 'evaluation.inc'), ev)

    orders = [r for r in records if r.shape == 'order']
    cubics = [r for r in records if r.shape == 'cubic']
    line = lambda rec: surface.line_directive(rec, rows_path)
    kernel = lambda p, rec: f'"{KERNEL_PREFIX}{p}DF{rec.kernel}"'
    inc = [f'// {gen}', '// The spline construction kernels. Included by datafitting/compute.cpp after its Cubic type.',
           'constexpr rvn_int kOrders[] = {']
    for rec in orders:
        inc += [line(rec), f'    {rec.order},']
    inc += ['};', f'constexpr const char* kOrderKernel[2][{len(orders)}] = {{']
    for p in 'ds':
        inc.append('    {')
        for rec in orders:
            inc += [line(rec), f'        {kernel(p, rec)},']
        inc.append('    },')
    inc += ['};', 'constexpr Cubic kCubic[] = {']
    for rec in cubics:
        inc += [line(rec), f'    {{{rec.type}, {rec.cond or -1}, {{{kernel("d", rec)}, {kernel("s", rec)}}}}},']
    inc.append('};')
    write_lines(os.path.join(out, 'datafitting', 'splines.inc'), inc)
