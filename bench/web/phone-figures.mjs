#!/usr/bin/env node
// The phone web app's figures, in one run, on a phone's screen (844 x 390 at 3 device pixels a
// CSS pixel, touch), the CPU slowed 4x (DevTools throttling) unless said:
//   first visit to the first drawn frame, online, nothing cached (5 loads, a fresh profile each);
//   start to the first drawn frame from the service worker's cache, offline (5 reloads);
//   frame CPU time while the bot plays: the time each animation frame's callback runs on the
//   page's thread, its 99th percentile;
//   tap to visible jump: animation frames from a finger's touch to the first frame that shows the
//   runner higher (the canvas read after each frame), CPU not slowed.
// node bench/web/phone-figures.mjs [--seconds S] [--starts-only] [--blank]   (needs scripts/build-web)
//   --starts-only  the two start figures only
//   --touched      the two start figures waited for through puppeteer's page functions, which act
//                  as the user would (the method before the untouched wait): the page then opens
//                  its sound device in its first frame
//   --blank        the two start figures of a page without the game (bench/web/blank-page: a WebGL
//                  context for a canvas of the game's size, cleared each frame, kept offline by the
//                  game's service worker): the floor this machine and method put under them
import { copyFileSync, cpSync, mkdtempSync, rmSync } from "node:fs";
import { execFileSync } from "node:child_process";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { drivenPage } from "../../tests/web/driven.mjs";
import { untouchedFirstFrame } from "./untouched-first-frame.mjs";
import { firstFrame, landscape, pageCopy, phoneBrowser, phonePage, scriptUrl, site, sleep } from "../../tests/web/phone.mjs";


const secondsArg = process.argv.indexOf("--seconds");
const seconds = secondsArg > 0 ? Number(process.argv[secondsArg + 1]) : 30;
const sorted = (values) => [...values].sort((a, b) => a - b);
const percentile = (values, p) => sorted(values)[Math.min(values.length - 1, Math.floor(values.length * p))];

const slowed = async (page, rate = 4) => {
  const cdp = await page.target().createCDPSession();
  await cdp.send("Emulation.setCPUThrottlingRate", { rate });
  return cdp;
};
const report = (what, values) => console.log(`${what}: median ${percentile(values, 0.5).toFixed(0)} ms, ` +
  `slowest ${Math.max(...values).toFixed(0)} ms (${values.map((v) => v.toFixed(0)).join(", ")})`);

const blank = process.argv.includes("--blank");
// The start figures wait without acting on the page, as a visitor's first frame comes.
const startFrame = process.argv.includes("--touched") ? firstFrame : untouchedFirstFrame;
const startsOnly = blank || process.argv.includes("--starts-only");
function blankPage() {
  const here = dirname(fileURLToPath(import.meta.url));
  const dir = mkdtempSync(join(tmpdir(), "zandoro-blank-"));
  cpSync(join(here, "blank-page"), dir, { recursive: true });
  copyFileSync(join(here, "../../src/app/web/sw.js"), join(dir, "sw.js"));
  execFileSync("node", [join(here, "../../scripts/stamp-web-page.mjs"), dir], { stdio: "ignore" });
  return dir;
}

const s = await site(blank ? blankPage() : pageCopy());
try {
  const online = [];
  for (let i = 0; i < 5; ++i) {
    const fresh = await phoneBrowser();
    const page = await drivenPage(fresh.browser);
    await page.setViewport(landscape);
    await slowed(page);
    await page.goto(s.base);
    online.push(await startFrame(page, 60000));
    await fresh.close();
  }
  report("first visit online to the first drawn frame, CPU slowed 4x", online);
} catch (error) {
  await s.close();
  throw error;
}

