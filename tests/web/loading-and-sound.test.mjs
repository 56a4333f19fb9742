// The page while it arrives and once it sounds: the loading bar fills with the share of the
// program's bytes that arrived, and the game's sound goes through an AudioWorklet without a
// deprecation warning from the browser.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { statSync } from "node:fs";
import { join } from "node:path";
import { drivenPage } from "./driven.mjs";
import { setTimeout as sleep } from "node:timers/promises";
import { pageDir, programFile, startBrowser, touchTap, waitForFirstFrame } from "./harness.mjs";

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

test("on a slow line the loading bar fills step by step with the bytes arrived, then goes", async () => {
  const page = await drivenPage(session.browser);
  const cdp = await page.target().createCDPSession();
  await cdp.send("Network.enable");
  await cdp.send("Network.setCacheDisabled", { cacheDisabled: true });
  // 16 Mbit/s: the program's megabytes take a second or two to arrive.
  await cdp.send("Network.emulateNetworkConditions",
                 { offline: false, latency: 40, downloadThroughput: 2e6, uploadThroughput: 1e6 });
  await page.goto(session.base);
  const bar = await page.$eval("#progress", (p) => ({ wasm: Number(p.dataset.wasmBytes), data: Number(p.dataset.dataBytes) }));
  assert.deepEqual(bar, { wasm: statSync(join(pageDir, programFile("wasm"))).size, data: statSync(join(pageDir, programFile("data"))).size });
  await waitForFirstFrame(page, 60000);
  const shares = await page.evaluate(() => window.zandoro.progress);
  assert.ok(shares.length >= 5, `the bar moved ${shares.length} times`);
  assert.ok(shares.every((share, i) => share >= 0 && share <= 1 && (i === 0 || share >= shares[i - 1])),
            `never back, never past the end: ${shares.join(" ")}`);
  assert.ok(shares.some((share) => share > 0.2 && share < 0.8), `shown on the way: ${shares.join(" ")}`);
  assert.equal(shares[shares.length - 1], 1);
  assert.equal(await page.$("#status"), null, "the bar goes with the first frame");
  await cdp.detach();
  await page.close();
});

test("the sound plays through an AudioWorklet and the browser reports nothing deprecated", async () => {
  const page = await drivenPage(session.browser);
  const cdp = await page.target().createCDPSession();
  const reported = [];
  cdp.on("Audits.issueAdded", ({ issue }) => { if (issue.code === "DeprecationIssue") reported.push(JSON.stringify(issue.details)); });
  cdp.on("Log.entryAdded", ({ entry }) => { if (entry.source === "deprecation" || /deprecat/i.test(entry.text)) reported.push(entry.text); });
  await cdp.send("Audits.enable");
  await cdp.send("Log.enable");
  await page.goto(session.base);
  await waitForFirstFrame(page);
  await touchTap(page, 640, 390);  // Play: the start sound
  await page.waitForFunction(() => window.zandoro.audibleBlocks > 5, { timeout: 10000 });
  const sound = await page.evaluate(() => ({ path: window.zandoro.audioPath, state: window.zandoro.audioState() }));
  assert.deepEqual(sound, { path: "worklet", state: "running" });
  // The worklet asks for blocks as fast as it plays them: at the context's rate, every frame of
  // each block played once (a block taken for one channel's frames goes at half that).
  const count = () => page.evaluate(() => [performance.now(), window.zandoro.audioBlocks]);
  const [startedAt, startBlocks] = await count();
  await sleep(2000);
  const [endedAt, endBlocks] = await count();
  const { rate, frames } = await page.evaluate(() => ({ rate: window.zandoro.audioRate, frames: window.zandoro.audioBlockFrames }));
  const perSecond = (endBlocks - startBlocks) / ((endedAt - startedAt) / 1000);
  assert.ok(Math.abs(perSecond / (rate / frames) - 1) < 0.2,
            `${perSecond.toFixed(1)} blocks a second of ${frames} frames at ${rate} Hz`);
  assert.deepEqual(reported, []);
  await cdp.detach();
  await page.close();
});
