#!/usr/bin/env node
// How the page arrives, in one run:
//   its weight: every file as built, gzip (level 9) and brotli (quality 11);
//   a new visitor's first drawn frame on two throttled lines (DevTools network throttling, cold
//   cache, a fresh profile each load, median of 5), served brotli-compressed as a web host would;
//   a warm start from the service worker's cache (median of 5 reloads after one visit).
// node bench/web/load-figures.mjs   (needs scripts/build-web)
import { createServer } from "node:http";
import { readdirSync, readFileSync, statSync } from "node:fs";
import { extname, join } from "node:path";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";
import { drivenPage } from "../../tests/web/driven.mjs";
import { isCompressedCopy } from "../../scripts/compress-web-page.mjs";
import { pageDir, startBrowser } from "../../tests/web/harness.mjs";

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const mib = (bytes) => (bytes / 1048576).toFixed(3);
const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
                ".png": "image/png", ".webp": "image/webp", ".webmanifest": "application/manifest+json", ".data": "application/octet-stream",
                ".ttf": "font/ttf" };

const files = new Map();
let raw = 0, gzipped = 0, brotli = 0;
for (const name of readdirSync(pageDir).sort()) {
  const path = join(pageDir, name);
  // The build's .br and .gz copies are not files of the page: each file is compressed here.
  if (!statSync(path).isFile() || isCompressedCopy(name)) continue;
  const bytes = readFileSync(path);
  const br = brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } });
  const gz = gzipSync(bytes, { level: 9 });
  files.set(name, { bytes, br });
  raw += bytes.length; gzipped += gz.length; brotli += br.length;
  console.log(`  ${name.padEnd(22)} ${String(bytes.length).padStart(8)}  gzip ${String(gz.length).padStart(8)}  brotli ${String(br.length).padStart(8)}`);
}
console.log(`weight: ${mib(raw)} MiB as built, ${mib(gzipped)} MiB gzip, ${mib(brotli)} MiB brotli`);

// The page as a web host would serve it: brotli where the browser takes it, no caching headers.
let served = 0;
const server = createServer((request, response) => {
  const name = decodeURIComponent(new URL(request.url, "http://x").pathname.slice(1)) || "index.html";
  const file = files.get(name);
  if (!file) { response.writeHead(404).end(); return; }
  const br = /\bbr\b/.test(request.headers["accept-encoding"] || "");
  const body = br ? file.br : file.bytes;
  served += body.length;
  response.writeHead(200, { "Content-Type": types[extname(name)] || "application/octet-stream",
                            "Content-Length": body.length, ...(br ? { "Content-Encoding": "br" } : {}) });
  response.end(body);
});
await new Promise((done) => server.listen(0, "127.0.0.1", done));
const base = `http://127.0.0.1:${server.address().port}/`;

const session = await startBrowser();
async function load(context, conditions) {
  const page = await drivenPage(context);
  const cdp = await page.target().createCDPSession();
  await cdp.send("Network.enable");
  if (conditions) await cdp.send("Network.emulateNetworkConditions", { offline: false, ...conditions });
  await page.goto(base);
  await page.waitForFunction(() => window.zandoro && window.zandoro.firstFrameMs > 0, { timeout: 120000, polling: 20 });
  const ms = await page.evaluate(() => window.zandoro.firstFrameMs);
  await cdp.detach();
  return { page, ms };
}

const lines = [
  { name: "10 Mbit/s, 40 ms", latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 5e6 / 8 },
  { name: "1.6 Mbit/s, 150 ms", latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 },
];
for (const line of lines) {
  const times = [];
  for (let i = 0; i < 5; ++i) {
    const context = await session.browser.createBrowserContext();  // a new visitor: nothing cached
    const { ms } = await load(context, line);
    times.push(ms);
    // The context goes with its page; closing the page first races the context's end.
    await context.close();
  }
  console.log(`cold first frame, ${line.name}: median ${median(times).toFixed(0)} ms (${times.map((t) => t.toFixed(0)).join(", ")})`);
}

// One visit fills the service worker's cache; then the reloads start from it.
const context = await session.browser.createBrowserContext();
served = 0;
const first = await load(context, lines[0]);
await first.page.waitForFunction(() => window.zandoro.serviceWorker === "ready", { timeout: 120000 });
await first.page.waitForFunction(async () => (await caches.keys()).length > 0 &&
                                              (await (await caches.open((await caches.keys())[0])).keys()).length > 3,
                                 { timeout: 120000 });
await new Promise((r) => setTimeout(r, 1000));
console.log(`first visit's bytes from the server, the service worker's filling included: ${mib(served)} MiB (brotli files: ${mib(brotli)} MiB)`);
await first.page.close();
const warm = [];
for (let i = 0; i < 5; ++i) {
  const { page, ms } = await load(context, lines[0]);
  warm.push(ms);
  await page.close();
}
console.log(`warm start from the service worker, ${lines[0].name}: median ${median(warm).toFixed(0)} ms (${warm.map((t) => t.toFixed(0)).join(", ")})`);
await context.close();
await session.close();
server.close();
