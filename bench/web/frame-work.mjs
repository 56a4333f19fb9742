#!/usr/bin/env node
// What a frame costs in the page on the phone's screen (844 x 390 at 3 device pixels a CSS
// pixel, touch), the CPU slowed 4x by DevTools unless said:
//   frame work: the time each animation frame's callback runs on the page's thread while the bot
//     plays, its median and 99th percentile, for each of RUNS runs and the median of the runs;
//   the floor: the same figure for a blank page whose frames each spin for the game's median
//     frame time at 1x, which is what the throttling and the machine's load alone make of it;
//   the slowest frames: for each frame at or above the 99th percentile at 4x, the time spent
//     inside WebGL calls and the slowest single call (timed in a run of their own);
//   WebGL: the calls and draws of one frame of play (counted in a run of their own, since
//     counting slows the calls), and of one frame of the start screen as a desktop shows it
//     (1350 x 940 at 1 device pixel a CSS pixel, Lighthouse's desktop window).
// node bench/web/frame-work.mjs [--runs N] [--seconds S] [--rate R]   (needs scripts/build-web;
// ZANDORO_WEB_PAGE names another built page)
import { rmSync } from "node:fs";
import { drivenPage } from "../../tests/web/driven.mjs";
import { firstFrame, landscape, pageCopy, phoneBrowser, scriptUrl, site, sleep } from "../../tests/web/phone.mjs";

const option = (name, fallback) => {
  const at = process.argv.indexOf(name);
  return at > 0 ? Number(process.argv[at + 1]) : fallback;
};
const runs = option("--runs", 3), seconds = option("--seconds", 20), rate = option("--rate", 4);
const sorted = (values) => [...values].sort((a, b) => a - b);
const percentile = (values, p) => sorted(values)[Math.min(values.length - 1, Math.floor(values.length * p))];
const median = (values) => percentile(values, 0.5);

// Times (and, when counting, the WebGL calls of; when splitting, the time inside WebGL calls
// of) each animation frame while window.measuring.
function timeFrames(counting, splitting) {
  window.frameTimes = [];
  window.glCalls = {};
  window.draws = [];
  window.splits = [];
  let inGl = 0, slowest = 0, slowestName = "";
  if (splitting) {
    for (const proto of [WebGLRenderingContext.prototype, WebGL2RenderingContext.prototype]) {
      for (const name of Object.getOwnPropertyNames(proto)) {
        const call = Object.getOwnPropertyDescriptor(proto, name).value;
        if (typeof call !== "function") continue;
        proto[name] = function (...args) {
          const start = performance.now();
          const result = call.apply(this, args);
          const took = performance.now() - start;
          inGl += took;
          if (took > slowest) { slowest = took; slowestName = name; }
          return result;
        };
      }
    }
  }
  if (counting) {
    for (const proto of [WebGLRenderingContext.prototype, WebGL2RenderingContext.prototype]) {
      const isEnabled = proto.isEnabled;  // the count's own question is not one of the game's calls
      for (const name of Object.getOwnPropertyNames(proto)) {
        const call = Object.getOwnPropertyDescriptor(proto, name).value;
        if (typeof call !== "function") continue;
        proto[name] = function (...args) {
          if (window.measuring) {
            window.glCalls[name] = (window.glCalls[name] || 0) + 1;
            if (name === "drawArrays" || name === "drawElements") window.frameDraws.push(isEnabled.call(this, this.BLEND) ? "blended" : "opaque");
          }
          return call.apply(this, args);
        };
      }
    }
  }
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((time) => {
    window.frameDraws = [];
    inGl = slowest = 0;
    const start = performance.now();
    callback(time);
    if (!window.measuring) return;
    window.frameTimes.push(performance.now() - start);
    window.draws.push(window.frameDraws.join(" "));
    if (splitting) window.splits.push({ gl: inGl, slowest, slowestName });
  });
}

const desktop = { width: 1350, height: 940, deviceScaleFactor: 1 };

async function play(browser, base, { counting = false, splitting = false, cpuRate = rate, startScreen = false } = {}) {
  const page = await drivenPage(browser);
  await page.setViewport(startScreen ? desktop : landscape);
  await page.evaluateOnNewDocument(timeFrames, counting, splitting);
  const cdp = await page.target().createCDPSession();
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: cpuRate });
  const script = startScreen ? `wait ${seconds + 600}\n` : `wait 0.5\nclick StartScreen/PlayButton\nautoplay on\nwait ${seconds + 600}\n`;
  await page.goto(scriptUrl(base, script));
  await firstFrame(page, 60000);
  if (!startScreen) await page.waitForFunction(() => window.zandoro.wakeLock === "held", { timeout: 30000 });
  await sleep(startScreen ? 3000 : 1000);
  await page.evaluate(() => { window.measuring = true; });
  await sleep((startScreen ? 2 : seconds) * 1000);
  const seen = await page.evaluate(() => {
    window.measuring = false;
    return { times: window.frameTimes, calls: window.glCalls, draws: window.draws, splits: window.splits };
  });
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 1 });
  await page.close();
  return seen;
}

