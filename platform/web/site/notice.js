// The line under the screen: what the page says to the user itself (how
// to start, a file it refused, a program that could not be started).
// Screen readers read it as it changes.
export class Notice {
  #element;

  constructor(element) { this.#element = element; }

  say(text) { this.#element.textContent = text; }
  clear() { this.say(''); }
}
