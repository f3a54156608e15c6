// The audio side of the speaker, in the audio rendering thread: plays the samples the game renders
// on the page's thread and asks for more before they run out. Silence while none have come.
const CHUNK_FRAMES = 1024;
const AHEAD_FRAMES = 3 * CHUNK_FRAMES;

class SpeakerProcessor extends AudioWorkletProcessor {
  constructor() {
    super();
    this.chunks = [];
    this.offset = 0; // frames of chunks[0] already played
    this.queued = 0; // frames received and not yet played
    this.requested = 0; // frames asked for and not yet received
    this.port.onmessage = (event) => {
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
      out.set(chunk.subarray(this.offset, this.offset + count), written);
      written += count;
      this.offset += count;
      this.queued -= count;
      if (this.offset === chunk.length) {
        this.chunks.shift();
        this.offset = 0;
      }
    }
    out.fill(0, written);
    if (AHEAD_FRAMES - this.queued - this.requested >= CHUNK_FRAMES) {
      this.port.postMessage(CHUNK_FRAMES);
      this.requested += CHUNK_FRAMES;
    }
    return true;
  }
}

registerProcessor('quelb-speaker', SpeakerProcessor);
