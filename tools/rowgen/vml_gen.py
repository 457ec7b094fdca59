"""Vector-math records (vml/routines.rows) to the family's tables and code.

Called by rowgen.py for the vml family. One record states one function for
all its precisions:

    Exp {s d c z}: a y!
    Abs {s d c z}: a y!:R
    Pow {s d c z}: a b y!
      index z: notice

and the generator derives everything else: the table each member belongs
to (by its form and precision), its threader shape, its six names (the
variants of RVN_VML_VARIANTS, include/rvn/vml_variants.h), the name given
to the error report, the kernel tables it looks up. It writes, under the
output directory:

  vml/tables/<table>.def  the layer's rows (RVN_VML_1, RVN_VML_2, ...) the
                          tests read, and vml/tables/functions.def
                          including them all;
  vml/tables/service.def  the service and loader rows;
  vml/service_entries.inc every service entry as plain code: the kernel
                          entry's cache its three names share, its row type
                          over vml/service.cpp's kernel lookup and its three
                          names through the one step sequence, with #line
                          back to the record; vml/service.cpp includes it;
  vml/kernel_tables/<table>.inc
                          the kernel library's tables of the table's
                          functions as plain definitions over the table
                          templates of standin/vml/kernels*.cpp, which
                          choose the kernels, with #line back to the
                          record; the kernel library's files include them;
  vml/declarations.h, vml/exports.list
                          the declarations of the public header and the
                          exported names (surface.write_public);
  vml/<table>.cpp         every exported name of the table's functions as a
                          plain definition over the shape's body in
                          vml/frame.hpp, with #line back to the record;
  vml/core_threaders.inc  the core's threader of every threader shape of
                          the vocabulary ([vml_shapes]), as a plain
                          definition after a #line back to its shape: the
                          shape's threshold and arrays handed to the
                          core's splitting (standin/core/vml_threads.hpp),
                          which calls the kernel it is handed on each
                          piece's arrays with the scalars (THREADER_FORMS);
                          standin/core/vml_threaders.cpp includes it.

The record format is described in docs/routine-records.md.
"""
import os
import re

import surface
import vocabulary
from surface import read_records, split_head

PRECISIONS = 'sdcz'

# The tables by form; a one-input function's table follows its precision.
ONE_TABLE = {'s': 'real_single', 'd': 'real_double', 'c': 'complex', 'z': 'complex'}
FORM_TABLE = {'2': 'two_inputs', 'POWX': 'scalars_and_pairs', '1_2': 'scalars_and_pairs',
              'LINFRAC': 'scalars_and_pairs'}
TABLES = ('real_single', 'real_double', 'complex', 'two_inputs', 'scalars_and_pairs', 'pack')

# Argument units: a vector of n elements of the precision (no kind) or of
# its real part (R), a scalar element (E), an API integer (I), an array of
# API integers (IA). Each unit's parameter is a kind of include/rvn/kinds.h
# in each convention (Fortran, C): a vector the element's kind (F, D, CX, Z;
# written FW...), a scalar the element by address or by value (FS...), an
# integer by address or by value (I, IV), an integer array IA in both.
UNITS = (None, 'R', 'E', 'I', 'IA')


def unit_kind(unit, written, element, fortran):
    """The kind of an argument of the unit whose element kind is given."""
    if unit in (None, 'R'):
        return element + ('W' if written else '')
    if unit == 'E':
        return element if fortran else element + 'S'
    if unit == 'I':
        return 'I' if fortran else 'IV'
    return 'IA'

# Each threaded form by its argument units (V a vector read, W written),
# the shape's body in vml/frame.hpp and its threader shape.
FORMS = {
    ('V', 'W'): ('1', 'one_arg', None),
    ('V', 'V', 'W'): ('2', 'two_in', '{p}_2i_1o'),
    ('V', 'E', 'W'): ('POWX', 'scalar_power', '{p}_c{p}_2i_{p}_1o'),
    ('V', 'W', 'W'): ('1_2', 'two_out', '{p}_1i_2o'),
    ('V', 'V', 'E', 'E', 'E', 'E', 'W'): ('LINFRAC', 'linear_fraction', '{p}_6i_1o'),
}
# Pack and unpack: the function part is the form and fixes the units.
PACK_FORMS = {
    'PackI': ('V', 'I', 'W'), 'PackV': ('V', 'IA', 'W'), 'PackM': ('V', 'IA', 'W'),
    'UnpackI': ('V', 'W', 'I'), 'UnpackV': ('V', 'W', 'IA'), 'UnpackM': ('V', 'W', 'IA'),
}
RULES = ('plain', 'notice')
SERVICE_RESULTS = ('int32_t', 'STATUS', 'CB')
SERVICE_ARGS = ('NONE', 'I32', 'CB')

