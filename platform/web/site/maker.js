// The show maker on the page: `kobalt-make show` in its own module
// (kobalt-make.js and .wasm), fetched the first time a show is made, never
// before. Each show is made by a fresh module, with the site's files
// (files.txt names them, the DOS launcher and player among them) and the
// user's in its file system; it gives what the command line gives for the
// DOS folder and the show's site.
const MADE = ['KOBALT.EXE', 'KOBALT.OVR', 'KOBALT.DAT', 'KOBALT.ZIP', 'web.zip'];
const SITE = '/site', INPUTS = '/in', OUT = '/out';

async function fetched(url) {
  const response = await fetch(url);
  if (!response.ok) throw new Error(url + ': ' + response.status + ' ' + response.statusText);
  return new Uint8Array(await response.arrayBuffer());
}

function loadScript(url) {
  return new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = url;
    script.onload = resolve;
    script.onerror = () => reject(new Error(url + ': it could not be loaded'));
    document.head.append(script);
  });
}

// A File, or bytes, as a file of the module's: a File by its own name (so
// that a refusal names it as its user knows it), bytes as `fallback`.
async function inputFile(given, fallback) {
  if (given instanceof Blob) {
    const name = (given.name || fallback).replace(/[/\\]/g, '_');
    return { name, bytes: new Uint8Array(await given.arrayBuffer()) };
  }
  return { name: fallback, bytes: given instanceof Uint8Array ? given : new Uint8Array(given) };
}

export class ShowMaker {
  #factory = null;  // a promise of createKobaltMake
  #site = null;     // a promise of [name, bytes] for each of the site's files

  #load() {
    if (!this.#factory) {
      this.#factory = loadScript('kobalt-make.js').then(() => createKobaltMake);
      this.#factory.catch(() => { this.#factory = null; });
    }
    if (!this.#site) {
      this.#site = fetched('files.txt')
        .then((list) => new TextDecoder().decode(list).split('\n').filter((name) => name))
        .then((names) => Promise.all(names.map(async (name) => [name, await fetched(name)])));
      this.#site.catch(() => { this.#site = null; });
    }
    return Promise.all([this.#factory, this.#site]);
  }

  // Resolves to { name: bytes } for MADE and the title screen (TITLE.BIN);
  // rejects with the command line's line when the maker refuses.
  async make({ title, clip, message, credits } = {}) {
    const [factory, site] = await this.#load();
    const errors = [];
    let ended;
    const exited = new Promise((resolve) => { ended = resolve; });
    const module = await factory({
      noInitialRun: true, stdin() { return null; },
      print() {}, printErr(text) { errors.push(text); },
      onExit(code) { ended(code); },
      onAbort(what) { ended(-1); errors.push('kobalt-make stopped: ' + what); },
    });
    const FS = module.FS;
    for (const [name, bytes] of site) {
      const path = SITE + '/' + name;
      FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
      FS.writeFile(path, bytes);
    }
    FS.mkdirTree(INPUTS);
    FS.mkdirTree(OUT);
    FS.chdir(INPUTS);
    const args = [];
    for (const [option, given, fallback] of [['--title', title, 'title'], ['--clip', clip, 'clip']]) {
      if (given === undefined || given === null) continue;
      const file = await inputFile(given, fallback);
      FS.writeFile(file.name, file.bytes);
      args.push(option, file.name);
    }
    if (message !== undefined && message !== null) args.push('--message', String(message));
    for (const credit of credits || []) args.push('--credit', String(credit));
    args.push(OUT);
    try {
      module.callMain(args);
    } catch (e) {
      if (!(e && e.name === 'ExitStatus')) throw e;
    }
    const code = await exited;
    if (code !== 0) throw new Error(errors.filter((line) => line.startsWith('kobalt-make')).pop() || errors.join('\n'));
    return Object.fromEntries([...MADE, 'TITLE.BIN'].map((name) => [name, FS.readFile(OUT + '/' + name)]));
  }
}

export { MADE };
