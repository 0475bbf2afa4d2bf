// Runs inside the game's module before it starts: the page's side of the browser build.

// SDL 2.26 calls two runtime helpers that this toolchain's runtime lacks.
function autoResumeAudioContext(ctx, elements) {
  // Browsers start audio suspended until the first touch or key: resume it then.
  if (!elements) elements = [document, document.getElementById('canvas')];
  ['keydown', 'mousedown', 'touchstart', 'touchend', 'pointerdown'].forEach(function (ev) {
    elements.forEach(function (el) {
      if (el) el.addEventListener(ev, function () { if (ctx.state === 'suspended') ctx.resume(); }, { once: true });
    });
  });
}
function dynCall(sig, ptr, args) { return wasmTable.get(ptr).apply(null, args || []); }

// The data folder (preferences, saves, the save key) lives in IndexedDB.
var SHARDFALL_DATA = '/data';

// The page's address can carry the options a test needs: ?autoplay&seed=3&frames=600&fixed-dt=0.0166.
// Only these pass; the data folder always stays the persistent one.
Module.arguments = (function () {
  var allowed = { 'fixed-dt': 1, 'seed': 1, 'frames': 1, 'autoplay': 0, 'autoplay-waves': 1, 'screenshot': 1,
                  'at-frame': 1, 'log-level': 1, 'trace-player': 0 };
  var args = [];
  var params = new URLSearchParams(window.location.search);
  params.forEach(function (value, key) {
    if (!(key in allowed)) { console.warn('shardfall: ignoring unknown page option "' + key + '"'); return; }
    args.push('--' + key);
    if (allowed[key]) args.push(value);
  });
  args.push('--data-dir', SHARDFALL_DATA);
  return args;
})();

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir(SHARDFALL_DATA);
  FS.mount(IDBFS, {}, SHARDFALL_DATA);
  addRunDependency('shardfall-data');
  FS.syncfs(true, function (err) {
    if (err) console.warn('shardfall: cannot read the stored data (' + err + '); starting with what is in memory');
    removeRunDependency('shardfall-data');
  });
});

// One sync at a time; a request during a sync runs another when it ends, so the last write always lands.
Module.syncDataFolder = (function () {
  var busy = false, again = false;
  function run() {
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) console.warn('shardfall: cannot store the data folder (' + err + ')');
      if (again) { again = false; run(); }
      else if (Module.onDataStored) Module.onDataStored();
    });
  }
  return function () { if (busy) again = true; else run(); };
})();

// A hidden page pauses and saves as a phone app does when it goes to the background.
(function () {
  function hidden() { if (Module._shardfall_page_hidden && runtimeInitialized) Module._shardfall_page_hidden(1); }
  function shown() { if (Module._shardfall_page_hidden && runtimeInitialized) Module._shardfall_page_hidden(0); }
  document.addEventListener('visibilitychange', function () { if (document.hidden) hidden(); else shown(); });
  window.addEventListener('pagehide', hidden);
})();
