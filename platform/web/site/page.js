// The page: its parts made and joined (doc/web.md shows how the modules
// are laid out), then what the address asks for: the opening and the
// show, a program on a file of the site, or a black screen.
import { AudioStage } from './audio_stage.js';
import { KeyQueue, Keyboard } from './keys.js';
import { Menu, listenForDrops, safeName } from './menu.js';
import { Programs } from './programs.js';
import { Scaling, Screen } from './screen.js';
import { KobaltPage } from './scripting.js';

const SITE_FILES = ['KOBALT.DAT', 'KOBALT.OVR', 'SHOW.TXT'];
const params = new URLSearchParams(location.search);
const line = document.getElementById('line');
// The line under the screen, where the page speaks itself (how to start, a
// file refused, a program that could not be started); screen readers read
// it as it changes.
const say = (text) => { line.textContent = text; };

async function bytesOf(name) {
  return new Uint8Array(await (await fetch(name)).arrayBuffer());
}

// The display module first (the screen's shape is its), then the show's files.
async function load() {
  const canvas = document.getElementById('screen');
  const keysBar = document.getElementById('keys');
  const display = await createDisplay();
  const screen = new Screen(display, canvas);
  new Scaling(canvas, keysBar, screen.width, screen.height, params.get('keys') === 'on');
  const keys = new KeyQueue();
  const keyboard = new Keyboard(display, keys, canvas, keysBar);
  const audio = new AudioStage();
  const [title, ...files] = await Promise.all(['TITLE.BIN', ...SITE_FILES].map(bytesOf));
  const siteFiles = Object.fromEntries(SITE_FILES.map((name, i) => [name, files[i]]));
  const environment = params.has('speaker') ? { VORPA_SPEAKER: params.get('speaker') } : {};
  const programs = new Programs({ audio, say, siteFiles, environment });
  // What the programs reach (page_library.js).
  window.kobaltHost = { keys, screen, audio, runChild: (name, bytes, args, folder) => programs.runChild(name, bytes, args, folder) };
  const menu = new Menu({ screen, keys, programs, say, picker: document.getElementById('pick') });
  listenForDrops(document, (file) => menu.offer(file));
  return { title, siteFiles, screen, keyboard, audio, programs, menu };
}

// The title picture until the user acts on the page (browsers keep the
// sound off until then), then the show, then the menu.
async function opening({ title, screen, keyboard, audio, programs, menu }) {
  screen.show(title, 1, 1, false);
  say('press a key or click to start');
  await keyboard.nextAction();
  say('');
  await audio.start();
  await programs.run('kobalt', [], {});
  await menu.run();
}

async function start(page) {
  const { siteFiles, screen, audio, programs, menu } = page;
  const what = params.get('run');
  if (what === 'none') { screen.black(); return; }
  if (what === 'kview' || what === 'vorpa') {
    const name = safeName(params.get('file') || 'SHOW.TXT', '');
    if (!Object.hasOwn(siteFiles, name)) {
      say('The site holds no file ' + (params.get('file') || '') + '.');
      return menu.run();
    }
    if (what === 'kview') await menu.afterScreenProgram(await menu.view(name));
    else { await audio.start(); await menu.play(name, siteFiles[name]); }
    return menu.run();
  }
  if (what === 'kobalt') {
    await audio.start();
    await programs.run('kobalt', params.has('a') ? ['a'] : [], {});
    return menu.run();
  }
  return opening(page);
}

const loading = load();
window.kobaltPage = new KobaltPage(loading);
if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});
loading.then(start);
