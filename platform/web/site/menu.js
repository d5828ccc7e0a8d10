// The menu the page opens on after the show: the show again, the message
// alone, the viewer and the player, on files of the site or of the user's
// (picked, or dropped on the page); and a program's standard output shown
// after it, as a terminal shows it once the program is gone.
import { RATE } from './audio_stage.js';
import { STOPPED_BY_USER } from './programs.js';
import { Teletype, blank, put } from './screen.js';

// The menu's entries, in the order shown: the key that picks each, its
// text, and what it does (with the menu it runs in). One more entry is one
// more element here.
export const MENU_ENTRIES = [
  { key: '1', text: 'The show again', action: (menu) => menu.programs.run('kobalt', [], {}) },
  { key: '2', text: 'The message alone  (kobalt a)', action: (menu) => menu.programs.run('kobalt', ['a'], {}) },
  { key: '3', text: 'View a text  (kview: a file picked or dropped, else the show\'s text)', action: (menu) => menu.viewPicked() },
  { key: '4', text: 'Play a voice file  (vorpa: a file picked or dropped)', action: (menu) => menu.playPicked() },
  { key: '5', text: 'Make your own show  (your picture, sound, message and credits)', action: (menu) => menu.makeShow() },
];
const FIRST_ENTRY_ROW = 6;  // each entry two rows below the one before
const KEY_COLUMN = 8, TEXT_COLUMN = 11;

export class Menu {
  #screen;
  #keys;
  #programs;
  #audio;
  #say;
  #unsay;
  #mode;
  #picker;
  #choices;
  #makerForm;
  #active = false;
  #dropped = null;  // a file dropped for the menu to open next
  #note = '';       // said on the menu's next screen

  // `say` puts a line under the screen and `unsay` takes it away if it is
  // still there; `mode` is told what the page waits for (the menu, or a
  // key after a report); `picker` is the page's file input; `choices` the
  // list of the menu's entries as the page's controls, over the picture.
  constructor({ screen, keys, programs, audio, say, unsay, mode, picker, choices, makerForm }) {
    this.#screen = screen;
    this.#keys = keys;
    this.#programs = programs;
    this.#audio = audio;
    this.#say = say;
    this.#unsay = unsay;
    this.#mode = mode;
    this.#picker = picker;
    this.#choices = choices;
    this.#makerForm = makerForm;
    this.#makeChoices();
  }

