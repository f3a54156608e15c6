// The screen's glyph blocks beyond code page 437: the game asks for a block (glyphs/XX.bin, 256
// characters' bitmaps) the first time it draws one of its characters, and redraws them once the
// block is in its memory. The page starts with none; the service worker keeps each fetched block.

export class GlyphBlocks {
  // `whenReady` resolves to the game's module once its functions may be called; `wake` lets the
  // waiting game redraw.
  constructor(whenReady, wake) {
    this.whenReady = whenReady;
    this.wake = wake;
  }

  want(block) {
    const name = `glyphs/${block.toString(16).toUpperCase().padStart(2, '0')}.bin`;
    Promise.all([this.whenReady, fetch(name)])
      .then(([module, response]) => {
        if (!response.ok) throw new Error(`${name}: ${response.status}`);
        return response.arrayBuffer().then((buffer) => [module, new Uint8Array(buffer)]);
      })
      .then(([module, bytes]) => {
        const pointer = module._quelb_glyph_block_buffer(block, bytes.length);
        if (!pointer) return;
        module.HEAPU8.set(bytes, pointer);
        if (module._quelb_glyph_block_arrived(block)) this.wake();
      })
      .catch((error) => console.warn(`A glyph block could not be fetched: ${error.message}`));
  }
}
