// Stand-ins for a wasm module's imports, for the module floor (page_floors.mjs): the module can
// be instantiated without its program, and none of its code is run.

// The types of the module's imports other than functions, keyed "module name", read from its
// import section (the browser's WebAssembly.Module.imports gives only their names and kinds).
export function importTypes(wasm) {
  let at = 8; // past the magic and the version
  const byte = () => wasm[at++];
  const number = () => {
    let value = 0;
    for (let shift = 0; ; shift += 7) {
      const b = byte();
      value += (b & 0x7f) * 2 ** shift;
      if (b < 0x80) return value;
    }
  };
  const text = () => {
    const length = number();
    at += length;
    return wasm.subarray(at - length, at).toString('utf8');
  };
  const limits = () => {
    const flags = byte();
    const initial = number();
    return {
      initial,
      ...(flags & 1 ? { maximum: number() } : {}),
      ...(flags & 2 ? { shared: true } : {}),
    };
  };
  const VALUES = {
    0x7f: 'i32',
    0x7e: 'i64',
    0x7d: 'f32',
    0x7c: 'f64',
    0x70: 'anyfunc',
    0x6f: 'externref',
  };
  const types = {};
  while (at < wasm.length) {
    const id = byte();
    const size = number();
    if (id !== 2) {
      at += size;
      continue;
    }
    for (let count = number(); count > 0; --count) {
      const key = `${text()} ${text()}`;
      const kind = byte();
      if (kind === 0) number();
      else if (kind === 1) types[key] = { element: VALUES[byte()], ...limits() };
      else if (kind === 2) types[key] = limits();
      else if (kind === 3) types[key] = { value: VALUES[byte()], mutable: byte() === 1 };
      else throw new Error(`module floor: an import of kind ${kind} (${key}) has no stand-in`);
    }
    break;
  }
  return types;
}

// The imports of the compiled module `code`: a function that does nothing for each function, and
// a memory, table or global of the type in `described` (importTypes) for each of those. The
// module floor's page runs this function's own text.
export function standIns(code, described) {
  const made = {
    memory: (type) => new WebAssembly.Memory(type),
    table: (type) => new WebAssembly.Table(type),
    global: (type) => new WebAssembly.Global(type),
  };
  const imports = {};
  for (const { module, name, kind } of WebAssembly.Module.imports(code)) {
    imports[module] ??= {};
    imports[module][name] =
      kind === 'function' ? () => {} : made[kind](described[`${module} ${name}`]);
  }
  return imports;
}
