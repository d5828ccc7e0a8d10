// The show maker on the page: `kobalt-make show` in its own module
// (kobalt-make.js and .wasm), fetched the first time a show is made, never
// before. Each show is made by a fresh module, with the site's files
// (files.txt names them, the DOS launcher and player among them) and the
// user's in its file system; it gives what the command line gives for the
// DOS folder and the show's site. A sound the module's WAV reader does not
// take (FLAC, Ogg, Opus, MP3, AIFF ...) is decoded by the browser and
// handed to it as float samples in a WAV; its clip then follows the
// browser's decoder. Once they have been fetched, the service worker is
// asked to keep the maker's files, so that the maker works offline too.
import { keepListed } from './offline.js';

export const MADE = ['KOBALT.EXE', 'KOBALT.OVR', 'KOBALT.DAT', 'KOBALT.ZIP', 'web.zip'];
const SITE = '/site', INPUTS = '/in', OUT = '/out';
// The site's list of its files.
const LIST = 'files.txt';
// The rate the browser decodes a sound to (the maker resamples it from there).
const DECODE_RATE_HZ = 48000;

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

// The browser's decoding of `bytes` as a WAV of 32-bit float samples, all
// the channels at DECODE_RATE_HZ; null when the browser cannot decode them.
async function decodedAsWav(bytes) {
  let audio;
  try {
    audio = await new OfflineAudioContext(1, 1, DECODE_RATE_HZ).decodeAudioData(bytes.slice().buffer);
  } catch {
    return null;
  }
  const channels = audio.numberOfChannels, frames = audio.length, rate = audio.sampleRate;
  const dataBytes = frames * channels * 4;
  const wav = new DataView(new ArrayBuffer(44 + dataBytes));
  const tag = (at, text) => { for (let i = 0; i < 4; i++) wav.setUint8(at + i, text.charCodeAt(i)); };
  tag(0, 'RIFF'); wav.setUint32(4, 36 + dataBytes, true); tag(8, 'WAVE');
  tag(12, 'fmt '); wav.setUint32(16, 16, true);
  wav.setUint16(20, 3, true);  // IEEE float
  wav.setUint16(22, channels, true); wav.setUint32(24, rate, true);
  wav.setUint32(28, rate * channels * 4, true); wav.setUint16(32, channels * 4, true); wav.setUint16(34, 32, true);
  tag(36, 'data'); wav.setUint32(40, dataBytes, true);
  const samples = new Float32Array(wav.buffer, 44, frames * channels);
  for (let c = 0; c < channels; c++) {
    const channel = audio.getChannelData(c);
    for (let f = 0; f < frames; f++) samples[f * channels + c] = channel[f];
  }
  return new Uint8Array(wav.buffer);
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
      // The list is one of the site's files too, as a show's site made on
      // the command line holds it.
      this.#site = fetched(LIST)
        .then((list) => Promise.all(new TextDecoder().decode(list).split('\n').filter((name) => name)
          .map(async (name) => [name, await fetched(name)]).concat([[LIST, list]])));
      this.#site.catch(() => { this.#site = null; });
    }
    const loaded = Promise.all([this.#factory, this.#site]);
    loaded.then(() => keepListed(LIST), () => {});
    return loaded;
  }

  // How the latest show's sound was read: 'maker' (a WAV or voice file,
  // read by the module as the command line reads it), 'browser' (decoded
  // by the browser), or null (no sound given).
  clipReader = null;

  // Resolves to { name: bytes } for MADE and the title screen (TITLE.BIN),
  // and `score`: the converted title's score line as the command line says
  // it after "kobalt-make show: " ('' for a screen kept cell for cell);
  // rejects with the command line's line when the maker refuses.
  async make({ title, clip, message, credits } = {}) {
    const [factory, site] = await this.#load();
    const files = {};
    for (const [option, given, fallback] of [['--title', title, 'title'], ['--clip', clip, 'clip']]) {
      if (given !== undefined && given !== null) files[option] = await inputFile(given, fallback);
    }
    const args = [];
    if (message !== undefined && message !== null) args.push('--message', String(message));
    for (const credit of credits || []) args.push('--credit', String(credit));
    const sound = files['--clip'];
    this.clipReader = sound ? 'maker' : null;
    try {
      return await this.#run(factory, site, files, args);
    } catch (e) {
      // Not a sound the module reads: the browser's decoder may know it.
      const refusal = sound && 'kobalt-make show: ' + sound.name + ': not a sound file that can be read';
      if (!refusal || !e.message.startsWith(refusal)) throw e;
      const decoded = await decodedAsWav(sound.bytes);
      if (!decoded) throw new Error(refusal + ' (neither a WAV the maker reads nor a sound this browser decodes)');
      this.clipReader = 'browser';
      return await this.#run(factory, site, { ...files, '--clip': { name: sound.name, bytes: decoded } }, args);
    }
  }

  // One run of a fresh module on the files ({option: {name, bytes}}) and the other arguments.
  async #run(factory, site, files, others) {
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
    for (const [option, file] of Object.entries(files)) {
      FS.writeFile(file.name, file.bytes);
      args.push(option, file.name);
    }
    args.push(...others, OUT);
    try {
      module.callMain(args);
    } catch (e) {
      if (!(e && e.name === 'ExitStatus')) throw e;
    }
    const code = await exited;
    if (code !== 0) throw new Error(errors.filter((line) => line.startsWith('kobalt-make')).pop() || errors.join('\n'));
    const made = Object.fromEntries([...MADE, 'TITLE.BIN'].map((name) => [name, FS.readFile(OUT + '/' + name)]));
    made.score = new TextDecoder().decode(FS.readFile(OUT + '/SCORE.TXT'));
    return made;
  }
}


