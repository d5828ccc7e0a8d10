// Run in the page by web_bench: marks the moments the bench measures
// between, without polling the page (a poll would wake it and cost what is
// measured). `kobaltBench.next(name)` is a promise of the next mark:
//   'child', 'childEnd'   the show's player run (kobaltHost.runChild) starts, ends
//   'sound', 'soundEnd'   a run of the page's starts its sound, rests it
(() => {
  const waiting = {};
  const mark = (name) => {
    for (const resolve of waiting[name] || []) resolve(performance.now());
    waiting[name] = [];
  };
  window.kobaltBench = { next: (name) => new Promise((resolve) => { (waiting[name] ||= []).push(resolve); }) };
  const host = window.kobaltHost;
  const runChild = host.runChild;
  host.runChild = (...args) => {
    mark('child');
    return runChild(...args).then((code) => { mark('childEnd'); return code; });
  };
  const audio = host.audio;
  const start = audio.start.bind(audio), rest = audio.rest.bind(audio);
  audio.start = async () => { await start(); mark('sound'); };
  audio.rest = () => { mark('soundEnd'); rest(); };
})();
