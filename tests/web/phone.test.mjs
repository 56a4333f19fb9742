// The page as a phone game: sharp and letterboxed on a phone's screen with buttons a thumb can
// hit, played by touch to game over, installable (manifest and icons), and playing offline from
// the service worker's cache, which a new build replaces whole.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { drivenPage } from "./driven.mjs";
import { createHash } from "node:crypto";
import { readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import {
  button, firstFrame, hide, landscape, meanColour, output, pageCopy, phoneBrowser, phonePage, phones, scriptUrl,
  site, sleep, tap, tapButton,
} from "./phone.mjs";
import { scratchDir } from "./harness.mjs";

// The screenshots of the phone layouts, to look at (ZANDORO_PHONE_SHOTS keeps them).
const shots = process.env.ZANDORO_PHONE_SHOTS || scratchDir();

let chromium;
before(async () => { chromium = await phoneBrowser(); });
after(async () => { await chromium.close(); });

async function withSite(fn, options) {
  const s = await site(pageCopy(options));
  try {
    return await fn(s);
  } finally {
    await s.close();
    rmSync(s.dir, { recursive: true, force: true });
  }
}

// Every screen a player meets, by its marker line: start, help, about, the run, game over (the
// run ends by itself: nobody jumps) and the Twitter dialog.
const tour = `wait 1
print StartScreen
wait 2
click StartScreen/HelpButton
wait 0.5
print HelpScreen
wait 2
click HelpScreen/AboutButton
wait 0.5
print AboutScreen
wait 2
click AboutScreen/OKButton
wait 0.5
click HelpScreen/DoneButton
wait 0.5
click StartScreen/PlayButton
wait 0.5
print RunDisplay
wait-active RestartScreen 120
wait 0.5
print RestartScreen
wait 2
click RestartScreen/TwitterButton
wait 0.5
print TwitterScreen
wait 60
`;

function apart(a, b) {
  const dx = Math.max(a.x - (b.x + b.width), b.x - (a.x + a.width));
  const dy = Math.max(a.y - (b.y + b.height), b.y - (a.y + a.height));
  return Math.max(dx, dy);
}

for (const name of ["412x915 sideways in a tab", "390x844 sideways in a tab"]) {
  test(`${name}: every button of every screen is 48 CSS px high and 8 apart; Play again is clear of the share buttons`, async () => {
    await withSite(async (s) => {
      const viewport = phones[name];
      const { page, problems } = await phonePage(chromium.browser, scriptUrl(s.base, tour), viewport);
      await firstFrame(page);
      const screens = {};
      for (const marker of ["StartScreen", "HelpScreen", "AboutScreen", "RunDisplay", "RestartScreen", "TwitterScreen"]) {
        await output(page, `${marker} active=1`, 120000);
        screens[marker] = await page.evaluate(() => window.zandoro.buttons());
      }
      for (const [screen, buttons] of Object.entries(screens)) {
        assert.ok(buttons.length > 0, `${screen} shows buttons`);
        for (const b of buttons) assert.ok(b.height >= 48, `${screen}: ${b.path} is ${b.height.toFixed(1)} CSS px high`);
        for (let i = 0; i < buttons.length; i++)
          for (let j = i + 1; j < buttons.length; j++) {
            const gap = apart(buttons[i], buttons[j]);
            assert.ok(gap >= 8, `${screen}: ${buttons[i].path} and ${buttons[j].path} are ${gap.toFixed(1)} CSS px apart`);
          }
      }
      const over = Object.fromEntries(screens.RestartScreen.map((b) => [b.path.split("/")[1], b]));
      for (const share of ["FacebookButton", "TwitterButton"])
        assert.ok(apart(over.RestartButton, over[share]) > 20, `${share} is more than 20 px from Play again`);
      assert.deepEqual(problems, []);
      await page.close();
    });
  });
}

test("held sideways the canvas is the largest 16:9 box at the device's pixels, beside it the scene's backdrop", async () => {
  await withSite(async (s) => {
    for (const name of ["412x915 sideways", "390x844 sideways", "390x844 sideways in a tab"]) {
      const viewport = phones[name];
      const { page, problems } = await phonePage(chromium.browser, s.base, viewport);
      await firstFrame(page);
      await sleep(500);
      const fit = await page.evaluate(() => {
        const r = Module.canvas.getBoundingClientRect();
        return { canvas: [Module.canvas.width, Module.canvas.height], rect: [r.left, r.top, r.width, r.height],
                 scroll: [document.scrollingElement.scrollWidth, document.scrollingElement.scrollHeight],
                 turn: getComputedStyle(document.getElementById("turn-screen")).display };
      });
      const { width: w, height: h, deviceScaleFactor: ratio } = viewport;
      const pictureWidth = Math.min(w, (h * 16) / 9);
      assert.ok(Math.abs(fit.rect[2] - pictureWidth) < 1 && Math.abs(fit.rect[3] - pictureWidth * 9 / 16) < 1,
                `${name}: a 16:9 canvas as wide as fits: ${fit.rect}`);
      assert.ok(Math.abs(fit.rect[0] - (w - pictureWidth) / 2) < 1, `${name}: centred: ${fit.rect}`);
      assert.ok(Math.abs(fit.canvas[0] - fit.rect[2] * ratio) <= 1 && Math.abs(fit.canvas[1] - fit.rect[3] * ratio) <= 1,
                `${name}: the device's pixels: ${fit.canvas}`);
      assert.deepEqual(fit.scroll, [w, h], `${name}: nothing to scroll`);
      // The art is drawn at the resolution the picture shows it: 720 design pixels of height
      // over the canvas's device pixels.
      if (name === "412x915 sideways" || name === "390x844 sideways") {
        const detail = await page.evaluate(() => window.zandoro.artDetail());
        assert.ok(Math.abs(detail - fit.canvas[1] / 720) < 0.01, `${name}: art drawn at ${detail} texels a design pixel`);
      }
      assert.equal(fit.turn, "none", `${name}: nothing asks to turn a phone held sideways`);
      // Left of the picture: sky above, then the ground below, as the picture has them.
      const bar = Math.floor(fit.rect[0]) - 4;
      const sky = await meanColour(page, { x: 0, y: 2, width: bar, height: h * 0.3 });
      const ground = await meanColour(page, { x: 0, y: h * 0.8, width: bar, height: h * 0.18 });
      assert.ok(sky[2] > 150 && sky[2] > sky[0] + 60, `${name}: sky beside the picture: ${sky}`);
      assert.ok(ground[0] > 120 && ground[0] > ground[2] + 50, `${name}: ground beside the picture: ${ground}`);
      assert.deepEqual(problems, []);
      await page.close();
    }
  });
});

test("nothing of the game lies under a notch or a home bar: the canvas and the turn screen's text keep to the safe area", async () => {
  await withSite(async (s) => {
    const cases = [
      { name: "390x844 sideways", insets: { left: 47, right: 0, top: 0, bottom: 21 } },
      { name: "390x844 upright", insets: { left: 0, right: 0, top: 47, bottom: 34 } },
    ];
    for (const { name, insets } of cases) {
      const viewport = phones[name];
      const { page, problems } = await phonePage(chromium.browser, "about:blank", viewport);
      const cdp = await page.target().createCDPSession();
      await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets });
      await page.goto(s.base);
      await firstFrame(page);
      await sleep(500);
      const safe = { left: insets.left, top: insets.top, right: viewport.width - insets.right, bottom: viewport.height - insets.bottom };
      const boxes = await page.evaluate(() => {
        const rect = (e) => { const r = e.getBoundingClientRect(); return { left: r.left, top: r.top, right: r.right, bottom: r.bottom }; };
        const turn = document.getElementById("turn-screen");
        return { canvas: rect(Module.canvas), turnShown: getComputedStyle(turn).display !== "none",
                 text: [...turn.querySelectorAll("h1, p")].map(rect) };
      });
      const inside = (r) => r.left >= safe.left - 0.5 && r.top >= safe.top - 0.5 && r.right <= safe.right + 0.5 && r.bottom <= safe.bottom + 0.5;
      if (boxes.turnShown) {
        for (const r of boxes.text) assert.ok(inside(r), `${name}: the turn screen's text ${JSON.stringify(r)} inside ${JSON.stringify(safe)}`);
      } else {
        assert.ok(inside(boxes.canvas), `${name}: the canvas ${JSON.stringify(boxes.canvas)} inside ${JSON.stringify(safe)}`);
        // Still the largest 16:9 box there.
        const width = Math.min(safe.right - safe.left, (safe.bottom - safe.top) * 16 / 9);
        assert.ok(Math.abs(boxes.canvas.right - boxes.canvas.left - width) < 1, `${name}: ${JSON.stringify(boxes.canvas)}`);
      }
      await cdp.detach();
      assert.deepEqual(problems, []);
      await page.close();
    }
  });
});