// What a dropped file is for: a picture or screen image for the title, a
// sound or voice file for the clip.
const PICTURE = /\.(bin|ans|png|jpe?g|gif|bmp)$/i;
const SOUND = /\.(wav|voc|flac|ogg|oga|opus|mp3|aiff?|m4a)$/i;

// The maker's form, under the picture: the user's picture and sound
// (picked, or dropped on the page while it is open), message and credit
// lines. The picture shows the title as the show will, its score line
// under it (for a converted picture); Listen plays the
// clip through the player (the PC speaker model); Download saves the DOS
// folder's KOBALT.ZIP and the show's site, web.zip. A refusal is said on
// the form's line as the command line says it.
export class MakerForm {
  #maker;
  #screen;
  #programs;
  #e;              // the form's elements
  #close = null;   // ends the promise open() gave, while the form is open
  #latest = 0;     // the newest preview asked for: older ones are not shown

  // `elements`: form, title, clip, message, credit1, credit2, score, listen, download, back, said.
  constructor({ maker, screen, programs, elements }) {
    this.#maker = maker;
    this.#screen = screen;
    this.#programs = programs;
    this.#e = elements;
    const e = elements;
    for (const input of [e.title, e.clip]) input.addEventListener('change', () => this.#preview());
    for (const input of [e.message, e.credit1, e.credit2]) input.addEventListener('change', () => this.#preview());
    e.listen.addEventListener('click', () => this.#listen());
    e.form.addEventListener('submit', (event) => { event.preventDefault(); this.#download(); });
    e.back.addEventListener('click', () => this.#finish());
    e.form.addEventListener('keydown', (event) => { if (event.key === 'Escape') this.#finish(); });
  }

  get isOpen() { return this.#close !== null; }

  // Shows the form; resolves when the user goes back to the menu.
  open() {
    this.#e.form.hidden = false;
    this.#e.said.textContent = '';
    this.#e.score.textContent = '';
    this.#e.title.focus();
    const closed = new Promise((resolve) => { this.#close = resolve; });
    this.#preview();
    return closed;
  }

  // A file dropped while the form is open: taken for the title or the
  // clip by its name; false when it is neither.
  take(file) {
    const input = PICTURE.test(file.name) || file.type.startsWith('image/') ? this.#e.title
      : SOUND.test(file.name) || file.type.startsWith('audio/') ? this.#e.clip : null;
    if (!input) {
      this.#e.said.textContent = file.name + ': neither a picture nor a sound (a title is a picture or .bin, a clip a sound or .voc)';
      return false;
    }
    const files = new DataTransfer();
    files.items.add(file);
    input.files = files.files;
    this.#preview();
    return true;
  }

  #finish() {
    if (!this.#close) return;
    this.#e.form.hidden = true;
    const close = this.#close;
    this.#close = null;
    close();
  }

  // What the form asks for, as kobaltPage.make takes it: an empty message
  // or pair of credit lines is the built-in show's.
  #show() {
    const e = this.#e;
    const show = {};
    if (e.title.files[0]) show.title = e.title.files[0];
    if (e.clip.files[0]) show.clip = e.clip.files[0];
    if (e.message.value) show.message = e.message.value;
    if (e.credit1.value || e.credit2.value) show.credits = [e.credit1.value, e.credit2.value];
    return show;
  }

  // The show made from the form, or null when refused (said on the form).
  async #made() {
    try {
      return await this.#maker.make(this.#show());
    } catch (e) {
      this.#e.said.textContent = e.message;
      return null;
    }
  }

  async #preview() {
    const asked = ++this.#latest;
    this.#e.said.textContent = 'Making the show...';
    const made = await this.#made();
    if (asked !== this.#latest || !this.isOpen) return;
    // A refused picture's score is no one's: the line is emptied.
    this.#e.score.textContent = made ? made.score : '';
    if (!made) return;
    this.#screen.show(made['TITLE.BIN'], 1, 1, false);
    this.#e.said.textContent = 'The title as the show puts it on. Listen plays the clip as the PC speaker sounds it.' +
      (this.#maker.clipReader === 'browser'
        ? ' The sound was decoded by this browser (a WAV gives the command line\'s bytes; this format follows the browser\'s decoder).'
        : '');
  }

  async #listen() {
    const made = await this.#made();
    if (!made || this.#programs.running) return;
    this.#e.said.textContent = 'Playing the clip...';
    await this.#programs.run('vorpa', ['KOBALT.DAT'], { 'KOBALT.DAT': made['KOBALT.DAT'] });
    if (this.isOpen) {
      this.#screen.show(made['TITLE.BIN'], 1, 1, false);
      this.#e.said.textContent = 'The clip has played.';
    }
  }

  async #download() {
    const made = await this.#made();
    if (!made) return;
    for (const name of ['KOBALT.ZIP', 'web.zip']) {
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([made[name]], { type: 'application/zip' }));
      link.download = name;
      document.body.append(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    }
    this.#e.said.textContent = 'Saved KOBALT.ZIP (for DOS: KOBALT.EXE, KOBALT.OVR, KOBALT.DAT) and web.zip (the show\'s own site).';
  }
}
