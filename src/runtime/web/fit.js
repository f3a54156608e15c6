// The screen's size on the page: 4:3, as large as the room the page's other parts leave it. A whole
// number of device pixels per game pixel is pixel-exact, so the largest whole scale that fits is
// used unless it would leave more than 15 % of the fitting size unused (below one device pixel
// per game pixel, and for instance at 1.5); then the screen fills the room at the fitting scale,
// drawn with the nearest game pixel (sharp), or smoothed where it is smaller than one device pixel
// per game pixel, since there the nearest pixel would drop whole rows of the text. The screen never overflows the window's width or
// height. The place for the answer (`answer`: the text field, or A, B and C) stays in view
// below it; where the page's other parts (its controls, a pack's message, the editor) would leave
// the screen less than 75 % of the height it has without them, they follow below the window's
// edge, reached by scrolling. Zoomed in, where the place for the answer alone would take more
// than an eighth of the window's height, it follows below the screen too, unless the screen is
// played by touch: so zoom enlarges the screen, as it does the page's text, instead of letting
// the page's parts take its room. On a phone held sideways they stand in a column beside it, and so
// they do in a wide window where the screen comes out larger or at a whole scale that way, unless
// the editor is open, which follows below the screen and the controls, never over them; a
// pack's message, which comes and goes, has no say in that choice, so the screen does not jump
// from one layout to the other as it shows. The screen's size in game pixels is the canvas's own
// (canvas.js sets it).

export const WHOLE_SCALE_SHARE = 0.85;
const KEEP_SHARE = 0.75;
const ANSWER_SHARE = 0.125;
const TOUCH = '(pointer: coarse)';
const PHONE_ON_ITS_SIDE =
  '(orientation: landscape) and (max-height: 500px) and (min-width: 600px) and (pointer: coarse)';
const WIDE_WINDOW = '(min-aspect-ratio: 4/3) and (min-width: 1100px)';
const PASSING = '#pack-message';
const EDITOR = '#editor';

// Whether scale `a` shows the screen better than `b`: a whole scale before a fitting one, then
// the larger.
function better(a, b) {
  const aWhole = Number.isInteger(a);
  const bWhole = Number.isInteger(b);
  return aWhole !== bWhole ? aWhole : a > b;
}

// Device pixels per game pixel, for a screen of `screen.width` x `screen.height` game pixels in a
// room of `width` x `height` CSS pixels at `ratio` device pixels per CSS pixel.
export function screenScale(screen, width, height, ratio) {
  const fitting = Math.max(0, Math.min(width / screen.width, height / screen.height) * ratio);
  const whole = Math.floor(fitting);
  return whole >= 1 && whole >= WHOLE_SCALE_SHARE * fitting ? whole : fitting;
}

export class ScreenFit {
  // `area` holds the canvas among the children of `stage`, the page's column; `answer` is the
  // place for the answer below it.
  constructor(canvas, stage, area, answer) {
    this.canvas = canvas;
    this.stage = stage;
    this.area = area;
    this.answer = answer;
    window.addEventListener('resize', () => this.fit());
    // An observer's first notice comes in the page's first rendering after its start, before it
    // paints: the screen is fitted there, in a task of its own, not in the start's long one. A
    // page shown before its script came has the screen at the size style.css gives, close to it.
    const observer = new ResizeObserver(() => this.fit());
    for (const element of stage.children) if (element !== area) observer.observe(element);
  }

  fit() {
    // The others are measured free of the screen's present size: beside it, a larger screen would
    // squeeze their column and so keep its size (after the editor closes, say).
    this.canvas.style.width = this.canvas.style.height = '0px';
    let beside = window.matchMedia(PHONE_ON_ITS_SIDE).matches;
    let scale;
    const editing = this.stage.querySelector(EDITOR)?.checkVisibility();
    if (!beside && !editing && window.matchMedia(WIDE_WINDOW).matches) {
      const besideScale = this.scaleFor(true, PASSING);
      const belowScale = this.scaleFor(false, PASSING);
      beside = better(besideScale, belowScale);
      if (this.stage.querySelector(PASSING)?.checkVisibility()) {
        scale = this.scaleFor(beside); // with the room the message takes
      } else {
        scale = beside ? besideScale : belowScale;
        this.stage.classList.toggle('beside', beside);
      }
    } else {
      scale = this.scaleFor(beside);
    }
    const ratio = window.devicePixelRatio || 1;
    this.canvas.style.width = `${Math.floor(this.canvas.width * scale) / ratio}px`;
    this.canvas.style.height = `${Math.floor(this.canvas.height * scale) / ratio}px`;
    this.canvas.classList.toggle('reduced', scale < 1);
  }

  // Lays the page's other parts out above and below the screen, or in a column `beside` it
  // (style.css), and returns the screen's scale in the room they leave, those matching
  // `leftOut` (a selector) aside.
  scaleFor(beside, leftOut = null) {
    this.stage.classList.toggle('beside', beside);
    const style = getComputedStyle(this.stage);
    const gap = parseFloat(style.rowGap) || 0;
    const room = {
      width:
        this.stage.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight),
      height:
        document.documentElement.clientHeight -
        parseFloat(style.paddingTop) -
        parseFloat(style.paddingBottom),
    };
    let others = 0;
    let answer = 0;
    for (const element of this.stage.children) {
      if (element === this.area || element.offsetParent === null) continue;
      if (leftOut && element.matches(leftOut)) continue;
      const { position, gridColumnStart } = getComputedStyle(element);
      if (position === 'absolute' || position === 'fixed') continue;
      if (beside) {
        if (gridColumnStart === '2') others = Math.max(others, element.offsetWidth);
      } else if (element === this.answer) {
        answer = element.offsetHeight + gap;
      } else {
        others += element.offsetHeight + gap;
      }
    }
    let width = room.width;
    let height = room.height;
    if (beside) {
      width -= others + (parseFloat(style.columnGap) || 0);
    } else if (answer <= ANSWER_SHARE * height || window.matchMedia(TOUCH).matches) {
      height -= answer;
      if (height - others >= KEEP_SHARE * height) height -= others;
    }
    return screenScale(this.canvas, width, height, window.devicePixelRatio || 1);
  }
}
