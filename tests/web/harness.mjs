// What the browser tests share: the page served on loopback, Debian's chromium driven over the
// DevTools protocol, the native build for comparison, and image comparison with ImageMagick.
import puppeteer from "puppeteer-core";
import { execFileSync, spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, readdirSync, rmSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { serve } from "../../scripts/serve-web.mjs";
import { drivenPage } from "./driven.mjs";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
export const pageDir = process.env.ZANDORO_WEB_PAGE || join(root, "build-web/game/page");
export const nativeBinary = process.env.ZANDORO_NATIVE || join(root, "build-test/src/zandoro");
export const chromiumPath = process.env.ZANDORO_CHROMIUM || "/usr/bin/chromium";

// Scratch folders live until the test file's process ends.
const scratch = [];
process.on("exit", () => { for (const dir of scratch) rmSync(dir, { recursive: true, force: true }); });
export function scratchDir() {
  const dir = mkdtempSync(join(tmpdir(), "zandoro-web-"));
  scratch.push(dir);
  return dir;
}

// One browser with a fresh profile (so a fresh IndexedDB) and one server, for a test file.
export async function startBrowser({ extraArgs = [] } = {}) {
  const profile = scratchDir();
  const server = await serve(pageDir, { host: "127.0.0.1", port: 0 });
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--use-angle=swiftshader",
                "--enable-unsafe-swiftshader", "--autoplay-policy=user-gesture-required",
                `--user-data-dir=${profile}`, ...extraArgs];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: chromiumPath, headless: true, args,
                                           defaultViewport: { width: 1280, height: 720 } });
  const base = `http://127.0.0.1:${server.address().port}/`;
  return {
    browser, base, server,
    async close() {
      await browser.close();
      server.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Bytes a server has put on the wire (bodies and headers) since this call, over every connection.
export function wireBytes(server) {
  const sockets = new Set();
  server.on("connection", (socket) => sockets.add(socket));
  return () => [...sockets].reduce((sum, socket) => sum + socket.bytesWritten, 0);
}

// The bytes a client that takes brotli downloads for the page's files (each file's .br copy
// where the build wrote one).
export function compressedPageBytes(dir = pageDir) {
  let total = 0;
  for (const name of readdirSync(dir)) {
    if (name.endsWith(".br") || name.endsWith(".gz") || !statSync(join(dir, name)).isFile()) continue;
    total += statSync(join(dir, existsSync(join(dir, name + ".br")) ? name + ".br" : name)).size;
  }
  return total;
}

// The page's name for one of the program's files ("wasm", "js" or "data"): the build names each
// after its content hash, zandoro.0123abcdef.wasm.
export function programFile(extension, dir = pageDir) {
  const pattern = new RegExp(`^zandoro\\.[0-9a-f]{8,}\\.${extension}$`);
  const names = readdirSync(dir).filter((name) => pattern.test(name));
  if (names.length !== 1) throw new Error(`${dir} has ${names.length} zandoro.HASH.${extension} files, not one`);
  return names[0];
}

// The page's address for a run: args (the command line), script text, environment settings.
export function pageUrl(base, { args = [], script, env = {} } = {}) {
  const query = new URLSearchParams();
  for (const a of args) query.append("arg", a);
  if (script !== undefined) query.append("script", script);
  for (const [name, value] of Object.entries(env)) query.append("env", `${name}=${value}`);
  const text = query.toString();
  return text ? `${base}?${text}` : base;
}

// Opens the page and records what it says: console errors and uncaught exceptions.
// options.files ({path: Buffer}) are written into the page's file system before the program starts.
export async function openPage(session, options = {}) {
  const page = await drivenPage(session.browser);
  if (options.files) {
    const files = Object.fromEntries(Object.entries(options.files).map(([path, bytes]) => [path, bytes.toString("base64")]));
    await page.evaluateOnNewDocument((f) => { window.zandoroFiles = f; }, files);
  }
  const problems = [];
  page.on("console", (m) => { if (m.type() === "error") problems.push(`console: ${m.text()}`); });
  page.on("pageerror", (e) => problems.push(`exception: ${e.message}`));
  page.on("requestfailed", (r) => problems.push(`request failed: ${r.url()}`));
  await page.goto(pageUrl(session.base, options));
  return { page, problems };
}

export async function waitForFirstFrame(page, timeout = 30000) {
  await page.waitForFunction(() => window.zandoro && (window.zandoro.firstFrameMs > 0 || window.zandoro.ended),
                             { timeout });
  return page.evaluate(() => window.zandoro.firstFrameMs);
}

export async function waitForEnd(page, timeout = 120000) {
  await page.waitForFunction(() => window.zandoro && window.zandoro.ended, { timeout, polling: 100 });
  return page.evaluate(() => ({ ended: window.zandoro.ended, output: window.zandoro.output,
                                errors: window.zandoro.errors }));
}

// Waits until the page printed a line starting with prefix; returns it.
export async function waitForOutput(page, prefix, timeout = 30000) {
  const handle = await page.waitForFunction(
    (p) => window.zandoro && window.zandoro.output.find((line) => line.startsWith(p)), { timeout, polling: 50 }, prefix);
  return handle.jsonValue();
}

export async function readPageFile(page, path) {
  return Buffer.from(await page.evaluate((p) => window.zandoro.readFile(p), path), "base64");
}

// A finger on the screen: down and up at a point, as a phone's touch screen sends them.
export async function touchTap(page, x, y) {
  const cdp = await page.target().createCDPSession();
  const point = [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point });
  await new Promise((r) => setTimeout(r, 40));
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await cdp.detach();
}

// Runs the native build headless; returns {status, stdout, stderr}.
export function runNative(args, { script, dataDir } = {}) {
  const dir = scratchDir();
  const all = [...args, "--data-dir", dataDir || join(dir, "data")];
  if (script !== undefined) {
    writeFileSync(join(dir, "script.txt"), script);
    all.push("--script", join(dir, "script.txt"));
  }
  const run = spawnSync(nativeBinary, all, { encoding: "utf8", timeout: 120000, cwd: dir,
                                             env: { ...process.env, ZANDORO_BROWSER: "" } });
  return { status: run.status, stdout: run.stdout, stderr: run.stderr, dir };
}

// How many pixels of two same-sized images differ by more than fuzz (a percentage), as a fraction.
export function differingFraction(a, b, fuzz = 10) {
  const run = spawnSync("compare", ["-metric", "AE", "-fuzz", `${fuzz}%`, a, b, "null:"], { encoding: "utf8" });
  if (run.status === 2) throw new Error(`compare failed: ${run.stderr}`);
  const pixels = Number.parseFloat(run.stderr);
  const size = execFileSync("identify", ["-format", "%w %h", a], { encoding: "utf8" }).split(" ").map(Number);
  return pixels / (size[0] * size[1]);
}

// The share of a region's pixels in the character's poncho red (a png file; region {x, y, w, h}).
export function redShare(file, { x, y, w, h }) {
  const out = execFileSync("convert", [file, "-crop", `${w}x${h}+${x}+${y}`, "+repage", "-fx",
                                       "r>0.55 && g<0.35 && b<0.35", "-format", "%[fx:mean]", "info:"],
                           { encoding: "utf8" });
  return Number.parseFloat(out);
}

// The mean brightness (0 to 1) of a region of a png file.
export function brightness(file, { x, y, w, h }) {
  const out = execFileSync("convert", [file, "-crop", `${Math.round(w)}x${Math.round(h)}+${Math.round(x)}+${Math.round(y)}`,
                                       "+repage", "-colorspace", "Gray", "-format", "%[fx:mean]", "info:"],
                           { encoding: "utf8" });
  return Number.parseFloat(out);
}
