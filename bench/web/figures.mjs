#!/usr/bin/env node
// The web build's figures, in one run:
//   transfer size of the page (every file gzip-compressed),
//   page load to the first drawn frame in headless chromium (median of 5 loads),
//   frame CPU time of logic and physics, the same seeded bot run in the page and natively.
// node bench/web/figures.mjs [--seconds S]   (needs scripts/build-web and ./test's native build)
import { execFileSync } from "node:child_process";
import { readdirSync, readFileSync, statSync } from "node:fs";
import { join } from "node:path";
import { gzipSync } from "node:zlib";
import { nativeBinary, openPage, pageDir, scratchDir, startBrowser, waitForEnd, waitForFirstFrame } from "../../tests/web/harness.mjs";

const secondsArg = process.argv.indexOf("--seconds");
const seconds = secondsArg > 0 ? Number(process.argv[secondsArg + 1]) : 1800;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

let raw = 0, gzipped = 0;
for (const name of readdirSync(pageDir)) {
  const file = join(pageDir, name);
  if (!statSync(file).isFile()) continue;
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

// The same seeded bot run: the page reports the wall time spent in its frames; natively the
// time of a run less that of a one-second run (start-up) gives the frames' time, both as wall
// time (the page's kind of clock, used for the ratio) and as CPU time.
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

function timesOf(s) {
  const dir = scratchDir();
  const run = (() => {
    try {
      execFileSync("/usr/bin/time", ["-f", "cpu %U %S %e", "-o", join(dir, "t"), nativeBinary, ...args, "--seconds", String(s),
                                     "--data-dir", join(dir, "d")], { stdio: "ignore" });
    } catch (e) { throw new Error(`native run failed: ${e.message}`); }
    return readFileSync(join(dir, "t"), "utf8");
  })();
  const [, user, system, wall] = /cpu ([\d.]+) ([\d.]+) ([\d.]+)/.exec(run);
  return { cpu: Number(user) + Number(system), wall: Number(wall) };
}
const long = [], short = [];
for (let i = 0; i < 3; ++i) { long.push(timesOf(seconds)); short.push(timesOf(1)); }
const perFrame = (kind) => ((median(long.map((r) => r[kind])) - median(short.map((r) => r[kind]))) * 1e6) / ((seconds - 1) * 60);
const nativeUs = perFrame("wall");
console.log(`frame time of logic and physics, ${seconds} s bot run, seed 1: wasm ${webUs.toFixed(1)} µs, ` +
            `native ${nativeUs.toFixed(1)} µs (CPU ${perFrame("cpu").toFixed(1)} µs), ratio ${(webUs / nativeUs).toFixed(2)}x ` +
            `(wasm runs ${webRuns.map((v) => v.toFixed(1)).join(", ")} µs, ${frames} frames each)`);
console.log(`  the same by the median 10 ms slice of the page's frames against native CPU time: wasm ${webSliceUs.toFixed(1)} µs, ` +
            `native ${perFrame("cpu").toFixed(1)} µs, ratio ${(webSliceUs / perFrame("cpu")).toFixed(2)}x`);
