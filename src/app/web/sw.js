// Keeps the page's files for playing offline. Each build is one cache, named after the build's
// hash and filled whole before it is used (a file that fails to load fails the install), so a
// page never mixes files of two builds. A new build waits until no page of the old one is open,
// then takes over on the next visit and deletes the old build's cache.
// The line below is written by scripts/stamp-web-page.mjs: the build's hash, its files and their SHA-256.
const BUILD = { hash: "unstamped", files: [], sha256: [] };
const CACHE = "zandoro-" + BUILD.hash;

const hex = (buffer) => Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, "0")).join("");

// One of the build's files, checked against the hash it was stamped with. The page has just
// downloaded it: asking the server whether it changed (an ETag's 304) takes it from the HTTP
// cache instead of downloading it again. A copy that is not the build's (a host that caches
// past a deployment) is fetched once more past the HTTP cache.
async function buildFile(file, sha256) {
  for (const mode of ["no-cache", "reload"]) {
    const response = await fetch(new Request(file, { cache: mode }));
    if (!response.ok) throw new Error(`${file}: ${response.status}`);
    if (hex(await crypto.subtle.digest("SHA-256", await response.clone().arrayBuffer())) === sha256) return response;
  }
  throw new Error(`${file} is not this build's`);
}

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => Promise.all(BUILD.files.map((file, i) => buildFile(file, BUILD.sha256[i])))
      // Into the cache only once every file is in hand: the cache holds one whole build.
      .then((responses) => Promise.all(responses.map((response, i) => cache.put(BUILD.files[i], response)))))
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
