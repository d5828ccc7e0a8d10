// The audio stage: the programs' samples, 48 kHz, to the AudioWorklet
// (worklet.js), paced against its clock. The programs reach it through
// kobaltHost.audio (page_library.js).
export const RATE = 48000;
// How long the browser may take its sound at a time, in seconds: a player,
// not an instrument. The larger the bursts, the less often the browser's
// audio threads wake (at 100 ms a fifth as often as at its 'playback'
// latency of 21 ms, which saves the page about 0.7 % of a core, web_bench);
// the page keeps its screen in step with what is heard whatever the delay
// (whenHeard), and a stop drops what is ahead (hush).
const LATENCY = 0.1;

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
  #origin = 0;   // when the sound written since it began is heard from (seconds, on the context's clock)
  #written = 0;  // samples written since then
  #heardQueue = [];    // what waits to be done when the sound before it is heard: [seconds, action]
  #heardTimer = null;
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
      this.#context = new AudioContext({ sampleRate: RATE, latencyHint: LATENCY });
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
    this.#doHeard(Infinity);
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
  // Seconds on the clock the sound is made by: the context's (as far as it
  // has taken its sound), else the wall clock's.
  #now() { return this.#sounding() ? this.#context.currentTime : performance.now() / 1000; }
  // The same clock where what is heard now was made: the context's time
  // at its output, which the browser knows, moved on to this moment.
  #heardNow() {
    if (!this.#sounding()) return this.#now();
    const context = this.#context;
    if (!context.getOutputTimestamp) return Math.max(0, context.currentTime - context.baseLatency - (context.outputLatency || 0));
    const out = context.getOutputTimestamp();
    return Math.min(context.currentTime, Math.max(0, out.contextTime + (performance.now() - out.performanceTime) / 1000));
  }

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
    // Run dry (or never started): the new sound is made from now on (and
    // heard the browser's delay later).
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

  // How long, in samples, until all written is heard.
  waiting() { return Math.max(0, this.#written - (this.#heardNow() - this.#origin) * RATE); }
  // How far ahead of what is heard, in samples, the stage takes what it
  // plays next: samples must be waiting that far ahead before it asks.
  burst() { return this.#sounding() ? Math.ceil((this.#now() - this.#heardNow() + (this.#context.baseLatency || 0)) * RATE) : 0; }

  // `action` done when the sound written so far is heard: what the screen
  // shows of the sound keeps in step with it, not with the program, which
  // runs ahead of what is heard by as much as the browser keeps. In order;
  // whatever waits is done at once when the run ends (all is heard then),
  // or dropped when it is stopped (hush).
  whenHeard(action) {
    const at = this.#heardNow() + this.waiting() / RATE;
    this.#heardQueue.push([at, action]);
    this.#doHeard(this.#heardNow());
  }

  #doHeard(now) {
    while (this.#heardQueue.length > 0 && this.#heardQueue[0][0] <= now) this.#heardQueue.shift()[1]();
    if (this.#heardTimer !== null || this.#heardQueue.length === 0) return;
    this.#heardTimer = setTimeout(() => { this.#heardTimer = null; this.#doHeard(this.#heardNow()); },
                                  Math.max(1, (this.#heardQueue[0][0] - now) * 1000));
  }

  // A stopped run's sound ends now: what the worklet still holds is
  // dropped, and so is what waited for it to be heard.
  hush() {
    this.#heardQueue = [];
    this.#outgoing = [];
    this.#written = 0;
    if (this.#sounding()) this.#node.port.postMessage('hush');
  }
}
