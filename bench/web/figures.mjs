#!/usr/bin/env node
// The web build's figures, in one run:
//   transfer size of the page (every file gzip-compressed),
//   page load to the first drawn frame in headless chromium (median of 5 loads),
//   frame time of logic and physics, the same seeded bot run in the page and natively, wall time
//   on both sides (the page has no CPU clock); compare with a native build of the same
//   optimisation level as the page's (-O3: ./play's build/src/zandoro), named by ZANDORO_NATIVE.
// ZANDORO_NATIVE=build/src/zandoro node bench/web/figures.mjs [--seconds S]   (default 1800 s)
import { spawnSync } from "node:child_process";
import { readdirSync, readFileSync, statSync } from "node:fs";
import { join } from "node:path";
import { gzipSync } from "node:zlib";
import { isCompressedCopy } from "../../scripts/compress-web-page.mjs";
import { nativeBinary, openPage, pageDir, scratchDir, startBrowser, waitForEnd, waitForFirstFrame } from "../../tests/web/harness.mjs";

const secondsArg = process.argv.indexOf("--seconds");
const seconds = secondsArg > 0 ? Number(process.argv[secondsArg + 1]) : 1800;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

let raw = 0, gzipped = 0;
for (const name of readdirSync(pageDir)) {
  const file = join(pageDir, name);
  // The build's .br and .gz copies are not files of the page.
  if (!statSync(file).isFile() || isCompressedCopy(name)) continue;
  const bytes = readFileSync(file);
  raw += bytes.length;
  gzipped += gzipSync(bytes, { level: 9 }).length;
}
console.log(`transfer size: ${(gzipped / 1048576).toFixed(2)} MiB gzip-compressed (${(raw / 1048576).toFixed(2)} MiB as built)`);

const session = await startBrowser();
const loads = [];
for (let i = 0; i < 5; ++i) {
  const { page } = await openPage(session);
  loads.push(await waitForFirstFrame(page));
  await page.close();
}
console.log(`page load to the first drawn frame: median ${median(loads).toFixed(0)} ms (${loads.map((v) => v.toFixed(0)).join(", ")})`);

// The same seeded bot run: the page reports the wall time spent in its frames; natively the wall
// time of a run less that of a one-second run (start-up) gives the frames' time.
const args = ["--headless", "--autoplay", "--seed", "1"];
// Three runs each way, medians: the machine's other load moves single runs a lot.
const webRuns = [], webSliceRuns = [];
let frames = 0;
for (let i = 0; i < 3; ++i) {
  const { page } = await openPage(session, { args: [...args, "--seconds", String(seconds)] });
  const result = await waitForEnd(page, seconds * 1000);
  // The median slice: slices the machine interrupted count no more than a few outliers.
  const slices = await page.evaluate(() => window.zandoro.slices.filter(([, n]) => n >= 100).map(([ms, n]) => ms / n));
  await page.close();
  webRuns.push((result.ended.busyMs * 1000) / result.ended.frames);
  webSliceRuns.push(median(slices) * 1000);
  frames = result.ended.frames;
}
await session.close();
const webUs = median(webRuns);
const webSliceUs = median(webSliceRuns);

// Native wall time from the process's start to its end, at the nanosecond clock: the frames of a
// long run are seconds, far above the clock's step.
function wallOf(s) {
  const dir = scratchDir();
  const started = process.hrtime.bigint();
  const run = spawnSync(nativeBinary, [...args, "--seconds", String(s), "--data-dir", join(dir, "d")], { stdio: "ignore" });
  const ms = Number(process.hrtime.bigint() - started) / 1e6;
  if (run.status !== 0) throw new Error(`native run failed with status ${run.status}`);
  return ms;
}
const long = [], short = [];
for (let i = 0; i < 3; ++i) { long.push(wallOf(seconds)); short.push(wallOf(1)); }
const nativeUs = ((median(long) - median(short)) * 1000) / ((seconds - 1) * 60);
console.log(`frame time of logic and physics, ${seconds} s bot run, seed 1, wall time on both sides: wasm ${webUs.toFixed(2)} µs, ` +
            `native ${nativeUs.toFixed(2)} µs, ratio ${(webUs / nativeUs).toFixed(2)}x ` +
            `(wasm runs ${webRuns.map((v) => v.toFixed(2)).join(", ")} µs, ${frames} frames each; ` +
            `native runs ${long.map((v) => (v / 1000).toFixed(2)).join(", ")} s, less ${(median(short) / 1000).toFixed(2)} s of start-up)`);
console.log(`  the page's median 10 ms slice: ${webSliceUs.toFixed(2)} µs a frame (slices the machine interrupted left out)`);