test("upright a phone shows only a legible screen that asks to turn it; taps on it reach no button", async () => {
  await withSite(async (s) => {
    for (const name of ["412x915 upright", "390x844 upright"]) {
      const script = "wait 1\nprint StartScreen\nwait 4\nprint StartScreen\n";
      const { page, problems } = await phonePage(chromium.browser, scriptUrl(s.base, script), phones[name]);
      await firstFrame(page);
      await output(page, "StartScreen active=1");
      const turn = await page.evaluate(() => {
        const screen = document.getElementById("turn-screen");
        const r = screen.getBoundingClientRect();
        const sizes = [...screen.querySelectorAll("h1, p")].map((e) => parseFloat(getComputedStyle(e).fontSize));
        return { display: getComputedStyle(screen).display, rect: [r.left, r.top, r.width, r.height],
                 sizes, text: screen.innerText, covers: document.elementFromPoint(innerWidth / 2, innerHeight / 2) === screen ||
                   screen.contains(document.elementFromPoint(innerWidth / 2, innerHeight / 2)) };
      });
      assert.equal(turn.display, "flex", name);
      assert.deepEqual(turn.rect, [0, 0, phones[name].width, phones[name].height], `${name}: over the whole screen`);
      assert.ok(turn.covers, `${name}: nothing of the game takes a tap`);
      assert.match(turn.text, /Turn your phone/);
      assert.ok(Math.min(...turn.sizes) >= 18, `${name}: legible text: ${turn.sizes}`);
      // A tap where the Play button lies under it starts nothing.
      const play = await button(page, "StartScreen/PlayButton");
      await tap(page, play.x + play.width / 2, play.y + play.height / 2);
      const after = await page.waitForFunction(() => window.zandoro.output.filter((l) => l.startsWith("StartScreen")).length === 2,
                                               { timeout: 15000, polling: 100 });
      assert.ok(after);
      const lines = await page.evaluate(() => window.zandoro.output.filter((l) => l.startsWith("StartScreen")));
      assert.ok(lines.every((l) => l.startsWith("StartScreen active=1")), `the start screen stays: ${lines}`);
      await page.screenshot({ path: join(shots, `${name.replace(/ /g, "-")}.png`) });
      assert.deepEqual(problems, []);
      await page.close();
    }
  });
});

