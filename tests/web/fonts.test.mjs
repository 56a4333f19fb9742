// The game's faces in the page: the first frame waits only for the small cut packed with the
// program; the whole faces are asked for after it, and the game takes them once they are in. Faces
// that come late or not at all leave the game playing with the cut.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { drivenPage } from "./driven.mjs";
import { pageDir, pageUrl, startBrowser, waitForFirstFrame } from "./harness.mjs";

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

const wholeFace = /\/DejaVuSans(-Bold)?\.[0-9a-f]{8,}\.ttf$/;

// The page's bytes of a file in the game's files, by its path there.
const gameFileSize = (page, path) => page.evaluate((p) => FS.stat(p).size, path);

test("the first frame comes before the whole faces are asked for, and the game takes them after", async () => {
  const page = await drivenPage(session.browser);
  await page.setRequestInterception(true);
  const asked = [];
  page.on("request", async (request) => {
    if (wholeFace.test(new URL(request.url()).pathname)) {
      asked.push({ name: new URL(request.url()).pathname.slice(1),
                   afterFirstFrame: await page.evaluate(() => window.zandoro.firstFrameMs > 0) });
    }
    request.continue();
  });
  await page.goto(session.base);
  await waitForFirstFrame(page);
  await page.waitForFunction(() => window.zandoro.wholeFonts === "in", { timeout: 30000 });
  assert.equal(asked.length, 2, JSON.stringify(asked));
  assert.ok(asked.every((a) => a.afterFirstFrame), JSON.stringify(asked));
  // The cut under the paths the engine starts with, the whole faces where the page wrote them.
  for (const [face, whole] of [["DejaVuSans", asked.find((a) => !a.name.includes("Bold")).name],
                               ["DejaVuSans-Bold", asked.find((a) => a.name.includes("Bold")).name]]) {
    const cut = await gameFileSize(page, `/usr/share/fonts/truetype/dejavu/${face}.ttf`);
    const taken = await gameFileSize(page, `/page-fonts/${face}.ttf`);
    assert.equal(taken, readFileSync(join(pageDir, whole)).length, face);
    assert.ok(cut < taken / 4, `${face}: the cut is ${cut} bytes, the whole face ${taken}`);
  }
  assert.equal(await page.evaluate(() => window.zandoro.wholeFontsTries), 1);
  await page.close();
});

test("whole faces that fail leave the game playing with the cut, and are taken once they come", async () => {
  const page = await drivenPage(session.browser);
  await page.setBypassServiceWorker(true);
  await page.setRequestInterception(true);
  let serveFaces = false;
  let refused = 0;
  page.on("request", (request) => {
    if (!wholeFace.test(new URL(request.url()).pathname) || serveFaces) return request.continue();
    refused += 1;
    return request.respond({ status: 503, contentType: "text/plain", body: "busy" });
  });
  const warnings = [];
  page.on("console", (m) => { if (["warn", "warning"].includes(m.type())) warnings.push(m.text()); });
  // A headless run reports each slice of its frames: they must keep coming.
  await page.goto(pageUrl(session.base, { args: ["--headless"], script: "wait 1000000\n" }));
  await waitForFirstFrame(page);
  // Every try refused: the page gives up after a bounded number of them.
  await page.waitForFunction(() => window.zandoro.wholeFonts === "failed", { timeout: 30000, polling: 100 });
  const tries = await page.evaluate(() => window.zandoro.wholeFontsTries);
  assert.ok(tries >= 2 && tries <= 5, `${tries} tries`);
  assert.ok(refused >= tries, `${refused} refused for ${tries} tries`);
  assert.ok(warnings.some((w) => /whole faces did not arrive/.test(w)), warnings.join("\n"));
  // Meanwhile the game runs on with the cut: frames keep coming.
  const frames = await page.evaluate(() => window.zandoro.slices.length);
  await page.waitForFunction((n) => window.zandoro.slices.length > n + 10, { timeout: 10000 }, frames);
  // Back online: asked for once more, and taken.
  serveFaces = true;
  await page.evaluate(() => window.dispatchEvent(new Event("online")));
  await page.waitForFunction(() => window.zandoro.wholeFonts === "in", { timeout: 30000, polling: 100 });
  assert.equal(await page.evaluate(() => window.zandoro.wholeFontsTries), tries + 1);
  await page.close();
});
