// The page's audio stage: plays the 16-bit samples it is sent, in order,
// at the context's rate (48 kHz), and silence while none wait. It reports
// what it played, so the page can tell the samples heard from those sent.
const REPORT = 48000;  // a second at a time

class KobaltSpeaker extends AudioWorkletProcessor {
  constructor() {
    super();
    this.chunks = [];
    this.at = 0;
    this.played = new Int16Array(REPORT);
    this.playedCount = 0;
    // Samples to play, or 'hush': what is held is dropped (a run stopped).
    this.port.onmessage = (event) => {
      if (event.data === 'hush') { this.chunks = []; this.at = 0; } else this.chunks.push(event.data);
    };
  }

  report() {
    this.port.postMessage(this.played.subarray(0, this.playedCount));
    this.played = new Int16Array(REPORT);
    this.playedCount = 0;
  }

  process(inputs, outputs) {
    const channel = outputs[0][0];
    let filled = 0;
    while (filled < channel.length && this.chunks.length > 0) {
      const chunk = this.chunks[0];
      const n = Math.min(channel.length - filled, chunk.length - this.at, REPORT - this.playedCount);
      for (let i = 0; i < n; ++i) {
        const sample = chunk[this.at + i];
        channel[filled + i] = sample / 32768;
        this.played[this.playedCount + i] = sample;
      }
      this.playedCount += n;
      filled += n;
      this.at += n;
      if (this.at === chunk.length) { this.chunks.shift(); this.at = 0; }
      if (this.playedCount === REPORT) this.report();
    }
    channel.fill(0, filled);
    // And whatever is left when the sound runs dry.
    if (this.chunks.length === 0 && this.playedCount > 0) this.report();
    return true;
  }
}

registerProcessor('kobalt-speaker', KobaltSpeaker);
