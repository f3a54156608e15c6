// The speaker: the game's synthesiser pulled through Web Audio, one mono channel at 48000 Hz (the
// rate the desktop plays at). A browser lets a page sound only after a user gesture, so the audio
// context is made and resumed on the first key or click; until then the game keeps the tune's
// timing by the clock.
const SAMPLE_RATE = 48000;
const BUFFER_FRAMES = 1024;

export class Speaker {
  constructor() {
    this.AudioContextClass = window.AudioContext || window.webkitAudioContext;
    this.context = null;
    this.active = false;
    this.render = null;
  }

  get available() {
    return typeof this.AudioContextClass === 'function';
  }

  // `render(frames)` returns an Int16Array of that many samples. Returns the sample rate, or 0
  // when the browser has no Web Audio.
  open(render) {
    this.render = render;
    return this.available ? SAMPLE_RATE : 0;
  }

  get running() {
    return this.context !== null && this.context.state === 'running';
  }

  setActive(active) {
    this.active = active;
    if (!this.context) return;
    if (active) this.context.resume().catch(() => {});
    else this.context.suspend().catch(() => {});
  }

  // Called on every key and click: the first one makes the context.
  gesture() {
    if (!this.available || !this.active) return;
    if (!this.context) {
      try {
        this.context = new this.AudioContextClass({ sampleRate: SAMPLE_RATE });
      } catch {
        this.AudioContextClass = null;
        return;
      }
      const node = this.context.createScriptProcessor(BUFFER_FRAMES, 0, 1);
      node.onaudioprocess = (event) => {
        const out = event.outputBuffer.getChannelData(0);
        const samples = this.render(out.length);
        for (let i = 0; i < out.length; ++i) out[i] = samples[i] / 32768;
      };
      node.connect(this.context.destination);
    }
    if (this.context.state === 'suspended') this.context.resume().catch(() => {});
  }
}
