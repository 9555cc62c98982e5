// The game's sound output, on the browser's audio thread (an AudioWorklet).
// The game mixes on the page's thread a little ahead of time and posts the
// blocks here; this processor plays them out of its queue, so a frame of
// the game that comes late does not make a gap as long as the queue lasts.
// Every few blocks it reports back how much it played (the page then mixes
// more) and the loudest sample since its last report.
class SwarmwayOutput extends AudioWorkletProcessor {
  constructor(options) {
    super();
    const o = (options && options.processorOptions) || {};
    this.queue = [];       // interleaved stereo blocks, oldest first
    this.offset = 0;       // frames of queue[0] already played
    this.position = 0;     // where in the source block, in source frames (resampling)
    this.step = (o.sourceRate || sampleRate) / sampleRate;
    this.played = 0;       // source frames since the last report
    this.peak = 0;
    this.underruns = 0;
    this.started = false;
    this.reportEvery = o.reportEvery || 1024;
    this.port.onmessage = (e) => {
      if (e.data && e.data.samples) {
        this.queue.push(e.data.samples);
        this.started = true;
      }
    };
  }

  // One source frame: [left, right], or null when the queue is empty.
  take() {
    while (this.queue.length && this.offset >= this.queue[0].length / 2) {
      this.offset -= this.queue[0].length / 2;
      this.queue.shift();
    }
    if (!this.queue.length) return null;
    const block = this.queue[0], i = 2 * this.offset;
    return [block[i], block[i + 1]];
  }

  process(inputs, outputs) {
    const out = outputs[0];
    const left = out[0], right = out[1] || out[0];
    let dry = false;
    for (let i = 0; i < left.length; i++) {
      const frame = this.take();
      if (!frame) {
        left[i] = 0;
        right[i] = 0;
        dry = true;
        continue;
      }
      left[i] = frame[0];
      right[i] = frame[1];
      const level = Math.max(Math.abs(frame[0]), Math.abs(frame[1]));
      if (level > this.peak) this.peak = level;
      // Equal rates: one source frame each; otherwise the nearest one.
      this.position += this.step;
      const whole = Math.floor(this.position);
      this.position -= whole;
      this.offset += whole;
      this.played += whole;
    }
    if (dry && this.started) this.underruns++;
    if (this.played >= this.reportEvery || (dry && this.played > 0)) {
      this.port.postMessage({played: this.played, peak: this.peak, underruns: this.underruns});
      this.played = 0;
      this.peak = 0;
    }
    return true;
  }
}

registerProcessor('swarmway-output', SwarmwayOutput);
