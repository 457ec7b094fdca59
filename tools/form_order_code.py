#!/usr/bin/env python3
"""The vector kernels' machine code under another order of the form headers
(the list between the marks in standin/vml/sleef_kernel.hpp), and the
comparison of two sets of tier libraries function by function.

  form_order_code.py order BUILD [--order ORDER] [--tiers T...] [--out DIR]
                     [--jobs N] [--bench REGEX] [--bench-tier T]
  form_order_code.py compare DIR_A DIR_B [--tiers T...]

order: copies standin/vml of BUILD's source tree to DIR (a temporary
folder by default), writes the form headers' list there in ORDER
(reversed, alphabetical, shuffle:SEED, or the headers' names joined by
commas), compiles the kernel sources of each tier with the flags BUILD
compiles them with and links them as BUILD links them (the statistics
objects are BUILD's own); then reports, per tier, the functions whose code
differs from BUILD's libraries (the recorded order). With --bench, a short
run of BUILD's bench/rvn_bench_vml_sweep over the benchmarks REGEX selects
at the tier --bench-tier (7 by default: it must run here), on BUILD's
libraries and on the new ones, and each one's time under the new order
over the recorded one's.

compare: for each tier, whether librvn_vml_tT.so of DIR_A and DIR_B have
the same .text and read-only data, byte for byte, and otherwise the
functions whose instructions differ (call and jump targets by the symbol
they name, a read-only literal by its bytes, the padding after a function
left out, so that code that only moved compares equal).

Exits 0 when every tier's code is the same, 1 when a function differs, 2
on a usage or build error."""
import argparse
import concurrent.futures
import json
import os
import random
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

TIERS = ['3', '4', '5', '6', '7', '9']
BEGIN, END = '// form headers, in order: from here', '// form headers, in order: to here'
INCLUDE = re.compile(r'^#include "([a-z_]+\.hpp)"$')
# objdump's operands: "1234 <f+0x10>" (a target), "0x20(%rip)" (a
# displacement), "# 5678 <table+0x8>" (the address it makes).
TARGET = re.compile(r'\b[0-9a-f]+ (<[^>]*>)')
RIP = re.compile(r'-?0x[0-9a-f]+\(%rip\)')
MADE = re.compile(r'#\s*([0-9a-f]+)(?: <[^>]*>)?$')
PADDING = re.compile(r'^(?:(?:data16|cs|ds)\s+)*(?:nop\w*|xchg\s+%ax,%ax|int3)\b')
REGISTER_BYTES = [('zmm', 64), ('ymm', 32), ('xmm', 16), ('%r', 8), ('%e', 4)]


def fail(message):
    print(f'form_order_code.py: {message}', file=sys.stderr)
    sys.exit(2)


def library(folder, tier):
    return os.path.join(folder, f'librvn_vml_t{tier}.so')


def code_bytes(path):
    """The bytes of .text and of the read-only data it reads."""
    data = open(path, 'rb').read()
    with tempfile.NamedTemporaryFile() as out:
        subprocess.run(['objcopy', '-O', 'binary', '--only-section=.text', path, out.name], check=True)
        text = open(out.name, 'rb').read()
    return text, [data[offset:offset + end - start] for start, end, offset in constants(path)]


def constants(path):
    """The read-only data sections of a library: (start, end, file offset)."""
    out = subprocess.run(['readelf', '-S', '-W', path], check=True, capture_output=True, text=True).stdout
    found = []
    for line in out.splitlines():
        m = re.match(r'^\s*\[\s*\d+\]\s+(\S+)\s+PROGBITS\s+([0-9a-f]+)\s+([0-9a-f]+)\s+([0-9a-f]+)\s+\S+\s+(\S*)', line)
        if m and 'A' in m.group(5) and 'X' not in m.group(5) and 'W' not in m.group(5):
            start, offset, size = (int(m.group(k), 16) for k in (2, 3, 4))
            found.append((start, start + size, offset))
    return found


