#!/usr/bin/env node
// What a new visitor's first drawn frame waits for, from one DevTools trace of a cold load (fresh
// profile): each request before the frame (when it was asked for, when its last byte came, its
// bytes on the wire) and each task of the page's thread over 50 ms with what took most of it.
//   node bench/web/start-trace.mjs phone   the phone of the phone figures (844 x 390 at 3, touch),
//                                          the CPU slowed 4x, the line not throttled
//   node bench/web/start-trace.mjs slow    1.6 Mbit/s with 150 ms latency, the CPU not slowed
//   node bench/web/start-trace.mjs fast    10 Mbit/s with 40 ms latency
//   node bench/web/start-trace.mjs upright Lighthouse's mobile screen (412 x 823 at 1.75, touch, held
//                                          upright), nothing slowed, tasks over 12.5 ms (over 50 ms
//                                          at the 4x its simulation multiplies them by)
//   --after S                              traces S seconds past the first frame too
//   --long MS                              lists the tasks over MS ms (50; 12.5 upright)
//   --profile [TOP]                        a CPU profile of the same start too: the TOP functions
//                                          (40) by their own time and by their time with what they
//                                          call, to the first frame (a page linked with
//                                          --profiling-funcs names the wasm's functions)
//   node bench/web/start-trace.mjs offline the phone started again from the service worker's
//                                          cache with the server away (after one visit and four
//                                          starts, so that the browser may keep the compiled wasm)
// (needs scripts/build-web; ZANDORO_WEB_PAGE names another page folder)
import { writeFileSync } from "node:fs";
import { drivenPage } from "../../tests/web/driven.mjs";
import { untouchedFirstFrame } from "./untouched-first-frame.mjs";
import { firstFrame, landscape, pageCopy, phoneBrowser, site } from "../../tests/web/phone.mjs";

const lines = {
  slow: { latency: 150, downloadThroughput: (1.6e6 / 8), uploadThroughput: (0.75e6 / 8) },
  fast: { latency: 40, downloadThroughput: (10e6 / 8), uploadThroughput: (5e6 / 8) },
};
const mode = process.argv[2] || "phone";
const phone = mode === "phone" || mode === "offline";
// --after S: the trace goes on S seconds past the first frame (the work made in idle time).
const afterArg = process.argv.indexOf("--after");
const afterSeconds = afterArg > 0 ? Number(process.argv[afterArg + 1]) : 0;
const upright = mode === "upright";
const profileArg = process.argv.indexOf("--profile");
const profileTop = profileArg < 0 ? 0 : Number(process.argv[profileArg + 1]) || 40;
// --long MS: the tasks listed are those over MS (50, or 12.5 upright).
const longArg = process.argv.indexOf("--long");
const longMs = longArg > 0 ? Number(process.argv[longArg + 1]) : upright ? 12.5 : 50;
if (!phone && !upright && !lines[mode]) {
  console.error("usage: start-trace.mjs phone|slow|fast|offline|upright [--after S]");
  process.exit(2);
}

