// Keeps every file of the site, so that a second visit starts with no network at all. A
// new site (another version) is fetched whole before it replaces the old one.
importScripts('files.js');

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(self.PW_VERSION).then((c) => c.addAll(self.PW_FILES)));
  self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k !== self.PW_VERSION).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  event.respondWith(caches.open(self.PW_VERSION)
    .then((c) => c.match(event.request, { ignoreSearch: true }))
    .then((kept) => kept || fetch(event.request)));
});
