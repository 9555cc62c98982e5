// The page's side of the browser backend, run before the program starts.
//
// Persistent storage: the data folder /persist is IndexedDB (IDBFS). It is
// read in before main() runs, and written back after every change that ends
// a save (a file renamed into place or removed), and when the page is hidden
// or left. Writes in between (the reports' lines) go with the next flush.
//
// Sound: browsers start audio only from a user gesture, so the backend's
// Web Audio output is made on the first tap, click or key (swStartAudio).
var SW_DATA = '/persist';

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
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

// The page's listeners live on the main thread only (the worker threads load
// this file too).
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
}
