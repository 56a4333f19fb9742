// The page as a phone game: sharp and letterboxed on a phone's screen with buttons a thumb can
// hit, played by touch to game over, installable (manifest and icons), and playing offline from
// the service worker's cache, which a new build replaces whole.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { drivenPage } from "./driven.mjs";
import { createHash } from "node:crypto";
import { readFileSync, rmSync } from "node:fs";
import { join } from "node:path";
import {
  button, firstFrame, landscape, output, pageCopy, phoneBrowser, phonePage, portrait, scriptUrl, site, sleep, tap,
  tapButton,
} from "./phone.mjs";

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

// The share of black pixels in a column or row band of the page (CSS pixels), from a screenshot.
async function blackShare(page, { x, y, width, height }) {
  return page.evaluate(async (shot, box) => {
    const image = new Image();
    image.src = "data:image/png;base64," + shot;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const scale = image.width / window.innerWidth;
    const data = context.getImageData(Math.round(box.x * scale), Math.round(box.y * scale),
                                      Math.round(box.width * scale), Math.round(box.height * scale)).data;
    let black = 0;
    for (let i = 0; i < data.length; i += 4) if (data[i] < 8 && data[i + 1] < 8 && data[i + 2] < 8) black++;
    return black / (data.length / 4);
  }, await page.screenshot({ encoding: "base64" }), { x, y, width, height });
}

test("on a phone the canvas has the device's pixels, the picture is letterboxed to 16:9, and every button is 48 CSS px high held sideways", async () => {
  await withSite(async (s) => {
    const script = `wait 1
print StartScreen
wait 3
click StartScreen/HelpButton
wait 0.5
print HelpScreen
wait 3
click HelpScreen/AboutButton
wait 0.5
print AboutScreen
wait 3
click AboutScreen/OKButton
wait 0.5
click HelpScreen/DoneButton
wait 0.5
click StartScreen/PlayButton
autoplay on
wait 0.5
print RunDisplay
wait 3
`;
    // The bot keeps the run going: the pause button below pauses a run, not the seconds after a death.
    const { page, problems } = await phonePage(chromium.browser, scriptUrl(s.base, script), landscape);
    await firstFrame(page);
    const seen = new Map();
    for (const marker of ["StartScreen", "HelpScreen", "AboutScreen", "RunDisplay"]) {
      await output(page, `${marker} active=1`).catch(async (error) => {
        throw new Error(`${error.message}: ${JSON.stringify(await page.evaluate(() => window.zandoro.errors))}`);
      });
      for (const b of await page.evaluate(() => window.zandoro.buttons())) seen.set(b.path, b);
    }
    for (const path of ["StartScreen/PlayButton", "StartScreen/HelpButton", "HelpScreen/DoneButton",
                        "AboutScreen/OKButton", "RunDisplay/PauseButton", "RunDisplay/MuteButton", "RunDisplay/HelpButton"])
      assert.ok(seen.has(path), `${path} was shown`);
    for (const b of seen.values()) assert.ok(b.height >= 48, `${b.path} is ${b.height} CSS px high`);

    const fit = await page.evaluate(() => {
      const r = Module.canvas.getBoundingClientRect();
      return { canvas: [Module.canvas.width, Module.canvas.height], rect: [r.left, r.top, r.width, r.height],
               scroll: [document.scrollingElement.scrollWidth, document.scrollingElement.scrollHeight],
               hint: getComputedStyle(document.getElementById("turn-hint")).display };
    });
    assert.deepEqual(fit.canvas, [844 * 3, 390 * 3], "drawn at the device's pixels");
    assert.deepEqual(fit.rect, [0, 0, 844, 390], "the canvas fills the screen");
    assert.deepEqual(fit.scroll, [844, 390], "nothing to scroll");
    assert.equal(fit.hint, "none", "no hint to turn a phone held sideways");
    // 16:9 in 844 x 390 is 693 wide: black bars of 75 px left and right, the picture between.
    assert.ok(await blackShare(page, { x: 0, y: 0, width: 70, height: 390 }) > 0.99, "left bar");
    assert.ok(await blackShare(page, { x: 774, y: 0, width: 70, height: 390 }) > 0.99, "right bar");
    assert.ok(await blackShare(page, { x: 80, y: 0, width: 684, height: 390 }) < 0.05, "the picture");

    // Turned upright: the picture keeps its shape, 390 x 219 between bars above and below, and a hint.
    await page.setViewport(portrait);
    await page.waitForFunction(() => Module.canvas.width === 390 * 3 && Module.canvas.height === 844 * 3);
    await sleep(300);
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById("turn-hint")).display), "block");
    assert.ok(await blackShare(page, { x: 0, y: 0, width: 390, height: 300 }) > 0.99, "top bar");
    assert.ok(await blackShare(page, { x: 0, y: 320, width: 390, height: 200 }) < 0.05, "the picture");
    assert.ok(await blackShare(page, { x: 0, y: 540, width: 390, height: 200 }) > 0.95, "bottom bar (the hint's text aside)");
    // Still playable upright: the pause button answers a tap.
    await tapButton(page, "RunDisplay/PauseButton");
    await button(page, "RunDisplay/PlayButton");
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
    // Jumps now and then, until the runner hits a wall.
    let over = null;
    for (let i = 0; i < 200 && over === null; i++) {
      await tap(page, 600, 200);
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

test("the manifest parses, names the icons at their sizes, and the icons are those sizes", async () => {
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
    const declared = manifest.icons.map((icon) => icon.sizes).sort();
    assert.deepEqual(declared, ["192x192", "512x512"]);
    const icons = [...manifest.icons.map((icon) => ({ src: icon.src, size: Number(icon.sizes.split("x")[0]) })),
                   { src: await page.evaluate(() => document.querySelector("link[rel=apple-touch-icon]").getAttribute("href")), size: 180 }];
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

test("a build with a file missing leaves no cache: the install fails whole and the page plays from the network", async () => {
  await withSite(async (s) => {
    rmSync(join(s.dir, "icon-512.png"));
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