const s = await site(pageCopy());
const chromium = await phoneBrowser();
let trace, frameMs, profile;
try {
  const page = await drivenPage(chromium.browser);
  if (phone) await page.setViewport(landscape);
  if (upright) await page.setViewport({ width: 412, height: 823, deviceScaleFactor: 1.75, isMobile: true, hasTouch: true });
  if (mode === "offline") {
    await page.goto(s.base);
    await firstFrame(page);
    await page.waitForFunction(() => window.zandoro.serviceWorker === "ready" && navigator.serviceWorker.controller !== null,
                               { timeout: 30000 });
    await s.stop();
    for (let i = 0; i < 4; ++i) {
      await page.reload();
      await firstFrame(page, 60000);
    }
  }
  const cdp = await page.target().createCDPSession();
  await cdp.send("Network.enable");
  if (phone) await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
  else if (lines[mode]) await cdp.send("Network.emulateNetworkConditions", { offline: false, ...lines[mode] });
  await page.tracing.start({ categories: ["devtools.timeline", "disabled-by-default-devtools.timeline", "v8",
                                          "disabled-by-default-v8.compile", "v8.wasm", "disabled-by-default-v8.wasm.detailed", "loading", "blink.user_timing"] });
  if (profileTop) {
    await cdp.send("Profiler.enable");
    await cdp.send("Profiler.setSamplingInterval", { interval: 200 });
    await cdp.send("Profiler.start");
  }
  if (mode === "offline") await page.reload();
  else await page.goto(s.base);
  // Waited for without acting on the page (see untouched-first-frame.mjs).
  frameMs = await untouchedFirstFrame(page, 120000);
  if (profileTop) profile = (await cdp.send("Profiler.stop")).profile;
  // ZANDORO_PROFILE_FILE keeps the CPU profile, for DevTools (a .cpuprofile).
  if (profile && process.env.ZANDORO_PROFILE_FILE) writeFileSync(process.env.ZANDORO_PROFILE_FILE, JSON.stringify(profile));
  if (afterSeconds > 0) await new Promise((done) => setTimeout(done, afterSeconds * 1000));
  trace = JSON.parse(Buffer.from(await page.tracing.stop()).toString("utf8")).traceEvents;
  // ZANDORO_TRACE_FILE keeps the whole trace, for DevTools' performance panel.
  if (process.env.ZANDORO_TRACE_FILE) writeFileSync(process.env.ZANDORO_TRACE_FILE, JSON.stringify({ traceEvents: trace }));
} finally {
  await chromium.close();
  await s.close();
}

// The page's thread: the renderer's main thread that ran the navigation's document.
const threadNames = new Map(trace.filter((e) => e.name === "thread_name").map((e) => [`${e.pid}:${e.tid}`, e.args.name]));
// Times are counted from the request for the page itself (the browser's own pages are left out).
const requests = new Map();
for (const e of trace) {
  const id = e.args?.data?.requestId;
  if (!id) continue;
  const r = requests.get(id) || {};
  if (e.name === "ResourceSendRequest") Object.assign(r, { url: e.args.data.url, asked: e.ts });
  if (e.name === "ResourceReceiveResponse" && !r.response) r.response = e.ts;
  if (e.name === "ResourceFinish") Object.assign(r, { finished: e.args.data.finishTime ? e.args.data.finishTime * 1e6 : e.ts,
                                                     bytes: e.args.data.encodedDataLength });
  requests.set(id, r);
}
const ours = [...requests.values()].filter((r) => r.url && r.url.startsWith(s.base)).sort((a, b) => a.asked - b.asked);
const navigation = ours[0].asked;
const at = (ts) => ((ts - navigation) / 1000).toFixed(0).padStart(6);
const frameTs = navigation + frameMs * 1000;
console.log(`${mode}: first drawn frame at ${frameMs.toFixed(0)} ms after navigation`);
console.log("requests before it (ms from the page's request: asked, first byte, last byte; bytes on the wire):");
for (const r of ours.filter((r) => r.asked < frameTs)) {
  const name = new URL(r.url).pathname.split("/").pop() || "(the page)";
  console.log(`  ${name.padEnd(26)} ${at(r.asked)} ${r.response ? at(r.response) : "     -"} ` +
              `${r.finished ? at(r.finished) : "     -"}  ${r.bytes ?? "?"}`);
}

const main = [...threadNames].filter(([, name]) => name === "CrRendererMain").map(([key]) => key);
const onMain = (e) => main.includes(`${e.pid}:${e.tid}`);
const tasks = trace.filter((e) => onMain(e) && e.ph === "X" && (e.name === "RunTask" || e.name === "ThreadControllerImpl::RunTask") &&
                                  e.dur > longMs * 1000 && e.ts > navigation && e.ts < frameTs + 200000 + afterSeconds * 1e6);
