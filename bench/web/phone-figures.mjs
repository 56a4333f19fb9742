#!/usr/bin/env node
// The phone web app's figures, in one run, on a phone's screen (844 x 390 at 3 device pixels a
// CSS pixel, touch):
//   start to the first drawn frame from the service worker's cache, offline (5 reloads);
//   frame CPU time with the CPU slowed 4x (DevTools throttling) while the bot plays: the time
//   each animation frame's callback runs on the page's thread, its 99th percentile.
// node bench/web/phone-figures.mjs [--seconds S]   (needs scripts/build-web)
import { rmSync } from "node:fs";
import { drivenPage } from "../../tests/web/driven.mjs";
import { firstFrame, landscape, pageCopy, phoneBrowser, phonePage, scriptUrl, site, sleep } from "../../tests/web/phone.mjs";

const secondsArg = process.argv.indexOf("--seconds");
const seconds = secondsArg > 0 ? Number(process.argv[secondsArg + 1]) : 30;
const sorted = (values) => [...values].sort((a, b) => a - b);
const percentile = (values, p) => sorted(values)[Math.min(values.length - 1, Math.floor(values.length * p))];

const s = await site(pageCopy());
const chromium = await phoneBrowser();
try {
  const { page } = await phonePage(chromium.browser, s.base, landscape);
  await firstFrame(page);
  await page.waitForFunction(() => window.zandoro.serviceWorker === "ready" && navigator.serviceWorker.controller !== null,
                             { timeout: 30000 });
  await s.stop();
  const starts = [];
  for (let i = 0; i < 5; ++i) {
    await page.reload();
    starts.push(await firstFrame(page));
  }
  console.log(`offline start to the first drawn frame: median ${percentile(starts, 0.5).toFixed(0)} ms, ` +
              `slowest ${Math.max(...starts).toFixed(0)} ms (${starts.map((v) => v.toFixed(0)).join(", ")})`);
  await page.close();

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
} finally {
  await chromium.close();
  await s.close();
  rmSync(s.dir, { recursive: true, force: true });
}