  get programs() { return this.#programs; }

  // The menu, from now on.
  async run() {
    this.#active = true;
    for (;;) {
      const file = this.#takeDropped();
      if (file) {
        await this.#open(file);
        continue;
      }
      this.#draw(this.#note);
      this.#note = '';
      this.#mode('menu');
      this.#choices.hidden = false;
      const choice = await this.#nextKey();
      this.#choices.hidden = true;
      if (choice === null) continue;
      const c = String.fromCharCode(choice & 0xFF);
      const entry = MENU_ENTRIES.find((e) => e.key === c);
      if (entry) await entry.action(this);
    }
  }

  // Any file is viewed as its bytes; with none picked, the site's own text.
  async viewPicked() {
    const picked = await pick(this.#picker);
    if (!picked) { await this.afterScreenProgram(await this.view('SHOW.TXT')); return; }
    const { name, bytes } = await userFile(picked);
    if (bytes.length === 0) { this.#empty(name); return; }
    await this.afterScreenProgram(await this.view(name, bytes));
  }

  // The show maker's form until the user goes back to the menu.
  async makeShow() {
    this.#mode('none');
    await this.#makerForm.open();
  }

  async playPicked() {
    const picked = await pick(this.#picker);
    if (picked) await this.#open(picked, true); else this.#note = 'No file picked.';
  }

  // A file dropped on the page, or opened through the page's control:
  // opened by the menu next (after the show, when it comes before the
  // menu), or refused while a program runs (it keeps the screen and the
  // keys meanwhile; the refusal goes when the program ends).
  offer(file) {
    // The maker's form takes a picture or a sound.
    if (this.#makerForm.isOpen && !this.#programs.running) {
      this.#makerForm.take(file);
      return;
    }
    if (this.#programs.running) {
      const refusal = 'A program is running: ' + file.name + ' was not opened. Drop it again when it has ended.';
      this.#say(refusal);
      this.#programs.idle().then(() => this.#unsay(refusal));
      return;
    }
    this.#dropped = file;
    if (!this.#active) this.#say(file.name + ' will be opened after the show.');
    this.#keys.wake();
  }

  // The viewer on `name` (of the site, or `bytes`); resolves to its exit code.
  view(name, bytes) {
    return this.#programs.run('kview', [name], bytes ? { [name]: bytes } : {});
  }

  // The player on `name` (`bytes`): the file's name, its lines on the
  // screen as its sound is heard, and under them how much of it has sounded.
  async play(name, bytes) {
    const tty = new Teletype(this.#screen, this.#screen.rows - 1);
    const audio = this.#audio;
    const progress = () => tty.status(' vorpa ' + name + '   ' + (Math.max(0, audio.handed() - audio.waiting()) / RATE).toFixed(1) +
                                      ' s sounded   Esc stops');
    tty.write(new TextEncoder().encode('vorpa ' + name + '\r\n'));
    progress();
    const timer = setInterval(progress, 500);
    let code;
    try {
      code = await this.#programs.run('vorpa', [name], { [name]: bytes }, (b) => audio.whenHeard(() => tty.write(b)));
    } finally {
      clearInterval(timer);
    }
    // Stopped by the user: straight back to the menu.
    if (code === STOPPED_BY_USER) return code;
    progress();
    tty.line('');
    tty.line('vorpa ended with exit code ' + code + '. Press a key for the menu.');
    await this.#report();
    return code;
  }

  // A screen program's standard output, if any, once it has ended.
  async afterScreenProgram(code) {
    const output = this.#programs.lastOutput;
    if (output.length === 0 || code === STOPPED_BY_USER) return;
    const tty = new Teletype(this.#screen);
    tty.write(output);
    tty.line('Exit code ' + code + '. Press a key for the menu.');
    await this.#report();
  }

  // Waits for a key after a report; the keys pressed while the program ran
  // were its own, and do not end the report.
  async #report() {
    while (this.#keys.waiting()) this.#keys.take();
    this.#mode('report');
    await this.#nextKey();
  }

  // The next key; null when a file is dropped first (the file stays for the menu).
  #nextKey() { return this.#keys.next(() => this.#dropped !== null); }

  #takeDropped() {
    const file = this.#dropped;
    this.#dropped = null;
    return file;
  }

  // A file the user gave: a voice file is played, anything else viewed
  // (and said so where it was given to be played: picked for the player,
  // or named as a voice file); an empty one is neither.
  async #open(file, forThePlayer = false) {
    const { name, bytes } = await userFile(file);
    this.#unsay(file.name + ' will be opened after the show.');
    if (bytes.length === 0) { this.#empty(name); return; }
    if (isVoiceFile(bytes)) { await this.play(name, bytes); return; }
    const said = forThePlayer || /\.voc$/i.test(name) ? name + ': not a voice file: shown as text' : '';
    if (said) this.#say(said);
    await this.afterScreenProgram(await this.view(name, bytes));
    if (said) this.#unsay(said);
  }

  #empty(name) {
    this.#note = name + ' is empty: there is nothing in it to view or play.';
  }

  // The entries as buttons over their rows: a click or tap on one, or
  // Enter on it, is its key.
  #makeChoices() {
    const { columns, rows } = this.#screen;
    for (const [i, entry] of MENU_ENTRIES.entries()) {
      const item = document.createElement('li');
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = entry.key + ': ' + entry.text;
      const row = FIRST_ENTRY_ROW + i * 2;
      Object.assign(button.style, {
        left: (100 * (KEY_COLUMN - 1) / columns) + '%', top: (100 * (row - 1) / rows) + '%',
        width: (100 * (TEXT_COLUMN + entry.text.length - KEY_COLUMN) / columns) + '%', height: (100 / rows) + '%',
      });
      button.addEventListener('click', () => { if (this.#choices.hidden === false) this.#keys.push(entry.key.charCodeAt(0)); });
      item.append(button);
      this.#choices.append(item);
    }
  }

  #draw(note) {
    const screen = this.#screen;
    const { columns, rows } = screen;
    const cells = blank(screen, 0x17);
    const title = ' kobalt ';
    put(screen, cells, 1, 1, ' '.repeat(columns), 0x70);
    put(screen, cells, Math.floor((columns - title.length) / 2) + 1, 1, title, 0x70);
    MENU_ENTRIES.forEach((entry, i) => {
      put(screen, cells, KEY_COLUMN, FIRST_ENTRY_ROW + i * 2, entry.key, 0x1E);
      put(screen, cells, TEXT_COLUMN, FIRST_ENTRY_ROW + i * 2, entry.text, 0x1F);
    });
    const below = FIRST_ENTRY_ROW + MENU_ENTRIES.length * 2 + 2;
    put(screen, cells, KEY_COLUMN, below, 'Press 1 to ' + MENU_ENTRIES.length + ', or click one. A file dropped on the page is viewed,', 0x17);
    put(screen, cells, KEY_COLUMN, below + 1, 'or played if it is a voice file. ?speaker=line: the speaker line itself.', 0x17);
    if (note) put(screen, cells, KEY_COLUMN, below + 4, note, 0x1C);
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
