#!/usr/bin/env python3
# Fails when a function of the page's module that can reach the wait (quelb_wait) is left without
# asyncify's instrumentation, so that a list of functions kept out of it can never break a wait.
# Usage: tools/asyncify_check.py quelb.wasm [quelb.js.symbols]   (or a .wat file, for its tests)
"""Proves, on the module as built, that every function on a path to the wait is instrumented.

The calls are read from the module's text (binaryen's wasm-dis): a direct call is an edge; an
exception trampoline (invoke_*) whose function index is a constant is an edge to that function of
the table; any other indirect call may reach every function of the table with its type. The module
is instrumented where a function reads asyncify's state (the global that asyncify_get_state
returns). A few indirect calls inside the C and C++ libraries reach only the libraries' own
functions; those are narrowed by name (LIBRARY_CALLS), and only when the module's names are given.
"""

import collections
import fnmatch
import re
import subprocess
import sys

# Indirect calls in the libraries that reach only the libraries' own functions: the caller's name,
# then the names the call can reach (fnmatch patterns, matched against the demangled names).
LIBRARY_CALLS = [
    # The new-handler: none is ever installed (std::set_new_handler is not in the module).
    ('operator new(*', []),
    # stdio: a FILE's own read, write, seek and close, and printf's formatting of floats.
    ('__fwritex', ['__stdio_*', 'sn_write', '__stdout_write', '__emscripten_stdout_*']),
    ('out', ['__stdio_*', 'sn_write', '__stdout_write', '__emscripten_stdout_*']),
    ('__toread', ['__stdio_*', 'string_read', '__emscripten_stdout_*']),
    ('__uflow', ['__stdio_*', 'string_read', '__emscripten_stdout_*']),
    ('__vfprintf_internal', ['__stdio_*', 'sn_write', '__stdout_write', '__emscripten_stdout_*']),
    ('close_file', ['__stdio_*', 'sn_write', '__stdout_write', '__emscripten_stdout_*']),
    ('printf_core', ['fmt_fp']),
    ('pop_arg', ['pop_arg_long_double']),
    # Run-time type information: type_info's own virtual functions.
    ('__dynamic_cast', ['__cxxabiv1::*']),
    ('__cxa_can_catch', ['__cxxabiv1::*']),
    ('__cxxabiv1::*', ['__cxxabiv1::*']),
    # Error categories' own messages and comparisons.
    ('std::__2::error_category::*', ['std::__2::*error_category*']),
    ('std::__2::error_code::*', ['std::__2::*error_category*']),
    ('std::__2::system_error::*', ['std::__2::*error_category*']),
    # The control block of a shared_ptr frees itself.
    ('std::__2::__shared_weak_count::__release_weak()', ['*::__on_zero_shared_weak()']),
]
# What the narrowing above takes for granted: functions that would install a handler it skips.
LIBRARY_ASSUMPTIONS = ['std::set_new_handler(*']

WAIT_IMPORTS = {'quelb_wait'}


def demangled(name):
    return re.sub(r'\\([0-9a-f]{2})', lambda m: chr(int(m.group(1), 16)), name)


def signature(text):
    params = re.findall(r'\(param (?:\$\S+ )?([^)]*)\)', text)
    results = re.findall(r'\(result ([^)]*)\)', text)
    return (' '.join(params).split(), ' '.join(results).split())