test("upright, the game under the turn screen is not drawn; turned sideways, it is drawn again at once", async () => {
  await withSite(async (s) => {
    const { page, problems } = await phonePage(chromium.browser, "about:blank", phones["390x844 upright"]);
    await page.evaluateOnNewDocument(() => {
      window.draws = 0;
      for (const proto of [WebGLRenderingContext.prototype, WebGL2RenderingContext.prototype]) {
        const draw = proto.drawArrays;
        proto.drawArrays = function (...args) { window.draws++; return draw.apply(this, args); };
      }
    });
    await page.goto(scriptUrl(s.base, "wait 1\nprint StartScreen\nwait 600\n"));
    await firstFrame(page);
    await output(page, "StartScreen active=1");
    const frames = await page.evaluate(() => new Promise((done) => {
      let count = 0;
      const next = () => (++count < 30 ? requestAnimationFrame(next) : done(count));
      requestAnimationFrame(next);
    }));
    assert.equal(frames, 30, "the page's frames go on");
    assert.equal(await page.evaluate(() => window.draws), 0, "nothing drawn under the turn screen");
    await page.setViewport(landscape);
    await page.waitForFunction(() => window.draws > 0, { timeout: 5000, polling: 50 });
    // The picture is the scene again: the start screen's Play button over the desert.
    await button(page, "StartScreen/PlayButton");
    const sky = await meanColour(page, { x: 300, y: 20, width: 40, height: 20 });
    assert.ok(sky[2] > sky[0], `sky above the start screen: ${sky}`);
    assert.deepEqual(problems, []);
    await page.close();
  });
});

