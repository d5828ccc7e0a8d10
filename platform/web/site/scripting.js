// The page's scripting interface, window.kobaltPage (doc/web.md): runs
// programs and reads back what they showed, wrote and sounded. It exists
// from the page's start; `ready` resolves once programs can be run, and
// the other members answer from then on.
import { RATE } from './audio_stage.js';
import { MADE } from './maker.js';

export class KobaltPage {
  #parts = null;  // the page's parts, once loaded: { screen, audio, programs, maker }

  // `loading` is a promise of the page's parts.
  constructor(loading) {
    this.ready = loading.then((parts) => { this.#parts = parts; });
  }

  // Resolves to the exit code; rejects if a program is already running.
  async run(program, args, files) {
    await this.ready;
    return this.#parts.programs.run(program, args, files);
  }

  // A show of the user's: `title` and `clip` a File or bytes, `message` a
  // string, `credits` an array of two; any may be left out. Resolves to
  // { name: Uint8Array } for the DOS folder's files, its ZIP and the show's
  // site as web.zip; rejects with the command line's line on a refusal.
  async make(show) {
    await this.ready;
    const made = await this.#parts.maker.make(show);
    return Object.fromEntries(MADE.map((name) => [name, made[name]]));
  }

  // The cells shown, row by row, each [code page 437 byte, attribute byte].
  cells() {
    if (!this.#parts) return [];
    const cells = this.#parts.screen.cells;
    const out = [];
    for (let i = 0; i < cells.length; i += 2) out.push([cells[i], cells[i + 1]]);
    return out;
  }

  output() { return this.#parts ? this.#parts.programs.lastOutput.slice() : new Uint8Array(0); }
  // The samples handed to the audio stage since the last run started.
  audio() { return { rate: RATE, samples: this.#parts ? this.#parts.audio.recorded() : new Int16Array(0) }; }
  // What the worklet reported played since the last run started.
  played() { return { rate: RATE, samples: this.#parts ? this.#parts.audio.played() : new Int16Array(0) }; }
  running() { return this.#parts ? this.#parts.programs.running : false; }
  // When the page first showed a picture (performance.now()), or null.
  firstPicture() { return this.#parts ? this.#parts.screen.firstPicture : null; }
}
