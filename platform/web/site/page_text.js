// The page's own text on the screen, in the screen's cells: the menu's
// lines, and a program's standard output as a terminal shows it.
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
