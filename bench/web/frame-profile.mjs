#!/usr/bin/env node
// Where the page's time goes while the bot plays (844 x 390 at 3 device pixels a CSS pixel,
// touch, CPU slowed 4x): a DevTools CPU profile of SECONDS of play, the functions with the most
// time of their own, in all, inside the animation frames (under emscripten's main loop runner)
// and inside the sound feed (the blocks sent to the worklet, between frames); then the slowest
// hundredth and twentieth of the frames as the page timed them, and what their samples landed in.
// With --callers NAME, also which functions the samples inside NAME (and what it calls) were
// called from, inside the frames.
// node bench/web/frame-profile.mjs [SECONDS] [--callers NAME]   (ZANDORO_WEB_PAGE names a page linked with
// --profiling-funcs for the game's function names:
//   emcmake cmake -S . -B build-web/game -DCMAKE_EXE_LINKER_FLAGS=--profiling-funcs)
import { rmSync } from "node:fs";
import { drivenPage } from "../../tests/web/driven.mjs";
import { firstFrame, landscape, pageCopy, phoneBrowser, scriptUrl, site, sleep } from "../../tests/web/phone.mjs";

const seconds = Number(process.argv[2] > 0 ? process.argv[2] : 15);
const callersAt = process.argv.indexOf("--callers");
const callersOf = callersAt > 0 ? process.argv[callersAt + 1] : null;
const s = await site(pageCopy());
const chromium = await phoneBrowser();
let profile, frames;
try {
  const page = await drivenPage(chromium.browser);
  await page.setViewport(landscape);
  await page.evaluateOnNewDocument(() => {
    window.frameWork = 0;
    window.frameCount = 0;
    window.frameSpans = [];
    const request = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => request((time) => {
      const start = performance.now();
      callback(time);
      if (!window.measuring) return;
      const end = performance.now();
      window.frameWork += end - start;
      window.frameCount++;
      window.frameSpans.push([start, end]);
    });
    // Sets the profile's clock against the page's: the profile's first sample inside this spin
    // comes within a sampling interval of the time it returns.
    window.zandoroClockMark = function zandoroClockMark() {
      const start = performance.now();
      while (performance.now() - start < 20) {}
      return start;
    };
  });
  const cdp = await page.target().createCDPSession();
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
  await page.goto(scriptUrl(s.base, `wait 0.5\nclick StartScreen/PlayButton\nautoplay on\nwait ${seconds + 600}\n`));
  await firstFrame(page, 60000);
  await page.waitForFunction(() => window.zandoro.wakeLock === "held", { timeout: 30000 });
  await sleep(1000);
  await cdp.send("Profiler.enable");
  await cdp.send("Profiler.setSamplingInterval", { interval: 200 });
  await cdp.send("Profiler.start");
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 1 });
  const mark = await page.evaluate(() => window.zandoroClockMark());
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
  await page.evaluate(() => { window.measuring = true; });
  await sleep(seconds * 1000);
  frames = await page.evaluate(() => { window.measuring = false; return { count: window.frameCount, work: window.frameWork, spans: window.frameSpans }; });
  frames.mark = mark;
  ({ profile } = await cdp.send("Profiler.stop"));
} finally {
  await chromium.close();
  await s.close();
  rmSync(s.dir, { recursive: true, force: true });
}

