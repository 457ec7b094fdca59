#!/usr/bin/env python3
"""Checks that the stand-ins reach the instruction set in the places
declared for it alone (ISA_PLACES: the vector kernels' own headers
vml/lanes_sse.hpp, vml/lanes_avx.hpp, vml/lanes_avx512.hpp, and the core's
kernels folder core/kernels/, whose files are each built for one tier):

- an intrinsic, an intrinsic type, a mask-register operation, a compare or
  rounding immediate, a time-stamp counter read, or an intrinsics header
  outside those places is refused; MXCSR access (_mm_getcsr, _mm_setcsr,
  _MM_ROUND_*, <xmmintrin.h>) passes in the kernel files that keep the
  floating-point state, and the system primitives (PRIMITIVES: the pause
  instruction, the time-stamp counter, the streaming stores) pass
  anywhere, with an intrinsics header in a file that calls one of them and
  no other intrinsic;
- a tier conditional (a directive on RVN_VML_TIER or on the compiler's
  own instruction-set macros, RVN_VML_TIER compared in code, or such a
  macro named anywhere) is refused in every file outside the places of the
  instruction set but those whose role is to choose by tier, declared
  below by path: forms.hpp (the tables of forms and of block forms, which
  alone say which tier runs which) and lanes.hpp's guard and the block
  that picks the instruction set's header; a file's guard (#ifndef
  RVN_VML_TIER, #error) and the tier's number as a value pass. The kernels
  that still choose their loops by tier are declared too
  (KERNELS_BY_TIER), until those choices join the table of block forms.

  check_instruction_sets.py [--stamp FILE] DIR...

Each DIR is a stand-ins' folder (standin/), read with its subfolders; the
places are named by their paths in it.

Prints each refused line compiler-style (file, line, the rule it breaks)
as an error, then their count; exits 1 when any line is refused. With
--stamp, FILE is written when the check passes (the build's record that
it ran)."""
import os
import re
import sys

# The files by role (declared: a new file has none of these roles until it
# is named here). The instruction set's own headers: its intrinsics and its
# tier conditionals.
ISA_HEADERS = {'lanes_sse.hpp', 'lanes_avx.hpp', 'lanes_avx512.hpp'}
# The header that picks the instruction set's header by tier.
PICKER = 'vml/lanes.hpp'
# The tables that say which tier runs which form.
TABLES = {'vml/forms.hpp'}
# The kernels whose loops or vector widths are still chosen by tier in their
# own text (the vector width and the x87 flags, read before the tables
# exist; the generator's lanes of the random streams).
KERNELS_BY_TIER = {'vml/kernel_common.hpp', 'vsl/rng_streams.cpp'}
# The places that reach the instruction set, by their paths in the
# stand-ins' folder: a file, or a folder (ending in /) with its subfolders.
ISA_PLACES = tuple(f'vml/{name}' for name in sorted(ISA_HEADERS)) + ('core/kernels/',)
# The kernel files that keep the floating-point state, by their paths too.
STATE_FILES = {f'vml/{name}' for name in ('kernel_common.hpp', 'quiet_kernel.hpp', 'sleef_kernel.hpp',
                                          'complex_lanes.hpp', 'kernels.cpp', 'kernels_scalars_and_pairs.cpp')}
# The system primitives, each with the intrinsic types its line may name.
PRIMITIVES = {
    '_mm_pause': (), '__builtin_ia32_pause': (),  # the pause instruction of a spinning wait
    '__rdtsc': (),  # the time-stamp counter
    '_mm_stream_si128': ('__m128i',), '_mm_sfence': (),  # the transpositions' streaming stores and their fence
}
INTRINSIC = re.compile(r'\b_mm(?:256|512)?_\w+|\b__m(?:64|128|256|512)\w*|\b__mmask\d+|\b_k(?:and|or|xor|not|shift\w*)'
                       r'_mask\d+|\b_MM_\w+|\b_CMP_\w+|\b__builtin_ia32_\w+|\b_{1,2}rdtscp?\b|<\w*intrin\.h>')
HEADER = re.compile(r'^<\w*intrin\.h>$')
STATE = re.compile(r'^(?:_mm_getcsr|_mm_setcsr|_MM_ROUND_\w+|<xmmintrin\.h>)$')
DIRECTIVE = re.compile(r'^\s*#\s*(?:if|ifdef|ifndef|elif|elifdef|elifndef)\b(.*)')
TIER = re.compile(r'\bRVN_VML_TIER\b|\b__AVX\w*__|\b__SSE\w*__|\b__FMA__\b|\b__BMI2?__\b|\b__AES__\b')
ISA_MACRO = re.compile(r'\b__AVX\w*__|\b__SSE\w*__|\b__FMA__\b|\b__BMI2?__\b|\b__AES__\b')
COMPARED = re.compile(r'\bRVN_VML_TIER\s*(?:[<>]=?|[!=]=)|(?:[<>]=?|[!=]=)\s*RVN_VML_TIER\b')
GUARD = re.compile(r'^\s*#\s*ifndef\s+RVN_VML_TIER\s*$')
PICKED = re.compile(r'^\s*#\s*include\s+"lanes_(?:sse|avx|avx512)\.hpp"')


