// The page's side of the browser backend, run before the program starts.
//
// Persistent storage: the data folder /persist is IndexedDB (IDBFS). It is
// read in before main() runs, and written back after every change that ends
// a save (a file renamed into place or removed), and when the page is hidden
// or left. Writes in between (the reports' lines) go with the next flush.
//
// The assets and the font: the page (index.html) downloads the pack
// swarmway.data while this program downloads; before main() runs its files
// are written into the file system (the pack: "SWPK", the index's length as
// four bytes little-endian, the index as JSON [{path, offset, size}], then
// the files' bytes).
//
// Sound: browsers start audio only from a user gesture, so the backend's
// output is made on the first tap, click or key (swStartAudio). The same
// first tap asks for full screen and a portrait lock where the browser
// allows it. A long press in the top left corner shows or hides the stats
// overlay (F3 does on a keyboard).
var SW_DATA = '/persist';

function swUnpack(buffer) {
  var bytes = new Uint8Array(buffer);
  var magic = String.fromCharCode(bytes[0], bytes[1], bytes[2], bytes[3]);
  if (magic !== 'SWPK') throw new Error('the asset pack is damaged (no SWPK header)');
  var length = bytes[4] | (bytes[5] << 8) | (bytes[6] << 16) | (bytes[7] << 24);
  var index = JSON.parse(new TextDecoder().decode(bytes.subarray(8, 8 + length)));
  var base = 8 + length;
  index.forEach(function (entry) {
    var slash = entry.path.lastIndexOf('/');
    if (slash > 0) FS.mkdirTree(entry.path.slice(0, slash));
    if (base + entry.offset + entry.size > bytes.length) throw new Error('the asset pack is cut short at ' + entry.path);
    FS.writeFile(entry.path, bytes.subarray(base + entry.offset, base + entry.offset + entry.size), {canOwn: false});
  });
}

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  if (Module['swData']) {
    addRunDependency('sw-data');
    Module['swData'].then(function (buffer) {
      swUnpack(buffer);
      removeRunDependency('sw-data');
    }).catch(function (err) {
      var why = 'the game could not read its assets: ' + (err && err.message || err);
      if (typeof Module['swFailed'] === 'function') Module['swFailed'](why);
      else console.error(why);
    });
  }
  FS.mkdir(SW_DATA);
  FS.mount(IDBFS, {}, SW_DATA);
  addRunDependency('sw-persist');
  FS.syncfs(true, function (err) {
    if (err) console.warn('Saved data could not be read from the browser storage: ' + err);
    Module['swStorage'].loaded = true;
    removeRunDependency('sw-persist');
  });
  var inData = function (path) { return typeof path === 'string' && path.indexOf(SW_DATA + '/') === 0; };
  // The file system's own operations, watched: a save ends with a rename
  // into place; removing a file changes what is stored too.
  var rename = FS.rename, unlink = FS.unlink, write = FS.write;
  FS.rename = function (from, to) {
    var result = rename.apply(FS, arguments);
    if (inData(to)) Module['swStorage'].changed();
    return result;
  };
  FS.unlink = function (path) {
    var result = unlink.apply(FS, arguments);
    if (inData(path)) Module['swStorage'].changed();
    return result;
  };
  FS.write = function (stream) {
    var result = write.apply(FS, arguments);
    if (stream && inData(stream.path)) Module['swStorage'].dirty = true;
    return result;
  };
});

Module['swStorage'] = {
  loaded: false,
  dirty: false,
  syncing: false,
  again: false,
  changes: 0,  // saves ended (files renamed into place or removed)
  stored: 0,   // of those, how many are in IndexedDB
  covering: 0,
  failed: '',
  changed: function () {
    Module['swStorage'].changes++;
    Module['swStorage'].flush();
  },
  flush: function () {
    var s = Module['swStorage'];
    if (!s.loaded) return;  // nothing to write before the saved data is in
    if (s.syncing) { s.again = true; return; }
    s.syncing = true;
    s.dirty = false;
    s.covering = s.changes;
    FS.syncfs(false, function (err) {
      s.syncing = false;
      if (err) {
        if (!s.failed) console.error('Progress could not be stored in the browser: ' + err);
        s.failed = String(err);
      } else {
        s.stored = s.covering;
      }
      if (s.again) { s.again = false; s.flush(); }
    });
  },
};

// The page's listeners.
if (typeof document !== 'undefined') {
  function swFlushIfDirty() {
    var s = Module['swStorage'];
    if (s.dirty) s.flush();
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') Module['swStorage'].flush();
  });
  window.addEventListener('pagehide', function () { Module['swStorage'].flush(); });
  setInterval(swFlushIfDirty, 5000);

  Module['swAudio'] = null;
  function swStartAudio() {
    var a = Module['swAudio'];
    if (!a || a.paused) return;
    if (!a.context) a.start();
    else if (a.context.state === 'suspended') a.context.resume();
  }
  ['pointerdown', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
    window.addEventListener(type, swStartAudio, true);
  });

  // A phone's first tap: the whole screen, held upright. Refusals (a
  // desktop, an installed app already full screen) are quietly taken.
  var swAskedScreen = false;
  function swFullScreen(e) {
    if (swAskedScreen || e.pointerType === 'mouse') return;
    swAskedScreen = true;
    var root = document.documentElement;
    if (document.fullscreenElement || !root.requestFullscreen || !document.fullscreenEnabled) return;
    if (window.matchMedia && window.matchMedia('(display-mode: fullscreen)').matches) return;
    root.requestFullscreen({navigationUI: 'hide'}).then(function () {
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('portrait');
    }).catch(function () {});
  }
  window.addEventListener('pointerup', swFullScreen, true);

  // The stats overlay on a phone: a finger held still in the top left corner.
  Module['swStatsPress'] = {holdMs: 700, timer: 0, x: 0, y: 0};
  function swCornerDown(e) {
    var p = Module['swStatsPress'];
    var corner = Math.min(window.innerWidth, window.innerHeight) * 0.15;
    clearTimeout(p.timer);
    p.timer = 0;
    if (e.clientX > corner || e.clientY > corner || !e.isPrimary) return;
    p.x = e.clientX;
    p.y = e.clientY;
    p.timer = setTimeout(function () {
      p.timer = 0;
      if (typeof Module['_sw_toggle_stats'] === 'function') Module['_sw_toggle_stats']();
    }, p.holdMs);
  }
  function swCornerMove(e) {
    var p = Module['swStatsPress'];
    if (p.timer && Math.abs(e.clientX - p.x) + Math.abs(e.clientY - p.y) > 16) {
      clearTimeout(p.timer);
      p.timer = 0;
    }
  }
  function swCornerUp() {
    var p = Module['swStatsPress'];
    clearTimeout(p.timer);
    p.timer = 0;
  }
  window.addEventListener('pointerdown', swCornerDown, true);
  window.addEventListener('pointermove', swCornerMove, true);
  window.addEventListener('pointerup', swCornerUp, true);
  window.addEventListener('pointercancel', swCornerUp, true);
}
