// The page's side of page.hpp, linked into every program. `kobaltHost` is
// the page's own object (site/page.js: its keys, screen, audio stage and
// command interpreter); each program's module carries the callbacks of its
// run (its standard output).
mergeInto(LibraryManager.library, {
  // A suspended run woken: its own exit (ExitStatus, which emscripten
  // throws to unwind the program once it has called onExit) ends here, not
  // in the browser's console; a run the page has stopped (Module.kobaltStopped)
  // is never woken again, and goes with its module.
  $kobaltWake: function (wakeUp, value) {
    runtimeKeepalivePop();
    if (Module.kobaltStopped) return;
    try {
      wakeUp(value);
    } catch (e) {
      if (!(e instanceof ExitStatus)) throw e;
    }
  },
  kobalt_page_key_waiting: function () {
    return kobaltHost.keys.waiting() ? 1 : 0;
  },
  kobalt_page_take_key: function () {
    return kobaltHost.keys.take();
  },
  // Each wait keeps the module's run alive until it wakes, so that its
  // main is not taken to have ended while it is suspended.
  kobalt_page_wait_for_key__deps: ['$kobaltWake'],
  kobalt_page_wait_for_key: function (milliseconds) {
    return Asyncify.handleSleep(function (wakeUp) {
      runtimeKeepalivePush();
      kobaltHost.keys.wait(milliseconds).then(function () { kobaltWake(wakeUp); });
    });
  },
  kobalt_page_sleep__deps: ['$kobaltWake'],
  kobalt_page_sleep: function (milliseconds) {
    return Asyncify.handleSleep(function (wakeUp) {
      runtimeKeepalivePush();
      setTimeout(function () { kobaltWake(wakeUp); }, milliseconds);
    });
  },
  kobalt_page_show: function (cells, column, row, cursorVisible) {
    kobaltHost.screen.show(HEAPU8.subarray(cells, cells + kobaltHost.screen.size), column, row, cursorVisible !== 0);
  },
  kobalt_page_output: function (bytes, count) {
    Module.kobaltOutput(HEAPU8.slice(bytes, bytes + count));
  },
  kobalt_page_audio_write: function (samples, count) {
    kobaltHost.audio.write(HEAP16.slice(samples >> 1, (samples >> 1) + count));
  },
  kobalt_page_audio_waiting: function () {
    return kobaltHost.audio.waiting();
  },
  kobalt_page_audio_burst: function () {
    return kobaltHost.audio.burst();
  },
  kobalt_page_run__deps: ['$kobaltWake'],
  kobalt_page_run: function (program, parameter) {
    return Asyncify.handleSleep(function (wakeUp) {
      var name = UTF8ToString(program);
      var argument = UTF8ToString(parameter);
      var files = {};
      try {
        var bytes = FS.readFile(name);
      } catch (e) {
        wakeUp(-1);
        return;
      }
      // The child's folder is a copy of this one's, as a child on DOS sees the same disk.
      FS.readdir('.').forEach(function (entry) {
        if (entry === '.' || entry === '..' || entry === name) return;
        try { files[entry] = FS.readFile(entry); } catch (e) { /* a folder: not copied */ }
      });
      // The child's exit code; one that cannot be started is said on the
      // page and ends with a code of its own (site/programs.js).
      runtimeKeepalivePush();
      kobaltHost.runChild(name, bytes, [argument], files).then(function (code) { kobaltWake(wakeUp, code); });
    });
  },
});
