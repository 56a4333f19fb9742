#!/usr/bin/env node
// How the page reaches a new visitor, in one run (needs scripts/build-web):
//   the page's size as built, brotli- and gzip-compressed (the build's copies);
//   bytes on the wire for a first visit, up to the service worker's copy being ready, against
//   the compressed size;
//   cold first visits (fresh profile: no HTTP cache, no service worker) to the first drawn frame
//   on throttled lines (DevTools network throttling), median of 5 each; warm starts from the
//   service worker's cache, median of 5;
//   the page server's memory with 300 clients that ask for the WebAssembly file and read nothing.
// node bench/web/delivery-figures.mjs [--loads N]
import { spawn } from "node:child_process";
import { cpSync, existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from "node:fs";
import { connect } from "node:net";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
// A copy of the built page: a build running meanwhile rewrites its files.
const pageDir = mkdtempSync(join(tmpdir(), "zandoro-figures-"));
cpSync(process.env.ZANDORO_WEB_PAGE || join(root, "build-web/game/page"), pageDir, { recursive: true });
process.env.ZANDORO_WEB_PAGE = pageDir;
process.on("exit", () => rmSync(pageDir, { recursive: true, force: true }));
const { drivenPage } = await import("../../tests/web/driven.mjs");
const { compressedPageBytes, programFile, startBrowser, waitForFirstFrame, wireBytes } = await import("../../tests/web/harness.mjs");
const loadsArg = process.argv.indexOf("--loads");
const loads = loadsArg > 0 ? Number(process.argv[loadsArg + 1]) : 5;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const mib = (n) => `${(n / 1048576).toFixed(2)} MiB`;
const ms = (values) => `median ${median(values).toFixed(0)} ms (${values.map((v) => v.toFixed(0)).join(", ")})`;

// Sizes as the build left them: each file, or its copy in that coding where the build wrote one.
const sizes = { raw: 0, br: 0, gz: 0 };
for (const name of readdirSync(pageDir)) {
  if (name.endsWith(".br") || name.endsWith(".gz") || !statSync(join(pageDir, name)).isFile()) continue;
  for (const coding of Object.keys(sizes)) {
    const copy = join(pageDir, coding === "raw" ? name : `${name}.${coding}`);
    sizes[coding] += statSync(existsSync(copy) ? copy : join(pageDir, name)).size;
  }
}
console.log(`page: ${mib(sizes.raw)} as built, ${mib(sizes.br)} brotli, ${mib(sizes.gz)} gzip`);

const lines = [
  { name: "10 Mbit/s, 40 ms", download: 10e6 / 8, upload: 10e6 / 8, latency: 40 },
  { name: "1.6 Mbit/s, 150 ms", download: 1.6e6 / 8, upload: 750e3 / 8, latency: 150 },
];

async function coldVisit(line, { untilOffline = false } = {}) {
  const session = await startBrowser();
  const sent = wireBytes(session.server);
  try {
    const page = await drivenPage(session.browser);
    if (line) await page.emulateNetworkConditions({ download: line.download, upload: line.upload, latency: line.latency });
    await page.goto(session.base);
    const first = await waitForFirstFrame(page, 120000);
    if (!untilOffline) return { first };
    await page.waitForFunction(() => window.zandoro.serviceWorker === "ready" && navigator.serviceWorker.controller !== null,
                               { timeout: 120000, polling: 100 });
    const bytes = sent();
    const warm = [];
    for (let i = 0; i < loads; i++) {
      await page.reload();
      warm.push(await waitForFirstFrame(page, 60000));
    }
    return { first, bytes, warm };
  } finally {
    await session.close();
  }
}

const visit = await coldVisit(null, { untilOffline: true });
const budget = compressedPageBytes();
console.log(`first visit on the wire, up to the offline copy: ${mib(visit.bytes)} (${visit.bytes} bytes), ` +
            `${(visit.bytes / budget).toFixed(3)}x the brotli size of the page's files (${budget} bytes)`);
console.log(`warm start from the service worker's cache, unthrottled: ${ms(visit.warm)}`);
for (const line of lines) {
  const firsts = [];
  for (let i = 0; i < loads; i++) firsts.push((await coldVisit(line)).first);
  console.log(`cold first visit to the first drawn frame, ${line.name}: ${ms(firsts)}`);
}

// The server as ./play --web runs it, and 300 clients that send a request and never read.
function rssMiB(pid) {
  const status = readFileSync(`/proc/${pid}/status`, "utf8");
  return Number(/VmRSS:\s+(\d+)/.exec(status)[1]) / 1024;
}
const server = spawn("node", [join(root, "scripts/serve-web.mjs"), pageDir, "--port", "0"], { stdio: ["ignore", "pipe", "inherit"] });
try {
  const port = await new Promise((done, fail) => {
    let text = "";
    server.stdout.on("data", (chunk) => {
      text += chunk;
      const m = /:(\d+)\/\n/.exec(text);
      if (m) done(Number(m[1]));
    });
    server.once("exit", (code) => fail(new Error(`the server ended with ${code}`)));
  });
  const idle = rssMiB(server.pid);
  const sockets = [];
  for (let i = 0; i < 300; i++) {
    const socket = connect(port, "127.0.0.1");
    socket.pause();
    socket.on("error", () => {});
    socket.write(`GET /${programFile("wasm")} HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept-Encoding: identity\r\n\r\n`);
    sockets.push(socket);
  }
  let peak = idle;
  for (let i = 0; i < 30; i++) {
    await new Promise((r) => setTimeout(r, 200));
    peak = Math.max(peak, rssMiB(server.pid));
  }
  console.log(`page server memory: ${idle.toFixed(0)} MiB idle, at most ${peak.toFixed(0)} MiB with 300 clients ` +
              `that asked for zandoro.wasm uncompressed and read nothing`);
  for (const socket of sockets) socket.destroy();
} finally {
  server.kill("SIGTERM");
}