console.log(`tasks of the page's thread over ${longMs} ms, to the first frame and just after (start, length, the longest parts in it):`);
const parts = new Set(["EvaluateScript", "FunctionCall", "TimerFire", "FireIdleCallback", "v8.wasm.compileConsume", "CompileLazy", "wasm.CompileLazy", "v8.compile", "v8.compileModule", "v8.wasm.streamFinished",
                       "v8.wasm.compiledModule", "v8.wasm.moduleCacheHit", "FireAnimationFrame", "ParseHTML",
                       "Layout", "UpdateLayoutTree", "Paint", "Commit", "TimerFire", "EventDispatch",
                       "V8.GCScavenger", "MajorGC", "MinorGC", "ResourceReceivedData", "XHRLoad"]);
// A script's part is named by its file, and a function call by its function and line too.
const where = (e) => {
  const data = e.args?.data;
  if (!data?.url) return "";
  const name = data.functionName ? ` ${data.functionName}:${data.lineNumber ?? "?"}` : "";
  return ` ${data.url.split("/").pop()}${name}`;
};
for (const task of tasks) {
  const inside = trace.filter((e) => onMain(e) && e.ph === "X" && e.ts >= task.ts && e.ts + (e.dur || 0) <= task.ts + task.dur &&
                                     parts.has(e.name) && e.dur > longMs * 40);
  const longest = inside.sort((a, b) => b.dur - a.dur).slice(0, 4)
    .map((e) => `${e.name}${where(e)} ${(e.dur / 1000).toFixed(0)}`);
  console.log(`  ${at(task.ts)} ${(task.dur / 1000).toFixed(0).padStart(5)} ms  ${longest.join("; ")}`);
}

// How the wasm was made: compiled from the stream, or taken from the browser's code cache.
const wasmEvents = new Map();
for (const e of trace) {
  if (!/wasm/i.test(e.name) || e.ts < navigation || e.ts > frameTs) continue;
  const seen = wasmEvents.get(e.name) || { count: 0, ms: 0 };
  seen.count += 1;
  seen.ms += (e.dur || 0) / 1000;
  wasmEvents.set(e.name, seen);
}
console.log("the wasm's events before the first frame (count, ms on all threads):");
for (const [name, seen] of [...wasmEvents].sort((a, b) => b[1].ms - a[1].ms).slice(0, 12))
  console.log(`  ${name.padEnd(40)} ${String(seen.count).padStart(5)} ${seen.ms.toFixed(0).padStart(7)}`);

// The profile's samples up to the first frame, by function: its own time, and its time with what
// it calls (each function counted once per sample, however deep it recurses).
if (profile) {
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const parent = new Map();
  for (const n of profile.nodes) for (const c of n.children || []) parent.set(c, n.id);
  const nameOf = (n) => n.callFrame.functionName || `(${n.callFrame.url.split("/").pop() || "program"})`;
  const self = new Map(), total = new Map();
  const add = (map, key, ms) => map.set(key, (map.get(key) || 0) + ms);
  let t = profile.startTime;
  const end = frameTs;
  for (let i = 0; i < profile.samples.length; ++i) {
    t += profile.timeDeltas[i];
    if (t > end) break;
    const ms = (profile.timeDeltas[i + 1] ?? 0) / 1000;
    let node = byId.get(profile.samples[i]);
    add(self, nameOf(node), ms);
    const seen = new Set();
    for (; node; node = byId.get(parent.get(node.id))) {
      const name = nameOf(node);
      if (!seen.has(name)) add(total, name, ms), seen.add(name);
    }
  }
  const top = (map) => [...map].filter(([name]) => !/^\((root|program|idle)\)$/.test(name))
    .sort((a, b) => b[1] - a[1]).slice(0, profileTop);
  console.log(`the CPU profile to the first frame, by own time (ms, profiled):`);
  for (const [name, ms] of top(self)) console.log(`  ${ms.toFixed(1).padStart(8)}  ${name.slice(0, 110)}`);
  console.log(`the CPU profile to the first frame, with what each calls (ms, profiled):`);
  for (const [name, ms] of top(total)) console.log(`  ${ms.toFixed(1).padStart(8)}  ${name.slice(0, 110)}`);
}
