// The service worker: keeps this build of the game in the browser's cache,
// so after one visit the game starts with no network. The build writes the
// list of files and the build's version in here; a new build is a new
// version, which fetches its files, then drops the old copies.
//
// The page itself is asked of the network first (a new build shows at the
// next visit), and comes from the cache when there is no network; every
// other file of the build is named by its content's hash and comes from the
// cache first.
const VERSION = '@VERSION@';
const CACHE = 'swarmway-' + VERSION;
const FILES = @FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('swarmway-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    event.respondWith(fetch(request).catch(() => caches.open(CACHE).then((cache) =>
      cache.match(request, {ignoreSearch: true}).then((hit) => hit || cache.match('./')))
      .then((hit) => hit || Response.error())));
    return;
  }
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(request)).then((hit) => hit || fetch(request)));
});
