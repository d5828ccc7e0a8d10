// The audio stage: the programs' samples, 48 kHz, to the AudioWorklet
// (worklet.js), paced against its clock. The programs reach it through
// kobaltHost.audio (page_library.js).
export const RATE = 48000;

// The parts (typed arrays of `Type`) one after the other in one array: the
// sound handed over here, and the programs' standard output.
export function joined(parts, Type) {
  let n = 0;
  for (const p of parts) n += p.length;
  const all = new Type(n);
  let at = 0;
  for (const p of parts) { all.set(p, at); at += p.length; }
  return all;
}

export class AudioStage {
  #context = null;
  #node = null;
  #gain = null;   // the volume: after the samples, which stay as handed over
  #volume = 1;
  #handed = 0;
  #recorded = [];
  #played = [];
  #origin = 0;   // when the sound written since it began is heard from (seconds, on now()'s clock)
  #written = 0;  // samples written since then
  #inUse = false;
  #restTimer = null;
  #resting = null;  // the suspension under way
  #outgoing = [];

  // Before a run: a context made (once) and running.
  async start() {
    this.#inUse = true;
    clearTimeout(this.#restTimer);
    if (this.#context) { await this.#resume(); return; }
    try {
      // A player, not an instrument: the browser may take the sound in
      // larger bursts, which wakes its audio threads less often.
      this.#context = new AudioContext({ sampleRate: RATE, latencyHint: 'playback' });
      await this.#context.audioWorklet.addModule('worklet.js');
      this.#node = new AudioWorkletNode(this.#context, 'kobalt-speaker', { outputChannelCount: [1] });
      this.#node.port.onmessage = (event) => this.#played.push(event.data);
      this.#gain = new GainNode(this.#context, { gain: this.#volume });
      this.#node.connect(this.#gain).connect(this.#context.destination);
      await this.#resume();
    } catch (e) {
      console.warn('kobalt: no sound:', e);
    }
  }

  // Browsers keep the sound off until the user acts on the page: a
  // context still suspended shortly after is paced by the wall clock.
  async #resume() {
    // A suspension under way ends first: its context still says running.
    if (this.#resting) await this.#resting;
    if (this.#context.state === 'running') return;
    await Promise.race([this.#context.resume().catch(() => {}), new Promise((r) => setTimeout(r, 200))]);
  }

  // After a run the context is suspended (a running one costs the
  // browser's audio threads their time even in silence), once the last
  // sound has surely been played, unless a run has started meanwhile.
  rest() {
    this.#inUse = false;
    clearTimeout(this.#restTimer);
    this.#restTimer = setTimeout(() => {
      if (!this.#context || this.#inUse) return;
      this.#resting = this.#context.suspend().catch(() => {}).then(() => { this.#resting = null; });
    }, 1000);
  }

  #sounding() { return this.#node !== null && this.#context.state === 'running'; }
  // Whether the browser lets the page sound (it does once the user has acted on it).
  get sounding() { return this.#sounding(); }

  // The volume, 0 (silent) to 1, of what is heard.
  get volume() { return this.#volume; }
  set volume(value) {
    this.#volume = value;
    if (this.#gain) this.#gain.gain.value = value;
  }
  // Seconds on the clock the sound is heard by: the context's, else the wall clock's.
  #now() { return this.#sounding() ? this.#context.currentTime : performance.now() / 1000; }

  newRun() { this.#recorded = []; this.#played = []; this.#handed = 0; }
  // How many samples were handed over since the run began.
  handed() { return this.#handed; }
  // The samples handed over, and those the worklet reported played, since the run began.
  recorded() { return joined(this.#recorded, Int16Array); }
  played() { return joined(this.#played, Int16Array); }

  write(samples) {
    this.#recorded.push(samples);
    this.#handed += samples.length;
    const now = this.#now();
    // Run dry (or never started): the new sound is heard from now on.
    if (this.#origin + this.#written / RATE < now) { this.#origin = now; this.#written = 0; }
    this.#written += samples.length;
    if (this.#sounding()) this.#send(samples);
  }

  // A message to the worklet costs more than its samples: what a program
  // writes before it next waits goes in one (the page has its turn only
  // then).
  #send(samples) {
    if (this.#outgoing.length === 0) {
      queueMicrotask(() => {
        const all = joined(this.#outgoing, Int16Array);
        this.#outgoing = [];
        this.#node.port.postMessage(all, [all.buffer]);
      });
    }
    this.#outgoing.push(samples);
  }

  // How many samples written are not yet heard.
  waiting() { return Math.max(0, this.#written - (this.#now() - this.#origin) * RATE); }
  // How many samples the stage takes at a time: they must be waiting
  // before it asks for them.
  burst() { return this.#sounding() ? Math.ceil((this.#context.baseLatency || 0) * RATE) : 0; }
}