const byId = new Map(profile.nodes.map((node) => [node.id, node]));
const parentOf = new Map();
for (const node of profile.nodes) for (const child of node.children || []) parentOf.set(child, node.id);
const nameOf = (node) => (node.callFrame.functionName || `(${node.callFrame.url.split("/").pop() || "anonymous"})`).slice(0, 90);
// root: a function's name, or a list of names (the sound feed's entry was named otherwise before).
const under = (id, root) => {
  const roots = [].concat(root);
  for (let at = id; at !== undefined; at = parentOf.get(at)) if (roots.includes(byId.get(at).callFrame.functionName)) return true;
  return false;
};
// Each sample's own time, by the function it landed in, for the samples under root (all when null).
function selfTimes(root) {
  const times = new Map();
  let sum = 0;
  for (let i = 0; i < profile.samples.length; ++i) {
    if (root && !under(profile.samples[i], root)) continue;
    const ms = (profile.timeDeltas[i + 1] || 0) / 1000;
    const name = nameOf(byId.get(profile.samples[i]));
    times.set(name, (times.get(name) || 0) + ms);
    sum += ms;
  }
  return { times, sum };
}
console.log(`${seconds} s profiled at 4x: ${frames.count} frames, ${frames.work.toFixed(0)} ms of frame work`);
for (const [title, root, top] of [["all", null, 10], ["inside the frames", "Browser_mainLoop_runner", 25], ["the sound feed", ["playedBlocks", "sendBlock"], 10]]) {
  const { times, sum } = selfTimes(root);
  console.log(`== ${title}: ${sum.toFixed(0)} ms sampled`);
  for (const [name, ms] of [...times].sort((a, b) => b[1] - a[1]).slice(0, top))
    console.log(`${(100 * ms / sum).toFixed(1).padStart(5)} %  ${name}`);
}

// The page's frames set against the profile's clock.
const sampleTimes = [];
for (let i = 0, t = profile.startTime; i < profile.samples.length; ++i) sampleTimes.push((t += profile.timeDeltas[i]) / 1000);
const markAt = profile.samples.findIndex((id) => under(id, "zandoroClockMark"));
const offset = sampleTimes[markAt] - frames.mark;
const spans = [...frames.spans].sort((a, b) => (b[1] - b[0]) - (a[1] - a[0]));
for (const share of [0.01, 0.05]) {
  const slowest = spans.slice(0, Math.max(1, Math.ceil(spans.length * share)));
  const slowTimes = new Map();
  let slowSum = 0;
  for (let i = 0; i < profile.samples.length; ++i) {
    const at = sampleTimes[i] - offset;
    if (!slowest.some(([start, end]) => at >= start && at < end)) continue;
    const ms = (profile.timeDeltas[i + 1] || 0) / 1000;
    const name = nameOf(byId.get(profile.samples[i]));
    slowTimes.set(name, (slowTimes.get(name) || 0) + ms);
    slowSum += ms;
  }
  const took = slowest.map(([a, b]) => b - a);
  console.log(`== the slowest ${slowest.length} of ${spans.length} frames (${took[took.length - 1].toFixed(1)}-${took[0].toFixed(1)} ms, ` +
              `${took.reduce((x, y) => x + y, 0).toFixed(0)} ms in all): ${slowSum.toFixed(0)} ms sampled`);
  for (const [name, ms] of [...slowTimes].sort((a, b) => b[1] - a[1]).slice(0, 20))
    console.log(`${(100 * ms / slowSum).toFixed(1).padStart(5)} %  ${name}`);
}

if (callersOf) {
  // The caller is the first function above the outermost call of callersOf.
  const callers = new Map();
  let sum = 0;
  for (let i = 0; i < profile.samples.length; ++i) {
    if (!under(profile.samples[i], "Browser_mainLoop_runner")) continue;
    let caller = null;
    for (let at = profile.samples[i]; at !== undefined; at = parentOf.get(at)) {
      if (byId.get(at).callFrame.functionName !== callersOf) continue;
      const parent = parentOf.get(at);
      caller = parent === undefined ? "(none)" : nameOf(byId.get(parent));
    }
    if (!caller) continue;
    const ms = (profile.timeDeltas[i + 1] || 0) / 1000;
    callers.set(caller, (callers.get(caller) || 0) + ms);
    sum += ms;
  }
  console.log(`== ${callersOf} inside the frames, by caller: ${sum.toFixed(0)} ms sampled`);
  for (const [name, ms] of [...callers].sort((a, b) => b[1] - a[1]).slice(0, 15))
    console.log(`${(100 * ms / sum).toFixed(1).padStart(5)} %  ${name}`);
}
