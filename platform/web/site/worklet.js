// The page's audio stage: plays the 16-bit samples it is sent, in order,
// at the context's rate (48 kHz), and silence while none wait. It reports
// what it played, so the page can tell the samples heard from those sent.
class KobaltSpeaker extends AudioWorkletProcessor {
  constructor() {
    super();
    this.chunks = [];
    this.at = 0;
    this.played = [];
    this.playedCount = 0;
    this.port.onmessage = (event) => this.chunks.push(event.data);
  }

  report() {
    if (this.playedCount === 0) return;
    const out = new Int16Array(this.playedCount);
    let at = 0;
    for (const part of this.played) { out.set(part, at); at += part.length; }
    this.port.postMessage(out);
    this.played = [];
    this.playedCount = 0;
  }

  process(inputs, outputs) {
    const channel = outputs[0][0];
    let filled = 0;
    while (filled < channel.length && this.chunks.length > 0) {
      const chunk = this.chunks[0];
      const n = Math.min(channel.length - filled, chunk.length - this.at);
      for (let i = 0; i < n; ++i) channel[filled + i] = chunk[this.at + i] / 32768;
      this.played.push(chunk.subarray(this.at, this.at + n));
      this.playedCount += n;
      filled += n;
      this.at += n;
      if (this.at === chunk.length) { this.chunks.shift(); this.at = 0; }
    }
    channel.fill(0, filled);
    // A tenth of a second at a time, and whatever is left when the sound runs dry.
    if (this.playedCount >= 4800 || (this.chunks.length === 0 && this.playedCount > 0)) this.report();
    return true;
  }
}

registerProcessor('kobalt-speaker', KobaltSpeaker);