test("a frame of play draws the scene and the run's display in a few draws, from a few shared textures", async () => {
  await withSite(async (s) => {
    const { page, problems } = await phonePage(chromium.browser, "about:blank", landscape);
    await page.evaluateOnNewDocument(() => {
      window.frameDraws = [];
      window.frameTextures = [];
      let draws = 0, counting = false;
      const textures = new Set();
      for (const proto of [WebGLRenderingContext.prototype, WebGL2RenderingContext.prototype]) {
        const draw = proto.drawArrays, bind = proto.bindTexture;
        proto.drawArrays = function (...args) { if (counting) draws++; return draw.apply(this, args); };
        proto.bindTexture = function (target, texture) { if (counting) textures.add(texture); return bind.call(this, target, texture); };
      }
      const request = window.requestAnimationFrame.bind(window);
      window.requestAnimationFrame = (callback) => request((time) => {
        counting = window.counting === true;
        draws = 0;
        textures.clear();
        callback(time);
        if (counting) { window.frameDraws.push(draws); window.frameTextures.push(textures.size); }
        counting = false;
      });
    });
    await page.goto(scriptUrl(s.base, "wait 0.5\nclick StartScreen/PlayButton\nautoplay on\nwait 600\n"));
    await firstFrame(page);
    await page.waitForFunction(() => window.zandoro.wakeLock === "held", { timeout: 30000 });
    await sleep(1500);
    await page.evaluate(() => { window.counting = true; });
    await page.waitForFunction(() => window.frameDraws.length >= 30, { timeout: 20000, polling: 100 });
    const { draws, textures } = await page.evaluate(() => ({ draws: window.frameDraws.slice(0, 30), textures: window.frameTextures.slice(0, 30) }));
    const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
    // The sky, the backdrop's layers, the ground, the runner, what comes at it and the score and
    // buttons are thirty-odd pictures: with a texture each they were 13 draws or more.
    assert.ok(median(draws) <= 8, `draws a frame: ${draws}`);
    assert.ok(Math.max(...textures) <= 3, `textures bound a frame: ${textures}`);
    assert.deepEqual(problems, []);
    await page.close();
  });
});