def parse(lines):
    """The module's functions: their types, bodies' calls, and the table."""
    module = {
        'types': {}, 'imports': {}, 'signatures': {}, 'table': [], 'tableBase': 1,
        'calls': collections.defaultdict(set), 'indirect': collections.defaultdict(list),
        'reads': collections.defaultdict(set), 'exports': {}, 'defined': [],
    }
    current = None
    invoke = None  # the exception trampoline whose first operand comes on the next line
    for line in lines:
        if line.startswith(' (type '):
            m = re.match(r' \(type (\$\S+) \(func(.*)\)\)$', line)
            if m:
                module['types'][m.group(1)] = signature(m.group(2))
        elif line.startswith(' (import '):
            m = re.match(r' \(import "[^"]+" "([^"]+)" \(func (\$\S+)(.*)\)\)$', line)
            if m:
                module['imports'][m.group(2)] = m.group(1)
                module['signatures'][m.group(2)] = signature(m.group(3))
        elif line.startswith(' (elem '):
            m = re.match(r' \(elem (?:\$\S+ )?\(i32\.const (\d+)\)((?: \$\S+)*)\)$', line)
            if m:
                module['tableBase'] = int(m.group(1))
                module['table'] = m.group(2).split()
        elif line.startswith(' (export '):
            m = re.match(r' \(export "([^"]+)" \(func (\$\S+)\)\)$', line)
            if m:
                module['exports'][m.group(1)] = m.group(2)
        elif line.startswith(' (func '):
            m = re.match(r' \(func (\$\S+)(.*)$', line)
            current = m.group(1)
            module['defined'].append(current)
            module['signatures'][current] = signature(m.group(2))
            invoke = None
        elif current:
            if invoke:
                m = re.match(r'\s*\(i32\.const (\d+)\)$', line)
                if m:
                    module['calls'][current].add(('slot', int(m.group(1))))
                else:
                    module['indirect'][current].append(invoke)
                invoke = None
            m = re.search(r'\(call (\$\S+)$', line)
            if m and module['imports'].get(m.group(1), '').startswith('invoke_'):
                params, results = module['signatures'][m.group(1)]
                invoke = (params[1:], results)
                continue
            for target in re.findall(r'\((?:return_)?call (\$[^\s)]+)', line):
                module['calls'][current].add(target)
            for kind in re.findall(r'call_indirect (?:\$\S+ )?\(type (\$[^\s)]+)\)', line):
                module['indirect'][current].append(module['types'][kind])
            for glob in re.findall(r'\(global\.[gs]et (\$[^\s)]+)', line):
                module['reads'][current].add(glob)
    return module


def check(module, names):
    """The functions that can reach the wait but are not instrumented, each with its path."""
    name = lambda f: module['imports'].get(f) or names.get(f, f)
    matches = lambda f, pattern: fnmatch.fnmatchcase(name(f), pattern)
    state = module['exports'].get('asyncify_get_state')
    if state is None:
        return ['the module has no asyncify_get_state: is it built with ASYNCIFY?'], {}
    stateGlobal = next(iter(module['reads'][state]))
    bySignature = collections.defaultdict(set)
    for f in module['table']:
        bySignature[str(module['signatures'].get(f))].add(f)
    edges = collections.defaultdict(set)
    for f, targets in module['calls'].items():
        for t in targets:
            edges[f].add(module['table'][t[1] - module['tableBase']] if isinstance(t, tuple) else t)
    for f, kinds in module['indirect'].items():
        rule = next((r for r in LIBRARY_CALLS if names and matches(f, r[0])), None)
        for kind in kinds:
            for target in bySignature[str(kind)]:
                if rule is None or any(matches(target, p) for p in rule[1]):
                    edges[f].add(target)
    problems = []
    if names:
        for f in module['defined']:
            for pattern in LIBRARY_ASSUMPTIONS:
                if matches(f, pattern):
                    problems.append(f'{name(f)} is in the module: LIBRARY_CALLS no longer holds')
    callers = collections.defaultdict(set)
    for f, targets in edges.items():
        for t in targets:
            callers[t].add(f)
    towards = {}  # a function that can reach the wait: the next step on its way there
    waiting = [f for f, base in module['imports'].items() if base in WAIT_IMPORTS]
    for f in waiting:
        towards[f] = None
    while waiting:
        f = waiting.pop()
        for c in callers[f]:
            if c not in towards:
                towards[c] = f
                waiting.append(c)
    for f in module['defined']:
        if f in towards and stateGlobal not in module['reads'][f]:
            path, step = [], f
            while step is not None:
                path.append(name(step))
                step = towards[step]
            problems.append('not instrumented but can reach the wait: ' + '\n    -> '.join(path))
    return problems, towards


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    source = sys.argv[1]
    if source.endswith('.wat'):
        lines = open(source).read().split('\n')
    else:
        lines = subprocess.run(['wasm-dis', source], check=True, capture_output=True,
                               text=True).stdout.split('\n')
    module = parse(lines)
    names = {}
    if len(sys.argv) == 3:
        imported = len(module['imports'])
        defined = {f'${i}': i + imported for i in range(len(module['defined']))}
        for line in open(sys.argv[2]):
            index, symbol = line.rstrip('\n').split(':', 1)
            names[int(index)] = demangled(symbol)
        names = {f: names[i] for f, i in defined.items() if i in names}
    else:
        names = {f: demangled(f[1:]) for f in module['defined']}
    problems, towards = check(module, names)
    for problem in problems:
        print(f'asyncify_check: {problem}', file=sys.stderr)
    instrumented = sum(1 for f in module['defined'] if f in towards)
    if not problems:
        print(f'asyncify_check: {instrumented} of {len(module["defined"])} functions can reach '
              'the wait, and all of them are instrumented')
    sys.exit(1 if problems else 0)


if __name__ == '__main__':
    main()
