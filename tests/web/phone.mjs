// What the phone tests share: a copy of the built page served on one loopback port that can be
// stopped and started again (the service worker's cache is per address), Debian's chromium with
// a phone's screen emulated, and the Twitter test peer as a relay.
import puppeteer from "puppeteer-core";
import { drivenPage } from "./driven.mjs";
import { spawn } from "node:child_process";
import { cpSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { execFileSync } from "node:child_process";
import { chromiumPath, pageDir } from "./harness.mjs";
import { staticFiles } from "../../scripts/serve-web.mjs";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");

export const landscape = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };
export const portrait = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: false };
// The two phones, held sideways and upright; sideways in a browser tab, whose status bar and
// address bar (80 CSS px) leave the page less height.
const phone = (width, height, deviceScaleFactor, isLandscape) =>
  ({ width, height, deviceScaleFactor, isMobile: true, hasTouch: true, isLandscape });
export const phones = {
  "412x915 sideways": phone(915, 412, 2.625, true),
  "390x844 sideways": phone(844, 390, 3, true),
  "412x915 sideways in a tab": phone(915, 332, 2.625, true),
  "390x844 sideways in a tab": phone(844, 310, 3, true),
  "412x915 upright": phone(412, 915, 2.625, false),
  "390x844 upright": phone(390, 844, 3, false),
};
export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A copy of the built page, so that a test may change a file (settings.js) and stamp it anew.
export function pageCopy({ settings } = {}) {
  const dir = mkdtempSync(join(tmpdir(), "zandoro-phone-"));
  cpSync(pageDir, dir, { recursive: true });
  if (settings !== undefined) {
    writeFileSync(join(dir, "settings.js"), `window.zandoroSettings = ${JSON.stringify(settings)};\n`);
    execFileSync("node", [join(root, "scripts/stamp-web-page.mjs"), dir], { stdio: "ignore" });
  }
  return dir;
}

// The page's files on one port: stop() takes the site off the network, start() puts it back,
// serve(dir) swaps the files it serves (a new build deployed).
export async function site(dir) {
  const state = { dir };
  const handler = staticFiles(() => state.dir);
  const listen = (port) => new Promise((done, fail) => {
    const server = createServer(handler);
    server.once("error", fail);
    server.listen(port, "127.0.0.1", () => done(server));
  });
  let server = await listen(0);
  const port = server.address().port;
  return {
    base: `http://127.0.0.1:${port}/`,
    get dir() { return state.dir; },
    serve(newDir) { state.dir = newDir; },
    async stop() {
      server.closeAllConnections();
      await new Promise((done) => server.close(done));
      server = null;
    },
    async start() { server = await listen(port); },
    async close() { if (server) await this.stop(); },
  };
}


