// The page as a player opens it: it loads without a console error and draws the start screen
// as the desktop build does.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { join } from "node:path";
import { differingFraction, openPage, runNative, startBrowser, waitForFirstFrame } from "./harness.mjs";

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

test("the page loads without errors and draws the start screen like the desktop build", async () => {
  const { page, problems } = await openPage(session);
  await waitForFirstFrame(page);
  await new Promise((r) => setTimeout(r, 1000));
  const dir = runNative(["--headless", "--seed", "1"], { script: "wait 1\nscreenshot start.png\n" }).dir;
  const shot = join(dir, "page-start.png");
  await page.screenshot({ path: shot });
  assert.deepEqual(problems, []);
  // The start screen stands still but for its clouds and the idle character: a few per cent at most.
  const differing = differingFraction(join(dir, "start.png"), shot);
  assert.ok(differing < 0.03, `${(differing * 100).toFixed(2)}% of the pixels differ from the desktop's start screen`);
  await page.close();
});

test("the canvas fills the window at any size, with no scroll bars", async () => {
  const { page, problems } = await openPage(session);
  await waitForFirstFrame(page);
  for (const [width, height] of [[800, 800], [1600, 500], [390, 844]]) {
    await page.setViewport({ width, height });
    await page.waitForFunction((w, h) => {
      const c = document.getElementById("canvas");
      return c.width === w && c.height === h;
    }, { timeout: 5000 }, width, height);
    const layout = await page.evaluate(() => ({
      scrollWidth: document.documentElement.scrollWidth, scrollHeight: document.documentElement.scrollHeight,
      innerWidth: innerWidth, innerHeight: innerHeight,
    }));
    assert.equal(layout.scrollWidth, layout.innerWidth);
    assert.equal(layout.scrollHeight, layout.innerHeight);
  }
  assert.deepEqual(problems, []);
  await page.close();
});