def code_lines(text):
    """The lines of a C or C++ source with comments blanked (strings kept),
    so that a line number still names its line."""
    out, i, n, state = [], 0, len(text), None
    line = []
    while i < n:
        c = text[i]
        if c == '\n':
            out.append(''.join(line))
            line = []
            if state == 'line':
                state = None
            i += 1
            continue
        if state == 'line':
            i += 1
        elif state == 'block':
            if text.startswith('*/', i):
                state, i = None, i + 2
            else:
                i += 1
        elif text.startswith('//', i):
            state, i = 'line', i + 2
        elif text.startswith('/*', i):
            state, i = 'block', i + 2
        elif c in '"\'':
            j = i + 1
            while j < n and text[j] != c and text[j] != '\n':
                j += 2 if text[j] == '\\' else 1
            line.append(text[i:j + 1])
            i = j + 1
        else:
            line.append(c)
            i += 1
    out.append(''.join(line))
    return out


def tier_conditional(lines, k):
    """Whether line k of a file that may not choose by tier does: a
    directive on the tier (but the guard), the tier compared in code, or an
    instruction-set macro named."""
    line = lines[k]
    d = DIRECTIVE.match(line)
    if d and TIER.search(d.group(1)):
        return not (GUARD.match(line) and k + 1 < len(lines) and re.match(r'^\s*#\s*error\b', lines[k + 1]))
    return bool(ISA_MACRO.search(line) or COMPARED.search(line))


def in_isa_place(place):
    return any(place == p or p.endswith('/') and place.startswith(p) for p in ISA_PLACES)


def refused_names(line, state_file):
    """The names of one line that reach the instruction set outside its
    places (its headers left to the caller)."""
    names = [m for m in INTRINSIC.findall(line) if not (state_file and STATE.match(m))]
    calls = [m for m in names if m in PRIMITIVES]
    allowed = {m for call in calls for m in (call, *PRIMITIVES[call])}
    return [m for m in names if m not in allowed]


def findings(path, place):
    """(line number, message) for each refused line of one file, at its
    path place in the stand-ins' folder."""
    name = os.path.basename(path)
    with open(path, encoding='utf-8') as f:
        lines = code_lines(f.read())
    state_file = place in STATE_FILES
    refused = [[] if in_isa_place(place) else refused_names(line, state_file) for line in lines]
    # An intrinsics header passes in a file whose intrinsics are system
    # primitives alone, at least one.
    calls_primitives = any(m in PRIMITIVES for line in lines for m in INTRINSIC.findall(line))
    if calls_primitives and all(HEADER.match(m) for names in refused for m in names):
        refused = [[] for _ in lines]
    found = []
    for k, line in enumerate(lines):
        if refused[k]:
            found.append((k + 1, f'intrinsic {refused[k][0]} outside the instruction set\'s places '
                                 f'({", ".join(ISA_PLACES)})'))
            continue
        if in_isa_place(place) or place in TABLES or place in KERNELS_BY_TIER:
            continue
        if place == PICKER:
            d = DIRECTIVE.match(line)
            if d and TIER.search(d.group(1)):
                guard = re.match(r'^\s*#\s*ifndef\s+RVN_VML_TIER\s*$', line) and k + 1 < len(lines) \
                    and re.match(r'^\s*#\s*error\b', lines[k + 1])
                picks = k + 1 < len(lines) and PICKED.match(lines[k + 1])
                if not (guard or picks):
                    found.append((k + 1, 'tier conditional in lanes.hpp outside the choice of the '
                                         'instruction set\'s header'))
        elif tier_conditional(lines, k):
            found.append((k + 1, 'tier conditional outside forms.hpp and the instruction set\'s places: '
                                 'forms.hpp says which tier uses which form'))
    return found


def main(argv):
    args = argv[1:]
    stamp = None
    if args[:1] == ['--stamp'] and len(args) >= 2:
        stamp, args = args[1], args[2:]
    if not args:
        print(__doc__)
        return 2
    found = {}
    for root in args:
        for folder, subfolders, names in os.walk(root):
            subfolders.sort()
            for name in sorted(names):
                if not re.search(r'\.(?:hpp|cpp|h|inc)$', name):
                    continue
                path = os.path.join(folder, name)
                place = os.path.relpath(path, root).replace(os.sep, '/')
                lines = findings(path, place)
                if lines:
                    found.setdefault(place, []).extend((path, line, message) for line, message in lines)
    for name in sorted(found):
        for path, line, message in found[name]:
            print(f'{path}:{line}: error: {message}')
    print(f'{sum(len(lines) for lines in found.values())} refused lines in {len(found)} files')
    if found:
        return 1
    if stamp:
        with open(stamp, 'w', encoding='utf-8') as f:
            f.write('passed\n')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