// How many loop turns make a millisecond here at 1x (measured before any throttling).
async function calibrate(browser) {
  const page = await browser.newPage();
  await page.goto("about:blank");
  const perMs = await page.evaluate(() => {
    let turns = 1e6, took = 0;
    for (;;) {
      const start = performance.now();
      let sum = 0;
      for (let i = 0; i < turns; ++i) sum += Math.sqrt(i);
      took = performance.now() - start;
      if (took > 50 || sum < 0) break;
      turns *= 2;
    }
    return turns / took;
  });
  await page.close();
  return perMs;
}

const s = await site(pageCopy());
const chromium = await phoneBrowser();
try {
  const medians = [], p99s = [];
  for (let run = 0; run < runs; ++run) {
    const { times } = await play(chromium.browser, s.base);
    medians.push(median(times));
    p99s.push(percentile(times, 0.99));
    console.log(`frame work at ${rate}x, run ${run + 1}: ${times.length} frames (${(times.length / seconds).toFixed(0)} a second), ` +
                `median ${median(times).toFixed(2)} ms, 99th percentile ${percentile(times, 0.99).toFixed(2)} ms, slowest ${Math.max(...times).toFixed(2)} ms`);
  }
  console.log(`frame work at ${rate}x, median of ${runs} runs: median ${median(medians).toFixed(2)} ms, 99th percentile ${median(p99s).toFixed(2)} ms`);

  const unslowed = await play(chromium.browser, s.base, { cpuRate: 1 });
  const work = median(unslowed.times);
  console.log(`frame work at 1x: median ${work.toFixed(2)} ms, 99th percentile ${percentile(unslowed.times, 0.99).toFixed(2)} ms`);
  const perMs = await calibrate(chromium.browser);
  const floor = [];
  for (let run = 0; run < runs; ++run) floor.push(percentile(await spin(chromium.browser, work, perMs), 0.99));
  console.log(`the floor: a blank page spinning ${work.toFixed(2)} ms (1x) a frame, at ${rate}x: 99th percentile ${floor.map((v) => v.toFixed(2)).join(", ")} ms (median ${median(floor).toFixed(2)})`);

  // Where the slowest frames go: the time inside WebGL calls, and the single slowest call.
  const split = await play(chromium.browser, s.base, { splitting: true });
  const threshold = percentile(split.times, 0.99);
  const slow = split.times.map((time, i) => ({ time, ...split.splits[i] })).filter((f) => f.time >= threshold);
  const typical = median(split.splits.map((f) => f.gl));
  console.log(`the slowest frames at ${rate}x (${slow.length} at or above the 99th percentile, ${threshold.toFixed(2)} ms; ` +
              `a median frame spends ${typical.toFixed(2)} ms in WebGL calls): ` +
              slow.map((f) => `${f.time.toFixed(1)} ms, ${f.gl.toFixed(1)} in WebGL, slowest ${f.slowestName} ${f.slowest.toFixed(1)}`).join("; "));

  for (const startScreen of [false, true]) {
    const counted = await play(chromium.browser, s.base, { counting: true, cpuRate: 1, startScreen });
    const frames = counted.times.length;
    const calls = Object.values(counted.calls).reduce((a, b) => a + b, 0);
    const top = Object.entries(counted.calls).sort((a, b) => b[1] - a[1]).slice(0, 6)
      .map(([name, count]) => `${name} ${(count / frames).toFixed(1)}`).join(", ");
    const last = counted.draws[counted.draws.length - 1].split(" ");
    const programs = `useProgram ${((counted.calls.useProgram || 0) / frames).toFixed(1)}`;
    console.log(`WebGL a frame ${startScreen ? "of the start screen at 1350 x 940" : "of play"}: ${(calls / frames).toFixed(0)} calls (${top}` +
                `${top.includes("useProgram") ? "" : `, ${programs}`}); a frame's draws: ${last.length}, ` +
                `${last.filter((d) => d === "blended").length} of them blended`);
  }
} finally {
  await chromium.close();
  await s.close();
  rmSync(s.dir, { recursive: true, force: true });
}

// A blank page whose animation frames each do work that takes milliseconds at 1x.
async function spin(browser, milliseconds, perMs) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument((n) => { window.spinsPerMs = n; }, perMs);
  await page.setViewport(landscape);
  await page.goto("about:blank");
  const cdp = await page.target().createCDPSession();
  await cdp.send("Emulation.setCPUThrottlingRate", { rate });
  const times = await page.evaluate((ms, frames) => new Promise((done) => {
    const times = [];
    const frame = () => {
      const start = performance.now();
      let sum = 0;
      for (let i = 0; i < ms * window.spinsPerMs; ++i) sum += Math.sqrt(i);
      times.push(performance.now() - start + (sum < 0 ? 1 : 0));
      if (times.length < frames) requestAnimationFrame(frame); else done(times);
    };
    requestAnimationFrame(frame);
  }), milliseconds, seconds * 30);
  await page.close();
  return times;
}
