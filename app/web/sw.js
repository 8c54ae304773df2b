// The bundle kept for offline play. The build fills in its version, a hash of the files' contents,
// so any change to the bundle is a new worker and a new cache.
const VERSION = '@VERSION@';
const FILES = [@FILES@];
const CACHE = 'tapdrive-' + VERSION;

self.addEventListener('install', (event) => {
  // The page that installs it has already loaded its files, so the next start takes the new ones.
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((keys) => Promise.all(
      keys.filter((key) => key.startsWith('tapdrive-') && key !== CACHE)
          .map((key) => caches.delete(key)))));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The folder itself is the page; any other page of the site is not the game's to answer.
  const key = new URL(request.url).pathname.endsWith('/') ? 'index.html' : request;
  event.respondWith(caches.open(CACHE)
      .then((cache) => cache.match(key, {ignoreSearch: true}))
      .then((hit) => hit || fetch(request)));
});