TABLE_HEADS = {
    'real_single': ['/* Single-precision real one-argument vector functions: y[i] = F(a[i]).',
                    '   RVN_VML_1(p, P, F, UF, lf, name, shape, rule); see functions.def. */'],
    'real_double': ['/* Double-precision real one-argument vector functions: y[i] = F(a[i]).',
                    '   RVN_VML_1(p, P, F, UF, lf, name, shape, rule); see functions.def. */'],
    'complex': ['/* Complex one-argument vector functions, and those with a real input or a',
                '   real output. RVN_VML_1(p, P, F, UF, lf, name, shape, rule); see',
                '   functions.def. The precision letter is that of the complex side. */'],
    'two_inputs': ['/* Element-wise functions of two vectors: y[i] = F(a[i], b[i]).',
                   '   RVN_VML_2(p, P, F, UF, lf, name, shape, rule); see functions.def. */'],
    'scalars_and_pairs': [
        '/* Vector functions of special shape.',
        '',
        '   RVN_VML_POWX(p, P, F, UF, lf, name, shape, rule)',
        '     y[i] = a[i] raised to the one exponent b, a scalar of the element type',
        '     (C names: by value; Fortran names: by address, read for each chunk).',
        '   RVN_VML_1_2(p, P, F, UF, lf, name, shape, rule)',
        '     one input, two outputs: y1[i] and y2[i] from a[i].',
        '   RVN_VML_LINFRAC(p, P, F, UF, lf, name, shape, rule)',
        '     y[i] = (k1 a[i] + k2) / (k3 b[i] + k4), four scalar coefficients',
        '     after b (C names: by value; Fortran names: by address, read for each',
        '     chunk) and y behind them.',
        '   See functions.def for the columns. */'],
    'pack': [
        '/* Pack and unpack: elements moved between the consecutive vector and a',
        '   strided, indexed or masked one.',
        '',
        '   RVN_VML_PACK(p, P, F, UF, lf, name)',
        '     F is one of six forms, which fix the argument list (after the count n):',
        '       PackI    a, inc, y     y[i] = a[i*inc]              for i < n',
        '       PackV    a, index, y   y[i] = a[index[i]]           for i < n',
        '       PackM    a, mask, y    y[j++] = a[i] where mask[i]  for i < n',
        '       UnpackI  a, y, inc     y[i*inc] = a[i]              for i < n',
        '       UnpackV  a, y, index   y[index[i]] = a[i]           for i < n',
        '       UnpackM  a, y, mask    y[i] = a[j++] where mask[i]  for i < n',
        '     inc is an API integer (by value in the C names, by address in the',
        '     Fortran names); index and mask are arrays of API integers, indices',
        '     from 0, a mask element other than 0 choosing. Only the count is',
        '     tested; the kernel runs once on the whole count. */'],
}

FUNCTIONS_HEAD = '''/* Every vector function, one row each, in the tables by shape and
   precision below. The including file defines the row macros it needs;
   the others expand to nothing.

   Columns shared by every row macro: the precision letter p (s, d, c, z)
   and its upper case P; the function part F of the C name as written
   (Pow), in upper case (POW) and in lower case (pow); the name given to
   the error report ("vzPow"). The six exported names are those of
   RVN_VML_VARIANTS (rvn/vml_variants.h) on p, P, F, UF and lf; the kernel
   library holds rvn_vml_kernel_<p><F>_ttab and _ctab. Threaded rows add
   the threader shape (rvn/vml_shapes.h for one input and one output,
   rvn/core/vml.h for the others) and the rule of the table index: plain,
   the frame's statuses only; notice, the VML error status 1000 when a
   call runs under a table index other than 2.

   RVN_VML_1        one input, one output          real_single.def,
                                                   real_double.def,
                                                   complex.def
   RVN_VML_2        two inputs a, b, one output    two_inputs.def
   RVN_VML_POWX     input, scalar exponent, output scalars_and_pairs.def
   RVN_VML_1_2      one input, two outputs         scalars_and_pairs.def
   RVN_VML_LINFRAC  two inputs, four coefficients  scalars_and_pairs.def
   RVN_VML_PACK     pack and unpack                pack.def

   The service entries are rows of service.def. */'''
