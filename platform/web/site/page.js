// The page: its parts made and joined (doc/web.md shows how the modules
// are laid out), then what the address asks for: the opening and the
// show, a program on a file of the site, or a black screen.
import { AudioStage } from './audio_stage.js';
import { Controls } from './controls.js';
import { KeyQueue, Keyboard } from './keys.js';
import { MakerForm, ShowMaker } from './maker.js';
import { Menu, listenForDrops, safeName } from './menu.js';
import { keepThePage } from './offline.js';
import { Programs, STORED_PLAYER } from './programs.js';
import { Scaling, Screen } from './screen.js';
import { KobaltPage } from './scripting.js';

const params = new URLSearchParams(location.search);
// The show's files in every program's folder, and where each comes from:
// the stored player is the player's own module, the one this browser runs
// (player_choice.js; `?player=plain` asks for the plain one).
const PLAYER = params.get('player') === 'plain' ? self.kobaltPlayer.plain : self.kobaltPlayer.chosen;
const SITE_FILES = { 'KOBALT.DAT': 'KOBALT.DAT', [STORED_PLAYER]: PLAYER, 'SHOW.TXT': 'SHOW.TXT' };
const element = (id) => document.getElementById(id);
const line = element('line');
// The line under the screen, where the page speaks itself (how to start, a
// file refused, a program that could not be started); screen readers read
// it as it changes. `unsay` takes a line away if it is still there.
const say = (text) => { line.textContent = text; };
const unsay = (text) => { if (line.textContent === text) say(''); };
const lessMotion = matchMedia('(prefers-reduced-motion: reduce)');

async function bytesOf(name) {
  return new Uint8Array(await (await fetch(name)).arrayBuffer());
}

// The display module first (the screen's shape is its), then the show's files.
async function load() {
  const canvas = element('screen');
  const keysBar = element('keys');
  const display = await createDisplay();
  const liveText = element('text');
  const screen = new Screen(display, canvas, (text) => { liveText.textContent = text; });
  // The page's own lines and controls keep their room beside the picture.
  const scaling = new Scaling(canvas, screen.width, screen.height, params.get('keys') === 'on',
                              () => element('bar').offsetHeight + line.offsetHeight + 16 +
                                    (document.body.classList.contains('touch') ? keysBar.offsetHeight : 0));
  const keys = new KeyQueue();
  const audio = new AudioStage();
  const names = Object.keys(SITE_FILES);
  const [title, ...files] = await Promise.all(['TITLE.BIN', ...Object.values(SITE_FILES)].map(bytesOf));
  const siteFiles = Object.fromEntries(names.map((name, i) => [name, files[i]]));
  const environment = params.has('speaker') ? { VORPA_SPEAKER: params.get('speaker') } : {};
  let controls = null;
  let keyboard = null;
  const programs = new Programs({
    audio, say, siteFiles, environment,
    changed: (program) => {
      if (controls) controls.mode = program || 'none';
      if (program && keyboard) keyboard.focus();
    },
  });
  // Less motion: nothing blinks, and the show's message stands still.
  const motion = () => {
    screen.steady = lessMotion.matches;
    if (lessMotion.matches) environment.KOBALT_STEADY = '1'; else delete environment.KOBALT_STEADY;
  };
  lessMotion.addEventListener('change', motion);
  motion();
  // What the programs reach (page_library.js).
  window.kobaltHost = { keys, screen, audio, runChild: (name, bytes, args, folder) => programs.runChild(name, bytes, args, folder) };
  const maker = new ShowMaker();
  const formIds = ['title', 'clip', 'message', 'credit1', 'credit2', 'score', 'listen', 'download', 'back', 'said'];
  const makerForm = new MakerForm({ maker, screen, programs,
                                    elements: { form: element('maker'), ...Object.fromEntries(formIds.map((id) => [id, element('maker-' + id)])) } });
  const menu = new Menu({ screen, keys, programs, audio, say, unsay, mode: (name) => { controls.mode = name; },
                          picker: element('pick'), choices: element('choices'), makerForm });
  const offer = (file) => menu.offer(file);
  const ids = ['bar', 'helptext', 'stage', 'pick', 'open', 'stop', 'mute', 'volume', 'fullscreen', 'square', 'help'];
  const elements = Object.fromEntries(ids.map((id) => [id, element(id)]));
  controls = new Controls({ programs, audio, scaling, offer,
                            elements: { ...elements, keysBar, helpText: elements.helptext, picker: elements.pick } });
  keyboard = new Keyboard(display, keys, element('display'), keysBar, (event) => controls.control(event));
  controls.mode = 'none';
  listenForDrops(document, offer);
  return { title, siteFiles, screen, keyboard, audio, programs, menu, controls, maker };
}

// The title picture until the user acts on the page (browsers keep the
// sound off until then), then the show, then the menu.
async function opening({ title, screen, keyboard, audio, programs, menu, controls }) {
  screen.show(title, 1, 1, false);
  say('press a key or click to start');
  controls.mode = 'opening';
  await keyboard.nextAction();
  say('');
  keyboard.focus();
  await audio.start();
  await programs.run('kobalt', [], {});
  await menu.run();
}

// A program with sound asked for by the address: where the browser keeps
// the sound off until the user acts on the page, the page asks for that first.
async function withSound({ audio, keyboard, controls }) {
  await audio.start();
  if (audio.sounding) return;
  const asked = 'tap or press a key for sound';
  say(asked);
  controls.mode = 'opening';
  await keyboard.nextAction();
  unsay(asked);
  await audio.start();
}

async function start(page) {
  const { siteFiles, screen, programs, menu } = page;
  const what = params.get('run');
  if (what === 'none') { screen.black(); return; }
  if (what === 'kview' || what === 'vorpa') {
    const name = safeName(params.get('file') || 'SHOW.TXT', '');
    if (!Object.hasOwn(siteFiles, name)) {
      say('The site holds no file ' + (params.get('file') || '') + '.');
      return menu.run();
    }
    if (what === 'kview') await menu.afterScreenProgram(await menu.view(name));
    else { await withSound(page); await menu.play(name, siteFiles[name]); }
    return menu.run();
  }
  if (what === 'kobalt') {
    await withSound(page);
    await programs.run('kobalt', params.has('a') ? ['a'] : [], {});
    return menu.run();
  }
  return opening(page);
}

const loading = load();
window.kobaltPage = new KobaltPage(loading);
keepThePage();
loading.then(start);
