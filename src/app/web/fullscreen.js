// Full screen for the page (runs before the program starts): the page's own button, and f11.
// Browsers grant full screen only inside the player's gesture, so both ask for it in their own
// event handlers; the game's f11, which SDL would only pass on at the next event, never sees the
// key. The whole page goes full screen, so its text box and hints stay over the game.
(function () {
  "use strict";
  const page = window.zandoro;
  const button = document.getElementById("fullscreen");
  const root = document.documentElement;
  page.fullscreenRequests = 0;

  function toggle() {
    if (document.fullscreenElement) { document.exitFullscreen().catch(() => {}); return; }
    page.fullscreenRequests++;
    root.requestFullscreen({ navigationUI: "hide" }).catch((error) => {
      console.warn("zandoro: no full screen: " + error.message);
    });
  }

  // The button shows where the page may go full screen (not an iPhone's Safari, not a frame).
  if (button && document.fullscreenEnabled) {
    button.hidden = false;
    button.addEventListener("click", (event) => { event.stopPropagation(); toggle(); });
    // A press on the button is not a jump.
    for (const type of ["pointerdown", "pointerup", "mousedown", "mouseup", "touchstart", "touchend"])
      button.addEventListener(type, (event) => event.stopPropagation());
    button.addEventListener("keydown", (event) => event.stopPropagation());
    document.addEventListener("fullscreenchange", () => {
      const label = document.fullscreenElement ? "Leave full screen" : "Full screen";
      button.setAttribute("aria-label", label);
      button.title = label;
    });
  }

  // Ahead of SDL's own key handling on the window, which would only ask at the next key.
  window.addEventListener("keydown", (event) => {
    if (event.key !== "F11" || event.repeat || !document.fullscreenEnabled) return;
    if (document.activeElement && document.activeElement.id === "text-input") return;
    event.preventDefault();
    event.stopImmediatePropagation();
    toggle();
  }, true);
  window.addEventListener("keyup", (event) => {
    if (event.key === "F11") { event.preventDefault(); event.stopImmediatePropagation(); }
  }, true);
})();
