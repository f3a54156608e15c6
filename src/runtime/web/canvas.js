// The screen on the page: the game's frames drawn into the canvas, shown at the largest integer
// scale that fits, crisp; the screen's text kept beside it for assistive technology.
import { SCREEN_WIDTH as WIDTH, SCREEN_HEIGHT as HEIGHT } from './game_facts.js';

export class Display {
  // `others` are the page's elements above or below the screen, whose room it leaves them.
  constructor(canvas, stage, others, textElement) {
    this.canvas = canvas;
    this.stage = stage;
    this.others = others;
    this.textElement = textElement;
    canvas.width = WIDTH;
    canvas.height = HEIGHT;
    this.context = canvas.getContext('2d', { alpha: false });
    this.image = null; // the frame in the module's memory, as image data
    this.text = '';
    this.shown = false;
    window.addEventListener('resize', () => this.fit());
    new ResizeObserver(() => this.fit()).observe(stage);
    this.fit();
  }

  fit() {
    const style = getComputedStyle(this.stage);
    const gap = parseFloat(style.rowGap) || 0;
    const width =
      this.stage.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    let height =
      this.stage.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
    for (const element of this.others) {
      if (element.offsetParent !== null) height -= element.offsetHeight + gap;
    }
    const scale = Math.max(1, Math.floor(Math.min(width / WIDTH, height / HEIGHT)));
    this.canvas.style.width = `${WIDTH * scale}px`;
    this.canvas.style.height = `${HEIGHT * scale}px`;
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
