// The menu the page opens on after the show: the show again, the message
// alone, the viewer and the player, on files of the site or of the user's
// (picked, or dropped on the page); and a program's standard output shown
// after it, as a terminal shows it once the program is gone.
import { Teletype, blank, put } from './screen.js';

const CHOICES = [
  ['1', 'The show again'],
  ['2', 'The message alone  (kobalt a)'],
  ['3', 'View a text  (kview: a file picked or dropped, else the show\'s text)'],
  ['4', 'Play a voice file  (vorpa: a file picked or dropped)'],
];

export class Menu {
  #screen;
  #keys;
  #programs;
  #say;
  #picker;
  #active = false;
  #dropped = null;  // a file dropped for the menu to open next

  // `say` puts a line under the screen; `picker` is the page's file input.
  constructor({ screen, keys, programs, say, picker }) {
    this.#screen = screen;
    this.#keys = keys;
    this.#programs = programs;
    this.#say = say;
    this.#picker = picker;
  }

  // The menu, from now on.
  async run() {
    this.#active = true;
    let note = '';
    for (;;) {
      const file = this.#takeDropped();
      if (file) {
        await this.#open(file);
        continue;
      }
      this.#draw(note);
      note = '';
      const choice = await this.#nextKey();
      if (choice === null) continue;
      const c = String.fromCharCode(choice & 0xFF);
      if (c === '1') await this.#programs.run('kobalt', [], {});
      else if (c === '2') await this.#programs.run('kobalt', ['a'], {});
      else if (c === '3') {
        // Any file is viewed as its bytes; with none picked, the site's own text.
        const picked = await pick(this.#picker);
        if (picked) {
          const { name, bytes } = await userFile(picked);
          await this.afterScreenProgram(await this.view(name, bytes));
        } else {
          await this.afterScreenProgram(await this.view('SHOW.TXT'));
        }
      } else if (c === '4') {
        const picked = await pick(this.#picker);
        if (picked) await this.#open(picked); else note = 'No file picked.';
      }
    }
  }

  // A file dropped on the page: opened by the menu next, or refused while
  // a program runs (it keeps the screen and the keys meanwhile).
  offer(file) {
    if (this.#programs.running) {
      this.#say('A program is running: ' + file.name + ' was not opened. Drop it again when it has ended.');
      return;
    }
    if (!this.#active) return;
    this.#dropped = file;
    this.#keys.wake();
  }

  // The viewer on `name` (of the site, or `bytes`); resolves to its exit code.
  view(name, bytes) {
    return this.#programs.run('kview', [name], bytes ? { [name]: bytes } : {});
  }

  // The player on `name` (`bytes`), its lines on the screen as they come.
  async play(name, bytes) {
    const tty = new Teletype(this.#screen);
    this.#screen.show(tty.cells, 1, 1, true);
    const code = await this.#programs.run('vorpa', [name], { [name]: bytes }, (b) => tty.write(b));
    tty.line('');
    tty.line('vorpa ended with exit code ' + code + '. Press a key for the menu.');
    await this.#nextKey();
    return code;
  }

  // A screen program's standard output, if any, once it has ended.
  async afterScreenProgram(code) {
    const output = this.#programs.lastOutput;
    if (output.length === 0) return;
    const tty = new Teletype(this.#screen);
    tty.write(output);
    tty.line('Exit code ' + code + '. Press a key for the menu.');
    await this.#nextKey();
  }

  // The next key; null when a file is dropped first (the file stays for the menu).
  #nextKey() { return this.#keys.next(() => this.#dropped !== null); }

  #takeDropped() {
    const file = this.#dropped;
    this.#dropped = null;
    return file;
  }

  async #open(file) {
    const { name, bytes } = await userFile(file);
    if (isVoiceFile(bytes)) await this.play(name, bytes);
    else await this.afterScreenProgram(await this.view(name, bytes));
  }

  #draw(note) {
    const screen = this.#screen;
    const { columns, rows } = screen;
    const cells = blank(screen, 0x17);
    const title = ' kobalt ';
    put(screen, cells, 1, 1, ' '.repeat(columns), 0x70);
    put(screen, cells, Math.floor((columns - title.length) / 2) + 1, 1, title, 0x70);
    CHOICES.forEach(([key, text], i) => {
      put(screen, cells, 8, 6 + i * 2, key, 0x1E);
      put(screen, cells, 11, 6 + i * 2, text, 0x1F);
    });
    put(screen, cells, 8, 16, 'Press 1 to 4. A file dropped on the page is viewed, or played if it', 0x17);
    put(screen, cells, 8, 17, 'is a voice file. Options: ?speaker=line for the speaker line itself.', 0x17);
    if (note) put(screen, cells, 8, 20, note, 0x1C);
    put(screen, cells, 1, rows, ' '.repeat(columns), 0x70);
    put(screen, cells, 2, rows, 'kview and vorpa run here from the same sources as on Linux and DOS', 0x70);
    screen.show(cells, 1, 1, false);
  }
}

// Files from the user, picked through the page's file input or dropped on
// the page: their names checked before they reach a program's file system.

// `name` without its folders, if it is a plain file name, else `fallback`.
export function safeName(name, fallback) {
  const base = String(name).split(/[\\/]/).pop();
  return /^[A-Za-z0-9][A-Za-z0-9._-]{0,63}$/.test(base) ? base : fallback;
}

export function isVoiceFile(bytes) {
  const magic = 'Creative Voice File';
  for (let i = 0; i < magic.length; ++i) if (bytes[i] !== magic.charCodeAt(i)) return false;
  return true;
}

// A File's safe name and its bytes.
export async function userFile(file) {
  return { name: safeName(file.name, 'DROPPED.DAT'), bytes: new Uint8Array(await file.arrayBuffer()) };
}

// The file the user picks through `input`, or null.
export function pick(input) {
  return new Promise((resolve) => {
    input.value = '';
    input.onchange = () => resolve(input.files[0] || null);
    input.oncancel = () => resolve(null);
    input.click();
  });
}

// Calls `offer` with each file dropped on `target` (the first, if several
// come at once); the page shows where it may be dropped meanwhile.
export function listenForDrops(target, offer) {
  target.addEventListener('dragover', (event) => { event.preventDefault(); document.body.classList.add('dropping'); });
  target.addEventListener('dragleave', () => document.body.classList.remove('dropping'));
  target.addEventListener('drop', (event) => {
    event.preventDefault();
    document.body.classList.remove('dropping');
    const file = event.dataTransfer.files[0];
    if (file) offer(file);
  });
}
