#!/usr/bin/env node
// Where the page's time goes while the bot plays (844 x 390 at 3 device pixels a CSS pixel,
// touch, CPU slowed 4x): a DevTools CPU profile of SECONDS of play, the functions with the most
// time of their own, in all, inside the animation frames (under emscripten's main loop runner)
// and inside the sound feed (the blocks sent to the worklet, between frames).
// node bench/web/frame-profile.mjs [SECONDS]   (ZANDORO_WEB_PAGE names a page linked with
// --profiling-funcs for the game's function names:
//   emcmake cmake -S . -B build-web/game -DCMAKE_EXE_LINKER_FLAGS=--profiling-funcs)
import { rmSync } from "node:fs";
import { drivenPage } from "../../tests/web/driven.mjs";
import { firstFrame, landscape, pageCopy, phoneBrowser, scriptUrl, site, sleep } from "../../tests/web/phone.mjs";

const seconds = Number(process.argv[2] || 15);
const s = await site(pageCopy());
const chromium = await phoneBrowser();
let profile, frames;
try {
  const page = await drivenPage(chromium.browser);
  await page.setViewport(landscape);
  await page.evaluateOnNewDocument(() => {
    window.frameWork = 0;
    window.frameCount = 0;
    const request = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => request((time) => {
      const start = performance.now();
      callback(time);
      if (!window.measuring) return;
      window.frameWork += performance.now() - start;
      window.frameCount++;
    });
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
  await page.evaluate(() => { window.measuring = true; });
  await sleep(seconds * 1000);
  frames = await page.evaluate(() => { window.measuring = false; return { count: window.frameCount, work: window.frameWork }; });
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
const under = (id, root) => {
  for (let at = id; at !== undefined; at = parentOf.get(at)) if (byId.get(at).callFrame.functionName === root) return true;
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
for (const [title, root, top] of [["all", null, 10], ["inside the frames", "Browser_mainLoop_runner", 25], ["the sound feed", "sendBlock", 10]]) {
  const { times, sum } = selfTimes(root);
  console.log(`== ${title}: ${sum.toFixed(0)} ms sampled`);
  for (const [name, ms] of [...times].sort((a, b) => b[1] - a[1]).slice(0, top))
    console.log(`${(100 * ms / sum).toFixed(1).padStart(5)} %  ${name}`);
}
