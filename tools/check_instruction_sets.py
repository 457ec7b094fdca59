#!/usr/bin/env python3
"""Checks that the vector kernels reach the instruction set through its own
headers alone (lanes_sse.hpp, lanes_avx.hpp, lanes_avx512.hpp):

- an intrinsic, an intrinsic type, a mask-register operation, a compare or
  rounding immediate, or an intrinsics header outside those three files is
  refused; MXCSR access (_mm_getcsr, _mm_setcsr, _MM_ROUND_*,
  <xmmintrin.h>) passes in the kernel files that keep the floating-point
  state;
- a tier conditional (a directive on RVN_VML_TIER or on the compiler's
  own instruction-set macros, RVN_VML_TIER compared in code, or such a
  macro named anywhere) is refused in every file of the folder but those
  whose role is to choose by tier, declared below by name: the three
  instruction-set headers, forms.hpp (the tables of forms and of block
  forms, which alone say which tier runs which) and lanes.hpp's guard and
  the block that picks the instruction set's header; a file's guard
  (#ifndef RVN_VML_TIER, #error) and the tier's number as a value pass.
  The kernels that still choose their loops by tier are declared too
  (KERNELS_BY_TIER), until those choices join the table of block forms.

  check_instruction_sets.py [--stamp FILE] DIR...

Prints each refused line compiler-style (file, line, the rule it breaks)
as an error, then their count; exits 1 when any line is refused. With
--stamp, FILE is written when the check passes (the build's record that
it ran)."""
import os
import re
import sys

# The files by role (declared: a new file of the folder has none of these
# roles until it is named here). The instruction set's own headers: its
# intrinsics and its tier conditionals.
ISA_HEADERS = {'lanes_sse.hpp', 'lanes_avx.hpp', 'lanes_avx512.hpp'}
# The header that picks the instruction set's header by tier.
PICKER = 'lanes.hpp'
# The tables that say which tier runs which form.
TABLES = {'forms.hpp'}
# The kernels whose loops are still chosen by tier in their own text.
KERNELS_BY_TIER = {'kernel_common.hpp'}
# The kernel files that keep the floating-point state (MXCSR access).
STATE_FILES = {'kernel_common.hpp', 'quiet_kernel.hpp', 'sleef_kernel.hpp', 'complex_lanes.hpp', 'kernels.cpp',
               'kernels_scalars_and_pairs.cpp'}
INTRINSIC = re.compile(r'\b_mm(?:256|512)?_\w+|\b__m(?:64|128|256|512)\w*|\b__mmask\d+|\b_k(?:and|or|xor|not|shift\w*)'
                       r'_mask\d+|\b_MM_\w+|\b_CMP_\w+|\b__builtin_ia32_\w+|<\w*intrin\.h>')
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


def findings(path):
    """(line number, message) for each refused line of one file."""
    name = os.path.basename(path)
    with open(path, encoding='utf-8') as f:
        lines = code_lines(f.read())
    found = []
    for k, line in enumerate(lines):
        if name not in ISA_HEADERS:
            names = [m for m in INTRINSIC.findall(line) if not (name in STATE_FILES and STATE.match(m))]
            if names:
                found.append((k + 1, f'intrinsic {names[0]} outside the instruction-set headers '
                                     f'({", ".join(sorted(ISA_HEADERS))})'))
                continue
        if name in ISA_HEADERS or name in TABLES or name in KERNELS_BY_TIER:
            continue
        if name == PICKER:
            d = DIRECTIVE.match(line)
            if d and TIER.search(d.group(1)):
                guard = re.match(r'^\s*#\s*ifndef\s+RVN_VML_TIER\s*$', line) and k + 1 < len(lines) \
                    and re.match(r'^\s*#\s*error\b', lines[k + 1])
                picks = k + 1 < len(lines) and PICKED.match(lines[k + 1])
                if not (guard or picks):
                    found.append((k + 1, 'tier conditional in lanes.hpp outside the choice of the '
                                         'instruction set\'s header'))
        elif tier_conditional(lines, k):
            found.append((k + 1, 'tier conditional outside forms.hpp and the instruction-set headers: '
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
        for name in sorted(os.listdir(root)):
            path = os.path.join(root, name)
            if not os.path.isfile(path) or not re.search(r'\.(?:hpp|cpp|h|inc)$', name):
                continue
            lines = findings(path)
            if lines:
                found.setdefault(name, []).extend((path, line, message) for line, message in lines)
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
