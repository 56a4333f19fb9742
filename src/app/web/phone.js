// The page's side for phones (runs before the program starts, after pre.js): the publisher's
// settings, the text box that takes typing for the game's fields, the screen wake lock during
// play, pausing when the page is hidden or turned, full screen on the first tap, the install
// offer after a run, and the service worker that keeps the page for playing offline and tells
// of a new build.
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

  // Texels per design pixel of the scene's art: above 1 where the screen shows the art larger.
  page.artDetail = () => Module._zandoro_art_detail();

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
  input.show = (x, y, w, h, fontPx, padPx, digits, limit, text) => {
    if (!box) return;
    const canvas = Module.canvas;
    const bounds = canvas.getBoundingClientRect();
    const scale = bounds.width / Math.max(1, canvas.width);
    box.style.left = bounds.left + x * scale + "px";
    box.style.top = bounds.top + y * scale + "px";
    box.style.width = w * scale + "px";
    box.style.height = h * scale + "px";
    // The field's own face, size and padding: a tap between two drawn characters puts the box's
    // caret between the same two.
    box.style.fontSize = fontPx * scale + "px";
    box.style.paddingLeft = box.style.paddingRight = padPx * scale + "px";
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
  // Characters before the box's caret (its selection counts UTF-16 units).
  input.caret = () => (box && document.activeElement === box && box.selectionEnd !== null
    ? Array.from(box.value.slice(0, box.selectionEnd)).length : -1);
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

  // A screen wake lock while a run is played (not while it is paused); the browser lets it go
  // when the page is hidden, so it is asked for again when the page comes back to a run in play.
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
    page.playing = on;
    if (on) { acquire(); hideOffers(); }
    else if (lock) { const held = lock; lock = null; held.release(); page.wakeLock = "off"; }
    else page.wakeLock = "off";
    if (!on) showWaitingNotice();
  };
  page.playing = false;

  // The game hears of the page now, not when its frames run again: hidden, its frames stop.
  function pauseGame(why) {
    if (typeof Module._zandoro_page_pause !== "function" || !(page.firstFrameMs > 0)) return;
    page.pauses.push(why);
    Module._zandoro_page_pause();
  }
  page.pauses = [];

  // Out of sight (another tab or app, the screen off): silent at once and the run paused.
  function audioContext() { return Module.SDL2 && Module.SDL2.audioContext; }
  document.addEventListener("visibilitychange", () => {
    const context = audioContext();
    if (document.visibilityState === "hidden") {
      if (context && context.state === "running") context.suspend().catch(() => {});
      pauseGame("hidden");
      return;
    }
    if (context && context.state === "suspended") context.resume().catch(() => {});
    acquire();
  });

  // A turn of the phone (or any other resize) pauses a run: the picture moves under the
  // player's thumb. Entering or leaving full screen resizes too, and is no reason to stop.
  let lastSize = [window.innerWidth, window.innerHeight];
  let fullscreenSince = -Infinity;
  const FullscreenSettleMs = 1500;
  document.addEventListener("fullscreenchange", () => { fullscreenSince = performance.now(); });
  function resized() {
    const size = [window.innerWidth, window.innerHeight];
    if (size[0] === lastSize[0] && size[1] === lastSize[1]) return;
    const turned = (size[0] > size[1]) !== (lastSize[0] > lastSize[1]);
    lastSize = size;
    if (!turned && performance.now() - fullscreenSince < FullscreenSettleMs) return;
    pauseGame(turned ? "turned" : "resized");
  }
  window.addEventListener("resize", resized);
  if (screen.orientation) screen.orientation.addEventListener("change", resized);

  // Upright, the turn screen (index.html's own media query) covers the whole picture: the game
  // goes on but is not drawn, which spares the phone's GPU and battery.
  const upright = window.matchMedia("(orientation: portrait) and (pointer: coarse)");
  Module.pictureCovered = () => upright.matches;

  // Installed, the page is full screen already; in a phone's browser tab the first tap asks for
  // it (browsers grant it only inside a tap's handler). Only a phone's fingers: a desktop's click
  // or touch screen is no reason to take over the screen.
  const installed = () => ["fullscreen", "standalone", "minimal-ui"].some(
    (mode) => window.matchMedia("(display-mode: " + mode + ")").matches);
  const phone = () => window.matchMedia("(pointer: coarse)").matches;
  page.fullscreenAsked = false;
  document.addEventListener("touchend", () => {
    if (page.fullscreenAsked || !phone() || installed() || document.fullscreenElement) return;
    const root = document.documentElement;
    if (!document.fullscreenEnabled || typeof root.requestFullscreen !== "function") return;
    page.fullscreenAsked = true;
    fullscreenSince = performance.now();
    root.requestFullscreen({ navigationUI: "hide" }).catch(() => {});
  }, true);

  // A tap or click on one of the page's own buttons, handled once: a finger's tap may bring no
  // click here, and its pointerup is what lets the handler ask the browser for its prompt.
  function onTap(element, handler) {
    let handledAt = -Infinity;
    const once = (event) => {
      if (event.timeStamp - handledAt < 600) return;
      handledAt = event.timeStamp;
      handler();
    };
    element.addEventListener("pointerup", (event) => { if (event.pointerType !== "mouse") once(event); });
    element.addEventListener("click", once);
  }

  // The browser's install offer, kept until a run has ended; shown once, never during play.
  let installPrompt = null;
  page.installOffer = "none";
  const offer = document.getElementById("install-offer");
  const OfferedKey = "zandoro-install-offered";
  function offeredBefore() {
    try { return localStorage.getItem(OfferedKey) === "1"; } catch (e) { return page.installOffer === "shown"; }
  }
  window.addEventListener("beforeinstallprompt", (event) => {
    event.preventDefault();
    installPrompt = event;
    if (page.installOffer === "none") page.installOffer = "ready";
  });
  window.addEventListener("appinstalled", () => { installPrompt = null; hideOffers(); });
  Module.offerInstallation = () => {
    if (!installPrompt || !offer || page.playing || offeredBefore()) return;
    try { localStorage.setItem(OfferedKey, "1"); } catch (e) { /* offered once in this page then */ }
    page.installOffer = "shown";
    offer.hidden = false;
  };
  function hideOffers() {
    if (offer) offer.hidden = true;
  }
  if (offer) {
    onTap(offer.querySelector(".install"), () => {
      hideOffers();
      const prompt = installPrompt;
      installPrompt = null;
      if (prompt) prompt.prompt().then(() => prompt.userChoice).then((choice) => {
        page.installOffer = choice.outcome;
      }, () => {});
    });
    onTap(offer.querySelector(".later"), () => { hideOffers(); page.installOffer = "declined"; });
  }

  // A new build is looked for when the page goes out of sight (a phone's player leaves the
  // game): registering a known worker again does not fetch it, and while the game's frames run
  // Chromium here did not finish the check. Once it is in, the page says so (between runs), and
  // the next start takes it, even while another window of the installed game is still open.
  page.updateChecks = 0;
  page.updateReady = false;
  const notice = document.getElementById("update-notice");
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState !== "hidden" || !("serviceWorker" in navigator) || !navigator.serviceWorker.controller) return;
    navigator.serviceWorker.getRegistration().then((registration) => {
      if (!registration) return;
      page.updateChecks++;
      return registration.update();
    }).catch(() => {});
  });
  function watchForUpdates(registration) {
    const check = () => {
      if (!registration.waiting || !navigator.serviceWorker.controller) return;
      page.updateReady = true;
      showWaitingNotice();
    };
    check();
    registration.addEventListener("updatefound", () => {
      const worker = registration.installing;
      if (worker) worker.addEventListener("statechange", check);
    });
  }
  function showWaitingNotice() {
    if (!page.updateReady || page.playing || !notice) return;
    notice.hidden = false;
  }
  if (notice) onTap(notice.querySelector("button"), () => location.reload());

  // The next start: a build that waits takes over before the game starts, and the page loads
  // again from it. Pages of the old build still open keep the files they have.
  const TakeOverMs = 5000;
  if ("serviceWorker" in navigator && navigator.serviceWorker.controller) {
    Module.preRun.push(() => {
      addRunDependency("zandoro-update");
      navigator.serviceWorker.getRegistration().then((registration) => {
        if (!registration || !registration.waiting) { removeRunDependency("zandoro-update"); return; }
        let started = false;
        navigator.serviceWorker.addEventListener("controllerchange", () => { if (!started) location.reload(); });
        registration.waiting.postMessage("take-over");
        // A build that does not take over in time: this one starts, the new one waits as before.
        setTimeout(() => { started = true; removeRunDependency("zandoro-update"); }, TakeOverMs);
      }, () => removeRunDependency("zandoro-update"));
    });
  }

  // The text box lays its text out in the game's own face (from the program's files), so that its
  // caret falls where the field draws the characters: the start's cut first, the whole face once
  // it is in (fonts.js).
  page.boxFace = "none";
  let boxFace = null;
  function useGameFace(path) {
    if (typeof FontFace !== "function" || !document.fonts) return;
    try {
      const face = new FontFace("ZandoroSans", FS.readFile(path || "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
      face.load().then((loaded) => {
        if (boxFace) document.fonts.delete(boxFace);
        boxFace = loaded;
        document.fonts.add(loaded);
        page.boxFace = "loaded";
      }, () => { page.boxFace = "failed"; });
    } catch (error) {
      page.boxFace = "failed";
    }
  }
  page.useGameFace = useGameFace;

  // The service worker, once the game's own files are in: it fetches them again into its cache,
  // and must not compete with the first start.
  page.serviceWorker = "none";
  const firstFrame = Module.onFirstFrame;
  Module.onFirstFrame = () => {
    if (firstFrame) firstFrame();
    useGameFace(null);
    if (!("serviceWorker" in navigator)) { page.serviceWorker = "unavailable"; return; }
    const known = navigator.serviceWorker.controller !== null;
    const registered = known ? navigator.serviceWorker.getRegistration() : navigator.serviceWorker.register("sw.js");
    registered.then((registration) => {
      page.serviceWorker = "registered";
      if (registration) watchForUpdates(registration);
      navigator.serviceWorker.ready.then(() => { page.serviceWorker = "ready"; });
    }, (error) => {
      page.serviceWorker = "failed";
      console.warn("zandoro: no offline copy: " + error);
    });
  };
})();
