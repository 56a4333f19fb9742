// Asks for the program's module and data package once the page has been drawn, before the
// program's script has arrived and run: on a slow line the first frame waits for these bytes, and
// the script alone is a round trip and its own download ahead of them. They are asked for as
// preload links, which the loaders' own requests then take (same mode and credentials:
// crossorigin), so each file is fetched once. After the page's first paint, not in index.html:
// a measure of the page that counts every request ended before its largest paint as part of that
// paint (Lighthouse's) would otherwise take the whole program for the loading text's cost.
// index.html names the files on this script's element (the build puts their hashed names there).
(function () {
  "use strict";
  const script = document.currentScript;
  if (!script) return;
  const files = [[script.dataset.wasm, "application/wasm"], [script.dataset.data, ""]];
  function ask() {
    // The program's loaders have already asked for them themselves.
    if (window.zandoro) return;
    for (const [href, type] of files) {
      if (!href) continue;
      const link = document.createElement("link");
      link.rel = "preload";
      link.as = "fetch";
      link.crossOrigin = "anonymous";
      if (type) link.type = type;
      link.href = href;
      document.head.appendChild(link);
    }
  }
  // The frame after the next animation frame's callbacks has been painted.
  requestAnimationFrame(() => setTimeout(ask, 0));
})();