ROW_MACROS = ('1', '2', 'POWX', '1_2', 'LINFRAC', 'PACK')

SERVICE_HEAD = '''/* Vector-math service entries and the loader's exported entries.

   RVN_VML_SERV(C name, upper-case Fortran name, lower-case Fortran name,
                kernel entry, result, argument)
     one operation on the state that the kernel library keeps. Each name
     loads the kernel library, resolves the kernel entry once into a cache
     shared by the three names and returns what the entry returns.
     result: int32_t, STATUS (an error status: once the kernel library
     could not be loaded, the no-kernel status) or CB (an error callback).
     argument: NONE; I32, a mode or status: the C name takes a 64-bit value
     and hands on its low 32 bits, the Fortran names read a 32-bit integer
     through its address; CB, the callback itself under every name.
   RVN_VML_LOADER(name)
     an exported entry of the loader, written by hand in vml/. */'''

# The kernel library's table template of each member, by its table (a
# function of one input and one output) or its form, and whether its
# precision is complex; the arguments name the function (F), the kernel
# type of its shape (K), the element type (T), the element operation and,
# for a complex member, its members in cx::Exact and cx::Ops ({F}_blocks,
# stated once per function and file). The templates choose the kernels.
KERNEL_TABLES = {
    ('real_single', False): 'single_table<"{F}", &S::{F}>',
    ('real_double', False): 'double_table<"{F}", &D::{F}>',
    ('complex', True): 'complex_table<"{F}", {K}, &Z::{F}, {F}_blocks>',
    ('2', False): 'two_table<"{F}", {T}, &R2::{F}<{T}>>',
    ('2', True): 'complex_two_table<"{F}", {T}, &Z::{F}, {F}_blocks>',
    ('POWX', False): 'powx_table<"{F}", {T}, &R2::{F}<{T}>>',
    ('POWX', True): 'complex_powx_table<"{F}", {T}, &Z::{F}, {F}_blocks>',
    ('1_2', False): 'pair_table<{T}, &R2::{F}<{T}>>',
    ('LINFRAC', False): 'linear_frac_table<{T}, &R2::{F}<{T}>>',
    ('pack', False): 'pack_table<{F}, {T}>',
    ('pack', True): 'pack_table<{F}, {T}>',
}
# The table indices of every kernel table (RVN_VML_TABLE_SIZE of
# standin/vml/rvn_vml_kernel.h).
TABLE_INDICES = (0, 1, 2)
KERNEL_TABLES_HEAD = ('// The kernel library\'s tables of the functions of one table, included by\n'
                      '// standin/vml/kernels*.cpp in namespace rvn::standin::vml, after the table\n'
                      '// templates they name.')


# --------------------------------------------------------------- records

class Function:
    def __init__(self, path, line):
        self.path, self.line = path, line
        self.name = None
        self.precisions = []
        self.args = []          # (name, unit, written)
        self.rule = 'plain'
        self.rule_of = {}
        self.comment = []       # the section comment above the record
        self.section = 0


class Service:
    def __init__(self, path, line, name, result, arg):
        self.path, self.line = path, line
        self.name, self.result, self.arg = name, result, arg


ARG_RE = re.compile(r'^(\w+)(!)?(?::(\w+))?$')