// Chromium that reaches nothing but loopback: any other host name fails to resolve, so a page
// opened on Twitter's address goes nowhere. The test peer's certificate is its own.
// blockPopups: the browser's pop-up blocker stays on (the driver turns it off by default).
export async function phoneBrowser({ blockPopups = false } = {}) {
  const profile = mkdtempSync(join(tmpdir(), "zandoro-phone-profile-"));
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1", "--ignore-certificate-errors",
                `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: chromiumPath, headless: true, args, defaultViewport: null,
                                           acceptInsecureCerts: true,
                                           ignoreDefaultArgs: blockPopups ? ["--disable-popup-blocking"] : [] });
  return {
    browser,
    async close() {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A page on a phone's screen; records console errors and uncaught exceptions.
export async function phonePage(browser, url, viewport = landscape) {
  const page = await drivenPage(browser);
  await page.setViewport(viewport);
  const problems = [];
  page.on("console", (m) => { if (m.type() === "error") problems.push(`console: ${m.text()}`); });
  page.on("pageerror", (e) => problems.push(`exception: ${e.message}`));
  await page.goto(url);
  return { page, problems };
}

export function scriptUrl(base, script, env = {}) {
  const query = new URLSearchParams();
  if (script !== undefined) query.append("script", script);
  for (const [name, value] of Object.entries(env)) query.append("env", `${name}=${value}`);
  const text = query.toString();
  return text ? `${base}?${text}` : base;
}

export async function firstFrame(page, timeout = 30000) {
  await page.waitForFunction(() => window.zandoro && window.zandoro.firstFrameMs > 0, { timeout });
  return page.evaluate(() => window.zandoro.firstFrameMs);
}

export async function output(page, prefix, timeout = 30000) {
  const handle = await page.waitForFunction(
    (p) => window.zandoro && window.zandoro.output.find((line) => line.startsWith(p)), { timeout, polling: 50 }, prefix);
  return handle.jsonValue();
}

// The shown button at path, in CSS pixels; waits until it is shown.
export async function button(page, path, timeout = 15000) {
  const handle = await page.waitForFunction(
    (p) => window.zandoro.buttons && window.zandoro.buttons().find((b) => b.path === p && b.interactable),
    { timeout, polling: 50 }, path);
  return handle.jsonValue();
}

// A finger's tap: down and up, as a phone's touch screen sends them.
export async function tap(page, x, y) {
  const cdp = await page.target().createCDPSession();
  const point = [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point });
  await sleep(40);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await cdp.detach();
}

// The mean colour [r, g, b] (0 to 255) of a region of the page (CSS pixels), from a screenshot.
export async function meanColour(page, { x, y, width, height }) {
  return page.evaluate(async (shot, box) => {
    const image = new Image();
    image.src = "data:image/png;base64," + shot;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const scale = image.width / window.innerWidth;
    const data = context.getImageData(Math.round(box.x * scale), Math.round(box.y * scale),
                                      Math.max(1, Math.round(box.width * scale)), Math.max(1, Math.round(box.height * scale))).data;
    const sum = [0, 0, 0];
    for (let i = 0; i < data.length; i += 4) for (let c = 0; c < 3; c++) sum[c] += data[i + c];
    return sum.map((v) => v / (data.length / 4));
  }, await page.screenshot({ encoding: "base64" }), { x, y, width, height });
}

// Hides the page as switching to another app does; this headless browser may keep a tab in the
// back visible, and is then told as the browser would tell it.
export async function hide(page, browser) {
  const other = await drivenPage(browser);
  await other.bringToFront();
  if (await page.evaluate(() => document.visibilityState) !== "hidden") {
    await page.evaluate(() => {
      Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
      Object.defineProperty(document, "hidden", { value: true, configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
    });
  }
  return async function show() {
    await page.bringToFront();
    await page.evaluate(() => {
      if (Object.getOwnPropertyDescriptor(document, "visibilityState")) {
        delete document.visibilityState;
        delete document.hidden;
        document.dispatchEvent(new Event("visibilitychange"));
      }
    });
    await other.close();
  };
}

export async function tapButton(page, path) {
  const b = await button(page, path);
  await tap(page, b.x + b.width / 2, b.y + b.height / 2);
}

// Waits until a tab's page shows url (a tab opened blank is sent to its address later).
export async function reaches(tab, url, timeout = 30000) {
  for (const start = Date.now(); tab.url() !== url; await sleep(50))
    if (Date.now() - start > timeout) throw new Error(`the tab stayed at ${tab.url()}, not ${url}`);
}

// The next page the browser opens (a new tab), with its address. Only a page counts: the
// service worker's target comes and goes too (it is started again for the page's next fetch
// after it stopped idle).
export function nextTab(browser, timeout = 30000) {
  return new Promise((done, fail) => {
    const created = (target) => {
      if (target.type() !== "page") return;
      clearTimeout(timer);
      browser.off("targetcreated", created);
      done(target);
    };
    const timer = setTimeout(() => { browser.off("targetcreated", created); fail(new Error("no new tab opened")); }, timeout);
    browser.on("targetcreated", created);
  });
}

// The Twitter test peer as a relay for web pages: it answers with cross-origin headers.
// extraArgs: more of the peer's options, e.g. a fault set at start.
export async function relayPeer(extraArgs = []) {
  const dir = mkdtempSync(join(tmpdir(), "zandoro-peer-"));
  const child = spawn("python3", [join(root, "tests/peer/twitter_peer.py"), "--dir", dir, ...extraArgs],
                      { stdio: ["ignore", "pipe", "inherit"] });
  const port = await new Promise((done, fail) => {
    let text = "";
    child.stdout.on("data", (chunk) => {
      text += chunk;
      const m = /READY port=(\d+)/.exec(text);
      if (m) done(Number(m[1]));
    });
    child.once("exit", (code) => fail(new Error(`the peer ended with ${code}`)));
  });
  const base = `https://127.0.0.1:${port}`;
  return {
    base,
    consumerKey: "peerconsumerkey0000000001",
    consumerSecret: "peerconsumersecret000000000000000000000000000000001",
    // The peer's control endpoints, read by the browser (which takes the peer's certificate).
    async control(browser, command) {
      const page = await drivenPage(browser);
      try {
        await page.goto(`${base}/_peer/${command}`);
        return JSON.parse(await page.evaluate(() => document.body.innerText));
      } finally {
        await page.close();
      }
    },
    close() {
      child.kill("SIGTERM");
      rmSync(dir, { recursive: true, force: true });
    },
  };
}
