// The page as a first visitor's browser takes it from the page server: compressed, with its
// types and the page's policy, the service worker's copy made from what was just downloaded
// (not a second download), the whole game played without a policy violation, and the page
// refused inside another site's frame.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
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
