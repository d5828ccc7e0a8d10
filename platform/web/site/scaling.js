// The screen's picture on the page: scaled by whole numbers; on a smaller
// page, as large as it fits (a phone's width). Smaller than the picture in
// the screen's own pixels, the picture is smoothed rather than losing whole
// rows of dots. On touch screens (or when asked for) the keys under the
// screen show, and the picture leaves them their room.
const LINE_ROOM = 40;  // pixels kept for the line under the screen

export class Scaling {
  #canvas;
  #keysBar;
  #width;
  #height;

  constructor(canvas, keysBar, width, height, keysAsked) {
    this.#canvas = canvas;
    this.#keysBar = keysBar;
    this.#width = width;
    this.#height = height;
    window.addEventListener('touchstart', () => this.#showKeys(), { once: true, passive: true });
    window.addEventListener('resize', () => this.fit());
    if (matchMedia('(pointer: coarse)').matches || keysAsked) document.body.classList.add('touch');
    this.fit();
  }

  fit() {
    const keysHeight = document.body.classList.contains('touch') ? this.#keysBar.offsetHeight : 0;
    const room = Math.min(window.innerWidth / this.#width, (window.innerHeight - keysHeight - LINE_ROOM) / this.#height);
    const width = room >= 1 ? this.#width * Math.floor(room) : Math.floor(this.#width * Math.max(room, 0.25));
    this.#canvas.style.width = width + 'px';
    this.#canvas.classList.toggle('smooth', width * window.devicePixelRatio < this.#width);
  }

  #showKeys() {
    document.body.classList.add('touch');
    this.fit();
  }
}
