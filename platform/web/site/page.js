// The page: the screen, the keyboard, the sound and the command interpreter
// that the programs share (kobaltHost, reached from page_library.js), the
// show and the menu around them, and the scripting interface kobaltPage.
'use strict';

(function () {
  const COLUMNS = 80;
  const ROWS = 25;
  const RATE = 48000;
  const SITE_FILES = ['KOBALT.DAT', 'KOBALT.OVR', 'SHOW.TXT'];
  const PROGRAMS = { kobalt: createKobalt, kview: createKview, vorpa: createVorpa };
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById('screen');
  const line = document.getElementById('line');
  const context2d = canvas.getContext('2d');

  // ---- The keyboard: one queue of BIOS keys (code | scan << 8) for every program.
  const keys = {
    queue: [],
    waiters: [],
    waiting() { return this.queue.length > 0; },
    take() { return this.queue.shift(); },
    push(key) {
      this.queue.push(key);
      const waiters = this.waiters;
      this.waiters = [];
      for (const w of waiters) { clearTimeout(w.timer); w.resolve(); }
    },
    wait(milliseconds) {
      return new Promise((resolve) => {
        if (this.queue.length > 0) { resolve(); return; }
        const w = { resolve };
        w.timer = setTimeout(() => { this.waiters = this.waiters.filter((x) => x !== w); resolve(); }, milliseconds);
        this.waiters.push(w);
      });
    },
    async next() {
      while (!this.waiting()) await this.wait(1000);
      return this.take();
    },
  };

  // ---- The screen: the cells last handed over, drawn by the display module.
  const screen = {
    cells: new Uint8Array(COLUMNS * ROWS * 2),
    column: 1, row: 1, cursorVisible: false,
    show(cells, column, row, cursorVisible) {
      this.cells.set(cells);
      this.column = column; this.row = row; this.cursorVisible = cursorVisible;
      askFrame();
    },
    // Whether the picture changes by itself: a blinking cell, or the cursor.
    blinks() {
      if (this.cursorVisible) return true;
      for (let i = 1; i < this.cells.length; i += 2) if (this.cells[i] & 0x80) return true;
      return false;
    },
    black() { this.show(new Uint8Array(COLUMNS * ROWS * 2), 1, 1, false); },
  };
  let display = null;
  let image = null;
  const started = performance.now();
  let firstPicture = null;
  // A frame is asked for only when the picture may change: when cells come,
  // and while something blinks, at the VGA's next blink phase (the cursor
  // every 8 of its frames, blinking characters every 16). A page whose
  // picture stands still asks the browser for nothing.
  const VGA_FRAME_MS = 1000 * 800 * 449 / 25175000;
  let frameAsked = false;
  let blinkTimer = null;
  function askFrame() {
    if (frameAsked || !display) return;
    frameAsked = true;
    requestAnimationFrame(frame);
  }
  function frame(now) {
    frameAsked = false;
    display.HEAPU8.set(screen.cells, display._kobalt_display_cells());
    if (display._kobalt_display_draw(screen.column, screen.row, screen.cursorVisible ? 1 : 0, now - started)) {
      context2d.putImageData(image, 0, 0);
      if (firstPicture === null) firstPicture = performance.now();
    }
    if (screen.blinks() && blinkTimer === null) {
      const frames = (now - started) / VGA_FRAME_MS;
      const next = (Math.floor(frames / 8) + 1) * 8;
      blinkTimer = setTimeout(() => { blinkTimer = null; askFrame(); }, Math.max(1, (next - frames) * VGA_FRAME_MS));
    }
  }

  // Whole-number scaling to the page; on a smaller page, as large as it
  // fits (a phone's width). Smaller than the picture in the screen's own
  // pixels, the picture is smoothed rather than losing whole rows of dots.
  function fit() {
    const keysHeight = document.body.classList.contains('touch') ? document.getElementById('keys').offsetHeight : 0;
    const room = Math.min(window.innerWidth / 720, (window.innerHeight - keysHeight - 40) / 400);
    const width = room >= 1 ? 720 * Math.floor(room) : Math.floor(720 * Math.max(room, 0.25));
    canvas.style.width = width + 'px';
    canvas.classList.toggle('smooth', width * window.devicePixelRatio < 720);
  }

  // The parts (typed arrays of `Type`) one after the other in one array.
  function joined(parts, Type) {
    let n = 0;
    for (const p of parts) n += p.length;
    const all = new Type(n);
    let at = 0;
    for (const p of parts) { all.set(p, at); at += p.length; }
    return all;
  }

  // ---- The audio stage: samples at 48 kHz to the worklet, paced against its clock.
  const audio = {
    context: null, node: null,
    recorded: [], played: [],
    origin: 0, written: 0,
    restTimer: null, resting: null,
    async start() {
      clearTimeout(this.restTimer);
      if (this.context) { await this.resume(); return; }
      try {
        // A player, not an instrument: the browser may take the sound in
        // larger bursts, which wakes its audio threads less often.
        this.context = new AudioContext({ sampleRate: RATE, latencyHint: 'playback' });
        await this.context.audioWorklet.addModule('worklet.js');
        this.node = new AudioWorkletNode(this.context, 'kobalt-speaker', { outputChannelCount: [1] });
        this.node.port.onmessage = (event) => this.played.push(event.data);
        this.node.connect(this.context.destination);
        await this.resume();
      } catch (e) {
        console.warn('kobalt: no sound:', e);
      }
    },
    // Browsers keep the sound off until the user acts on the page: a
    // context still suspended shortly after is paced by the wall clock.
    async resume() {
      // A suspension under way ends first: its context still says running.
      if (this.resting) await this.resting;
      if (this.context.state === 'running') return;
      await Promise.race([this.context.resume().catch(() => {}), new Promise((r) => setTimeout(r, 200))]);
    },
    // Between runs the context is suspended (a running one costs the
    // browser's audio threads their time even in silence), once the last
    // sound has surely been played.
    rest() {
      clearTimeout(this.restTimer);
      this.restTimer = setTimeout(() => {
        if (!this.context || running) return;
        this.resting = this.context.suspend().catch(() => {}).then(() => { this.resting = null; });
      }, 1000);
    },
    sounding() { return this.node !== null && this.context.state === 'running'; },
    // Seconds on the clock the sound is heard by: the context's, else the wall clock's.
    now() { return this.sounding() ? this.context.currentTime : performance.now() / 1000; },
    newRun() { this.recorded = []; this.played = []; },
    write(samples) {
      this.recorded.push(samples);
      const now = this.now();
      // Run dry (or never started): the new sound is heard from now on.
      if (this.origin + this.written / RATE < now) { this.origin = now; this.written = 0; }
      this.written += samples.length;
      if (this.sounding()) this.send(samples);
    },
    // A message to the worklet costs more than its samples: what a program
    // writes before it next waits goes in one (the page has its turn only
    // then).
    outgoing: [],
    send(samples) {
      if (this.outgoing.length === 0) {
        queueMicrotask(() => {
          const all = joined(this.outgoing, Int16Array);
          this.outgoing = [];
          this.node.port.postMessage(all, [all.buffer]);
        });
      }
      this.outgoing.push(samples);
    },
    waiting() { return Math.max(0, this.written - (this.now() - this.origin) * RATE); },
    // How many samples the stage takes at a time: they must be waiting
    // before it asks for them.
    burst() { return this.sounding() ? Math.ceil((this.context.baseLatency || 0) * RATE) : 0; },
  };

  // ---- Running programs: one at a time, each in a module of its own.
  const compiled = {};
  function compiledModule(name) {
    if (!compiled[name]) compiled[name] = fetch(name + '.wasm').then((r) => r.arrayBuffer()).then((b) => WebAssembly.compile(b));
    return compiled[name];
  }
  function environment() {
    const env = {};
    if (params.has('speaker')) env.VORPA_SPEAKER = params.get('speaker');
    return env;
  }
  // Runs a module to its end; resolves to its exit code.
  async function runModule(factory, wasm, args, files, output) {
    let ended;
    const exited = new Promise((resolve) => { ended = resolve; });
    const module = await factory({
      noInitialRun: true,
      instantiateWasm(imports, receive) {
        wasm.then((m) => WebAssembly.instantiate(m, imports)).then((instance) => receive(instance));
        return {};
      },
      kobaltOutput: output,
      // Standard input is empty: the module's own would ask with a prompt box.
      stdin() { return null; },
      print() {}, printErr(text) { console.warn(text); },
      preRun: [(m) => {
        for (const name of Object.keys(files)) m.FS.writeFile(name, files[name]);
        Object.assign(m.ENV, environment());
      }],
      onExit(code) { ended(code); },
      onAbort(what) { console.warn('kobalt: a program stopped:', what); ended(255); },
    });
    try {
      module.callMain(args);
    } catch (e) {
      if (!(e && e.name === 'ExitStatus')) { console.warn(e); ended(255); }
    }
    return exited;
  }

  let showFiles = {};
  let running = false;
  let lastOutput = new Uint8Array(0);
  let echo = null;  // where a run's standard output is also shown, if anywhere

  async function run(program, args, files) {
    if (running) throw new Error('a program is running');
    if (!PROGRAMS[program]) throw new Error('no program ' + program);
    running = true;
    const out = [];
    await audio.start();
    audio.newRun();
    try {
      const folder = Object.assign({}, showFiles, files || {});
      const code = await runModule(PROGRAMS[program], compiledModule(program), (args || []).map(String), folder,
                                   (bytes) => { out.push(bytes); if (echo) echo(bytes); });
      return code;
    } finally {
      lastOutput = joined(out, Uint8Array);
      running = false;
      audio.rest();
    }
  }

  // The command interpreter the launcher's hand-off reaches: the program
  // file is the player's module; its output goes to the null device.
  function runChild(programBytes, args, files) {
    return runModule(createVorpa, WebAssembly.compile(programBytes), args, files, () => {});
  }

  // ---- Page text on the screen: the menu and the lines a program writes.
  const NORMAL = 0x07;
  function blank(attribute) {
    const cells = new Uint8Array(COLUMNS * ROWS * 2);
    for (let i = 0; i < cells.length; i += 2) { cells[i] = 0x20; cells[i + 1] = attribute; }
    return cells;
  }
  function put(cells, column, row, text, attribute) {
    for (let i = 0; i < text.length && column + i <= COLUMNS; ++i) {
      const at = ((row - 1) * COLUMNS + column - 1 + i) * 2;
      const c = text.charCodeAt(i);
      cells[at] = c < 0x80 ? c : 0x3F;
      cells[at + 1] = attribute;
    }
  }
  // A teletype for a program's standard output, as a terminal shows it.
  function teletype() {
    const cells = blank(NORMAL);
    let column = 1, row = 1;
    const scroll = () => { cells.copyWithin(0, COLUMNS * 2); cells.set(blank(NORMAL).subarray(0, COLUMNS * 2), (ROWS - 1) * COLUMNS * 2); };
    return {
      cells,
      write(bytes) {
        for (const b of bytes) {
          if (b === 13) { column = 1; continue; }
          if (b === 10) { if (row === ROWS) scroll(); else ++row; continue; }
          if (column > COLUMNS) { column = 1; if (row === ROWS) scroll(); else ++row; }
          const at = ((row - 1) * COLUMNS + column - 1) * 2;
          cells[at] = b; cells[at + 1] = NORMAL;
          ++column;
        }
        screen.show(cells, Math.min(column, COLUMNS), row, true);
      },
      line(text) { this.write(new TextEncoder().encode('\r\n' + text)); },
    };
  }

  const MENU = [
    ['1', 'The show again'],
    ['2', 'The message alone  (kobalt a)'],
    ['3', 'View a text  (kview: a file picked or dropped, else the show\'s text)'],
    ['4', 'Play a voice file  (vorpa: a file picked or dropped)'],
  ];
  function drawMenu(note) {
    const cells = blank(0x17);
    const title = ' kobalt ';
    put(cells, 1, 1, ' '.repeat(COLUMNS), 0x70);
    put(cells, Math.floor((COLUMNS - title.length) / 2) + 1, 1, title, 0x70);
    MENU.forEach(([key, text], i) => {
      put(cells, 8, 6 + i * 2, key, 0x1E);
      put(cells, 11, 6 + i * 2, text, 0x1F);
    });
    put(cells, 8, 16, 'Press 1 to 4. A file dropped on the page is viewed, or played if it', 0x17);
    put(cells, 8, 17, 'is a voice file. Options: ?speaker=line for the speaker line itself.', 0x17);
    if (note) put(cells, 8, 20, note, 0x1C);
    put(cells, 1, 25, ' '.repeat(COLUMNS), 0x70);
    put(cells, 2, 25, 'kview and vorpa run here from the same sources as on Linux and DOS', 0x70);
    screen.show(cells, 1, 1, false);
  }

  // ---- Files from the user: names checked before they reach a file system.
  function safeName(name, fallback) {
    const base = String(name).split(/[\\/]/).pop();
    return /^[A-Za-z0-9][A-Za-z0-9._-]{0,63}$/.test(base) ? base : fallback;
  }
  function isVoiceFile(bytes) {
    const magic = 'Creative Voice File';
    for (let i = 0; i < magic.length; ++i) if (bytes[i] !== magic.charCodeAt(i)) return false;
    return true;
  }
  async function userFile(file) {
    return { name: safeName(file.name, 'DROPPED.DAT'), bytes: new Uint8Array(await file.arrayBuffer()) };
  }

  let menuNote = '';
  async function view(name, bytes) {
    const files = {};
    if (bytes) files[name] = bytes;
    const code = await run('kview', [name], files);
    return code;
  }
  async function play(name, bytes) {
    const tty = teletype();
    screen.show(tty.cells, 1, 1, true);
    echo = (b) => tty.write(b);
    let code;
    try {
      code = await run('vorpa', [name], { [name]: bytes });
    } finally {
      echo = null;
    }
    tty.line('');
    tty.line('vorpa ended with exit code ' + code + '. Press a key for the menu.');
    await keys.next();
    return code;
  }
  // Standard output after a screen program, as the terminal shows it once the program is gone.
  async function afterScreenProgram(code) {
    if (lastOutput.length === 0) return;
    const tty = teletype();
    tty.write(lastOutput);
    tty.line('Exit code ' + code + '. Press a key for the menu.');
    await keys.next();
  }
  async function openFile(file) {
    const { name, bytes } = await userFile(file);
    if (isVoiceFile(bytes)) await play(name, bytes);
    else await afterScreenProgram(await view(name, bytes));
  }

  let menuActive = false;
  let dropped = null;  // a file dropped for the menu to open
  async function menu() {
    menuActive = true;
    for (;;) {
      if (dropped) {
        const file = dropped;
        dropped = null;
        await openFile(file);
        continue;
      }
      drawMenu(menuNote);
      menuNote = '';
      const choice = await keys.next();
      if (dropped) continue;
      const c = String.fromCharCode(choice & 0xFF);
      if (c === '1') await run('kobalt', [], {});
      else if (c === '2') await run('kobalt', ['a'], {});
      else if (c === '3') {
        // Any file is viewed as its bytes; with none picked, the site's own text.
        const picked = await pick();
        if (picked) {
          const { name, bytes } = await userFile(picked);
          await afterScreenProgram(await view(name, bytes));
        } else {
          await afterScreenProgram(await view('SHOW.TXT'));
        }
      }
      else if (c === '4') {
        const picked = await pick();
        if (picked) await openFile(picked); else menuNote = 'No file picked.';
      }
    }
  }
  function pick() {
    const input = document.getElementById('pick');
    return new Promise((resolve) => {
      input.value = '';
      input.onchange = () => resolve(input.files[0] || null);
      input.oncancel = () => resolve(null);
      input.click();
    });
  }
  function offer(file) {
    if (running) {
      line.textContent = 'A program is running: ' + file.name + ' was not opened. Drop it again when it has ended.';
      return;
    }
    if (!menuActive) return;
    // The menu opens the file next; the key wakes the menu's wait (or the
    // wait for a key that leads back to the menu) and is no choice.
    dropped = file;
    keys.push(0);
  }

  // ---- Keys from the page, as the BIOS gives them.
  function send(name, shift, ctrl, alt) {
    if (!display) return false;
    const size = display.lengthBytesUTF8(name) + 1;
    const at = display._malloc(size);
    display.stringToUTF8(name, at, size);
    const key = display._kobalt_display_key(at, shift ? 1 : 0, ctrl ? 1 : 0, alt ? 1 : 0);
    display._free(at);
    if (key < 0) return false;
    keys.push(key);
    return true;
  }
  let begin = null;  // the opening's wait for the user
  document.addEventListener('keydown', (event) => {
    if (begin) { event.preventDefault(); begin(); return; }
    if (send(event.key, event.shiftKey, event.ctrlKey, event.altKey)) event.preventDefault();
  });
  document.getElementById('keys').addEventListener('click', (event) => {
    const name = event.target.dataset && event.target.dataset.key;
    if (!name) return;
    if (begin) { begin(); return; }
    send(name, false, false, false);
    canvas.focus();
  });
  canvas.addEventListener('click', () => { if (begin) begin(); });
  window.addEventListener('touchstart', () => { document.body.classList.add('touch'); fit(); }, { once: true, passive: true });
  if (matchMedia('(pointer: coarse)').matches || params.get('keys') === 'on') document.body.classList.add('touch');
  document.addEventListener('dragover', (event) => { event.preventDefault(); document.body.classList.add('dropping'); });
  document.addEventListener('dragleave', () => document.body.classList.remove('dropping'));
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    document.body.classList.remove('dropping');
    const file = event.dataTransfer.files[0];
    if (file) offer(file);
  });
  window.addEventListener('resize', fit);

  // ---- Start: the display, the show's files, then what the address asks for.
  async function load() {
    display = await createDisplay();
    image = new ImageData(new Uint8ClampedArray(display.HEAPU8.buffer, display._kobalt_display_pixels(), 720 * 400 * 4), 720, 400);
    askFrame();
    const title = fetch('TITLE.BIN').then((r) => r.arrayBuffer());
    const files = await Promise.all(SITE_FILES.map((name) => fetch(name).then((r) => r.arrayBuffer())));
    SITE_FILES.forEach((name, i) => { showFiles[name] = new Uint8Array(files[i]); });
    return new Uint8Array(await title);
  }

  const ready = load();
  window.kobaltHost = { keys, screen, audio, runChild };
  window.kobaltPage = {
    ready: ready.then(() => undefined),
    run,
    cells() {
      const out = [];
      for (let i = 0; i < COLUMNS * ROWS; ++i) out.push([screen.cells[2 * i], screen.cells[2 * i + 1]]);
      return out;
    },
    output() { return lastOutput.slice(); },
    audio() { return { rate: RATE, samples: joined(audio.recorded, Int16Array) }; },
    // What the worklet reported played since the last run started.
    played() { return { rate: RATE, samples: joined(audio.played, Int16Array) }; },
    running() { return running; },
    firstPicture() { return firstPicture; },
  };

  async function opening(title) {
    screen.show(title, 1, 1, false);
    line.textContent = 'press a key or click to start';
    await new Promise((resolve) => { begin = resolve; });
    begin = null;
    line.textContent = '';
    await audio.start();
    await run('kobalt', [], {});
    await menu();
  }

  fit();
  if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});
  ready.then(async (title) => {
    const what = params.get('run');
    if (what === 'none') { screen.black(); return; }
    if (what === 'kview' || what === 'vorpa') {
      const name = safeName(params.get('file') || 'SHOW.TXT', '');
      if (!SITE_FILES.includes(name)) { line.textContent = 'The site holds no file ' + (params.get('file') || '') + '.'; return menu(); }
      if (what === 'kview') await afterScreenProgram(await view(name));
      else { await audio.start(); await play(name, showFiles[name]); }
      return menu();
    }
    if (what === 'kobalt') { await audio.start(); await run('kobalt', params.has('a') ? ['a'] : [], {}); return menu(); }
    return opening(title);
  });
})();
