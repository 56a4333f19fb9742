// The page as a first visitor's browser takes it from the page server: compressed, with its
// types and the page's policy, the service worker's copy made from what was just downloaded
// (not a second download), the whole game played without a policy violation, and the page
// refused inside another site's frame; on a slow line the program's large files are asked for
// without waiting for its script, and nothing the first frame does not need is asked for before it.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { createServer, request as forwardRequest } from "node:http";
import { drivenPage } from "./driven.mjs";
import { compressedPageBytes, pageUrl, programFile, startBrowser, waitForFirstFrame, waitForOutput, wireBytes } from "./harness.mjs";

let session, sent;
before(async () => {
  session = await startBrowser();
  sent = wireBytes(session.server);
});
after(async () => { await session.close(); });

test("a first visit moves the compressed page once: the service worker's copy costs only revalidations", async () => {
  const responses = [];
  const script = "wait 0.5\nclick StartScreen/PlayButton\nautoplay on\nwait 3\nprint RunDisplay/ScoreText\n";
  const page = await drivenPage(session.browser);
  await page.evaluateOnNewDocument(() => {
    window.policyViolations = [];
    document.addEventListener("securitypolicyviolation", (e) => window.policyViolations.push(`${e.violatedDirective} ${e.blockedURI}`));
  });
  page.on("response", (r) => responses.push({ url: r.url(), status: r.status(), headers: r.headers() }));
  const problems = [];
  page.on("console", (m) => { if (m.type() === "error") problems.push(m.text()); });
  page.on("pageerror", (e) => problems.push(e.message));
  await page.goto(pageUrl(session.base, { script }));
  await waitForFirstFrame(page);
  await page.waitForFunction(() => window.zandoro.serviceWorker === "ready", { timeout: 60000, polling: 100 });
  await waitForOutput(page, "RunDisplay/ScoreText", 60000);

  const budget = compressedPageBytes();
  assert.ok(sent() <= 1.1 * budget, `${sent()} bytes on the wire for ${budget} bytes of compressed files`);
  const fetched = (name) => responses.filter((r) => new URL(r.url).pathname === `/${name}`);
  // The program's files carry their hash: cached for a year, and asked for once.
  for (const [extension, type] of [["wasm", "application/wasm"], ["js", "text/javascript; charset=utf-8"],
                                   ["data", "application/octet-stream"]]) {
    const name = programFile(extension);
    const [r, ...again] = fetched(name);
    assert.ok(r, `${name} was fetched`);
    assert.deepEqual(again, [], `${name} was fetched once`);
    assert.equal(r.status, 200, name);
    assert.equal(r.headers["content-encoding"], "br", name);
    assert.equal(r.headers["content-type"], type, name);
    assert.equal(r.headers["cache-control"], "public, max-age=31536000, immutable", name);
    assert.ok(r.headers.etag, name);
  }
  // The page names the build: a visitor always asks whether it is still current.
  assert.equal(fetched("")[0].headers["cache-control"], "no-cache");
  assert.deepEqual(await page.evaluate(() => window.policyViolations), []);
  assert.deepEqual(problems, []);
  await page.close();
});

test("another site cannot show the page in a frame", async () => {
  const page = await session.browser.newPage();
  const refusals = [];
  page.on("console", (m) => refusals.push(m.text()));
  // A page of no origin of the game's.
  await page.setContent(`<iframe src="${session.base}" width="640" height="360"></iframe>`);
  await new Promise((r) => setTimeout(r, 1000));
  const frame = page.frames().find((f) => f !== page.mainFrame());
  const shown = await frame.evaluate(() => typeof window.zandoro !== "undefined").catch(() => false);
  assert.equal(shown, false, "the game did not start inside the frame");
  assert.ok(refusals.some((t) => /frame-ancestors|X-Frame-Options/.test(t)), refusals.join("\n"));
  await page.close();
});

// A line on which the program's script is slow to come: it is held back until the page has asked
// for the wasm and the data package and a second more has passed (10 s at most); everything else
// goes through to the page server at once. Each request is noted with whether the script was
// still held.
async function scriptHeldBack(target, files) {
  const asked = [];
  let held = true;
  const waiting = [];
  const release = () => { held = false; waiting.splice(0).forEach((go) => go()); };
  let cap = setTimeout(release, 10000);
  const server = createServer((request, response) => {
    const path = new URL(request.url, "http://x").pathname;
    asked.push({ path, held });
    const forward = () => {
      const upstream = forwardRequest(new URL(request.url, target),
                                      { method: request.method, headers: { ...request.headers, host: new URL(target).host } },
                                      (answer) => { response.writeHead(answer.statusCode, answer.headers); answer.pipe(response); });
      upstream.on("error", () => response.destroy());
      request.pipe(upstream);
    };
    if (held && path === `/${files.js}`) waiting.push(forward);
    else forward();
    if (held && cap && files.large.every((name) => asked.some((a) => a.path === `/${name}`))) {
      clearTimeout(cap);
      cap = null;
      setTimeout(release, 1000);
    }
  });
  await new Promise((done) => server.listen(0, "127.0.0.1", done));
  return { base: `http://127.0.0.1:${server.address().port}/`, asked, close: () => { release(); server.close(); } };
}

test("the wasm and the data are asked for before the program's script has arrived, once each; the icons and the manifest wait for the first frame", async () => {
  const files = { js: programFile("js"), large: [programFile("wasm"), programFile("data")] };
  const line = await scriptHeldBack(session.base, files);
  // A new visitor: nothing of the page in the browser's cache.
  const context = await session.browser.createBrowserContext();
  try {
    const page = await drivenPage(context);
    // What the page names as it is parsed (a manifest named then has the browser fetch its icons
    // to see whether the page is installable, while the program is still on the line).
    await page.evaluateOnNewDocument(() => document.addEventListener("DOMContentLoaded", () => {
      window.namedAtFirst = [document.querySelector("link[rel=icon]")?.getAttribute("href"),
                             document.querySelector("link[rel=manifest]")?.getAttribute("href") ?? null];
    }));
    // The page's own requests (the service worker's filling, later, is its own).
    const requested = [];
    page.on("request", (r) => requested.push(new URL(r.url()).pathname));
    const problems = [];
    page.on("console", (m) => { if (m.type() === "error" || m.type() === "warn" && /preload/i.test(m.text())) problems.push(m.text()); });
    page.on("pageerror", (e) => problems.push(e.message));
    await page.goto(pageUrl(line.base));
    await waitForFirstFrame(page, 60000);
    const whileHeld = line.asked.filter((a) => a.held).map((a) => a.path);
    for (const name of files.large) {
      assert.ok(whileHeld.includes(`/${name}`), `${name} asked for before the script came: ${whileHeld.join(", ")}`);
      assert.equal(requested.filter((path) => path === `/${name}`).length, 1, `${name} asked for once`);
    }
    assert.deepEqual(whileHeld.filter((path) => /\.png$|manifest/.test(path)), [], "asked for before the first frame");
    assert.deepEqual(await page.evaluate(() => window.namedAtFirst), ["data:,", null], "named as the page is parsed");
    // Once the frame is drawn, the page names its icon and manifest.
    assert.deepEqual(await page.evaluate(() => [document.querySelector("link[rel=icon]").getAttribute("href"),
                                                document.querySelector("link[rel=manifest]")?.getAttribute("href")]),
                     ["icon-192.png", "manifest.webmanifest"]);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
    line.close();
  }
});
