// The screen on the page: the game's frames drawn into the canvas (its size on the page: fit.js);
// the screen's text kept beside it for assistive technology.

export class Display {
  // The screen is `width` x `height` pixels (screen.h).
  constructor(canvas, textElement, width, height) {
    this.canvas = canvas;
    this.textElement = textElement;
    canvas.width = width;
    canvas.height = height;
    this.context = canvas.getContext('2d', { alpha: false });
    this.image = null; // the frame in the module's memory, as image data
    this.text = '';
    this.shown = false;
    this.lit = false;
    // Resolves once the first frame with anything lit has had its animation frame.
    this.litShown = new Promise((resolve) => {
      this.showLit = resolve;
    });
  }

  // `rgba` is a view of the whole frame in the module's memory, whose pixel rows [top, bottom)
  // are new; `text` is null while the screen's text is the same; `lit`: the frame shows anything
  // but black, or, as every frame before it, nothing. Only the new rows are uploaded, and nothing
  // until the first lit frame: the canvas is black from the start (the title's first frames are
  // all black).
  present(rgba, top, bottom, text, lit) {
    const data = this.image?.data;
    if (!data || data.buffer !== rgba.buffer || data.byteOffset !== rgba.byteOffset) {
      // The first frame, or the module's memory has grown: a view of where the frame is now.
      const view = new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length);
      this.image = new ImageData(view, this.canvas.width, this.canvas.height);
    }
    if (bottom > top && lit)
      this.context.putImageData(this.image, 0, 0, 0, top, this.canvas.width, bottom - top);
    if (!this.shown) {
      this.shown = true;
      performance.mark('quelb-first-frame');
    }
    if (!this.lit && lit) {
      // The first frame a player sees anything in, marked once the browser has had the
      // animation frame to show it.
      this.lit = true;
      requestAnimationFrame(() => {
        performance.mark('quelb-first-lit-frame');
        this.showLit();
      });
    }
    if (text !== null && text !== this.text) {
      this.text = text;
      this.textElement.textContent = text;
    }
  }
}