def parse(path, err):
    funcs, services, loaders = [], [], []
    # a record under a comment starts a section; the records after it
    # without one are in the same section, under the same comment
    section = {'number': 0, 'comment': []}

    def head(rec, line):
        s = line.strip()
        where = f'{path}:{rec.line}'
        rec.function = None
        if rec.table == 'service':
            if s.split(None, 1)[0] == 'loader':
                (name,), _ = split_head(rec, s, *surface.head_form('vml loader'), arguments=False)
                loaders.append((name, rec.line))
                return
            usage = f'service record vml<Name> {"|".join(SERVICE_RESULTS)}: {"|".join(SERVICE_ARGS)}'
            (name, result), argtext = split_head(rec, s, *surface.head_form('vml service', usage))
            if result not in SERVICE_RESULTS or argtext.strip() not in SERVICE_ARGS:
                raise rec.err('record head: ' + usage)
            services.append(Service(path, rec.line, name, result, argtext.strip()))
            return
        if rec.comment:
            section['number'] += 1
            section['comment'] = rec.comment
        (name, precs), argtext = split_head(rec, s, *surface.head_form('vml function'))
        f = rec.function = Function(path, rec.line)
        f.name = name
        f.precisions = precs.split()
        f.comment, f.section = section['comment'], section['number']
        for p in f.precisions:
            if p not in PRECISIONS:
                raise err(f'{where}: precision {p}')
        if len(set(f.precisions)) != len(f.precisions) or not f.precisions:
            raise err(f'{where}: the precisions of {f.name}')
        for tok in argtext.split():
            am = ARG_RE.match(tok)
            if not am or am.group(3) not in UNITS:
                raise err(f'{where}: argument {tok} (name[!][:R|E|I|IA])')
            f.args.append((am.group(1), am.group(3), bool(am.group(2))))
        if len({a[0] for a in f.args}) != len(f.args):
            raise err(f'{where}: an argument named twice')
        funcs.append(f)

    def clause(rec, s):
        where = f'{path}:{rec.at}'
        f = rec.function
        if f is None:
            raise err(f'{where}: a clause without a function record')
        m = re.fullmatch(r'index(?:\s+([sdcz]))?\s*:\s*(\w+)', s)
        if not m or m.group(2) not in RULES:
            raise err(f'{where}: clause {s} (index [p]: plain|notice)')
        if m.group(1):
            f.rule_of[m.group(1)] = m.group(2)
        else:
            f.rule = m.group(2)

    read_records(path, err, head, clause, tables=('functions', 'service'),
                 before='a record before [functions] or [service]')
    return funcs, services, loaders


# ------------------------------------------------------------- members

class Member:
    """One precision of a function: its table, form, shape, names, types."""

    def __init__(self, rec, p, err, shapes, kinds):
        element, real = surface.ELEMENT, surface.REAL_LETTER
        self.rec, self.p = rec, p
        self.F = rec.name
        self.UF = rec.name.upper()
        self.lf = rec.name.lower()
        self.rule = rec.rule_of.get(p, rec.rule)
        where = f'{rec.path}:{rec.line}: v{p}{self.F}'
        units = tuple(('W' if w else 'V') if u in (None, 'R') else u for _, u, w in rec.args)
        reals = [u == 'R' for _, u, _ in rec.args]
        if self.F in PACK_FORMS:
            if units != PACK_FORMS[self.F] or any(reals):
                raise err(f'{where}: {self.F} takes ' + ' '.join(PACK_FORMS[self.F]))
            self.form, self.body, self.shape, self.table = self.F, None, 'none', 'pack'
        elif units in FORMS:
            self.form, self.body, shape = FORMS[units]
            if self.form == '1':
                src = real[p] if reals[0] else p
                dst = real[p] if reals[1] else p
                if src != p and dst != p:
                    raise err(f'{where}: a real input and a real output')
                shape = (f'{p}_1i_1o' if src == dst else f'{src}_1i_{p}_1o' if src != p else f'{p}_1i_{dst}_1o')
                self.table = ONE_TABLE[p]
            else:
                if any(reals):
                    raise err(f'{where}: only a one-input function has a real side')
                shape = shape.format(p=p)
                self.table = FORM_TABLE[self.form]
            self.shape = shape
            if shapes.get(shape, (None,))[0] != self.form:
                raise err(f'{where}: no threader for the shape {shape}')
        else:
            raise err(f'{where}: no form takes the arguments ' + ' '.join(a[0] for a in rec.args))
        if self.rule != 'plain' and self.body is None:
            raise err(f'{where}: pack and unpack have no index rule')
        # each argument's parameter type in the Fortran and the C convention
        self.types = {True: [], False: []}
        for (name, u, w), is_real in zip(rec.args, reals):
            for fortran in (True, False):
                k = unit_kind(u, w, element[real[p] if is_real else p], fortran)
                if k not in kinds:
                    raise err(f'{where}: kind {k} of {name} is not in the kind vocabulary')
                self.types[fortran].append(kinds[k]['type'])
        self.element = kinds[element[p]]['type']
        self.value = kinds[unit_kind('E', False, element[p], False)]['type']  # an element by value
        self.count = {True: kinds['I']['type'], False: kinds['IV']['type']}
        key = self.table if self.form == '1' else 'pack' if self.body is None else self.form
        if (key, self.complex()) not in KERNEL_TABLES:
            raise err(f'{where}: the kernel library has no table template for the shape {self.shape}')
        self.kernel_key = key

    def report_name(self):
        return f'v{self.p}{self.F}'

    def name_of(self, pieces):
        val = {'p': self.p, 'P': self.p.upper(), 'F': self.F, 'UF': self.UF, 'lf': self.lf}
        return ''.join(val.get(x, x) for x in pieces)

    def layer_row(self):
        cols = f'{self.p}, {self.p.upper()}, {self.F}, {self.UF}, {self.lf}, "{self.report_name()}"'
        if self.body is None:
            return f'RVN_VML_PACK({cols})'
        return f'RVN_VML_{self.form}({cols}, {self.shape}, {self.rule})'

    def complex(self):
        return self.p in 'cz'

    def kernel_template(self):
        """The member's table template in the kernel library, with its
        arguments."""
        return KERNEL_TABLES[self.kernel_key, self.complex()].format(F=self.F, K=f'rvn_vml_kernel_{self.shape}', T=self.value)

    # The parameters after the count, in the C and the Fortran convention,
    # and how each hands them to the frame function (Fortran convention).
    def params(self, fortran):
        return ', '.join(f'{t} {a[0]}' for a, t in zip(self.rec.args, self.types[fortran]))

    def forwards(self, fortran):
        out = []
        for name, u, w in self.rec.args:
            if u == 'E' and not fortran:
                out.append('&' + name)
            elif u == 'I' and fortran:
                out.append(f'rvn::vml::ByAddress{{{name}}}')
            else:
                out.append(name)
        return ', '.join(out)


