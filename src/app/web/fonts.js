// The game's whole faces (runs before the program starts). The first frame draws with a small cut
// of each face, packed with the program, that holds what the first screens show; the whole faces
// (every character a player may type or a server may send) are files of their own, asked for
// once that frame is drawn, so that nothing competes with the program's own bytes on a slow line.
// Until they are in, a character the cut lacks draws as a box and is drawn again once they are.
// A face that fails to arrive is asked for again a few times, and once more when the browser
// comes back online; the cut stays in use meanwhile.
(function () {
  "use strict";
  const page = window.zandoro;
  // The names are the build's (scripts/name-web-page.mjs hashes them); the paths are where the
  // game takes them from (engine/web/PageFonts).
  const faces = [{ name: "DejaVuSans.ttf", path: "/page-fonts/DejaVuSans.ttf" },
                 { name: "DejaVuSans-Bold.ttf", path: "/page-fonts/DejaVuSans-Bold.ttf" }];
  const RetryMs = [1000, 3000, 9000];
  page.wholeFonts = "waiting";  // then "loading", "in" or "failed", for the page's tests
  page.wholeFontsTries = 0;

  function fetchFace(face) {
    return fetch(face.name, { credentials: "same-origin" }).then((response) => {
      if (!response.ok) throw new Error(face.name + ": HTTP " + response.status);
      return response.arrayBuffer();
    });
  }

  function take(retry) {
    page.wholeFonts = "loading";
    page.wholeFontsTries += 1;
    Promise.all(faces.map(fetchFace)).then((files) => {
      FS.mkdirTree("/page-fonts");
      files.forEach((bytes, i) => FS.writeFile(faces[i].path, new Uint8Array(bytes)));
      if (!Module._zandoro_take_whole_fonts()) throw new Error("the whole faces would not open");
      page.wholeFonts = "in";
      if (page.useGameFace) page.useGameFace(faces[0].path);
    }).catch((error) => {
      if (retry < RetryMs.length) {
        setTimeout(() => take(retry + 1), RetryMs[retry]);
        return;
      }
      page.wholeFonts = "failed";
      console.warn("zandoro: the game's whole faces did not arrive: " + error);
      window.addEventListener("online", () => take(RetryMs.length), { once: true });
    });
  }

  const firstFrame = Module.onFirstFrame;
  Module.onFirstFrame = () => {
    if (firstFrame) firstFrame();
    take(0);
  };
})();
