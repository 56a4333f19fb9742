// The page's side of the program (runs before it starts): its data folder is kept in IndexedDB, its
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

  // The data folder lives in memory and is kept in IndexedDB, one record a file, as the page has
  // always stored it (database "/zandoro", store FILE_DATA, key the path, {timestamp, mode,
  // contents}). Saves write a temporary file and rename it over the old one: each rename into the
  // folder is stored at once; a store that fails (storage full, blocked) warns the player once and
  // is tried again at every later save. Records the page cannot use are skipped, never loaded.
  const storage = (() => {
    const storeName = "FILE_DATA";
    let opening = null, opened = null;
    function open() {
      if (!opening) {
        opening = new Promise((resolve, reject) => {
          const request = indexedDB.open(dataDir, 21);
          request.onupgradeneeded = () => {
            const db = request.result;
            const files = db.objectStoreNames.contains(storeName)
              ? request.transaction.objectStore(storeName) : db.createObjectStore(storeName);
            if (!files.indexNames.contains("timestamp")) files.createIndex("timestamp", "timestamp", { unique: false });
          };
          request.onsuccess = () => { opened = request.result; resolve(opened); };
          request.onerror = () => reject(request.error);
          request.onblocked = () => reject(new Error("the stored data folder is held by an older page"));
        });
        opening.catch(() => { opening = null; });  // tried again at the next use
      }
      return opening;
    }
    // Runs work(store) in one transaction; resolves with its request's result once it is done.
    async function transaction(mode, work) {
      const db = await open();
      return new Promise((resolve, reject) => {
        let result;
        const tx = db.transaction([storeName], mode);
        const request = work(tx.objectStore(storeName));
        if (request) request.onsuccess = () => { result = request.result; };
        tx.oncomplete = () => resolve(result);
        tx.onerror = () => reject(tx.error);
        tx.onabort = () => reject(tx.error || new Error("the store was abandoned"));
      });
    }
    // A record's bytes when it is a file of the data folder this page can load, else null.
    function fileBytes(key, record) {
      if (typeof key !== "string" || !key.startsWith(dataDir + "/")) return null;
      const name = key.slice(dataDir.length + 1);
      if (name === "" || name.includes("/") || name === "." || name === "..") return null;
      if (!record || typeof record !== "object" || typeof record.mode !== "number" || !FS.isFile(record.mode)) return null;
      const contents = record.contents;
      if (contents instanceof Uint8Array) return contents;
      if (contents instanceof ArrayBuffer) return new Uint8Array(contents);
      return null;
    }
    return {
      // Every usable record, as [path, bytes]; the damaged ones are only counted.
      async loadAll() {
        const files = [];
        let skipped = 0;
        await transaction("readonly", (store) => {
          const cursor = store.openCursor();
          cursor.onsuccess = () => {
            const at = cursor.result;
            if (!at) return;
            const bytes = fileBytes(at.key, at.value);
            if (bytes) files.push([at.key, bytes]);
            // The folder's own record is no file, and the replays below it are kept in the store
            // but not loaded back into the page: neither is damaged.
            else if (at.key !== dataDir && !(typeof at.key === "string" && at.key.startsWith(dataDir + "/Replays"))) skipped++;
            at.continue();
          };
        });
        return { files, skipped };
      },
      async load(path) {
        const record = await transaction("readonly", (store) => store.get(path));
        return fileBytes(path, record);
      },
      store(path, bytes, mode) {
        return transaction("readwrite", (store) => store.put({ timestamp: new Date(), mode: mode, contents: bytes }, path));
      },
      // Starts the store at once and asks for it to be committed, for a page that is going away;
      // false when the folder's database is not open.
      storeNow(path, bytes, mode) {
        if (!opened) return false;
        const tx = opened.transaction([storeName], "readwrite");
        tx.objectStore(storeName).put({ timestamp: new Date(), mode: mode, contents: bytes }, path);
        if (tx.commit) tx.commit();
        return true;
      },
    };
  })();

  page.storageErrors = 0;  // stores that failed
  page.skipped = 0;        // stored records that could not be loaded
  let warned = false;
  function warnPlayer(error) {
    page.storageErrors++;
    console.warn("zandoro: cannot store the data folder: " + error);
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
      font: "16px sans-serif", background: "#fff3c4", color: "#000",
    });
    note.addEventListener("click", () => note.remove());
    document.body.appendChild(note);
  }

  // Files renamed into the folder and not stored yet; one store at a time, in order.
  const unstored = new Set();
  let storing = Promise.resolve();
  function storeUnstored() {
    storing = storing.then(async () => {
      const target = page.saves;
      for (const path of [...unstored]) {
        unstored.delete(path);
        let bytes, mode;
        try {
          bytes = FS.readFile(path);
          mode = FS.stat(path).mode;
        } catch (error) {
          continue;  // gone again: nothing to keep
        }
        try {
          await storage.store(path, bytes, mode);
        } catch (error) {
          unstored.add(path);
          warnPlayer(error);
          return;
        }
      }
      if (unstored.size === 0) page.synced = Math.max(page.synced, target);
    });
    return storing;
  }

  // For a page being unloaded: every unstored file at once, without waiting for one another.
  function storeNowOrLater() {
    for (const path of [...unstored]) {
      try {
        if (storage.storeNow(path, FS.readFile(path), FS.stat(path).mode)) unstored.delete(path);
      } catch (error) {
        warnPlayer(error);
      }
    }
    if (unstored.size > 0) storeUnstored();
  }

  // Turns at the score table with the other tabs of this origin: under one lock they all share,
  // the stored table is put in place, the game merges its own rows in and the result is stored
  // before the lock is let go (engine/core/SharedFiles).
  const shared = [];  // the game's shared files, by their number
  function takeTurn(path, work) {
    if (navigator.locks) return navigator.locks.request("zandoro " + path, work);
    return work();  // no Web Locks (a page not served securely): no turns across tabs
  }
  Module.zandoroShared = {
    update(number, path) {
      shared[number] = path;
      // A page being unloaded has no time to wait for its turn: the game merges with what this
      // tab last saw, and the result is stored at once.
      if (unloading) {
        Module._zandoro_shared_run(number);
        return;
      }
      takeTurn(path, async () => {
        try {
          const stored = await storage.load(path);
          if (stored) FS.writeFile(path, stored);
        } catch (error) {
          console.warn("zandoro: cannot read the stored " + path + ": " + error);  // merged with this tab's copy
        }
        Module._zandoro_shared_run(number);
        await storeUnstored();
      });
    },
    watch(number, path) { shared[number] = path; },
  };
  // A tab coming back into sight looks again at what the others stored meanwhile: a shared file
  // the game has read is merged by the game; a file this tab never wrote is replaced by the
  // stored copy, as a fresh load would find it.
  const written = new Set();
  async function lookAgain() {
    let stored;
    try {
      stored = (await storage.loadAll()).files;
    } catch (error) {
      return;
    }
    for (const file of stored) {
      const path = file[0], bytes = file[1];  // no destructuring here: the toolchain's minifier drops it
      const mine = FS.analyzePath(path).exists ? FS.readFile(path) : null;
      if (mine && mine.length === bytes.length && mine.every((b, i) => b === bytes[i])) continue;
      const number = shared.indexOf(path);
      if (number >= 0) Module._zandoro_shared_changed(number);
      else if (!written.has(path)) FS.writeFile(path, bytes);
    }
  }
  // Leaving the page (hidden, reloaded, closed) enters a run under way as a finished run would be.
  let running = false, unloading = false;
  function leaving() { if (running) Module._zandoro_leave(); }
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") leaving();
    else if (running) lookAgain();
  });
  window.addEventListener("pagehide", () => {
    unloading = true;
    leaving();
  });
  window.addEventListener("pageshow", (event) => { if (event.persisted) unloading = false; });
  Module.onRuntimeInitialized = () => { running = true; };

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
    if (!ENV.ZANDORO_DATA_DIR) ENV.ZANDORO_DATA_DIR = dataDir;
    const rename = FS.rename;
    FS.rename = function (from, to) {
      rename.call(FS, from, to);
      if (String(to).startsWith(dataDir + "/")) {
        page.saves++;
        written.add(String(to));
        unstored.add(String(to));
        if (unloading) storeNowOrLater();
        else storeUnstored();
      }
    };
    addRunDependency("zandoro-data");
    storage.loadAll().then(({ files, skipped }) => {
      for (const [path, bytes] of files) FS.writeFile(path, bytes);
      page.skipped = skipped;
      if (skipped > 0) console.warn("zandoro: " + skipped + " damaged record(s) of the stored data folder skipped");
    }).catch((error) => {
      console.warn("zandoro: cannot read the stored data folder: " + error);
    }).finally(() => removeRunDependency("zandoro-data"));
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
