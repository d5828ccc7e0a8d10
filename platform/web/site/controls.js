// The page's controls around the screen: the bar under the picture (a file
// to open, stop, mute and volume, full screen, square dots, the keys'
// help), the keys under the screen on touch screens, and what the page
// waits for now (its mode), which says which keys those are.
import { MENU_ENTRIES, pick } from './menu.js';

// What each mode of the page takes from the keyboard: [keys, what they do]
// for the help, and the keys under the screen (their key names) for it.
// The browser keeps Tab, F5, F11, F12 and Ctrl, Alt or Meta with a key
// (keys.js) in every mode, but for Ctrl+C while the player runs.
const MODES = {
  opening: { help: [['any key, a click or a tap', 'starts the show (and lets the page sound)']], strip: ['Enter'] },
  menu: {
    help: [[MENU_ENTRIES.map((e) => e.key).join(' '), 'picks that entry of the menu (or click or tap it, or Tab to it and press Enter)'],
           ['Tab', 'leaves the screen for the page\'s controls']],
    strip: MENU_ENTRIES.map((e) => e.key),
  },
  kobalt: { help: [['any key', 'ends the clip\'s silences; on the pulsing message, goes on to the credits']], strip: ['Enter'] },
  kview: {
    help: [['Esc', 'quits'], ['PgUp PgDn', 'a page back, forward'], ['\u2191 \u2193', 'a line back, forward'],
           ['Home End', 'the first, the last page'], ['F1 F2', 'finds a text, the next one'], ['F3', 'goes to a page'],
           ['letters, Backspace, Enter', 'in the prompts of F1 and F3']],
    strip: ['Escape', 'PageUp', 'PageDown', 'Home', 'End', 'ArrowUp', 'ArrowDown', 'F1', 'F2', 'F3', 'Enter'],
  },
  vorpa: { help: [['Esc or Ctrl+C', 'stops the player'], ['any other key', 'ends a silence early']], strip: ['Escape', 'Enter'] },
  report: { help: [['any key', 'back to the menu']], strip: ['Enter'] },
  none: { help: [], strip: [] },
};
const KEY_LABELS = { Escape: 'Esc', PageUp: 'PgUp', PageDown: 'PgDn', ArrowUp: '\u2191', ArrowDown: '\u2193' };

// The keys the page takes for itself: Esc and Ctrl+C stop the player.
function stopsTheProgram(mode, event) {
  return mode === 'vorpa' && !event.altKey && !event.metaKey &&
         ((event.key === 'Escape' && !event.ctrlKey) || (event.ctrlKey && (event.key === 'c' || event.key === 'C')));
}

const STORED = { volume: 'kobalt.volume', muted: 'kobalt.muted', square: 'kobalt.square' };

function stored(name, fallback) {
  try { return localStorage.getItem(name) ?? fallback; } catch { return fallback; }
}
function store(name, value) {
  try { localStorage.setItem(name, String(value)); } catch { /* not kept: a private window */ }
}

export class Controls {
  #programs;
  #audio;
  #elements;
  #mode = 'none';

  // `elements`: the page's { bar, keysBar, helpText, stage, picker } and
  // the bar's controls by their ids; `offer(file)` opens a file as a drop does.
  constructor({ programs, audio, scaling, elements, offer }) {
    this.#programs = programs;
    this.#audio = audio;
    this.#elements = elements;
    const e = elements;
    this.#makeStrip();

    e.open.addEventListener('click', async () => { const file = await pick(e.picker); if (file) offer(file); });
    e.stop.addEventListener('click', () => programs.stop());

    const volume = Number(stored(STORED.volume, 100));
    e.volume.value = Number.isFinite(volume) ? Math.min(100, Math.max(0, volume)) : 100;
    this.#setMuted(stored(STORED.muted, '0') === '1');
    e.volume.addEventListener('input', () => { store(STORED.volume, e.volume.value); this.#setMuted(false); });
    e.mute.addEventListener('click', () => this.#setMuted(e.mute.getAttribute('aria-pressed') !== 'true'));

    e.square.checked = stored(STORED.square, '0') === '1';
    scaling.square = e.square.checked;
    e.square.addEventListener('change', () => { store(STORED.square, e.square.checked ? 1 : 0); scaling.square = e.square.checked; });

    if (!document.fullscreenEnabled) e.fullscreen.hidden = true;
    e.fullscreen.addEventListener('click', () => this.#toggleFullscreen());
    document.addEventListener('fullscreenchange', () => {
      e.fullscreen.textContent = document.fullscreenElement ? 'Leave full screen' : 'Full screen';
    });

    e.help.addEventListener('click', () => {
      const open = e.help.getAttribute('aria-expanded') !== 'true';
      e.help.setAttribute('aria-expanded', String(open));
      e.helpText.hidden = !open;
    });
  }

  get mode() { return this.#mode; }

  // What the page waits for now: one of MODES' names.
  set mode(name) {
    this.#mode = name;
    const { strip } = MODES[name];
    for (const button of this.#elements.keysBar.querySelectorAll('button')) button.classList.toggle('wanted', strip.includes(button.dataset.key));
    this.#elements.stop.disabled = !this.#programs.running;
    this.#writeHelp(MODES[name].help);
  }

  // The page's own use of a key event (true when it took it).
  control(event) {
    if (!stopsTheProgram(this.#mode, event)) return false;
    this.#programs.stop();
    return true;
  }

  #setMuted(muted) {
    const e = this.#elements;
    e.mute.setAttribute('aria-pressed', String(muted));
    store(STORED.muted, muted ? 1 : 0);
    this.#audio.volume = muted ? 0 : Number(e.volume.value) / 100;
  }

  // Full screen: the picture and its controls. Esc reaches the programs
  // there too where the browser lets the page keep it (the Keyboard Lock
  // API: the user then holds Esc down to leave full screen).
  async #toggleFullscreen() {
    if (document.fullscreenElement) { await document.exitFullscreen().catch(() => {}); return; }
    try {
      await this.#elements.stage.requestFullscreen();
      if (navigator.keyboard && navigator.keyboard.lock) await navigator.keyboard.lock(['Escape']).catch(() => {});
    } catch { /* refused: the page stays as it is */ }
  }

  // One button for each key any mode puts under the screen.
  #makeStrip() {
    const names = [...new Set(Object.values(MODES).flatMap((m) => m.strip))];
    for (const name of names) {
      const button = document.createElement('button');
      button.type = 'button';
      button.dataset.key = name;
      button.textContent = KEY_LABELS[name] || name;
      this.#elements.keysBar.append(button);
    }
  }

  #writeHelp(help) {
    const list = document.createElement('dl');
    for (const [keys, what] of help) {
      const term = document.createElement('dt');
      term.textContent = keys;
      const text = document.createElement('dd');
      text.textContent = what;
      list.append(term, text);
    }
    this.#elements.helpText.replaceChildren(list);
  }
}
