// Which of the player's two modules this browser runs: the one built with
// WebAssembly's 128-bit vectors where the browser has them (a tiny module
// that uses them validates), else the plain one. Both give the same
// samples; the vectors' takes about a third less of a core. A classic
// script, read by the page (page.js) and its service worker (sw.js, which
// keeps only the module chosen).
self.kobaltPlayer = (() => {
  // A function that puts a byte in each lane of a vector and counts its bits.
  const VECTORS = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0, 10, 10, 1, 8, 0, 65, 0, 253, 15, 253, 98, 11]);
  const modules = { plain: 'vorpa.wasm', vectors: 'vorpa-simd.wasm' };
  return Object.freeze({ ...modules, chosen: WebAssembly.validate(VECTORS) ? modules.vectors : modules.plain });
})();