const chromium = await phoneBrowser();
try {
  const { page } = await phonePage(chromium.browser, s.base, landscape);
  await firstFrame(page);
  await page.waitForFunction(() => window.zandoro.serviceWorker === "ready" && navigator.serviceWorker.controller !== null,
                             { timeout: 30000 });
  await s.stop();
  const cdpOffline = await slowed(page);
  const starts = [];
  for (let i = 0; i < 5; ++i) {
    await page.reload();
    starts.push(await startFrame(page, 60000));
  }
  report("offline start to the first drawn frame from the cache, CPU slowed 4x", starts);
  await cdpOffline.send("Emulation.setCPUThrottlingRate", { rate: 1 });
  await page.close();
  await s.start();
  if (startsOnly) {
    await chromium.close();
    await s.close();
    process.exit(0);
  }

  // Each animation frame's callback timed on the page's thread (the game's whole frame: input,
  // logic, physics, drawing calls, audio).
  const played = await drivenPage(chromium.browser);
  await played.setViewport(landscape);
  await played.evaluateOnNewDocument(() => {
    window.frameTimes = [];
    const request = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => request((time) => {
      const start = performance.now();
      callback(time);
      if (window.zandoroPlaying) window.frameTimes.push(performance.now() - start);
    });
  });
  const cdp = await played.target().createCDPSession();
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
  await played.goto(scriptUrl(s.base, `wait 0.5\nclick StartScreen/PlayButton\nautoplay on\nwait ${seconds}\nprint RunDisplay/ScoreText\n`));
  await firstFrame(played, 60000);
  await played.waitForFunction(() => window.zandoro.wakeLock !== "off" || window.zandoro.output.length > 0, { timeout: 30000 });
  await played.evaluate(() => { window.zandoroPlaying = true; });
  await played.waitForFunction(() => window.zandoro.output.some((l) => l.startsWith("RunDisplay/ScoreText")),
                               { timeout: (seconds + 60) * 1000, polling: 500 });
  const times = await played.evaluate(() => window.frameTimes);
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 1 });
  const fps = times.length / seconds;
  console.log(`frame CPU time, CPU slowed 4x, ${seconds} s of the bot's play (${times.length} frames, ${fps.toFixed(0)} a second): ` +
              `median ${percentile(times, 0.5).toFixed(2)} ms, 99th percentile ${percentile(times, 0.99).toFixed(2)} ms, ` +
              `slowest ${Math.max(...times).toFixed(2)} ms`);
  await played.close();

  // Tap to visible jump: after each animation frame, the topmost row of the runner's poncho red
  // in a strip of the canvas around the runner; a tap's frame count ends at the first frame
  // that shows it two device pixels higher.
  const jumps = [];
  for (let run = 0; run < 3; ++run) {
    const watched = await drivenPage(chromium.browser);
    await watched.setViewport(landscape);
    await watched.evaluateOnNewDocument(() => {
      // No full screen on the first tap: its resize would pause the run.
      Object.defineProperty(document, "fullscreenEnabled", { value: false });
      const probe = window.jumpProbe = { frames: 0, tops: [], touches: [] };
      const request = window.requestAnimationFrame.bind(window);
      let reader = null;
      window.requestAnimationFrame = (callback) => request((time) => {
        callback(time);
        probe.frames++;
        const canvas = document.getElementById("canvas");
        if (!canvas || canvas.width === 0) return;
        // The runner stands about 28 to 33 % across the picture, between 40 and 72 % down.
        const x = Math.round(canvas.width * 0.28), w = Math.round(canvas.width * 0.05);
        const y = Math.round(canvas.height * 0.2), h = Math.round(canvas.height * 0.52);
        // Made again when the canvas's size changes: the page's first frames (an early script's
        // own animation frame among them) come before the canvas has the game's size.
        if (!reader || reader.canvas.width !== w || reader.canvas.height !== h)
          reader = new OffscreenCanvas(w, h).getContext("2d", { willReadFrequently: true });
        reader.clearRect(0, 0, w, h);
        reader.drawImage(canvas, x, y, w, h, 0, 0, w, h);
        const data = reader.getImageData(0, 0, w, h).data;
        let top = -1;
        for (let row = 0; row < h && top < 0; row++)
          for (let col = 0; col < w; col++) {
            const i = (row * w + col) * 4;
            if (data[i] > 180 && data[i + 1] < 80 && data[i + 2] < 70) { top = row; break; }
          }
        probe.tops.push(top);
      });
      window.addEventListener("touchstart", () => { probe.touches.push(probe.frames); }, true);
    });
    await watched.goto(scriptUrl(s.base, "wait 0.3\nclick StartScreen/PlayButton\nwait 60\n"));
    await firstFrame(watched, 60000);
    await watched.waitForFunction(() => window.zandoro.wakeLock !== "off", { timeout: 30000, polling: 50 });
    await sleep(300);
    const wcdp = await watched.target().createCDPSession();
    for (let i = 0; i < 3; ++i) {
      await wcdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: 600, y: 250, id: 1 }] });
      await sleep(40);
      await wcdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
      await sleep(900);
    }
    await wcdp.detach();
    const probe = await watched.evaluate(() => window.jumpProbe);
    for (const touched of probe.touches) {
      const before = probe.tops[touched - 1];
      if (before < 0) continue;
      const shown = probe.tops.findIndex((top, frame) => frame >= touched && top >= 0 && top < before - 2);
      if (shown >= 0) jumps.push(shown - touched + 1);
    }
    await watched.close();
  }
  console.log(`tap to visible jump: ${jumps.length} taps, frames from the touch to the first frame that shows the jump: ` +
              `${jumps.join(", ")} (median ${percentile(jumps, 0.5)})`);
} finally {
  await chromium.close();
  await s.close();
  rmSync(s.dir, { recursive: true, force: true });
}