# The modes of the calls that take one (RVN_VML_VARIANTS), after the
# arguments.
CALL_MODE = {'C': None, 'C_MODE': 'int64_t mode', 'FORTRAN': None, 'FORTRAN_MODE': 'const int32_t *mode'}
# A service entry's C type of each result, and its parameter in the C and
# the Fortran convention ('void' when none).
SERVICE_TYPES = {'int32_t': 'int32_t', 'STATUS': 'int32_t', 'CB': 'rvn_vml_error_callback'}
SERVICE_PARAMS = {'NONE': ('void', 'void'), 'I32': ('int64_t value', 'const int32_t *value'),
                  'CB': ('rvn_vml_error_callback callback', 'rvn_vml_error_callback callback')}


# What a service entry answers once the kernel library could not be loaded,
# by its result; the kernel entry's parameter, by its argument; and the
# arguments each convention hands on (its 64-bit value's low half in C, the
# 32-bit integer at the address in Fortran).
SERVICE_NOKERNEL = {'int32_t': '0', 'STATUS': 'RVN_VML_STATUS_NOKERNEL', 'CB': 'nullptr'}
SERVICE_KERNEL_PARAM = {'NONE': 'void', 'I32': 'int32_t', 'CB': 'rvn_vml_error_callback'}
SERVICE_ARGS_C = {'NONE': '', 'I32': ', static_cast<int32_t>(value)', 'CB': ', callback'}
SERVICE_ARGS_F = {'NONE': '', 'I32': ', *value', 'CB': ', callback'}


def service_source(s, line):
    """A service entry's cache (in rvn::vml, where the vector functions'
    frame reads the mode setter's), its row type and its three names."""
    c, U, l = service_names(s)
    r = SERVICE_TYPES[s.result]
    cp, fp = SERVICE_PARAMS[s.arg]
    out = [line, 'namespace rvn::vml {',
           f'using {c}_entry = {r} (*)({SERVICE_KERNEL_PARAM[s.arg]});',
           f'constinit std::atomic<{c}_entry> {c}_cache{{nullptr}};',
           '}  // namespace rvn::vml',
           'namespace {',
           f'struct {c}_row {{',
           f'  using result = {r};',
           '  static constexpr rvn::Hook hook = rvn::Hook::none;',
           '  template <class... V>',
           '  [[gnu::always_inline]] static bool accepted(V...) { return true; }',
           '  template <class... V>',
           '  [[gnu::always_inline]] static result core(V... v) {',
           f'    rvn::vml::{c}_entry fn = entry(rvn::vml::{c}_cache, "rvn_vml_kernel_{s.name[3:]}");',
           f'    return fn != nullptr ? fn(v...) : result{{{SERVICE_NOKERNEL[s.result]}}};',
           '  }',
           '};',
           '}  // namespace']
    for name, params, args in ((c, cp, SERVICE_ARGS_C), (U, fp, SERVICE_ARGS_F), (l, fp, SERVICE_ARGS_F)):
        out += [line, f'extern "C" RVN_EXPORT {surface.c_param(r, name)}({params}) {{',
                f'  return rvn::enter<{c}_row>(rvn::Untraced{{}}{args[s.arg]});', '}']
    return out


def service_names(s):
    """A service entry's C name and its Fortran names, upper and lower case."""
    return s.name, s.name.upper() + '_', s.name.lower() + '_'


