#!/usr/bin/env node
// Lighthouse 12.2.3 (bench/web/package.json) on the page, mobile and desktop presets, against
// Debian's chromium, the page served brotli-compressed on loopback as a web host would serve it.
// Prints each category's score for each run; slow and variable, so a figure, not a test.
//   (cd bench/web && npm ci) && node bench/web/lighthouse.mjs [RUNS] [--desktop]   (needs scripts/build-web)
// --desktop runs the desktop preset only.
import { createServer } from "node:http";
import { readdirSync, readFileSync, statSync } from "node:fs";
import { extname, join } from "node:path";
import { brotliCompressSync } from "node:zlib";
import * as chromeLauncher from "chrome-launcher";
import lighthouse from "lighthouse";
import desktopConfig from "lighthouse/core/config/desktop-config.js";
import { isCompressedCopy } from "../../scripts/compress-web-page.mjs";
import { pageDir, chromiumPath, scratchDir } from "../../tests/web/harness.mjs";

const runs = Number(process.argv.slice(2).find((a) => /^\d+$/.test(a)) || 3);
const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
                ".png": "image/png", ".webp": "image/webp", ".webmanifest": "application/manifest+json", ".data": "application/octet-stream" };
const files = new Map();
for (const name of readdirSync(pageDir)) {
  const path = join(pageDir, name);
  if (statSync(path).isFile() && !isCompressedCopy(name)) { const bytes = readFileSync(path); files.set(name, { bytes, br: brotliCompressSync(bytes) }); }
}
const server = createServer((request, response) => {
  const name = decodeURIComponent(new URL(request.url, "http://x").pathname.slice(1)) || "index.html";
  const file = files.get(name);
  if (!file) { response.writeHead(404, { "Content-Type": "text/plain" }).end("not found"); return; }
  const br = /\bbr\b/.test(request.headers["accept-encoding"] || "");
  response.writeHead(200, { "Content-Type": types[extname(name)] || "application/octet-stream",
                            "X-Content-Type-Options": "nosniff", ...(br ? { "Content-Encoding": "br" } : {}) });
  response.end(br ? file.br : file.bytes);
});
await new Promise((done) => server.listen(0, "127.0.0.1", done));
const url = `http://127.0.0.1:${server.address().port}/`;

const flags = ["--headless", "--disable-gpu", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-first-run",
               "--disable-background-networking", "--disable-component-update", "--disable-sync"];
if (process.getuid && process.getuid() === 0) flags.push("--no-sandbox");
const categories = ["performance", "accessibility", "best-practices", "seo"];
const presets = [["mobile", undefined], ["desktop", desktopConfig]].filter(([preset]) => preset === "desktop" || !process.argv.includes("--desktop"));
for (const [preset, config] of presets) {
  for (let i = 0; i < runs; ++i) {
    const chrome = await chromeLauncher.launch({ chromePath: chromiumPath, chromeFlags: flags, userDataDir: scratchDir() });
    try {
      const result = await lighthouse(url, { port: chrome.port, output: "json", logLevel: "error", onlyCategories: categories }, config);
      const lhr = result.lhr;
      const scores = categories.map((c) => `${lhr.categories[c].title} ${Math.round(lhr.categories[c].score * 100)}`).join(", ");
      const failed = Object.values(lhr.audits).filter((a) => a.score !== null && a.score < 1 &&
        ["accessibility", "best-practices", "seo"].some((c) => lhr.categories[c].auditRefs.some((r) => r.id === a.id && r.weight > 0)));
      const metrics = ["first-contentful-paint", "largest-contentful-paint", "total-blocking-time", "cumulative-layout-shift", "speed-index"]
        .map((id) => `${id.replace(/-/g, " ")} ${lhr.audits[id].displayValue}`).join(", ");
      console.log(`${preset} run ${i + 1}: ${scores}`);
      console.log(`  ${metrics}`);
      // The long tasks Lighthouse saw (start and length in ms, as simulated), the blocking time's source.
      const longTasks = lhr.audits["long-tasks"]?.details?.items || [];
      if (longTasks.length)
        console.log(`  long tasks: ${longTasks.map((t) => `${Math.round(t.startTime)}+${Math.round(t.duration)}`).join(" ")}`);
      if (failed.length) console.log(`  short of full marks: ${failed.map((a) => a.id).join(", ")}`);
    } finally {
      await chrome.kill();
    }
  }
}
server.close();
