// The floor under the phone's start figures: a page with no game, which makes a WebGL context
// for a canvas of the game's size at the device's pixels, clears it each animation frame and
// keeps itself for offline use with the game's own service worker. It reports what the figure
// scripts read of the game (window.zandoro.firstFrameMs, .serviceWorker).
(function () {
  "use strict";
  const page = { firstFrameMs: 0, serviceWorker: "none" };
  window.zandoro = page;
  const canvas = document.getElementById("canvas");
  const box = canvas.getBoundingClientRect();
  canvas.width = Math.round(box.width * devicePixelRatio);
  canvas.height = Math.round(box.height * devicePixelRatio);
  const gl = canvas.getContext("webgl2", { antialias: false, alpha: false });
  function frame() {
    gl.clearColor(0.16, 0.38, 0.73, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    if (page.firstFrameMs === 0) {
      page.firstFrameMs = performance.now();
      if ("serviceWorker" in navigator) {
        navigator.serviceWorker.register("sw.js").then(() => navigator.serviceWorker.ready)
          .then(() => { page.serviceWorker = "ready"; }, () => { page.serviceWorker = "failed"; });
      }
    }
    requestAnimationFrame(frame);
  }
  requestAnimationFrame(frame);
})();
