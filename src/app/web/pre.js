// The page's side of the program (runs before it starts): its data folder lives in IndexedDB, its
// output is kept for whoever drives the page. A page that a test driver opened (it sets
// window.zandoroDriven over DevTools before any of the page's scripts run) takes its run from the
// address; any other visit ignores the query, so a link cannot script a player's game, move its
// data folder or point its Twitter flow at another server. The publisher's settings are in
// settings.js.
//   ?arg=--seed&arg=1     command-line arguments, in order
//   ?script=TEXT          a script (the --script file), run as on the desktop
//   ?env=NAME=VALUE       an environment variable (settings such as ZANDORO_HOME_PAGE)
// A driver may also hand over files (window.zandoroFiles, {path: Base64}), written before the
// program starts: a replay to check, say (too big for an address).
(function () {
  "use strict";
  const query = new URLSearchParams(window.zandoroDriven === true ? location.search : "");
  const dataDir = "/zandoro";  // kept in the browser's IndexedDB across reloads
  const page = {
    output: [],        // standard output, one entry a line
    errors: [],        // standard error
    ended: null,       // {status, frames, busyMs} once the program ended
    slices: [],        // [ms, frames] of each animation frame's work
    firstFrameMs: 0,   // page load to the first drawn frame
    saves: 0,          // files written to the data folder
    synced: 0,         // of those, how many reached IndexedDB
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

  // Saves write a temporary file and rename it over the old one: each rename into the data
  // folder is written through to IndexedDB (one sync at a time; a save during a sync queues one more).
  let syncing = false, again = false;
  function sync() {
    if (syncing) { again = true; return; }
    syncing = true;
    const target = page.saves;
    FS.syncfs(false, (error) => {
      syncing = false;
      if (error) console.warn("zandoro: cannot store the data folder: " + error);
      else page.synced = Math.max(page.synced, target);
      if (again) { again = false; sync(); }
    });
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    for (const pair of query.getAll("env")) {
      const eq = pair.indexOf("=");
      if (eq > 0) ENV[pair.slice(0, eq)] = pair.slice(eq + 1);
    }
    if (script !== null) FS.writeFile("/script.txt", script);
    const files = window.zandoroDriven === true && window.zandoroFiles ? window.zandoroFiles : {};
    for (const path of Object.keys(files)) FS.writeFile(path, Uint8Array.from(atob(files[path]), (c) => c.charCodeAt(0)));
    FS.mkdir(dataDir);
    FS.mount(IDBFS, {}, dataDir);
    if (!ENV.ZANDORO_DATA_DIR) ENV.ZANDORO_DATA_DIR = dataDir;
    const rename = FS.rename;
    FS.rename = function (from, to) {
      rename.call(FS, from, to);
      if (String(to).startsWith(dataDir + "/")) { page.saves++; sync(); }
    };
    addRunDependency("zandoro-data");
    FS.syncfs(true, (error) => {
      if (error) console.warn("zandoro: cannot read the stored data folder: " + error);
      removeRunDependency("zandoro-data");
    });
  });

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
