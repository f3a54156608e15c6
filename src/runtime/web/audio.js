// The speaker: the game's synthesiser heard through Web Audio, one mono channel at the rate the
// game asks for. The audio thread's worklet asks for samples; the game renders them here. A
// browser lets a page sound only after a user gesture, so the audio context is made on the first
// key or click; until then the game keeps the tune's timing by the clock. While the game has
// nothing to play the context is suspended, once the worklet has played what it was given, and
// costs nothing.
export class Speaker {
  constructor() {
    this.AudioContextClass = window.AudioContext || window.webkitAudioContext;
    this.sampleRate = 0;
    this.render = null;
    this.context = null;
    this.node = null; // the worklet's node, once its module has loaded
    this.resting = true; // the game wants the context suspended
    this.resuming = false; // a resume asked for by the game is under way
  }

  get available() {
    return typeof this.AudioContextClass === 'function' && typeof AudioWorkletNode === 'function';
  }

  // `render(frames)` returns an Int16Array of at most that many samples (fewer where the game is
  // to queue more music first). False without Web Audio.
  open(sampleRate, render) {
    this.sampleRate = sampleRate;
    this.render = render;
    return this.available;
  }

  // Whether the output pulls samples, or rests at the game's wish (then it has none to pull).
  get pulling() {
    return (
      this.node !== null && (this.resting || this.resuming || this.context.state === 'running')
    );
  }

  rest(rest) {
    if (rest === this.resting) return;
    this.resting = rest;
    if (this.node) this.apply();
  }

  apply() {
    if (this.resting) {
      this.node.port.postMessage('drain'); // it answers 'drained' once it has played it all
      return;
    }
    this.node.port.postMessage('play');
    this.resuming = true;
    const done = () => {
      this.resuming = false;
    };
    this.context.resume().then(done, done);
  }

  // Called on every key and click: the first one makes the context.
  gesture() {
    if (!this.available || !this.render) return;
    if (!this.context) {
      this.context = new this.AudioContextClass({ sampleRate: this.sampleRate });
      this.context.audioWorklet.addModule('speaker-worklet.js').then(
        () => this.connect(),
        () => {},
      );
    } else if (this.node && !this.resting && this.context.state !== 'running') {
      this.apply(); // suspended by the browser meanwhile: a gesture may start it again
    }
  }

  connect() {
    const node = new AudioWorkletNode(this.context, 'quelb-speaker', {
      numberOfInputs: 0,
      outputChannelCount: [1],
    });
    node.port.onmessage = (event) => {
      if (event.data === 'drained') {
        if (this.resting) this.context.suspend().catch(() => {});
        return;
      }
      if (event.data === 'underrun') return; // a gap: the main thread was late by a chunk
      const buffer = event.data; // the buffer to fill, handed back once played
      const rendered = this.render(buffer.length); // in the module's memory
      buffer.set(rendered);
      const samples = buffer.subarray(0, rendered.length);
      node.port.postMessage(samples, [samples.buffer]);
    };
    node.connect(this.context.destination);
    this.node = node;
    this.apply();
  }
}