def public_part(members, services, loaders, variants):
    """The declarations of the public header (the service entries, then
    every name of every function) and the exported names (every name of
    every function, then those of the service entries and the loader's
    entries), each list in the tables' order."""
    decls, names = [], []
    for s in services:
        c, U, l = service_names(s)
        cp, fp = SERVICE_PARAMS[s.arg]
        r = SERVICE_TYPES[s.result]
        decls += [surface.declaration(r, c, cp), surface.declaration(r, U, fp), surface.declaration(r, l, fp)]
    for m in members:
        for pieces, call in variants:
            fortran = call.startswith('FORTRAN')
            ps = [surface.c_param(m.count[fortran], 'n')]
            ps += [surface.c_param(t, a[0]) for a, t in zip(m.rec.args, m.types[fortran])]
            if CALL_MODE[call]:
                ps.append(CALL_MODE[call])
            name = m.name_of(pieces)
            decls.append(surface.declaration('void', name, ps))
            names.append(name)
    for s in services:
        names += service_names(s)
    names += [name for name, _ in loaders]
    return decls, names


def frame_source(m):
    """The function's caches and names and its frame function over the
    shape's body (Fortran-convention arguments, the mode or null)."""
    key = m.p + m.F
    names = ', '.join(a[0] for a in m.rec.args)
    out = ['namespace {',
           f'constinit rvn::vml::Caches {key}_caches;',
           f'constexpr rvn::vml::Names {key}_names{{"{m.report_name()}", "rvn_vml_kernel_{key}_ttab", '
           f'"rvn_vml_kernel_{key}_ctab"}};']
    if m.body is None:
        out += ['template <class Third, class Fourth>',
                f'[[gnu::always_inline]] inline void {key}_frame(rvn_int n, {m.element} a, Third third, '
                'Fourth fourth, const int32_t* mode) {',
                f'  rvn::vml::packed({key}_caches, {key}_names, n, a, third, fourth, mode);',
                '}']
    else:
        out += [f'[[gnu::always_inline]] inline void {key}_frame(rvn_int n, {m.params(True)}, '
                'const int32_t* mode) {',
                f'  rvn::vml::{m.body}<rvn_vml_serv_threader_{m.shape}, rvn::vml::IndexRule::{m.rule}>('
                f'{key}_caches, {key}_names, n, {names}, mode);',
                '}']
    out.append('}  // namespace')
    return out


def blocks_source(m):
    """A complex function's members in cx::Exact and cx::Ops, as the table
    templates name them (simd::forms::ComplexForm): each instantiated only
    for the function's kind."""
    return [f'struct {m.F}_blocks {{',
            f'  template <class Exact = cx::Exact> static constexpr auto exact = &Exact::{m.F};',
            f'  template <int I, class Ops = cx::Ops> static constexpr auto ops = &Ops::template {m.F}<I>;',
            '};']


def kernel_table_source(m, line):
    """The member's kernel table, its kernel at each table index, and its
    constant table, the costs every function shares; each statement after
    the record's line, where a diagnostic of the kernels' choice points."""
    key, table = m.p + m.F, f'{m.p}{m.F}_table'
    entries = ', '.join(f'{table}::at<{i}>' for i in TABLE_INDICES)
    costs = ', '.join(f'kCosts[{i}]' for i in TABLE_INDICES)
    return [line, f'using {table} = {m.kernel_template()};',
            line, f'extern "C" [[gnu::visibility("default")]] const {table}::kernel '
            f'rvn_vml_kernel_{key}_ttab[RVN_VML_TABLE_SIZE] = {{{entries}}};',
            line, f'extern "C" [[gnu::visibility("default")]] const float '
            f'rvn_vml_kernel_{key}_ctab[RVN_VML_TABLE_SIZE] = {{{costs}}};']


