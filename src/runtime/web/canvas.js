// The screen on the page: the game's frames drawn into the canvas (its size on the page: fit.js);
// the screen's text kept beside it for assistive technology.
import { SCREEN_WIDTH as WIDTH, SCREEN_HEIGHT as HEIGHT } from './game_facts.js';

export class Display {
  constructor(canvas, textElement) {
    this.canvas = canvas;
    this.textElement = textElement;
    canvas.width = WIDTH;
    canvas.height = HEIGHT;
    this.context = canvas.getContext('2d', { alpha: false });
    this.image = null; // the frame in the module's memory, as image data
    this.text = '';
    this.shown = false;
  }

  // `rgba` is a view of the whole frame in the module's memory, whose pixel rows [top, bottom)
  // are new; `text` is null while the screen's text is the same. Only the new rows are uploaded.
  present(rgba, top, bottom, text) {
    const data = this.image?.data;
    if (!data || data.buffer !== rgba.buffer || data.byteOffset !== rgba.byteOffset) {
      // The first frame, or the module's memory has grown: a view of where the frame is now.
      const view = new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length);
      this.image = new ImageData(view, WIDTH, HEIGHT);
    }
    if (bottom > top) this.context.putImageData(this.image, 0, 0, 0, top, WIDTH, bottom - top);
    if (!this.shown) {
      this.shown = true;
      performance.mark('quelb-first-frame');
    }
    if (text !== null && text !== this.text) {
      this.text = text;
      this.textElement.textContent = text;
    }
  }
}
