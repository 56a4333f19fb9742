// The page while it arrives and once it sounds: the loading bar fills with the share of the
// program's bytes that arrived, and the game's sound goes through an AudioWorklet without a
// deprecation warning from the browser.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { statSync } from "node:fs";
import { join } from "node:path";
import { drivenPage } from "./driven.mjs";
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
  await page.setBypassCSP(true);  // for the test's own recorder below, a worklet made from a blob
  await page.goto(session.base);
  await waitForFirstFrame(page);
  await touchTap(page, 640, 390);  // Play: the start sound
  await page.waitForFunction(() => window.zandoro.audibleBlocks > 5, { timeout: 10000 });
  const sound = await page.evaluate(() => ({ path: window.zandoro.audioPath, state: window.zandoro.audioState() }));
  assert.deepEqual(sound, { path: "worklet", state: "running" });
  // What the worklet plays of the blocks it is sent: the mixing replaced by a count that goes on
  // from block to block (left +n, right -n, from a million up, far above any sound the game
  // mixed into the blocks already queued), recorded from the worklet's output. Each channel must
  // play every frame once and in order, whatever silence a late block leaves between.
  const played = await page.evaluate(async () => {
    const stand = Module.SDL2.audio.scriptProcessorNode;
    const context = Module.SDL2.audioContext;
    let next = 1e6;
    stand.onaudioprocess = ({ outputBuffer }) => {
      const left = outputBuffer.getChannelData(0), right = outputBuffer.getChannelData(1);
      for (let i = 0; i < left.length; ++i, ++next) { left[i] = next; right[i] = -next; }
    };
    const recorder = `registerProcessor("recorder", class extends AudioWorkletProcessor {
      process(inputs) { if (inputs[0].length === 2) this.port.postMessage([inputs[0][0].slice(), inputs[0][1].slice()]); return true; }
    });`;
    await context.audioWorklet.addModule(URL.createObjectURL(new Blob([recorder], { type: "text/javascript" })));
    const node = new AudioWorkletNode(context, "recorder", { numberOfInputs: 1, numberOfOutputs: 1, outputChannelCount: [2] });
    const left = [], right = [];
    node.port.onmessage = ({ data }) => {
      for (let i = 0; i < data[0].length; ++i) if (Math.abs(data[0][i]) >= 1e6 || Math.abs(data[1][i]) >= 1e6) { left.push(data[0][i]); right.push(data[1][i]); }
    };
    stand.node.connect(node);
    node.connect(context.destination);
    await new Promise((done) => setTimeout(done, 1500));
    return { left, right };
  });
  assert.ok(played.left.length > 4096, `${played.left.length} frames of the count heard`);
  const start = played.left[0];
  const wrong = played.left.findIndex((value, i) => value !== start + i || played.right[i] !== -value);
  assert.equal(wrong, -1, `frame ${wrong} of the count played: left ${played.left[wrong]}, right ${played.right[wrong]}`);
  assert.deepEqual(reported, []);
  await cdp.detach();
  await page.close();
});
