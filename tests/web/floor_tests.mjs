// The module floor's stand-ins for a module's imports (bench/web_floors/stand_ins.mjs): the types
// read from small hand-made modules, and each module instantiated with what they make.
// Usage: node floor_tests.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { importTypes, standIns } from '../../bench/web_floors/stand_ins.mjs';

const leb = (value) => {
  const bytes = [];
  do {
    bytes.push((value & 0x7f) | (value >= 0x80 ? 0x80 : 0));
    value = Math.floor(value / 0x80);
  } while (value > 0);
  return bytes;
};
const name = (text) => [...leb(text.length), ...Buffer.from(text)];
const section = (id, body) => [id, ...leb(body.length), ...body];
// A module with one function type () -> (), a custom section of 200 bytes before its imports (a
// size of two bytes to step over), and `imports`: [module, name, kind and type bytes].
function moduleWith(imports) {
  const entries = imports.flatMap(([module, field, described]) => [
    ...name(module),
    ...name(field),
    ...described,
  ]);
  return Buffer.from([
    ...[0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00],
    ...section(0, [...name('note'), ...new Array(200).fill(7)]),
    ...section(1, [1, 0x60, 0, 0]),
    ...section(2, [...leb(imports.length), ...entries]),
  ]);
}

test('every kind of import gets a stand-in of its type, and the module instantiates', async () => {
  const cases = [
    ['a function', [['env', 'f', [0, 0]]], {}],
    [
      'a memory with a maximum',
      [['env', 'memory', [2, 1, 2, 5]]],
      { 'env memory': { initial: 2, maximum: 5 } },
    ],
    [
      'a memory of 300 pages',
      [['env', 'memory', [2, 0, ...leb(300)]]],
      { 'env memory': { initial: 300 } },
    ],
    [
      'a shared memory',
      [['env', 'memory', [2, 3, 1, 4]]],
      { 'env memory': { initial: 1, maximum: 4, shared: true } },
    ],
    [
      'a table',
      [['env', 'table', [1, 0x70, 0, 3]]],
      { 'env table': { element: 'anyfunc', initial: 3 } },
    ],
    [
      'a mutable global',
      [['env', 'g', [3, 0x7f, 1]]],
      { 'env g': { value: 'i32', mutable: true } },
    ],
    [
      'a fixed i64 global',
      [['env', 'g', [3, 0x7e, 0]]],
      { 'env g': { value: 'i64', mutable: false } },
    ],
    [
      'all of them, from two modules',
      [
        ['env', 'f', [0, 0]],
        ['env', 'memory', [2, 0, 1]],
        ['wasi', 'table', [1, 0x70, 1, 0, 8]],
        ['wasi', 'g', [3, 0x7c, 0]],
      ],
      {
        'env memory': { initial: 1 },
        'wasi table': { element: 'anyfunc', initial: 0, maximum: 8 },
        'wasi g': { value: 'f64', mutable: false },
      },
    ],
  ];
  for (const [title, imports, expected] of cases) {
    const wasm = moduleWith(imports);
    const types = importTypes(wasm);
    assert.deepEqual(types, expected, title);
    const code = new WebAssembly.Module(wasm);
    await assert.doesNotReject(WebAssembly.instantiate(code, standIns(code, types)), title);
  }
});

test('an import of a kind with no stand-in is named', () => {
  assert.throws(() => importTypes(moduleWith([['env', 'oops', [4, 0, 0]]])), /kind 4 \(env oops\)/);
});
