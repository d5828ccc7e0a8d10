// The page's keyboard: key presses, and taps on the keys under the screen,
// turned into BIOS keys by the display module and put into the programs'
// shared queue.
export class Keyboard {
  #display;
  #queue;
  #claim = null;  // the page's own wait for the user, which takes the next action

  constructor(display, queue, canvas, keysBar) {
    this.#display = display;
    this.#queue = queue;
    document.addEventListener('keydown', (event) => {
      if (this.#claimed()) { event.preventDefault(); return; }
      if (this.send(event.key, event.shiftKey, event.ctrlKey, event.altKey)) event.preventDefault();
    });
    keysBar.addEventListener('click', (event) => {
      const name = event.target.dataset && event.target.dataset.key;
      if (!name || this.#claimed()) return;
      this.send(name, false, false, false);
      canvas.focus();
    });
    canvas.addEventListener('click', () => this.#claimed());
  }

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

  // Resolves at the user's next key press, tap on a key or click on the
  // screen, which the page takes for itself: no program gets it.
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
