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
