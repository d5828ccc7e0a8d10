// Running programs: one at a time, each in a WebAssembly module of its own
// (emscripten's factories createKobalt, createKview and createVorpa, from
// the programs' scripts), in a folder of its own that holds the site's
// files; and the command interpreter the launcher's hand-off reaches
// (kobaltHost.runChild, page_library.js).
import { joined } from './audio_stage.js';

const FACTORIES = { kobalt: () => createKobalt, kview: () => createKview, vorpa: () => createVorpa };

// The exit code of a run whose program cannot be started (its module does
// not load, compile or start), as a POSIX shell's for a file it cannot
// execute; and of a program stopped on the way (an abort).
export const CANNOT_START = 126;
export const STOPPED = 255;

export class Programs {
  #audio;
  #say;
  #siteFiles;
  #environment;
  #compiled = {};
  #running = false;
  #lastOutput = new Uint8Array(0);

  // `siteFiles` (name → Uint8Array) are in every program's folder;
  // `environment` (name → value) is every program's environment; `say`
  // puts a line under the screen.
  constructor({ audio, say, siteFiles, environment }) {
    this.#audio = audio;
    this.#say = say;
    this.#siteFiles = siteFiles;
    this.#environment = environment;
  }

  get running() { return this.#running; }
  // The bytes the last run's program wrote to its standard output.
  get lastOutput() { return this.#lastOutput; }

  // Runs `program` ("kobalt", "kview" or "vorpa") with `args`, after
  // writing `files` (name → Uint8Array) into its folder; `echo` also gets
  // its standard output as it comes. Resolves to the exit code.
  async run(program, args, files, echo = null) {
    if (this.#running) throw new Error('a program is running');
    if (!Object.hasOwn(FACTORIES, program)) throw new Error('no program ' + program);
    this.#running = true;
    const out = [];
    await this.#audio.start();
    this.#audio.newRun();
    try {
      const folder = Object.assign({}, this.#siteFiles, files || {});
      return await this.#runModule(program, FACTORIES[program](), this.#module(program), (args || []).map(String), folder,
                                   (bytes) => { out.push(bytes); if (echo) echo(bytes); });
    } finally {
      this.#lastOutput = joined(out, Uint8Array);
      this.#running = false;
      this.#audio.rest();
    }
  }

  // The command interpreter: runs the program file `name` (`bytes`, which
  // is the player's module) with `args` in a folder of `files`; its output
  // goes to the null device. Resolves to its exit code, never rejects.
  runChild(name, bytes, args, files) {
    return this.#runModule(name, createVorpa, WebAssembly.compile(bytes), args, files, () => {});
  }

  // The compiled module of `program`, fetched once (again after a failure).
  #module(program) {
    if (!this.#compiled[program]) {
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