test("taps by touch play a run to game over, with the screen kept on during the run", async () => {
  await withSite(async (s) => {
    const script = "wait-inactive StartScreen 60\nprint StartScreen\nwait-active RestartScreen 120\nprint RestartScreen/Text\n";
    const { page, problems } = await phonePage(chromium.browser, scriptUrl(s.base, script), landscape);
    await firstFrame(page);
    await tapButton(page, "StartScreen/PlayButton");
    await output(page, "StartScreen active=0");
    await page.waitForFunction(() => window.zandoro.wakeLock !== "off", { timeout: 5000 });
    assert.equal(await page.evaluate(() => window.zandoro.wakeLock), "held", "the screen is kept on during the run");
    // Jumps now and then, until the runner hits a wall; in the left half, where the game-over
    // screen has no button (a tap landing as it opens would press Watch or Best runs).
    let over = null;
    for (let i = 0; i < 200 && over === null; i++) {
      await tap(page, 250, 200);
      await sleep(400);
      over = await page.evaluate(() => window.zandoro.output.find((l) => l.startsWith("RestartScreen/Text")) || null);
    }
    assert.ok(over, "the run ended in game over");
    assert.match(over, /Your score \(level\)/);
    assert.equal(await page.evaluate(() => window.zandoro.wakeLock), "off", "the screen may dim after the run");
    await button(page, "RestartScreen/RestartButton");
    assert.deepEqual(problems, []);
    await page.close();
  });
});

test("a finger's touch shows in the next drawn frame: the button under it is pressed at once", async () => {
  await withSite(async (s) => {
    const page = await drivenPage(chromium.browser);
    await page.setViewport(landscape);
    // Counts the animation frames and, once armed, reads one pixel of the canvas after a frame
    // has drawn (a WebGL canvas can be read only in the task that drew it).
    await page.evaluateOnNewDocument(() => {
      const probe = window.tapProbe = { frames: 0, touchFrame: -1, armed: 0, samples: [], x: 0, y: 0 };
      const request = window.requestAnimationFrame.bind(window);
      let reader = null;
      window.requestAnimationFrame = (callback) => request((time) => {
        callback(time);
        probe.frames++;
        if (probe.armed === 0) return;
        probe.armed--;
        reader = reader || new OffscreenCanvas(1, 1).getContext("2d", { willReadFrequently: true });
        reader.drawImage(document.getElementById("canvas"), probe.x, probe.y, 1, 1, 0, 0, 1, 1);
        probe.samples.push({ frame: probe.frames, rgb: Array.from(reader.getImageData(0, 0, 1, 1).data.slice(0, 3)) });
      });
      window.addEventListener("touchstart", () => { probe.touchFrame = probe.frames; probe.armed = 2; }, true);
    });
    await page.goto(s.base);
    await firstFrame(page);
    await sleep(500);
    // A point of the Play button away from its caption; its colour before the touch.
    const play = await button(page, "StartScreen/PlayButton");
    const x = play.x + play.width / 2, y = play.y + play.height / 4;
    await page.evaluate((px, py) => {
      Object.assign(window.tapProbe, { x: Math.round(px * devicePixelRatio), y: Math.round(py * devicePixelRatio), armed: 1 });
    }, x, y);
    await page.waitForFunction(() => window.tapProbe.samples.length === 1);
    const cdp = await page.target().createCDPSession();
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x, y, id: 1 }] });
    await page.waitForFunction(() => window.tapProbe.samples.length === 3);
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    await cdp.detach();
    const probe = await page.evaluate(() => window.tapProbe);
    const [before, next] = probe.samples;
    assert.equal(next.frame, probe.touchFrame + 1, "sampled right after the touch");
    assert.ok(next.rgb.every((c, i) => c < before.rgb[i] * 0.9), `pressed in the next frame: ${JSON.stringify(probe.samples)}`);
    await page.close();
  });
});

