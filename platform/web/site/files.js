// Files from the user, picked through the page's file input or dropped on
// the page: their names checked before they reach a program's file system.

// `name` without its folders, if it is a plain file name, else `fallback`.
export function safeName(name, fallback) {
  const base = String(name).split(/[\\/]/).pop();
  return /^[A-Za-z0-9][A-Za-z0-9._-]{0,63}$/.test(base) ? base : fallback;
}

export function isVoiceFile(bytes) {
  const magic = 'Creative Voice File';
  for (let i = 0; i < magic.length; ++i) if (bytes[i] !== magic.charCodeAt(i)) return false;
  return true;
}

// A File's safe name and its bytes.
export async function userFile(file) {
  return { name: safeName(file.name, 'DROPPED.DAT'), bytes: new Uint8Array(await file.arrayBuffer()) };
}

// The file the user picks through `input`, or null.
export function pick(input) {
  return new Promise((resolve) => {
    input.value = '';
    input.onchange = () => resolve(input.files[0] || null);
    input.oncancel = () => resolve(null);
    input.click();
  });
}

// Calls `offer` with each file dropped on `target` (the first, if several
// come at once); the page shows where it may be dropped meanwhile.
export function listenForDrops(target, offer) {
  target.addEventListener('dragover', (event) => { event.preventDefault(); document.body.classList.add('dropping'); });
  target.addEventListener('dragleave', () => document.body.classList.remove('dropping'));
  target.addEventListener('drop', (event) => {
    event.preventDefault();
    document.body.classList.remove('dropping');
    const file = event.dataTransfer.files[0];
    if (file) offer(file);
  });
}
