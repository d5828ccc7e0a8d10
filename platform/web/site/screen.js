// The screen: the cells last handed over (by a program, or by the page for
// its own text), drawn on the page's canvas by the display module. The
// display module owns the screen's shape and the VGA's picture of it; the
// page asks it for a frame only when the picture may change: when cells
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