test("the manifest parses with an id, its icons (one maskable) and screenshots at their sizes", async () => {
  await withSite(async (s) => {
    const { page, problems } = await phonePage(chromium.browser, s.base, landscape);
    await firstFrame(page);
    const cdp = await page.target().createCDPSession();
    const { url, errors, data } = await cdp.send("Page.getAppManifest");
    await cdp.detach();
    assert.equal(url, `${s.base}manifest.webmanifest`);
    assert.deepEqual(errors, []);
    const manifest = JSON.parse(data);
    assert.equal(manifest.display, "fullscreen");
    assert.equal(manifest.orientation, "landscape");
    assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
    assert.ok(manifest.name && manifest.short_name && manifest.start_url);
    assert.equal(new URL(manifest.id, url).href, s.base, "the id names the page");
    const declared = manifest.icons.map((icon) => `${icon.sizes} ${icon.purpose}`).sort();
    assert.deepEqual(declared, ["192x192 any", "512x512 any", "512x512 maskable"]);
    const icons = [...manifest.icons.map((icon) => ({ src: icon.src, size: Number(icon.sizes.split("x")[0]) })),
                   { src: await page.evaluate(() => document.querySelector("link[rel=apple-touch-icon]").getAttribute("href")), size: 180 }];
    // A maskable icon is cut to a circle (or any shape) inside its tile: the tile is art to the
    // edges, and the picture (its ground line and the runner) sits inside the safe circle.
    const maskable = manifest.icons.find((icon) => icon.purpose === "maskable");
    const corners = await page.evaluate(async (src) => {
      const image = new Image();
      image.src = src;
      await image.decode();
      const canvas = new OffscreenCanvas(image.naturalWidth, image.naturalHeight);
      const context = canvas.getContext("2d");
      context.drawImage(image, 0, 0);
      const n = image.naturalWidth - 1;
      return [[0, 0], [n, 0], [0, n], [n, n]].map(([x, y]) => context.getImageData(x, y, 1, 1).data[3]);
    }, maskable.src);
    assert.deepEqual(corners, [255, 255, 255, 255], "the maskable tile is opaque to its corners");
    for (const shot of manifest.screenshots) {
      const [w, h] = shot.sizes.split("x").map(Number);
      const size = await page.evaluate(async (src) => {
        const image = new Image();
        image.src = src;
        await image.decode();
        return [image.naturalWidth, image.naturalHeight];
      }, shot.src);
      assert.deepEqual(size, [w, h], shot.src);
      assert.equal(shot.form_factor, "wide");
      assert.ok(shot.label, `${shot.src} has a label`);
    }
    assert.ok(manifest.screenshots.length >= 1);
    for (const icon of icons) {
      const measured = await page.evaluate(async (src) => {
        const image = new Image();
        image.src = src;
        await image.decode();
        // The art fills the tile: its middle is opaque and not one flat colour.
        const canvas = new OffscreenCanvas(image.naturalWidth, image.naturalHeight);
        const context = canvas.getContext("2d");
        context.drawImage(image, 0, 0);
        const middle = context.getImageData(0, image.naturalHeight / 2, image.naturalWidth, 1).data;
        const colours = new Set();
        let opaque = true;
        for (let i = 0; i < middle.length; i += 4) {
          colours.add(middle[i] * 65536 + middle[i + 1] * 256 + middle[i + 2]);
          if (i > middle.length / 4 && i < middle.length * 3 / 4 && middle[i + 3] < 255) opaque = false;
        }
        return { width: image.naturalWidth, height: image.naturalHeight, colours: colours.size, opaque };
      }, icon.src);
      assert.equal(measured.width, icon.size, icon.src);
      assert.equal(measured.height, icon.size, icon.src);
      assert.ok(measured.opaque && measured.colours > 20, `${icon.src} shows the art: ${JSON.stringify(measured)}`);
    }
    assert.deepEqual(problems, []);
    await page.close();
  });
});

async function offlineCopy(page) {
  await page.waitForFunction(() => window.zandoro.serviceWorker === "ready", { timeout: 30000 });
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000 });
}

