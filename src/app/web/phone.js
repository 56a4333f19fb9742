// The page's side for phones (runs before the program starts, after pre.js): the publisher's
// settings, the text box that takes typing for the game's fields, the screen wake lock during
// a run, and the service worker that keeps the page for playing offline.
(function () {
  "use strict";
  const page = window.zandoro;

  // The buttons the game shows, in CSS pixels of the page (its tests check their size).
  page.buttons = () => {
    const bounds = Module.canvas.getBoundingClientRect();
    const scale = bounds.width / Math.max(1, Module.canvas.width);
    return JSON.parse(UTF8ToString(Module._zandoro_shown_buttons())).map((b) => ({
      path: b.path, interactable: b.interactable, x: bounds.left + b.x * scale, y: bounds.top + b.y * scale,
      width: b.width * scale, height: b.height * scale }));
  };

  // settings.js: the publisher's settings, below those of the page's address.
  Module.preRun.push(() => {
    const settings = window.zandoroSettings || {};
    for (const name of Object.keys(settings))
      if (!(name in ENV) && typeof settings[name] === "string") ENV[name] = settings[name];
    // Shared links lead to where the player found the game: this page, without its query.
    if (!("ZANDORO_DOWNLOAD_LINK" in ENV)) ENV.ZANDORO_DOWNLOAD_LINK = location.origin + location.pathname;
  });

  // The game's focused text field types through this box: a phone shows its own keyboard for it.
  const box = document.getElementById("text-input");
  const input = { changed: false, submitted: false, value: "" };
  Module.textInput = input;
  page.textInput = () => ({ shown: box !== null && box.style.display === "block", value: box ? box.value : "",
                            numeric: box ? box.inputMode === "numeric" : false });
  input.show = (x, y, w, h, digits, limit, text) => {
    if (!box) return;
    const canvas = Module.canvas;
    const bounds = canvas.getBoundingClientRect();
    const scale = bounds.width / Math.max(1, canvas.width);
    box.style.left = bounds.left + x * scale + "px";
    box.style.top = bounds.top + y * scale + "px";
    box.style.width = w * scale + "px";
    box.style.height = h * scale + "px";
    box.inputMode = digits ? "numeric" : "text";
    box.pattern = digits ? "[0-9]*" : "";
    if (limit > 0) box.maxLength = limit; else box.removeAttribute("maxlength");
    if (box.value !== text) box.value = text;
    input.value = text;
    box.style.display = "block";
    // Without a tap the keyboard may stay down: a tap on the box (it lies over the field) opens it.
    if (document.activeElement !== box) box.focus({ preventScroll: true });
  };
  input.hide = () => {
    if (!box) return;
    box.style.display = "none";
    if (document.activeElement === box) box.blur();
    input.changed = false;
    input.submitted = false;
  };
  input.take = () => { input.changed = false; return input.value; };
  input.set = (text) => { input.value = text; if (box && box.value !== text) box.value = text; };
  input.takeSubmit = () => { const s = input.submitted; input.submitted = false; return s; };
  if (box) {
    box.addEventListener("input", () => { input.value = box.value; input.changed = true; });
    // Keys typed here are the box's: the game's keyboard handling (on the window) must not take
    // them as commands or type them a second time. Escape still closes the game's screen.
    for (const type of ["keydown", "keypress", "keyup"])
      box.addEventListener(type, (event) => {
        if (event.key === "Escape") return;
        event.stopPropagation();
        if (type === "keydown" && event.key === "Enter") { event.preventDefault(); input.submitted = true; }
      });
    box.addEventListener("selectstart", (event) => event.stopPropagation(), true);
  }

  // A screen wake lock while a run is played; the browser lets it go when the page is hidden,
  // so it is asked for again when the page comes back.
  let wanted = false, lock = null;
  page.wakeLock = "off";
  function acquire() {
    if (!wanted || lock || document.visibilityState !== "visible") return;
    if (!("wakeLock" in navigator)) { page.wakeLock = "unavailable"; return; }
    navigator.wakeLock.request("screen").then((sentinel) => {
      if (!wanted) { sentinel.release(); return; }
      lock = sentinel;
      page.wakeLock = "held";
      sentinel.addEventListener("release", () => { lock = null; page.wakeLock = wanted ? "lost" : "off"; });
    }, (error) => { page.wakeLock = "refused: " + error.name; });
  }
  Module.keepScreenOn = (on) => {
    wanted = on;
    if (on) acquire();
    else if (lock) { const held = lock; lock = null; held.release(); page.wakeLock = "off"; }
    else page.wakeLock = "off";
  };
  document.addEventListener("visibilitychange", acquire);

  // A new build is looked for when the page goes out of sight (a phone's player leaves the
  // game): registering a known worker again does not fetch it, and while the game's frames run
  // Chromium here did not finish the check. The new build is then ready for the next visit.
  page.updateChecks = 0;
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState !== "hidden" || !("serviceWorker" in navigator) || !navigator.serviceWorker.controller) return;
    navigator.serviceWorker.getRegistration().then((registration) => {
      if (!registration) return;
      page.updateChecks++;
      return registration.update();
    }).catch(() => {});
  });

  // The service worker, once the game's own files are in: it fetches them again into its cache,
  // and must not compete with the first start.
  page.serviceWorker = "none";
  const firstFrame = Module.onFirstFrame;
  Module.onFirstFrame = () => {
    if (firstFrame) firstFrame();
    if (!("serviceWorker" in navigator)) { page.serviceWorker = "unavailable"; return; }
    const known = navigator.serviceWorker.controller !== null;
    const registered = known ? navigator.serviceWorker.getRegistration() : navigator.serviceWorker.register("sw.js");
    registered.then(() => {
      page.serviceWorker = "registered";
      navigator.serviceWorker.ready.then(() => { page.serviceWorker = "ready"; });
    }, (error) => {
      page.serviceWorker = "failed";
      console.warn("zandoro: no offline copy: " + error);
    });
  };
})();
