// The keys: the queue the programs share, and the page's keyboard that
// fills it.

// The keyboard the programs share: one queue of BIOS keys (code | scan << 8)
// for every program the page runs, so that a key the player only tests is
// still there for the launcher. The programs reach it through
// kobaltHost.keys (page_library.js), the page's own waits (the menu's)
// through next().
export class KeyQueue {
  #queue = [];
  #waiters = new Set();

  // The keys waiting, the oldest first: to look at, not to change.
  get queue() { return this.#queue; }
  waiting() { return this.#queue.length > 0; }
  take() { return this.#queue.shift(); }
  push(key) {
    this.#queue.push(key);
    this.wake();
  }

  // Ends every wait now, a key or not: each waiter looks again at what it
  // waits for (a key, or a file dropped for the menu).
  wake() {
    const waiters = this.#waiters;
    this.#waiters = new Set();
    for (const wakeUp of waiters) wakeUp();
  }

  // Resolves when a key waits, at the next wake, or after `milliseconds`
  // (with none given, no time limit).
  wait(milliseconds) {
    return new Promise((resolve) => {
      if (this.waiting()) { resolve(); return; }
      let timer = null;
      const wakeUp = () => { clearTimeout(timer); this.#waiters.delete(wakeUp); resolve(); };
      if (milliseconds !== undefined) timer = setTimeout(wakeUp, milliseconds);
      this.#waiters.add(wakeUp);
    });
  }

  // The next key, taken; null, and no key taken, once `ended()` holds.
  async next(ended = () => false) {
    for (;;) {
      if (ended()) return null;
      if (this.waiting()) return this.take();
      await this.wait();
    }
  }
}

// Keys the browser keeps for itself whatever runs: moving between the
// page's controls (Tab), reloading (F5), full screen (F11), its tools
// (F12), and every combination with Ctrl, Alt or Meta (the address bar,
// finding, zooming, ...), but for the few a program takes (`taken`).
function browserKey(event) {
  return event.key === 'Tab' || event.key === 'F5' || event.key === 'F11' || event.key === 'F12' ||
         event.ctrlKey || event.altKey || event.metaKey;
}

// The page's keyboard: key presses while the screen has the focus, and taps
// on the keys under the screen, turned into BIOS keys by the display module
// and put into the programs' shared queue. Keys the browser keeps pass to
// it; `control(event)` may take a key for the page itself first (a stop).
export class Keyboard {
  #display;
  #queue;
  #screenArea;
  #control;
  #claim = null;  // the page's own wait for the user, which takes the next action

  // `screenArea` is the element whose keys go to the programs (the screen
  // and the menu's entries over it); `control(event)` answers true for a
  // key the page takes for itself.
  constructor(display, queue, screenArea, keysBar, control = () => false) {
    this.#display = display;
    this.#queue = queue;
    this.#screenArea = screenArea;
    this.#control = control;
    document.addEventListener('keydown', (event) => {
      if (event.defaultPrevented) return;
      if (this.#claim && !browserKey(event)) { event.preventDefault(); this.#claimed(); return; }
      if (!screenArea.contains(event.target)) return;
      // Enter on one of the menu's entries is that entry's click.
      if (event.key === 'Enter' && event.target.tagName === 'BUTTON') return;
      if (this.#control(event)) { event.preventDefault(); return; }
      if (browserKey(event)) return;
      if (this.send(event.key, event.shiftKey, event.ctrlKey, event.altKey)) event.preventDefault();
    });
    keysBar.addEventListener('click', (event) => {
      const name = event.target.dataset && event.target.dataset.key;
      if (!name || this.#claimed()) return;
      this.send(name, false, false, false);
      this.focus();
    });
    screenArea.addEventListener('click', () => this.#claimed());
  }

  // The screen takes the keys from now on (and shows that it has them).
  focus() { this.#screenArea.querySelector('canvas').focus(); }

  // The page key `name` (a key event's name: "a", "Enter", "ArrowUp", ...)
  // as the BIOS gives it, into the queue; false for a key the PC lacks.
  send(name, shift, ctrl, alt) {
    const display = this.#display;
    const size = display.lengthBytesUTF8(name) + 1;
    const at = display._malloc(size);
    display.stringToUTF8(name, at, size);
    const key = display._kobalt_display_key(at, shift ? 1 : 0, ctrl ? 1 : 0, alt ? 1 : 0);
    display._free(at);
    if (key < 0) return false;
    this.#queue.push(key);
    return true;
  }

  // Resolves at the user's next key press (but for the browser's keys),
  // tap on a key or click on the screen, which the page takes for itself:
  // no program gets it.
  nextAction() {
    return new Promise((resolve) => { this.#claim = resolve; });
  }

  #claimed() {
    const claim = this.#claim;
    if (!claim) return false;
    this.#claim = null;
    claim();
    return true;
  }
}
