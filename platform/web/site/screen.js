// The screen: the cells last handed over (by a program, or by the page for
// its own text), drawn on the page's canvas by the display module, and
// scaled to the page; the page's own text in cells.

// The display module owns the screen's shape and the VGA's picture of it;
// the page asks it for a frame only when the picture may change: when cells
// come, and while something blinks, at the next blink phase; the module
// draws only the cells that changed and the canvas is handed only their
// part. A page whose picture stands still asks the browser for nothing. With `steady` (the
// user asks for less motion) nothing blinks: blinking cells and the cursor
// stand as in the first phase.
//
// The screen's text also goes to `announce` (the page's live region for
// screen readers), a moment after it changes and only when its text has
// changed (a new colour or a blink is no news), without a status row that
// changes by itself.
const ANNOUNCE_AFTER = 300;  // milliseconds of quiet before the text is announced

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
  #announce;
  #announceTimer = null;
  #announced = '';
  #quietRow = null;
  steady = false;

  // `display` is the display module, loaded.
  constructor(display, canvas, announce = () => {}) {
    this.#display = display;
    this.#announce = announce;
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

  // `quietRow`: a row left out of what is announced.
  show(cells, column, row, cursorVisible, quietRow = null) {
    this.#cells.set(cells);
    this.#column = column;
    this.#row = row;
    this.#cursorVisible = cursorVisible;
    this.#quietRow = quietRow;
    this.#askFrame();
    if (this.#announceTimer === null) this.#announceTimer = setTimeout(() => this.#announceText(), ANNOUNCE_AFTER);
  }

  // The screen's rows as text, without trailing spaces or empty rows; a
  // character outside printable ASCII (a line of a box, a block) reads as
  // a space.
  text() {
    const { columns, rows } = this.#shape;
    const lines = [];
    for (let r = 0; r < rows; ++r) {
      if (r + 1 === this.#quietRow) continue;
      let line = '';
      for (let c = 0; c < columns; ++c) {
        const b = this.#cells[(r * columns + c) * 2];
        line += b >= 0x20 && b < 0x7F ? String.fromCharCode(b) : ' ';
      }
      line = line.trimEnd();
      if (line) lines.push(line);
    }
    return lines.join('\n');
  }

  #announceText() {
    this.#announceTimer = null;
    const text = this.text();
    if (text === this.#announced) return;
    this.#announced = text;
    this.#announce(text);
  }

  black() { this.show(new Uint8Array(this.size), 1, 1, false); }

  #askFrame() {
    if (this.#frameAsked) return;
    this.#frameAsked = true;
    requestAnimationFrame(() => this.#frame());
  }

  #frame() {
    this.#frameAsked = false;
    const display = this.#display;
    // The time now, not the frame's own (which may be before the blink
    // timer that asked for it, and show the phase before the change).
    const at = this.steady ? 0 : performance.now() - this.#started;
    display.HEAPU8.set(this.#cells, display._kobalt_display_cells());
    if (display._kobalt_display_draw(this.#column, this.#row, this.#cursorVisible ? 1 : 0, at)) {
      // Only the part that changed goes to the canvas (a blink is a few cells).
      const changed = display._kobalt_display_changed() >> 2;
      const [x, y, width, height] = display.HEAP32.subarray(changed, changed + 4);
      this.#context.putImageData(this.#image, 0, 0, x, y, width, height);
      if (this.#firstPicture === null) this.#firstPicture = performance.now();
    }
    const change = this.steady ? -1 : display._kobalt_display_next_change(at);
    if (change >= 0 && this.#blinkTimer === null) {
      this.#blinkTimer = setTimeout(() => { this.#blinkTimer = null; this.#askFrame(); }, Math.max(1, change - at));
    }
  }
}

// The picture on the page: as a VGA showed its 720 x 400 dots on a 4:3
// monitor (each dot 1.35 times as tall as wide), or with square dots when
// asked (`square`). As large as fits the page beside the page's own lines
// and controls (`room()`: the height they take): a whole number of device
// pixels a dot across where that fits (and then as tall as the shape
// asks), else a whole number of device pixels wide and tall. Smaller than the picture's own dots, the
// picture is smoothed rather than losing whole rows or columns of them.
// On touch screens (or when asked for) the keys under the screen show.
const MONITOR_ASPECT = 3 / 4;  // height over width

export class Scaling {
  #canvas;
  #width;
  #height;
  #room;
  #square = false;

  constructor(canvas, width, height, keysAsked, room) {
    this.#canvas = canvas;
    this.#width = width;
    this.#height = height;
    this.#room = room;
    window.addEventListener('touchstart', () => this.#showKeys(), { once: true, passive: true });
    window.addEventListener('resize', () => this.fit());
    document.addEventListener('fullscreenchange', () => this.fit());
    if (matchMedia('(pointer: coarse)').matches || keysAsked) document.body.classList.add('touch');
    this.fit();
  }

  get square() { return this.#square; }
  set square(on) { this.#square = on; this.fit(); }

  fit() {
    const aspect = this.#square ? this.#height / this.#width : MONITOR_ASPECT;
    const ratio = window.devicePixelRatio || 1;
    const roomWidth = Math.min(window.innerWidth, (window.innerHeight - this.#room()) / aspect);
    let width = roomWidth;
    if (roomWidth * ratio >= this.#width) width = this.#width * Math.floor(roomWidth * ratio / this.#width) / ratio;
    width = Math.max(Math.floor(width * ratio), Math.floor(this.#width / 4)) / ratio;
    const height = Math.round(width * aspect * ratio) / ratio;
    this.#canvas.style.width = width + 'px';
    this.#canvas.style.height = height + 'px';
    this.#canvas.classList.toggle('smooth', width * ratio < this.#width || height * ratio < this.#height);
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
// screen (its first `rows` rows) scrolled at its foot; shown as it is
// written. A row below those is a status line of the page's.
const STATUS = 0x70;  // black on light grey

export class Teletype {
  #screen;
  #cells;
  #rows;
  #statusRow = null;
  #column = 1;
  #row = 1;

  constructor(screen, rows = screen.rows) {
    this.#screen = screen;
    this.#rows = rows;
    this.#cells = blank(screen, NORMAL);
  }

  // `text` on the status line (the row under the teletype's), which
  // screen readers are not read at each change.
  status(text) {
    const row = this.#rows + 1;
    put(this.#screen, this.#cells, 1, row, text.padEnd(this.#screen.columns), STATUS);
    this.#statusRow = row;
    this.#show();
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
    this.#show();
  }

  #show() { this.#screen.show(this.#cells, Math.min(this.#column, this.#screen.columns), this.#row, true, this.#statusRow); }

  line(text) { this.write(new TextEncoder().encode('\r\n' + text)); }

  #nextRow() {
    const columns = this.#screen.columns, rows = this.#rows;
    if (this.#row < rows) { ++this.#row; return; }
    const rowBytes = columns * 2;
    this.#cells.copyWithin(0, rowBytes);
    this.#cells.set(blank(this.#screen, NORMAL).subarray(0, rowBytes), (rows - 1) * rowBytes);
  }
}