def name_source(m, pieces, call, line):
    key = m.p + m.F
    fortran = call.startswith('FORTRAN')
    count = m.count[fortran] + ' n'
    n = '*n' if fortran else 'n'
    name = m.name_of(pieces)
    fw = m.forwards(fortran)
    if call == 'C':
        return [line, f'extern "C" RVN_EXPORT void {name}({count}, {m.params(False)}) {{',
                f'  {key}_frame({n}, {fw}, nullptr);', '}']
    if call == 'C_MODE':
        return [line, f'extern "C" RVN_EXPORT void {name}({count}, {m.params(False)}, int64_t mode) {{',
                '  const int64_t mode_bits = mode;  // VMLSETMODE_ reads the low half',
                f'  {key}_frame({n}, {fw}, reinterpret_cast<const int32_t*>(&mode_bits));', '}']
    if call == 'FORTRAN':
        return [line, f'extern "C" RVN_EXPORT void {name}({count}, {m.params(True)}) {{',
                f'  {key}_frame({n}, {fw}, nullptr);', '}']
    if call == 'FORTRAN_MODE':
        return [line, f'extern "C" RVN_EXPORT void {name}({count}, {m.params(True)}, const int32_t* mode) {{',
                f'  {key}_frame({n}, {fw}, mode);', '}']
    raise ValueError(call)


# The core's threader of each form of shape: the arrays it takes, the
# inputs read (its input's element type) and the outputs written (its
# output's), the scalars after the library's handle (E its input's element
# type, R that element's real type) and the order the kernel takes them in.
# Every threader takes the kernel and the 32-bit count first and the
# constant-table entry, a float it does not read, last.
THREADER_FORMS = {
    '1': (('a',), ('y',), (), ('a', 'y')),
    '2': (('a', 'b'), ('y',), (), ('a', 'b', 'y')),
    'POWX': (('a',), ('y',), (('E', 'b'),), ('a', 'b', 'y')),
    '1_2': (('a',), ('y1', 'y2'), (), ('a', 'y1', 'y2')),
    'LINFRAC': (('a', 'b'), ('y',), (('R', 'k1'), ('R', 'k2'), ('R', 'k3'), ('R', 'k4')),
                ('a', 'b', 'k1', 'k2', 'k3', 'k4', 'y')),
}


def core_threaders(vocabulary_path):
    """The core's threaders, each after a #line back to its shape's row:
    the count, the shape's threshold, the handle, the arrays read and
    written, and the kernel's call on a piece (first element i, m
    elements) for vml_threads.hpp's split. A double complex scalar comes as
    two doubles, real part first, and the kernel takes it as one value."""
    kinds = surface.read_kinds()

    def type_of(p):
        return kinds[surface.ELEMENT[p]]['type'].replace('const ', '').rstrip(' *')

    shapes, thresholds, out = vocabulary.vml_shapes(), vocabulary.vml_thresholds(), []
    for r in vocabulary.tables()['vml_shapes']:
        form, src, dst = shapes[r.name]
        if form not in THREADER_FORMS:
            raise surface.RecordError(f'{r.path}:{r.line}: threader shape {r.name}: form {form}, one of '
                                     + ', '.join(THREADER_FORMS))
        reads, writes, scalars, order = THREADER_FORMS[form]
        params = ['const void* kernel', 'int32_t n'] + [f'const {type_of(src)}* {a}' for a in reads]
        params += [f'{type_of(dst)}* {y}' for y in writes] + ['void* handle']
        value = {a: f'{a} + i' for a in reads + writes}
        for unit, name in scalars:
            t = type_of(src if unit == 'E' else surface.REAL_LETTER[src])
            if t == 'RVN_Complex16':
                params += [f'double {name}_real', f'double {name}_imag']
                value[name] = f'RVN_Complex16{{{name}_real, {name}_imag}}'
            else:
                params.append(f'{t} {name}')
        params.append('float constant')
        spans = ', '.join(f'rvn::standin::vml::span({a})' for a in reads)
        out += [surface.line_directive(r, vocabulary_path),
                f'RVN_CORE_EXPORT void rvn_vml_serv_threader_{r.name}({", ".join(params)}) {{',
                f'  rvn::standin::vml::split(n, {thresholds[r.name]}, handle, {{{spans}}}, '
                f'{{{", ".join(f"rvn::standin::vml::span({y})" for y in writes)}}}, [=](int32_t i, int32_t m) {{',
                f'    reinterpret_cast<rvn_vml_kernel_{r.name}>(kernel)(m, '
                f'{", ".join(value.get(a, a) for a in order)});', '  });', '}']
    return out


def ordered(members):
    """A table's rows: section by section as the records stand, each
    section's rows by precision, then in record order."""
    return sorted(members, key=lambda m: (m.rec.section, PRECISIONS.index(m.p), m.rec.line))


