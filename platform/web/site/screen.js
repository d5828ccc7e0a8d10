// The screen: the cells last handed over (by a program, or by the page for
// its own text), drawn on the page's canvas by the display module, and
// scaled to the page; the page's own text in cells.

// The display module owns the screen's shape and the VGA's picture of it;
// the page asks it for a frame only when the picture may change: when cells
// come, and while something blinks, at the next blink phase. A page whose
// picture stands still asks the browser for nothing.
export class Screen {
  #display;
  #shape;
  #context;
  #image;
  #cells;
  #column = 1;
  #row = 1;
  #cursorVisible = false;
  #started = performance.now();
  #frameAsked = false;
  #blinkTimer = null;
  #firstPicture = null;

  // `display` is the display module, loaded.
  constructor(display, canvas) {
    this.#display = display;
    const columns = display._kobalt_display_columns(), rows = display._kobalt_display_rows();
    // The cells' bytes (`size`): a character and an attribute each, row by row.
    this.#shape = Object.freeze({ columns, rows, size: columns * rows * 2,
                                  width: display._kobalt_display_width(), height: display._kobalt_display_height() });
    this.#cells = new Uint8Array(this.size);
    canvas.width = this.width;
    canvas.height = this.height;
    this.#context = canvas.getContext('2d');
    const pixels = new Uint8ClampedArray(display.HEAPU8.buffer, display._kobalt_display_pixels(), this.width * this.height * 4);
    this.#image = new ImageData(pixels, this.width, this.height);
    this.#askFrame();
  }

  get columns() { return this.#shape.columns; }
  get rows() { return this.#shape.rows; }
  get size() { return this.#shape.size; }
  get width() { return this.#shape.width; }
  get height() { return this.#shape.height; }
  // The cells shown: to read, not to change.
  get cells() { return this.#cells; }
  // When the page first showed a picture (performance.now()), or null.
  get firstPicture() { return this.#firstPicture; }

  show(cells, column, row, cursorVisible) {
    this.#cells.set(cells);
    this.#column = column;
    this.#row = row;
    this.#cursorVisible = cursorVisible;
    this.#askFrame();
  }

  black() { this.show(new Uint8Array(this.size), 1, 1, false); }

  #askFrame() {
    if (this.#frameAsked) return;
    this.#frameAsked = true;
    requestAnimationFrame((now) => this.#frame(now));
  }

  #frame(now) {
    this.#frameAsked = false;
    const display = this.#display;
    const at = now - this.#started;
    display.HEAPU8.set(this.#cells, display._kobalt_display_cells());
    if (display._kobalt_display_draw(this.#column, this.#row, this.#cursorVisible ? 1 : 0, at)) {
      this.#context.putImageData(this.#image, 0, 0);
      if (this.#firstPicture === null) this.#firstPicture = performance.now();
    }
    const change = display._kobalt_display_next_change(at);
    if (change >= 0 && this.#blinkTimer === null) {
      this.#blinkTimer = setTimeout(() => { this.#blinkTimer = null; this.#askFrame(); }, Math.max(1, change - at));
    }
  }
}

// The picture on the page: scaled by whole numbers; on a smaller page, as
// large as it fits (a phone's width). Smaller than the picture in the
// screen's own pixels, the picture is smoothed rather than losing whole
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

// The page's own text in the screen's cells: the menu's lines, and a
// program's standard output as a terminal shows it.
export const NORMAL = 0x07;  // light grey on black

// Cells of spaces in `attribute`, for the whole screen.
export function blank(screen, attribute) {
  const cells = new Uint8Array(screen.size);
  for (let i = 0; i < cells.length; i += 2) { cells[i] = 0x20; cells[i + 1] = attribute; }
  return cells;
}

// `text` into `cells` from `column`, `row` (counted from 1), cut at the
// row's end; a character outside ASCII shows as "?".
export function put(screen, cells, column, row, text, attribute) {
  for (let i = 0; i < text.length && column + i <= screen.columns; ++i) {
    const at = ((row - 1) * screen.columns + column - 1 + i) * 2;
    const c = text.charCodeAt(i);
    cells[at] = c < 0x80 ? c : 0x3F;
    cells[at + 1] = attribute;
  }
}

// A teletype for a program's standard output: bytes as code page 437
// cells, carriage return and line feed as a terminal takes them, the
// screen scrolled at its foot; shown as it is written.
export class Teletype {
  #screen;
  #cells;
  #column = 1;
  #row = 1;

  constructor(screen) {
    this.#screen = screen;
    this.#cells = blank(screen, NORMAL);
  }

  get cells() { return this.#cells; }

  write(bytes) {
    const columns = this.#screen.columns;
    for (const b of bytes) {
      if (b === 13) { this.#column = 1; continue; }
      if (b === 10) { this.#nextRow(); continue; }
      if (this.#column > columns) { this.#column = 1; this.#nextRow(); }
      const at = ((this.#row - 1) * columns + this.#column - 1) * 2;
      this.#cells[at] = b;
      this.#cells[at + 1] = NORMAL;
      ++this.#column;
    }
    this.#screen.show(this.#cells, Math.min(this.#column, columns), this.#row, true);
  }

  line(text) { this.write(new TextEncoder().encode('\r\n' + text)); }

  #nextRow() {
    const { columns, rows } = this.#screen;
    if (this.#row < rows) { ++this.#row; return; }
    const rowBytes = columns * 2;
    this.#cells.copyWithin(0, rowBytes);
    this.#cells.set(blank(this.#screen, NORMAL).subarray(0, rowBytes), (rows - 1) * rowBytes);
  }
}