test("offline: after one visit the page starts and plays from the service worker's cache with no server", async () => {
  await withSite(async (s) => {
    const { page, problems } = await phonePage(chromium.browser, s.base, landscape);
    await firstFrame(page);
    await offlineCopy(page);
    await s.stop();
    const script = "wait 0.5\nclick StartScreen/PlayButton\nautoplay on\nwait 5\nprint RunDisplay/ScoreText\n";
    await page.goto(scriptUrl(s.base, script));
    await firstFrame(page);
    const score = await output(page, "RunDisplay/ScoreText", 60000);
    assert.match(score, /^RunDisplay\/ScoreText active=1 text=Score: \d+/);
    assert.ok(Number(/Score: (\d+)/.exec(score)[1]) > 0, score);
    assert.deepEqual(problems, []);
    await page.close();
  });
});

test("each build is one cache, filled whole from the build's files; other builds' caches are deleted", async () => {
  await withSite(async (s) => {
    const page = await drivenPage(chromium.browser);
    await page.setViewport(landscape);
    // An older build's cache, there before this build's worker takes over.
    await page.evaluateOnNewDocument(() => { caches.open("zandoro-0123456789abcdef"); });
    await page.goto(s.base);
    await firstFrame(page);
    await offlineCopy(page);
    const build = JSON.parse(/^const BUILD = (.*);$/m.exec(readFileSync(join(s.dir, "sw.js"), "utf8"))[1]);
    const cached = await page.evaluate(async () => {
      const names = await caches.keys();
      const cache = await caches.open(names[0]);
      const files = {};
      for (const request of await cache.keys()) {
        const bytes = new Uint8Array(await (await cache.match(request)).arrayBuffer());
        files[new URL(request.url).pathname] = Array.from(new Uint8Array(await crypto.subtle.digest("SHA-256", bytes)));
      }
      return { names, files };
    });
    assert.deepEqual(cached.names, [`zandoro-${build.hash}`]);
    const expected = {};
    for (const file of build.files) {
      const name = file === "./" ? "index.html" : file;
      expected[file === "./" ? "/" : `/${file}`] = Array.from(createHash("sha256").update(readFileSync(join(s.dir, name))).digest());
    }
    assert.deepEqual(cached.files, expected);
    await page.close();
  });
});

test("a new build is fetched when the page goes out of sight and replaces the old one whole on the next visit", async () => {
  await withSite(async (s) => {
    const marker = () => window.zandoroSettings.build;
    const first = await phonePage(chromium.browser, s.base, landscape);
    await firstFrame(first.page);
    await offlineCopy(first.page);
    const oldCaches = await first.page.evaluate(() => caches.keys());
    assert.equal(oldCaches.length, 1);

    // A new build deployed (another settings file, so another hash) while the old one is played;
    // the player switches to another app.
    const next = pageCopy({ settings: { build: "new" } });
    s.serve(next);
    const elsewhere = await drivenPage(chromium.browser);
    await elsewhere.bringToFront();
    await first.page.waitForFunction(async () => (await navigator.serviceWorker.getRegistration()).waiting !== null,
                                     { timeout: 30000, polling: 200 });
    // The open page still is the old build, all of it; the new one waits in a cache of its own.
    assert.equal(await first.page.evaluate(marker), undefined);
    assert.equal(await first.page.evaluate(() => caches.keys().then((k) => k.length)), 2);
    await first.page.close();
    await elsewhere.close();
    await sleep(500);

    const second = await phonePage(chromium.browser, s.base, landscape);
    await firstFrame(second.page);
    assert.equal(await second.page.evaluate(marker), "new");
    const now = await second.page.evaluate(async () => {
      const names = await caches.keys();
      const cache = await caches.open(names[0]);
      return { names, settings: await (await cache.match("settings.js")).text() };
    });
    assert.equal(now.names.length, 1, "the old build's cache is gone");
    assert.notEqual(now.names[0], oldCaches[0]);
    assert.equal(now.settings, readFileSync(join(next, "settings.js"), "utf8"));
    assert.deepEqual([...first.problems, ...second.problems], []);
    await second.page.close();
    rmSync(next, { recursive: true, force: true });
  });
});

