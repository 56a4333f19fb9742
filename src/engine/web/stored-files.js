// The browser's stored files, the engine's side of the page (engine/core/StoredFiles and the
// browser's engine/core/SharedFiles). The data folder lives in memory and is kept in IndexedDB,
// one record a file, as the page has always stored it: database "/zandoro", store FILE_DATA, key
// the path, {timestamp, mode, contents}. The folder's files and those of its folders one level
// down (the replays) are loaded before the program starts; the engine reports every file it
// writes or removes, and each change is stored in order, one at a time. A store that fails
// (storage full, storage refused) is reported to the page (Module.onStorageTrouble) and tried
// again at the next change. Records that cannot be a file of the folder are skipped, never
// loaded, and only counted. What the page's driver reads: Module.storedFiles.
var LibraryStoredFiles = {
  $StoredFiles__deps: ["$FS", "$ENV", "$PATH"],
  $StoredFiles__postset: "StoredFiles.start();",
  $StoredFiles: {
    folder: "/zandoro",
    storeName: "FILE_DATA",

    start: function () {
      StoredFiles.status = {
        saves: 0,          // changes reported in the folder (writes and removals)
        synced: 0,         // of those, how many reached IndexedDB
        storageErrors: 0,  // stores that failed
        skipped: 0,        // stored records that could not be loaded
      };
      Module.storedFiles = StoredFiles.status;
      StoredFiles.opening = null;
      StoredFiles.opened = null;
      StoredFiles.pending = new Map();  // path -> "write" or "remove", not stored yet
      StoredFiles.storing = Promise.resolve();
      StoredFiles.inFlight = new Map();      // path -> change, being stored now
      StoredFiles.waitingTurns = new Set();  // SharedFiles' numbers waiting for their turn
      StoredFiles.written = new Set();  // files this tab changed: a look at the store leaves them alone
      StoredFiles.taken = new Set();    // files put in place from the store
      StoredFiles.shared = [];          // SharedFiles' paths, by their number
      StoredFiles.unloading = false;
      StoredFiles.gone = false;
      // Before the program runs, so before the page's own pagehide that makes the game save the
      // run under way: a page going away has no time to wait for a lock.
      // A tab being closed or reloaded hears beforeunload first, tens of ms before pagehide, and
      // may be torn down the moment pagehide is over, before what it stored then is sent: what
      // the game saves at beforeunload is stored at once, while the page still has time. A page
      // that stays (a download, a leave called off) takes turns again at its next task.
      window.addEventListener("beforeunload", function () {
        if (StoredFiles.unloading) return;
        StoredFiles.unloading = true;
        setTimeout(function () { if (!StoredFiles.gone) StoredFiles.unloading = false; }, 0);
      });
      window.addEventListener("pagehide", function () {
        StoredFiles.gone = true;
        StoredFiles.unloading = true;
        StoredFiles.leaveNow();
      });
      window.addEventListener("pageshow", function (event) {
        if (event.persisted) StoredFiles.gone = StoredFiles.unloading = false;
      });
      document.addEventListener("visibilitychange", function () {
        if (document.visibilityState === "visible" && runtimeInitialized) StoredFiles.lookAgain();
      });
      // The stored folder is read while the program arrives and compiles (the program's own
      // start waits for those first, and would then wait for this read too); it is put in place
      // just before the program starts.
      StoredFiles.reading = StoredFiles.loadAll();
      StoredFiles.reading.catch(function () {});
      addOnPreRun(StoredFiles.loadFolder);
    },

    // The path of a file the store keeps ("/zandoro/NAME" or "/zandoro/FOLDER/NAME"), else null.
    keptPath: function (path) {
      if (typeof path !== "string" || !path.startsWith(StoredFiles.folder + "/")) return null;
      const normal = PATH.normalize(path);
      const parts = normal.slice(StoredFiles.folder.length + 1).split("/");
      if (!normal.startsWith(StoredFiles.folder + "/") || parts.length > 2) return null;
      for (let i = 0; i < parts.length; ++i)
        if (parts[i] === "" || parts[i] === "." || parts[i] === "..") return null;
      return normal;
    },
    // Whether a record that is not a file is one of the folder's own (IndexedDB file systems
    // store their folders too): neither loaded nor counted as damaged.
    isFolderRecord: function (key, record) {
      if (key === StoredFiles.folder) return true;
      return StoredFiles.keptPath(key) !== null && !!record && typeof record === "object" &&
             typeof record.mode === "number" && FS.isDir(record.mode);
    },
    // A record's bytes when it is a file of the folder, else null.
    fileBytes: function (key, record) {
      if (StoredFiles.keptPath(key) !== key) return null;
      if (!record || typeof record !== "object" || typeof record.mode !== "number" || !FS.isFile(record.mode)) return null;
      const contents = record.contents;
      if (contents instanceof Uint8Array) return contents;
      if (contents instanceof ArrayBuffer) return new Uint8Array(contents);
      return null;
    },
    // Puts bytes in place at path, making its folder first.
    place: function (path, bytes) {
      const parent = PATH.dirname(path);
      if (!FS.analyzePath(parent).exists) FS.mkdir(parent, 448);  // 0700, as the game makes them
      FS.writeFile(path, bytes);
      StoredFiles.taken.add(path);
    },

    open: function () {
      if (!StoredFiles.opening) {
        StoredFiles.opening = new Promise(function (resolve, reject) {
          const request = indexedDB.open(StoredFiles.folder, 21);
          request.onupgradeneeded = function () {
            const db = request.result;
            const files = db.objectStoreNames.contains(StoredFiles.storeName)
              ? request.transaction.objectStore(StoredFiles.storeName) : db.createObjectStore(StoredFiles.storeName);
            if (!files.indexNames.contains("timestamp")) files.createIndex("timestamp", "timestamp", { unique: false });
          };
          request.onsuccess = function () { StoredFiles.opened = request.result; resolve(StoredFiles.opened); };
          request.onerror = function () { reject(request.error); };
          request.onblocked = function () { reject(new Error("the stored data folder is held by an older page")); };
        });
        StoredFiles.opening.catch(function () { StoredFiles.opening = null; });  // tried again at the next use
      }
      return StoredFiles.opening;
    },
    // Runs work(store) in one transaction; resolves with its request's result once it is done.
    transaction: async function (mode, work) {
      const db = await StoredFiles.open();
      return new Promise(function (resolve, reject) {
        let result;
        const tx = db.transaction([StoredFiles.storeName], mode);
        const request = work(tx.objectStore(StoredFiles.storeName));
        if (request) request.onsuccess = function () { result = request.result; };
        tx.oncomplete = function () { resolve(result); };
        tx.onerror = function () { reject(tx.error); };
        tx.onabort = function () { reject(tx.error || new Error("the store was abandoned")); };
      });
    },
    record: function (path) {
      return { timestamp: new Date(), mode: FS.stat(path).mode, contents: FS.readFile(path) };
    },
    // Every usable record, as [path, bytes]; the damaged ones are only counted.
    loadAll: async function () {
      const files = [];
      let skipped = 0;
      await StoredFiles.transaction("readonly", function (store) {
        const cursor = store.openCursor();
        cursor.onsuccess = function () {
          const at = cursor.result;
          if (!at) return;
          const bytes = StoredFiles.fileBytes(at.key, at.value);
          if (bytes) files.push([at.key, bytes]);
          else if (!StoredFiles.isFolderRecord(at.key, at.value)) skipped++;
          at.continue();
        };
      });
      return { files: files, skipped: skipped };
    },

    // Before the program starts: the folder as stored. The data directory is this folder unless
    // the page chose another.
    loadFolder: function () {
      if (!FS.analyzePath(StoredFiles.folder).exists) FS.mkdir(StoredFiles.folder);
      if (!ENV.ZANDORO_DATA_DIR) ENV.ZANDORO_DATA_DIR = StoredFiles.folder;
      addRunDependency("zandoro-data");
      const reading = StoredFiles.reading || StoredFiles.loadAll();
      StoredFiles.reading = null;
      reading.then(function (loaded) {
        for (let i = 0; i < loaded.files.length; ++i) {
          try {
            StoredFiles.place(loaded.files[i][0], loaded.files[i][1]);
          } catch (error) {
            loaded.skipped++;  // a file where a folder should be, say
          }
        }
        StoredFiles.status.skipped = loaded.skipped;
        if (loaded.skipped > 0) console.warn("zandoro: " + loaded.skipped + " damaged record(s) of the stored data folder skipped");
      }).catch(function (error) {
        console.warn("zandoro: cannot read the stored data folder: " + error);
      }).finally(function () { removeRunDependency("zandoro-data"); });
    },

    trouble: function (error) {
      StoredFiles.status.storageErrors++;
      console.warn("zandoro: cannot store the data folder: " + error);
      if (Module.onStorageTrouble) Module.onStorageTrouble(error);
    },
    // A change of the folder, reported by the engine.
    changed: function (path, change) {
      const kept = StoredFiles.keptPath(path);
      if (kept === null) {
        if (path.startsWith(StoredFiles.folder + "/")) console.warn("zandoro: " + path + " is too deep in the data folder to be kept");
        return;
      }
      StoredFiles.status.saves++;
      StoredFiles.written.add(kept);
      StoredFiles.pending.set(kept, change);
      if (StoredFiles.unloading) StoredFiles.storeNowOrLater();
      else StoredFiles.storePending();
    },
    // Stores the pending changes, one at a time, in order; a failure keeps the rest for later.
    storePending: function () {
      StoredFiles.storing = StoredFiles.storing.then(async function () {
        const target = StoredFiles.status.saves;
        const changes = Array.from(StoredFiles.pending.entries());
        for (let i = 0; i < changes.length; ++i) {
          const path = changes[i][0], change = StoredFiles.pending.get(path);  // the latest change
          if (!change) continue;
          StoredFiles.pending.delete(path);
          let record = null;
          if (change === "write") {
            try {
              record = StoredFiles.record(path);
            } catch (error) {
              continue;  // gone again: its removal follows
            }
          }
          StoredFiles.inFlight.set(path, change);
          try {
            await StoredFiles.transaction("readwrite", function (store) {
              return record ? store.put(record, path) : store.delete(path);
            });
            StoredFiles.inFlight.delete(path);
          } catch (error) {
            StoredFiles.inFlight.delete(path);
            if (!StoredFiles.pending.has(path)) StoredFiles.pending.set(path, change);
            StoredFiles.trouble(error);
            return;
          }
        }
        if (StoredFiles.pending.size === 0) StoredFiles.status.synced = Math.max(StoredFiles.status.synced, target);
      }).catch(StoredFiles.trouble);
      return StoredFiles.storing;
    },
    // For a page being unloaded: every pending change at once, without waiting for one another;
    // false when the folder's database is not open.
    storeNowOrLater: function () {
      const changes = Array.from(StoredFiles.pending.entries());
      for (let i = 0; i < changes.length && StoredFiles.opened; ++i) {
        const path = changes[i][0], change = changes[i][1];
        try {
          const tx = StoredFiles.opened.transaction([StoredFiles.storeName], "readwrite");
          const store = tx.objectStore(StoredFiles.storeName);
          if (change === "write" && FS.analyzePath(path).exists) store.put(StoredFiles.record(path), path);
          else store.delete(path);
          if (tx.commit) tx.commit();
          StoredFiles.pending.delete(path);
        } catch (error) {
          StoredFiles.trouble(error);
        }
      }
      if (StoredFiles.pending.size > 0) StoredFiles.storePending();
    },

    // A page going away gets no more turns and no time for a store under way to finish (the
    // run a hidden page entered waits for its turn when the page then closes): the updates
    // waiting for their turn run now, merged with what this tab last saw, and what was being
    // stored is stored again, all at once.
    leaveNow: function () {
      const waiting = Array.from(StoredFiles.waitingTurns);
      StoredFiles.waitingTurns.clear();
      waiting.forEach(function (number) { Module._zandoro_shared_run(number); });
      StoredFiles.inFlight.forEach(function (change, path) {
        if (!StoredFiles.pending.has(path)) StoredFiles.pending.set(path, change);
      });
      if (StoredFiles.pending.size > 0) StoredFiles.storeNowOrLater();
    },

    // Turns at a shared file with the other tabs of this origin: under one lock they all share,
    // the stored copy is put in place, the game merges its own rows in and the result is stored
    // before the lock is let go.
    takeTurn: function (path, work) {
      if (navigator.locks) return navigator.locks.request("zandoro " + path, work);
      return work();  // no Web Locks (a page not served securely): no turns across tabs
    },
    update: function (number, path) {
      StoredFiles.shared[number] = path;
      // A page being unloaded has no time to wait for its turn: the game merges with what this
      // tab last saw, and the result is stored at once.
      if (StoredFiles.unloading) {
        Module._zandoro_shared_run(number);
        return;
      }
      StoredFiles.waitingTurns.add(number);
      StoredFiles.takeTurn(path, async function () {
        if (!StoredFiles.waitingTurns.has(number)) return;  // run already, as the page went
        try {
          const stored = StoredFiles.fileBytes(path, await StoredFiles.transaction("readonly", function (store) {
            return store.get(path);
          }));
          if (stored) StoredFiles.place(path, stored);
        } catch (error) {
          console.warn("zandoro: cannot read the stored " + path + ": " + error);  // merged with this tab's copy
        }
        if (!StoredFiles.waitingTurns.delete(number)) return;
        Module._zandoro_shared_run(number);
        await StoredFiles.storePending();
      });
    },

    // A tab coming back into sight looks again at what the others stored meanwhile: a shared
    // file the game has read is merged by the game; a file this tab never changed is replaced by
    // the stored copy, or removed when the store no longer has it, as a fresh load would find it.
    lookAgain: async function () {
      let stored;
      try {
        stored = (await StoredFiles.loadAll()).files;
      } catch (error) {
        return;
      }
      const storedPaths = new Set();
      for (let i = 0; i < stored.length; ++i) {
        const path = stored[i][0], bytes = stored[i][1];
        storedPaths.add(path);
        const mine = FS.analyzePath(path).exists ? FS.readFile(path) : null;
        if (mine && mine.length === bytes.length && mine.every(function (b, at) { return b === bytes[at]; })) continue;
        const number = StoredFiles.shared.indexOf(path);
        if (number >= 0) Module._zandoro_shared_changed(number);
        else if (!StoredFiles.written.has(path)) {
          try {
            StoredFiles.place(path, bytes);
          } catch (error) {
            console.warn("zandoro: cannot take the stored " + path + ": " + error);
          }
        }
      }
      StoredFiles.taken.forEach(function (path) {
        if (storedPaths.has(path) || StoredFiles.written.has(path) || StoredFiles.shared.indexOf(path) >= 0) return;
        StoredFiles.taken.delete(path);
        try {
          FS.unlink(path);
        } catch (error) {}  // gone already
      });
    },
  },

  zandoro_stored_written__deps: ["$StoredFiles"],
  zandoro_stored_written: function (path) { StoredFiles.changed(UTF8ToString(path), "write"); },
  zandoro_stored_removed__deps: ["$StoredFiles"],
  zandoro_stored_removed: function (path) { StoredFiles.changed(UTF8ToString(path), "remove"); },
  zandoro_shared_update__deps: ["$StoredFiles"],
  zandoro_shared_update: function (number, path) { StoredFiles.update(number, UTF8ToString(path)); },
  zandoro_shared_watch__deps: ["$StoredFiles"],
  zandoro_shared_watch: function (number, path) { StoredFiles.shared[number] = UTF8ToString(path); },
};

mergeInto(LibraryManager.library, LibraryStoredFiles);
