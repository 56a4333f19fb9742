// The page's loading bar (runs before the program starts): the share of the program's bytes that
// have arrived, the wasm module and the data package (the fonts) together. The build writes their
// sizes on the bar (scripts/weigh-web-page.mjs); the bytes are counted as they arrive, decoded.
// After the first frame it gives the game the page's idle time for what that frame did not need.
(function () {
  "use strict";
  const page = window.zandoro;
  const bar = document.getElementById("progress");
  const wasmBytes = bar ? Number(bar.dataset.wasmBytes) || 0 : 0;
  const dataBytes = bar ? Number(bar.dataset.dataBytes) || 0 : 0;
  const arrived = { wasm: 0, data: 0 };  // bytes of each
  page.progress = [];                    // each share shown, for the page's tests

  function show() {
    const total = wasmBytes + dataBytes;
    if (!bar || total <= 0) return;
    const share = Math.min(1, (Math.min(arrived.wasm, wasmBytes) + Math.min(arrived.data, dataBytes)) / total);
    bar.value = share;
    bar.setAttribute("aria-valuetext", Math.round(share * 100) + " per cent loaded");
    page.progress.push(share);
  }

  // The data package reports "Downloading data... (loaded/total)" in the bytes its request sees.
  Module.setStatus = (text) => {
    const counts = /\((\d+)\/(\d+)\)/.exec(text);
    if (!counts || Number(counts[2]) <= 0) return;
    arrived.data = (Number(counts[1]) / Number(counts[2])) * dataBytes;
    show();
  };

  // The wasm module: fetched here so that its bytes can be counted on a copy of the stream while
  // the browser compiles the module from the response itself (which keeps the browser's cache of
  // the compiled module working).
  Module.instantiateWasm = (imports, receive) => {
    fetch("zandoro.wasm", { credentials: "same-origin" }).then((response) => {
      if (!response.ok) throw new Error("zandoro.wasm: HTTP " + response.status);
      const reader = response.clone().body.getReader();
      const count = () => reader.read().then(({ done, value }) => {
        if (done) return;
        arrived.wasm += value.byteLength;
        show();
        return count();
      });
      count().catch(() => {});
      return WebAssembly.instantiateStreaming(response, imports);
    }).then((result) => receive(result.instance, result.module), (error) => {
      console.error("zandoro: the game could not load: " + error);
      const status = document.getElementById("status-text");
      if (status) status.textContent = "The game could not load. Reload the page to try again.";
    });
    return {};
  };

  // What the first screen did not need (the rest of the art, the sounds) is made in the time the
  // frames leave idle, a little at a time: ready before the game needs it, and in no frame. A
  // thread its frames keep busy has no idle time: then a few ms between frames, ten times a second.
  // An idle period may offer up to 50 ms; a slice takes at most SliceMs of it, so that a phone's
  // CPU, a few times slower, still finds it short of a long task (and a tap is answered at once).
  const BusyMs = 8;
  const SliceMs = 10;
  function makeWaiting(deadline) {
    const idle = deadline && !deadline.didTimeout ? Math.min(deadline.timeRemaining() - 1, SliceMs) : 0;
    if (Module._zandoro_make_waiting(idle >= 1 ? idle : BusyMs)) whenIdle();
  }
  function whenIdle() {
    if (typeof requestIdleCallback === "function") requestIdleCallback(makeWaiting, { timeout: 100 });
    else setTimeout(makeWaiting, 100);
  }
  // The page's icon and manifest wait for the first frame too (index.html names neither until
  // then): the browser fetches icons for both.
  function nameIconAndManifest() {
    const icon = document.querySelector("link[rel=icon]");
    if (icon) icon.href = "icon-192.png";
    if (document.querySelector("link[rel=manifest]")) return;
    const manifest = document.createElement("link");
    manifest.rel = "manifest";
    manifest.href = "manifest.webmanifest";
    document.head.appendChild(manifest);
  }
  const firstFrame = Module.onFirstFrame;
  Module.onFirstFrame = () => {
    if (firstFrame) firstFrame();
    nameIconAndManifest();
    whenIdle();
  };

  // Once the data package is in, its share is whole even when its request counted other bytes.
  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => { arrived.data = dataBytes; show(); });
})();
