// Keeps the page's files for playing offline. Each build is one cache, named after the build's
// hash and filled whole before it is used (a file that fails to load fails the install), so a
// page never mixes files of two builds. A new build waits until no page of the old one is open,
// then takes over on the next visit and deletes the old build's cache.
// The line below is written by scripts/stamp-web-page.mjs: the build's hash and its files.
const BUILD = { hash: "unstamped", files: [] };
const CACHE = "zandoro-" + BUILD.hash;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE)
    // Past the HTTP cache: the files must be those the hash was made of.
    .then((cache) => cache.addAll(BUILD.files.map((file) => new Request(file, { cache: "reload" }))))
    // Nothing half-filled stays behind; the next visit tries again.
    .catch((error) => caches.delete(CACHE).then(() => { throw error; })));
});

// A page starting while another window of the old build is still open asks the new build to
// take over at once (an installed game's windows are seldom all closed).
self.addEventListener("message", (event) => {
  if (event.data === "take-over") self.skipWaiting();
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith("zandoro-") && name !== CACHE)
      .map((name) => caches.delete(name))))
    // The first visit's page plays from the cache too, once it is filled.
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  // The page's address carries the game's options in its query: it is always the one page.
  const lookup = request.mode === "navigate" ? new URL("./", self.location).href : request;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(lookup, { ignoreSearch: request.mode === "navigate" }))
    .then((cached) => cached || fetch(request)));
});