def generate(root, out):
    err = surface.RecordError
    rows_path = os.path.join(root, 'vml', 'routines.rows')
    variants = surface.read_variants('VML_VARIANTS')
    # the threader shapes of the vocabulary's [vml_shapes], {shape: (form, input, output)}
    try:
        shapes = vocabulary.vml_shapes()
    except vocabulary.VocabularyError as e:
        raise err(str(e))
    funcs, services, loaders = parse(rows_path, err)
    # the #line directives name the records relative to the source tree
    rows_path = os.path.join('vml', 'routines.rows')
    kinds = surface.read_kinds()
    members = [Member(rec, p, err, shapes, kinds) for rec in funcs for p in rec.precisions]
    seen = set()
    for m in members:
        if m.report_name() in seen:
            raise err(f'{m.rec.path}:{m.rec.line}: {m.report_name()} twice')
        seen.add(m.report_name())

    gen = 'Generated by tools/rowgen/vml_gen.py from vml/routines.rows: edit the records there.'
    head, chead = f'/* {gen} */', f'// {gen}'
    line = surface.line_directive
    layer = os.path.join(out, 'vml', 'tables')
    for t in TABLES:
        rows = ordered([m for m in members if m.table == t])
        body = [head] + TABLE_HEADS[t]
        src = [chead, '#include "vml/frame.hpp"', '']
        kernels = [chead, KERNEL_TABLES_HEAD]
        blocks = set()
        last = None
        for m in rows:
            if m.rec.section != last:
                body += [''] + m.rec.comment
                last = m.rec.section
            body += [line(m.rec, rows_path), m.layer_row()]
            src += [line(m.rec, rows_path)] + frame_source(m)
            for pieces, call in variants:
                src += name_source(m, pieces, call, line(m.rec, rows_path))
            if m.complex() and m.body is not None and m.F not in blocks:
                blocks.add(m.F)
                kernels += [line(m.rec, rows_path)] + blocks_source(m)
            kernels += kernel_table_source(m, line(m.rec, rows_path))
        surface.write_lines(os.path.join(layer, t + '.def'), body)
        surface.write_lines(os.path.join(out, 'vml', t + '.cpp'), src)
        surface.write_lines(os.path.join(out, 'vml', 'kernel_tables', t + '.inc'), kernels)

    surface.write_public(out, 'vml', *public_part([m for t in TABLES for m in ordered(
        [m for m in members if m.table == t])], services, loaders, variants))

    agg = [head, FUNCTIONS_HEAD]
    for mac in ROW_MACROS:
        agg += [f'#ifndef RVN_VML_{mac}', f'#define RVN_VML_{mac}(...)', f'#define RVN_VML_DEFAULTED_{mac}',
                '#endif']
    agg += ['', *[f'#include "{t}.def"' for t in TABLES], '']
    for mac in ROW_MACROS:
        agg += [f'#ifdef RVN_VML_DEFAULTED_{mac}', f'#undef RVN_VML_{mac}', f'#undef RVN_VML_DEFAULTED_{mac}',
                '#endif']
    surface.write_lines(os.path.join(layer, 'functions.def'), agg)

    svc = [head, SERVICE_HEAD]
    for mac in ('SERV', 'LOADER'):
        svc += [f'#ifndef RVN_VML_{mac}', f'#define RVN_VML_{mac}(...)', f'#define RVN_VML_{mac}_DEFAULTED',
                '#endif']
    svc.append('')
    entries = [chead, '// The service entries, included at the end of vml/service.cpp, which holds their kernel lookup.']
    for s in services:
        cols = ', '.join(service_names(s)) + f', rvn_vml_kernel_{s.name[3:]}, {s.result}, {s.arg}'
        svc += [line(s, rows_path), f'RVN_VML_SERV({cols})']
        entries += service_source(s, line(s, rows_path))
    svc.append('')
    for name, no in loaders:
        svc += [f'#line {no} "{rows_path}"', f'RVN_VML_LOADER({name})']
    svc.append('')
    for mac in ('SERV', 'LOADER'):
        svc += [f'#ifdef RVN_VML_{mac}_DEFAULTED', f'#undef RVN_VML_{mac}', f'#undef RVN_VML_{mac}_DEFAULTED',
                '#endif']
    surface.write_lines(os.path.join(layer, 'service.def'), svc)
    surface.write_lines(os.path.join(out, 'vml', 'service_entries.inc'), entries)
    vgen = 'Generated by tools/rowgen/vml_gen.py from tools/rowgen/vocabulary.rows: edit the shapes there.'
    surface.write_if_changed(os.path.join(out, 'vml', 'core_threaders.inc'), '\n'.join(
        [f'// {vgen}'] + core_threaders(os.path.join('tools', 'rowgen', 'vocabulary.rows'))) + '\n')
