// Running programs: one at a time, each in a WebAssembly module of its own
// (emscripten's factories createKobalt, createKview and createVorpa, from
// the programs' scripts), in a folder of its own that holds the site's
// files; and the command interpreter the launcher's hand-off reaches
// (kobaltHost.runChild, page_library.js).
import { joined } from './audio_stage.js';

const FACTORIES = { kobalt: () => createKobalt, kview: () => createKview, vorpa: () => createVorpa };

// The exit code of a run whose program cannot be started (its module does
// not load, compile or start), as a POSIX shell's for a file it cannot
// execute; of a program stopped on the way (an abort); and of one the user
// stopped, as a shell's for a program ended by Ctrl-C.
export const CANNOT_START = 126;
export const STOPPED = 255;
export const STOPPED_BY_USER = 130;

// The stored player in the launcher's folder is the player's module: the
// page fetches the module once, under this name, and compiles it once.
export const STORED_PLAYER = 'KOBALT.OVR';

export class Programs {
  #audio;
  #say;
  #siteFiles;
  #environment;
  #changed;
  #compiled = {};
  #running = null;    // the program of the run under way
  #live = new Set();  // the modules of that run (its children among them)
  #endRun = null;     // ends the run under way with an exit code
  #idle = Promise.resolve();
  #stops = 0;         // how many runs the user has stopped
  #lastOutput = new Uint8Array(0);

  // `siteFiles` (name → Uint8Array) are in every program's folder, the
  // player's module among them (STORED_PLAYER); `environment` (name →
  // value) is every program's environment; `say` puts a line under the
  // screen; `changed` is told the program that starts, and null when it ends.
  constructor({ audio, say, siteFiles, environment, changed = () => {} }) {
    this.#audio = audio;
    this.#say = say;
    this.#siteFiles = siteFiles;
    this.#environment = environment;
    this.#changed = changed;
  }

  get running() { return this.#running !== null; }
  // A promise that resolves when no program runs.
  idle() { return this.#idle; }
  // The bytes the last run's program wrote to its standard output.
  get lastOutput() { return this.#lastOutput; }

  // Runs `program` ("kobalt", "kview" or "vorpa") with `args`, after
  // writing `files` (name → Uint8Array) into its folder; `echo` also gets
  // its standard output as it comes. Resolves to the exit code.
  async run(program, args, files, echo = null) {
    if (this.#running) throw new Error('a program is running');
    if (!Object.hasOwn(FACTORIES, program)) throw new Error('no program ' + program);
    this.#running = program;
    let becomeIdle;
    this.#idle = new Promise((resolve) => { becomeIdle = resolve; });
    const stopped = new Promise((resolve) => { this.#endRun = resolve; });
    this.#changed(program);
    const out = [];
    try {
      await this.#audio.start();
      this.#audio.newRun();
      const folder = Object.assign({}, this.#siteFiles, files || {});
      return await Promise.race([stopped, this.#runModule(program, FACTORIES[program](), this.#module(program), (args || []).map(String), folder,
                                                          (bytes) => { out.push(bytes); if (echo) echo(bytes); })]);
    } finally {
      this.#lastOutput = joined(out, Uint8Array);
      this.#running = null;
      this.#endRun = null;
      this.#live.clear();
      this.#audio.rest();
      this.#changed(null);
      becomeIdle();
    }
  }

  // Ends the run under way (its children with it) as the user asks: its
  // modules are never woken again, and the run ends with STOPPED_BY_USER.
  stop() {
    if (!this.#endRun) return;
    ++this.#stops;
    for (const module of this.#live) module.kobaltStopped = true;
    this.#audio.hush();
    this.#endRun(STOPPED_BY_USER);
  }

  // The command interpreter: runs the program file `name` (`bytes`, which
  // is the player's module) with `args` in a folder of `files`; its output
  // goes to the null device. Resolves to its exit code, never rejects.
  runChild(name, bytes, args, files) {
    const stored = this.#siteFiles[STORED_PLAYER];
    const same = stored && bytes.length === stored.length && bytes.every((b, i) => b === stored[i]);
    return this.#runModule(name, createVorpa, same ? this.#module('vorpa') : WebAssembly.compile(bytes), args, files, () => {});
  }

  // The compiled module of `program`, fetched once (again after a failure);
  // the player's from the stored player the page already holds.
  #module(program) {
    if (!this.#compiled[program] && program === 'vorpa' && this.#siteFiles[STORED_PLAYER]) {
      this.#compiled[program] = WebAssembly.compile(this.#siteFiles[STORED_PLAYER]);
    } else if (!this.#compiled[program]) {
      const url = program + '.wasm';
      this.#compiled[program] = fetch(url)
        .then((r) => { if (!r.ok) throw new Error(url + ': ' + r.status + ' ' + r.statusText); return r.arrayBuffer(); })
        .then((b) => WebAssembly.compile(b));
      this.#compiled[program].catch(() => { delete this.#compiled[program]; });
    }
    return this.#compiled[program];
  }

  // Runs the module made by `factory` from `wasm` (a promise of its
  // compiled code) to its end; resolves to its exit code. A module that
  // cannot be started, or stops on the way, says so on the page.
  async #runModule(name, factory, wasm, args, files, output) {
    const stops = this.#stops;
    let ended;
    const exited = new Promise((resolve) => { ended = resolve; });
    const cannotStart = (why) => {
      console.warn('kobalt:', name, 'could not be started:', why);
      this.#say(name + ' could not be started: ' + why);
      ended(CANNOT_START);
    };
    let module;
    try {
      // A module whose code does not instantiate never resolves its factory's promise.
      module = await Promise.race([exited.then(() => null), factory({
        noInitialRun: true,
        instantiateWasm(imports, receive) {
          wasm.then((m) => WebAssembly.instantiate(m, imports)).then((instance) => receive(instance)).catch(cannotStart);
          return {};
        },
        kobaltOutput: output,
        // Standard input is empty: the module's own would ask with a prompt box.
        stdin() { return null; },
        print() {}, printErr(text) { console.warn(text); },
        preRun: [(m) => {
          for (const file of Object.keys(files)) m.FS.writeFile(file, files[file]);
          Object.assign(m.ENV, this.#environment);
        }],
        onExit(code) { ended(code); },
        onAbort: (what) => {
          console.warn('kobalt: a program stopped:', what);
          this.#say(name + ' stopped: ' + what);
          ended(STOPPED);
        },
      })]);
    } catch (e) {
      cannotStart(e);
    }
    if (!module) return exited;
    // A module made while its run was stopped does not start.
    if (this.#stops !== stops) return exited;
    this.#live.add(module);
    try {
      module.callMain(args);
    } catch (e) {
      if (!(e && e.name === 'ExitStatus')) {
        console.warn(e);
        this.#say(name + ' stopped: ' + e);
        ended(STOPPED);
      }
    }
    return exited;
  }
}
