// The audio side of the speaker, in the audio rendering thread: plays the samples the game renders
// on the page's thread and asks for more before they run out. Silence while none have come. The
// chunks are large (256 ms at 48 kHz), so the page's thread is asked about 4 times a second; on
// 'drain' it asks for no more and says 'drained' once it has played all it holds. Should the samples
// ever run out while it plays, it says 'underrun' (a gap in the sound).
const CHUNK_FRAMES = 12288;
const AHEAD_FRAMES = 2 * CHUNK_FRAMES;

class SpeakerProcessor extends AudioWorkletProcessor {
  constructor() {
    super();
    this.chunks = []; // Int16Array each
    this.offset = 0; // frames of chunks[0] already played
    this.queued = 0; // frames received and not yet played
    this.requested = 0; // frames asked for and not yet received
    this.draining = false; // asks for no more until 'play'
    this.drained = false; // has said so
    this.sounding = false; // has played samples since the last 'play'
    this.port.onmessage = (event) => {
      if (event.data === 'drain' || event.data === 'play') {
        this.draining = event.data === 'drain';
        this.drained = false;
        this.sounding = false;
        return;
      }
      this.chunks.push(event.data);
      this.queued += event.data.length;
      this.requested = Math.max(0, this.requested - event.data.length);
    };
  }

  process(inputs, outputs) {
    const out = outputs[0][0];
    let written = 0;
    while (written < out.length && this.chunks.length > 0) {
      const chunk = this.chunks[0];
      const count = Math.min(out.length - written, chunk.length - this.offset);
      for (let i = 0; i < count; ++i) out[written + i] = chunk[this.offset + i] / 32768;
      written += count;
      this.offset += count;
      this.queued -= count;
      if (this.offset === chunk.length) {
        this.chunks.shift();
        this.offset = 0;
      }
    }
    out.fill(0, written);
    if (written > 0) this.sounding = true;
    if (written < out.length && this.sounding && !this.draining) this.port.postMessage('underrun');
    if (this.draining) {
      if (!this.drained && this.queued === 0 && this.requested === 0) {
        this.drained = true;
        this.port.postMessage('drained');
      }
    } else if (AHEAD_FRAMES - this.queued - this.requested >= CHUNK_FRAMES) {
      this.port.postMessage(CHUNK_FRAMES);
      this.requested += CHUNK_FRAMES;
    }
    return true;
  }
}

registerProcessor('quelb-speaker', SpeakerProcessor);
