// The audio side of the speaker, in the audio rendering thread: plays the samples the game renders
// on the page's thread and asks for more before they run out. Silence while none have come. Each
// time the page's thread is woken costs it far more than the samples it renders, so it is asked
// for a second at a time (about once a second); the first two chunks after a start from nothing
// are short, so the tune begins at once. A request is the buffer to fill: the chunks go back and
// forth, and neither side makes a new one while the tune plays. On 'drain' it asks for no more and
// says 'drained' once it has played all it holds. Should the samples ever run out while it plays, it
// says 'underrun' (a gap in the sound). The game drains it only once it has nothing left to play,
// so the silence at the end of what it holds then is padding: it is dropped on 'drain' and on
// 'play', so a sound that follows is heard at once, not a second of silence later.
const START_FRAMES = 12288; // 256 ms at 48 kHz
const CHUNK_FRAMES = 48000;
// What it holds or has asked for, at most: a request goes out while a start chunk's worth is
// still to play, so the page's thread has 256 ms to answer.
const AHEAD_FRAMES = CHUNK_FRAMES + START_FRAMES;
const START_CHUNKS = 2;

class SpeakerProcessor extends AudioWorkletProcessor {
  constructor() {
    super();
    this.chunks = []; // Int16Array each
    this.spare = []; // played chunks, to be filled again
    this.offset = 0; // frames of chunks[0] already played
    this.queued = 0; // frames received and not yet played
    this.requested = 0; // frames asked for and not yet received
    this.started = 0; // chunks asked for since the last 'play'
    this.draining = false; // asks for no more until 'play'
    this.drained = false; // has said so
    this.sounding = false; // has played samples since the last 'play'
    this.port.onmessage = (event) => {
      if (event.data === 'drain' || event.data === 'play') {
        this.dropTrailingSilence();
        this.draining = event.data === 'drain';
        this.drained = false;
        this.sounding = false;
        // Short chunks only to start from nothing: a 'play' while it still holds sound (the game's
        // next pass, queued the moment the last one ran dry) goes on in whole chunks.
        this.started = this.queued > 0 ? START_CHUNKS : 0;
        return;
      }
      // The answer to one request; shorter than asked where the game is to queue more first.
      const chunk = event.data;
      this.requested = Math.max(0, this.requested - chunk.buffer.byteLength / 2);
      if (chunk.length === 0) {
        this.spare.push(new Int16Array(chunk.buffer));
        return;
      }
      this.chunks.push(chunk);
      this.queued += chunk.length;
    };
  }

  // Drops the chunks at the end of the queue that hold only silence from where they are to be
  // played on.
  dropTrailingSilence() {
    while (this.chunks.length > 0) {
      const last = this.chunks.length - 1;
      const from = last === 0 ? this.offset : 0;
      const chunk = this.chunks[last];
      if (!chunk.subarray(from).every((sample) => sample === 0)) return;
      this.chunks.pop();
      this.queued -= chunk.length - from;
      if (last === 0) this.offset = 0;
      this.spare.push(new Int16Array(chunk.buffer));
    }
  }

  // A buffer of `frames` samples for the page's thread to fill: a played one, or a new one.
  buffer(frames) {
    const index = this.spare.findIndex((chunk) => chunk.length === frames);
    return index < 0 ? new Int16Array(frames) : this.spare.splice(index, 1)[0];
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
        this.spare.push(new Int16Array(this.chunks.shift().buffer));
        this.offset = 0;
      }
    }
    out.fill(0, written);
    if (written > 0) this.sounding = true;
    if (written < out.length && this.sounding && !this.draining) this.port.postMessage('underrun');
    if (this.draining) {
      if (!this.drained && this.queued === 0 && this.requested === 0) {
        this.drained = true;
        this.spare = []; // a resting speaker holds no memory
        this.port.postMessage('drained');
      }
      return true;
    }
    const frames = this.started < START_CHUNKS ? START_FRAMES : CHUNK_FRAMES;
    if (AHEAD_FRAMES - this.queued - this.requested >= frames) {
      const buffer = this.buffer(frames);
      this.port.postMessage(buffer, [buffer.buffer]);
      this.requested += frames;
      this.started += 1;
    }
    return true;
  }
}

registerProcessor('quelb-speaker', SpeakerProcessor);
