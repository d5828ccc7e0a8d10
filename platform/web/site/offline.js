// The site kept for offline use by its service worker (sw.js): registered
// when the page starts, which keeps the page's own files; asked to keep
// more of the site when a part of the page first needs it.
const WORKER = 'sw.js';

export function keepThePage() {
  if ('serviceWorker' in navigator) navigator.serviceWorker.register(WORKER).catch(() => {});
}

// Asks the service worker to keep the site's file `list` (one name a line)
// and every file it names, in the background; the page goes on without
// waiting. Where no worker can run (a page served neither over HTTPS nor
// from the visitor's own machine), nothing is kept.
export function keepListed(list) {
  if (!('serviceWorker' in navigator)) return;
  navigator.serviceWorker.ready.then((registration) => registration.active.postMessage({ keep: list })).catch(() => {});
}
