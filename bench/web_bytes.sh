#!/usr/bin/env bash
# Where the page module's bytes go: links the page's program again from build-web's objects, as
# built and with asyncify instrumenting nothing, and splits quelb.wasm into its sections and its code
# by area (from the link's symbol map). Usage, after `make web`: bench/web_bytes.sh [build-web]
set -euo pipefail
build=${1:-build-web}
folder=$(cd "$build/src/programs/web" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
link=$(cat "$folder/CMakeFiles/quelb_web.dir/link.txt")
relink() {  # NAME EXTRA-OPTIONS...
  local name=$1
  shift
  mkdir -p "$out/$name"
  (cd "$folder" && NODE_PATH=/usr/share/nodejs eval \
    "${link/ -o ..\/..\/..\/dist\/quelb.js/ -o $out/$name/quelb.js} $*")
}
relink built --emit-symbol-map
relink unwinding-nothing -sASYNCIFY_IGNORE_INDIRECT=1 '-sASYNCIFY_IMPORTS=[]'
python3 - "$out" <<'PYTHON'
import gzip, re, sys
out = sys.argv[1]

def leb(data, p):
    value = shift = 0
    while True:
        byte = data[p]
        p += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            return value, p

def sections(data):
    p, found = 8, []
    while p < len(data):
        kind = data[p]
        size, p = leb(data, p + 1)
        found.append((kind, p, size))
        p += size
    return found

wasm = open(f'{out}/built/quelb.wasm', 'rb').read()
bare = open(f'{out}/unwinding-nothing/quelb.wasm', 'rb').read()
js = open(f'{out}/built/quelb.js', 'rb').read()
kib = lambda n: f'{n / 1024:.1f} KiB'
print(f'quelb.wasm {kib(len(wasm))} ({kib(len(gzip.compress(wasm, 9)))} gzipped); '
      f'quelb.js {kib(len(js))} ({kib(len(gzip.compress(js, 9)))}), of which '
      f'{len(re.findall(rb"function invoke_", js))} invoke_ wrappers for C++ exceptions')
names = {0: 'custom', 1: 'types', 2: 'imports', 3: 'functions', 4: 'table', 5: 'memory',
         6: 'globals', 7: 'exports', 9: 'table entries', 10: 'code', 11: 'data', 12: 'data count'}
print('sections: ' + ', '.join(f'{names.get(k, k)} {kib(s)}' for k, _, s in sections(wasm)))
code = lambda data: next(s for k, _, s in sections(data) if k == 10)
print(f'asyncify instrumentation (the code as built less the code with nothing instrumented): '
      f'{kib(code(wasm) - code(bare))} of {kib(code(wasm))}')
symbols = {}
for line in open(f'{out}/built/quelb.js.symbols'):
    index, name = line.rstrip('\n').split(':', 1)
    symbols[int(index)] = re.sub(r'\\([0-9a-f]{2})', lambda m: chr(int(m.group(1), 16)), name)
def area(name):
    if 'WebPlatform' in name or name.startswith('quelb::runtime::web'):
        return 'the browser backend'
    if name.startswith('quelb::runtime'):
        return 'the runtime'
    if name.startswith(('quelb::', 'main')):
        return 'the game and the page\'s program'
    if name.startswith(('dynCall_', '__cxa', '__resume')) or 'exception' in name.lower():
        return 'exception glue'
    if name.startswith('std::'):
        return 'libc++ (its templates for the game included)'
    return 'libc, malloc and the rest'
kind, p, size = next(s for s in sections(wasm) if s[0] == 10)
count, p = leb(wasm, p)
first = len(symbols) - count  # the functions' indices follow the imported ones
areas = {}
for index in range(first, first + count):
    body, q = leb(wasm, p)
    name = area(symbols.get(index, ''))
    areas[name] = areas.get(name, 0) + body
    p = q + body
print('code by area (asyncify\'s share included): ' +
      ', '.join(f'{name} {kib(n)}' for name, n in sorted(areas.items(), key=lambda a: -a[1])))
print('the font: 256 glyphs of 16 bytes, 4.0 KiB of the data section')
PYTHON
