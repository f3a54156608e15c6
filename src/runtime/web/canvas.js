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
    this.image = this.context.createImageData(WIDTH, HEIGHT);
    this.text = '';
    this.shown = false;
  }

  // `rgba` is a view of the frame in the module's memory; it is copied at once.
  present(rgba, text) {
    this.image.data.set(rgba);
    this.context.putImageData(this.image, 0, 0);
    if (!this.shown) {
      this.shown = true;
      performance.mark('quelb-first-frame');
    }
    if (text !== this.text) {
      this.text = text;
      this.textElement.textContent = text;
    }
  }
}