def operand_bytes(insn):
    """The bytes an instruction reads at a memory operand, as near as its
    mnemonic and registers tell (never fewer)."""
    mnemonic = insn.split()[0]
    register = next((n for r, n in REGISTER_BYTES if r in insn), 8)
    broadcast = re.search(r'\{1to(\d+)\}', insn)
    if broadcast:
        return max(register // int(broadcast.group(1)), 4)
    if re.search(r'(?:sd|q|ddup)$', mnemonic) and 'broadcast' in mnemonic or re.search(r'sd$', mnemonic):
        return 8
    if re.search(r'(?:ss|d)$', mnemonic) and 'broadcast' in mnemonic or re.search(r'ss$', mnemonic):
        return 4
    if re.search(r'(?:f|i)128$', mnemonic):
        return 16
    return register


def functions(path):
    """The instructions of each function of a library, by symbol: an
    address the code makes in read-only data by the bytes it reads there
    (a literal's place moves with the others'), any other by its symbol."""
    data = open(path, 'rb').read()
    sections = constants(path)
    listing = subprocess.run(['objdump', '-d', '-w', '--no-show-raw-insn', path], check=True,
                             capture_output=True, text=True).stdout
    found, name, body = {}, None, []

    def close():
        # The padding after a function's last instruction goes with its place.
        while body and PADDING.match(body[-1]):
            body.pop()
        found[name] = body

    for line in listing.splitlines():
        head = re.match(r'^[0-9a-f]+ <(.*)>:$', line)
        if head:
            if name is not None:
                close()
            name, body = head.group(1), []
        elif name is not None and '\t' in line:
            insn = line.split('\t', 1)[1]
            made = MADE.search(insn)
            if made and '(%rip)' in insn:
                address = int(made.group(1), 16)
                place = next((address - start + offset for start, end, offset in sections if start <= address < end), None)
                if place is not None:
                    insn = insn[:made.start()] + '= ' + data[place:place + operand_bytes(insn)].hex()
            insn = RIP.sub('(%rip)', TARGET.sub(r'\1', insn))
            body.append(insn)
    if name is not None:
        close()
    return found


def demangled(names):
    if not names:
        return []
    out = subprocess.run(['c++filt'], input='\n'.join(names), capture_output=True, text=True)
    return out.stdout.splitlines() if out.returncode == 0 else names


def compare_tier(a, b):
    """(same .text, names of functions that differ, count of functions)."""
    if code_bytes(a) == code_bytes(b):
        return True, [], len(functions(a))
    fa, fb = functions(a), functions(b)
    names = sorted(set(fa) | set(fb))
    return False, [n for n in names if fa.get(n) != fb.get(n)], len(names)


def report(folder_a, folder_b, tiers):
    differ = 0
    for tier in tiers:
        a, b = library(folder_a, tier), library(folder_b, tier)
        if not (os.path.exists(a) and os.path.exists(b)):
            print(f'tier {tier}: no library in both folders, skipped')
            continue
        same, names, count = compare_tier(a, b)
        if same:
            print(f'tier {tier}: .text and read-only data the same byte for byte ({count} functions)')
            continue
        differ += len(names)
        print(f'tier {tier}: .text or read-only data differ; {len(names)} of {count} functions differ in their '
              'instructions')
        for name in demangled(names):
            print(f'  {name[:200]}')
    return differ


def order_of(recorded, asked):
    if asked == 'reversed':
        return recorded[::-1]
    if asked == 'alphabetical':
        return sorted(recorded)
    if asked.startswith('shuffle:'):
        order = list(recorded)
        random.Random(int(asked.split(':', 1)[1])).shuffle(order)
        return order
    order = [name.strip() for name in asked.split(',')]
    if sorted(order) != sorted(recorded):
        fail(f'the order must name each form header once: {", ".join(recorded)}')
    return order


def write_order(header, asked):
    with open(header, encoding='utf-8') as f:
        lines = f.read().split('\n')
    begin, end = lines.index(BEGIN), lines.index(END)
    recorded = [INCLUDE.match(line).group(1) for line in lines[begin + 1:end] if INCLUDE.match(line)]
    order = order_of(recorded, asked)
    lines[begin + 1:end] = [f'#include "{name}"' for name in order]
    with open(header, 'w', encoding='utf-8') as f:
        f.write('\n'.join(lines))
    return recorded, order


def make_variable(path, name):
    with open(path, encoding='utf-8') as f:
        for line in f:
            if line.startswith(name + ' = '):
                return shlex.split(line.split(' = ', 1)[1])
    return []


def build_tier(build, source, sources, tier, out, jobs):
    """Compiles and links one tier's library from the copy of the sources;
    returns its path."""
    target = os.path.join(build, 'standin', 'vml')
    flags_dir = os.path.join(target, 'CMakeFiles', f'rvn_vml_t{tier}.dir')
    flags = os.path.join(flags_dir, 'flags.make')
    includes = [('-I' + source) if i.endswith(os.path.join('standin', 'vml')) else i
                for i in make_variable(flags, 'CXX_INCLUDES')]
    options = make_variable(flags, 'CXX_DEFINES') + includes + make_variable(flags, 'CXX_FLAGS')
    with open(os.path.join(flags_dir, 'link.txt'), encoding='utf-8') as f:
        link = shlex.split(f.read())
    launcher = [shutil.which('ccache')] if shutil.which('ccache') else []
    objects = os.path.join(out, f't{tier}')
    os.makedirs(objects, exist_ok=True)

    def compile_one(name):
        obj = os.path.join(objects, name + '.o')
        command = ['nice'] + launcher + [link[0]] + options + ['-c', os.path.join(source, name), '-o', obj]
        done = subprocess.run(command, capture_output=True, text=True)
        if done.returncode != 0:
            fail(f'tier {tier}: {name} does not compile:\n{done.stderr[-4000:]}')
        return name, obj

    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        built = dict(pool.map(compile_one, sources))
    lib = library(os.path.join(out, 'lib'), tier)
    command = []
    skip = False
    for word in link:
        if skip:
            command.append(lib)
            skip = False
            continue
        own = re.fullmatch(rf'CMakeFiles/rvn_vml_t{tier}\.dir/(\w+\.cpp)\.o', word)
        command.append(built[own.group(1)] if own else word)
        skip = word == '-o'
    done = subprocess.run(command, cwd=target, capture_output=True, text=True)
    if done.returncode != 0:
        fail(f'tier {tier}: the library does not link:\n{done.stderr[-4000:]}')
    return lib


def bench_times(build, libdir, pattern, tier):
    """Each selected benchmark's median time (ns a call of the library) on the libraries of libdir
    (BUILD's own where libdir is None)."""
    exe = os.path.join(build, 'bench', 'rvn_bench_vml_sweep')
    if not os.path.exists(exe):
        fail(f'{exe} is not built (cmake --build {build} --target rvn_bench_vml_sweep)')
    env = dict(os.environ, RVN_VML_CPU_TIER_FORCE=str(tier))
    if libdir:
        env['LD_LIBRARY_PATH'] = libdir + os.pathsep + env.get('LD_LIBRARY_PATH', '')
    done = subprocess.run([exe, f'--benchmark_filter={pattern}', '--benchmark_repetitions=5',
                           '--benchmark_report_aggregates_only=true', '--benchmark_format=json',
                           '--benchmark_min_time=0.05'], env=env, capture_output=True, text=True)
    if done.returncode != 0:
        fail(f'the bench failed:\n{done.stderr[-4000:]}')
    times = {}
    for run in json.loads(done.stdout)['benchmarks']:
        if run.get('aggregate_name') == 'median':
            times[run['run_name']] = run.get('library_ns', run['real_time'])  # the library's own loop
    return times


def bench(build, libdir, pattern, tier):
    # The layer loads the tier libraries from its own folder: a copy of it
    # next to the new ones, found first by LD_LIBRARY_PATH.
    for name in os.listdir(build):
        if name.startswith('librvn_quarn_ilp64.so'):
            shutil.copy2(os.path.join(build, name), libdir, follow_symlinks=True)
    recorded, other = {}, {}
    for _ in range(2):  # alternated, so that a change of the machine's load falls on both
        for name, t in bench_times(build, None, pattern, tier).items():
            recorded.setdefault(name, []).append(t)
        for name, t in bench_times(build, libdir, pattern, tier).items():
            other.setdefault(name, []).append(t)
    print(f'tier {tier}: time under the new order over the recorded order\'s (median of 5, best of 2 runs)')
    ratios = []
    for name in sorted(recorded):
        if name in other:
            ratio = min(other[name]) / min(recorded[name])
            ratios.append(ratio)
            print(f'  {name:48s} {min(recorded[name]):12.1f} ns {min(other[name]):12.1f} ns  {ratio:6.3f}')
    if ratios:
        ratios.sort()
        print(f'  {len(ratios)} benchmarks: ratio {ratios[0]:.3f} to {ratios[-1]:.3f}, '
              f'median {ratios[len(ratios) // 2]:.3f}')


def source_dir(build):
    with open(os.path.join(build, 'CMakeCache.txt'), encoding='utf-8') as f:
        for line in f:
            if line.startswith('CMAKE_HOME_DIRECTORY:'):
                return line.split('=', 1)[1].strip()
    fail(f'{build} is no CMake build folder')


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    sub = parser.add_subparsers(dest='command', required=True)
    o = sub.add_parser('order')
    o.add_argument('build')
    o.add_argument('--order', default='reversed')
    o.add_argument('--tiers', nargs='+', default=TIERS)
    o.add_argument('--out')
    o.add_argument('--jobs', type=int, default=4)
    o.add_argument('--bench')
    o.add_argument('--bench-tier', default='7')
    c = sub.add_parser('compare')
    c.add_argument('a')
    c.add_argument('b')
    c.add_argument('--tiers', nargs='+', default=TIERS)
    args = parser.parse_args(argv[1:])
    if args.command == 'compare':
        return 1 if report(args.a, args.b, args.tiers) else 0
    build = os.path.abspath(args.build)
    out = os.path.abspath(args.out or tempfile.mkdtemp(prefix='form_order_'))
    source = os.path.join(out, 'vml')
    shutil.rmtree(source, ignore_errors=True)
    shutil.copytree(os.path.join(source_dir(build), 'standin', 'vml'), source)
    recorded, order = write_order(os.path.join(source, 'sleef_kernel.hpp'), args.order)
    print(f'recorded order: {" ".join(recorded)}\nnew order:      {" ".join(order)}\nbuilt in {out}')
    sources = sorted(n for n in os.listdir(source) if n.endswith('.cpp'))
    os.makedirs(os.path.join(out, 'lib'), exist_ok=True)
    for tier in args.tiers:
        build_tier(build, source, sources, tier, out, args.jobs)
    differ = report(build, os.path.join(out, 'lib'), args.tiers)
    if args.bench:
        bench(build, os.path.join(out, 'lib'), args.bench, args.bench_tier)
    return 1 if differ else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
