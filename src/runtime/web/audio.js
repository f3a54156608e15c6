// The speaker: the game's synthesiser heard through Web Audio, one mono channel at 48000 Hz (the
// rate the desktop plays at). The audio thread's worklet asks for samples; the game renders them
// here. A browser lets a page sound only after a user gesture, so the audio context is made on
// the first key or click; until it runs the game keeps the tune's timing by the clock.
const SAMPLE_RATE = 48000;

export class Speaker {
  constructor() {
    this.AudioContextClass = window.AudioContext || window.webkitAudioContext;
    this.context = null;
    this.node = null;  // the worklet's node, once its module has loaded
    this.active = false;
    this.render = null;
  }

  get available() {
    return typeof this.AudioContextClass === 'function' && typeof AudioWorkletNode === 'function';
  }

  // `render(frames)` returns an Int16Array of that many samples. Returns the sample rate, or 0
  // when the browser has no Web Audio.
  open(render) {
    this.render = render;
    return this.available ? SAMPLE_RATE : 0;
  }

  get running() {
    return this.node !== null && this.context.state === 'running';
  }

  // Whether the game wants sound now; without it the context is suspended and costs nothing.
  setActive(active) {
    this.active = active;
    if (!this.node) return;
    if (active) this.context.resume().catch(() => {});
    else this.context.suspend().catch(() => {});
  }

  // Called on every key and click: the first one makes the context.
  gesture() {
    if (!this.available || !this.active) return;
    if (!this.context) {
      this.context = new this.AudioContextClass({ sampleRate: SAMPLE_RATE });
      this.context.audioWorklet.addModule('speaker-worklet.js').then(() => this.connect(),
                                                                      () => {});
      return;
    }
    if (this.node && this.context.state === 'suspended') this.context.resume().catch(() => {});
  }

  connect() {
    const node = new AudioWorkletNode(this.context, 'quelb-speaker',
                                      { numberOfInputs: 0, outputChannelCount: [1] });
    node.port.onmessage = (event) => {
      const samples = this.render(event.data);
      const out = new Float32Array(samples.length);
      for (let i = 0; i < samples.length; ++i) out[i] = samples[i] / 32768;
      node.port.postMessage(out, [out.buffer]);
    };
    node.connect(this.context.destination);
    this.node = node;
    if (!this.active) this.context.suspend().catch(() => {});
  }
}
