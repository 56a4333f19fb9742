// The page's side of the program (runs before it starts): its output is kept for whoever drives
// the page, and it tells the player what the engine reports (a store that failed, a tab
// refused). A page that a test driver opened (it sets window.zandoroDriven over DevTools before
// any of the page's scripts run) takes its run from the address; any other visit ignores the
// query, so a link cannot script a player's game, move its data folder or point its Twitter flow
// at another server. The publisher's settings are in settings.js.
//   ?arg=--seed&arg=1     command-line arguments, in order
//   ?script=TEXT          a script (the --script file), run as on the desktop
//   ?env=NAME=VALUE       an environment variable (settings such as ZANDORO_HOME_PAGE)
// A driver may also hand over files (window.zandoroFiles, {path: Base64}), written before the
// program starts: a replay to check, say (too big for an address).
(function () {
  "use strict";
  const query = new URLSearchParams(window.zandoroDriven === true ? location.search : "");
  const page = {
    output: [],        // standard output, one entry a line
    errors: [],        // standard error
    ended: null,       // {status, frames, busyMs} once the program ended
    slices: [],        // [ms, frames] of each animation frame's work
    firstFrameMs: 0,   // page load to the first drawn frame
    // The stored data folder's figures (engine/web/stored-files.js): changes reported, how many
    // of them reached IndexedDB, stores that failed, stored records that could not be loaded.
    get saves() { return Module.storedFiles ? Module.storedFiles.saves : 0; },
    get synced() { return Module.storedFiles ? Module.storedFiles.synced : 0; },
    get storageErrors() { return Module.storedFiles ? Module.storedFiles.storageErrors : 0; },
    get skipped() { return Module.storedFiles ? Module.storedFiles.skipped : 0; },
    audioState: () => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"),
    readFile: (path) => {
      const bytes = FS.readFile(path);
      let text = "";
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      return btoa(text);
    },
  };
  window.zandoro = page;

  Module.canvas = document.getElementById("canvas");
  Module.arguments = query.getAll("arg");
  const script = query.get("script");
  if (script !== null) Module.arguments.push("--script", "/script.txt");

  Module.print = (line) => { page.output.push(line); console.log(line); };
  // The game's log (warnings, the bot's summary) is not an error of the page.
  Module.printErr = (line) => { page.errors.push(line); console.warn(line); };
  Module.onFirstFrame = () => {
    page.firstFrameMs = performance.now();
    const status = document.getElementById("status");
    if (status) status.remove();
  };
  Module.onSlice = (ms, frames) => { if (frames > 0) page.slices.push([ms, frames]); };
  Module.onGameEnd = (status, frames, busyMs) => {
    page.ended = { status: status, frames: frames, busyMs: busyMs };
    if (status !== 0) console.error("zandoro ended with status " + status);
  };

  // The engine keeps the data folder in IndexedDB (engine/web/stored-files.js); a store that
  // fails is told to the player once, however often it fails.
  let warned = false;
  Module.onStorageTrouble = (error) => {
    if (warned) return;
    warned = true;
    const full = error && error.name === "QuotaExceededError";
    const note = document.createElement("div");
    note.id = "storage-warning";
    note.setAttribute("role", "alert");
    note.textContent = (full ? "This browser's storage is full: " : "This browser does not let the game store its files: ") +
      "your scores are not kept for now. The game tries again at every save.";
    Object.assign(note.style, {
      position: "fixed", left: "0", right: "0", top: "0", padding: "8px", zIndex: "10", textAlign: "center",
      paddingTop: "calc(8px + env(safe-area-inset-top, 0px))",
      font: "16px sans-serif", background: "#fff3c4", color: "#000",
    });
    // The page's other notices (a new version, the install offer) stand at the top too: below it.
    const room = () => document.documentElement.style.setProperty("--notices-top", `${note.offsetHeight}px`);
    note.addEventListener("click", () => {
      note.remove();
      window.removeEventListener("resize", room);
      document.documentElement.style.removeProperty("--notices-top");
    });
    document.body.appendChild(note);
    room();
    window.addEventListener("resize", room);
  };

  // Leaving the page (hidden, reloaded, closed) enters a run under way as a finished run would be;
  // a tab being closed or reloaded hears beforeunload first, the earliest time to save it.
  // Listened to once the game runs, and so after the engine's stored files: a page going away
  // must be known to them before the game saves the run (they store it at once then).
  function leaving() { Module._zandoro_leave(); }
  Module.onRuntimeInitialized = () => {
    window.addEventListener("beforeunload", leaving);
    document.addEventListener("visibilitychange", () => { if (document.visibilityState === "hidden") leaving(); });
    window.addEventListener("pagehide", leaving);
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    for (const pair of query.getAll("env")) {
      const eq = pair.indexOf("=");
      if (eq > 0) ENV[pair.slice(0, eq)] = pair.slice(eq + 1);
    }
    if (script !== null) FS.writeFile("/script.txt", script);
    const files = window.zandoroDriven === true && window.zandoroFiles ? window.zandoroFiles : {};
    for (const path of Object.keys(files)) FS.writeFile(path, Uint8Array.from(atob(files[path]), (c) => c.charCodeAt(0)));
  });

  // A tab the browser refused to open (a pop-up blocker) is offered as a link: the player's tap
  // on it opens it.
  Module.zandoroOfferLink = (url) => {
    const old = document.getElementById("open-link");
    if (old) old.remove();
    const note = document.createElement("div");
    note.id = "open-link";
    note.setAttribute("role", "alert");
    let host = url;
    try { host = new URL(url).host; } catch (error) {}
    note.append("The browser did not open the page of " + host + ". ");
    const link = document.createElement("a");
    link.href = url;
    link.target = "_blank";
    link.rel = "noopener noreferrer";
    link.textContent = "Open it";
    link.addEventListener("click", () => note.remove());
    note.append(link);
    Object.assign(note.style, {
      position: "fixed", left: "0", right: "0", bottom: "0", padding: "12px", zIndex: "10", textAlign: "center",
      font: "18px sans-serif", background: "#fff3c4", color: "#000",
    });
    Object.assign(link.style, { display: "inline-block", padding: "8px 16px", minHeight: "32px", color: "#0645ad" });
    document.body.appendChild(note);
  };

  // Browsers start sound only after a gesture; keep asking until the audio runs.
  function resumeAudio() {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state === "suspended") context.resume();
  }
  for (const type of ["pointerdown", "pointerup", "touchend", "keydown", "mousedown"])
    document.addEventListener(type, resumeAudio, true);
  // A page that is a game: no context menu, no selection, no pinch or double-tap zoom.
  document.addEventListener("contextmenu", (e) => e.preventDefault());
  document.addEventListener("selectstart", (e) => e.preventDefault());
  document.addEventListener("gesturestart", (e) => e.preventDefault());
  document.addEventListener("wheel", (e) => { if (e.ctrlKey) e.preventDefault(); }, { passive: false });
  document.addEventListener("dblclick", (e) => e.preventDefault());
})();