test("an installed game tells of a new build when it is ready, and the next start takes it though an old window is still open", async () => {
  await withSite(async (s) => {
    const marker = () => window.zandoroSettings.build;
    const first = await phonePage(chromium.browser, s.base, landscape);
    await firstFrame(first.page);
    await offlineCopy(first.page);
    const notice = () => {
      const n = document.getElementById("update-notice");
      return n.hidden ? null : { text: n.innerText, height: n.querySelector("button").getBoundingClientRect().height };
    };
    assert.equal(await first.page.evaluate(notice), null, "no notice without a new build");
    s.serve(pageCopy({ settings: { build: "new" } }));
    const show = await hide(first.page, chromium.browser);
    await first.page.waitForFunction(async () => (await navigator.serviceWorker.getRegistration()).waiting !== null,
                                     { timeout: 30000, polling: 200 });
    await show();
    const told = await first.page.waitForFunction(notice, { timeout: 10000, polling: 100 }).then((h) => h.jsonValue());
    assert.match(told.text, /new version is ready/);
    assert.ok(told.height >= 48, `its button is ${told.height} px high`);

    // The old window stays open (as an installed app's often does); a new start takes the new build.
    // The next start takes it: at once when the waiting build takes over within the start's wait;
    // when it takes longer (a busy machine), that start goes on with the old build and the one
    // after takes the new.
    const startOf = async () => {
      const next = await phonePage(chromium.browser, s.base, landscape);
      await next.page.waitForFunction(() => window.zandoro && window.zandoro.firstFrameMs > 0,
                                      { timeout: 60000, polling: 200 });
      return next;
    };
    let second = await startOf();
    if (await second.page.evaluate(marker) !== "new") {
      const late = await second.page.evaluate(() => window.zandoro.firstFrameMs);
      console.log(`the waiting build took over after the start's wait (first frame at ${late} ms): the next start`);
      await second.page.close();
      await first.page.waitForFunction(async () => (await navigator.serviceWorker.getRegistration()).waiting === null,
                                       { timeout: 60000, polling: 200 });
      second = await startOf();
    }
    assert.equal(await second.page.evaluate(marker), "new");
    assert.equal(await first.page.evaluate(marker), undefined, "the old window keeps its own build");
    const names = await second.page.evaluate(() => caches.keys());
    assert.equal(names.length, 1, "the old build's cache is gone");
    assert.deepEqual([...first.problems, ...second.problems], []);
    await second.page.close();
    await first.page.close();
    rmSync(s.dir, { recursive: true, force: true });
  });
});

// A file missing, or one that is not the build's (changed after the build was stamped: the
// server answers with it, but a cache of it would mix two builds).
const brokenBuilds = [
  { name: "a file missing", spoil: (dir) => rmSync(join(dir, "icon-512.png")) },
  { name: "a file changed after stamping", spoil: (dir) => writeFileSync(join(dir, "settings.js"), "window.zandoroSettings = {};\n") },
];
for (const broken of brokenBuilds) {
  test(`a build with ${broken.name} leaves no cache: the install fails whole and the page plays from the network`, async () => {
    await withSite(async (s) => {
      broken.spoil(s.dir);
      const script = "wait 0.5\nclick StartScreen/PlayButton\nwait 1\nprint RunDisplay\n";
      const { page } = await phonePage(chromium.browser, scriptUrl(s.base, script), landscape);
      await firstFrame(page);
      assert.match(await output(page, "RunDisplay"), /^RunDisplay active=1/);
      await page.waitForFunction(async () => (await navigator.serviceWorker.getRegistration()) === undefined ||
                                              (await navigator.serviceWorker.getRegistration()).active === null,
                                 { timeout: 30000, polling: 200 });
      await sleep(1000);
      assert.deepEqual(await page.evaluate(() => caches.keys()), []);
      assert.equal(await page.evaluate(() => navigator.serviceWorker.controller), null);
      await page.close();
    });
  });
}
