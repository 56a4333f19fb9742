// The page as a player opens it: it loads without a console error and draws the start screen
// as the desktop build does.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { join } from "node:path";
import { brightness, differingFraction, openPage, runNative, scratchDir, startBrowser, waitForFirstFrame } from "./harness.mjs";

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

test("the canvas fills the window at any size, letterboxed to 16:9, with no scroll bars or menus", async () => {
  const { page, problems } = await openPage(session);
  await waitForFirstFrame(page);
  const dir = scratchDir();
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
    // The picture is 16:9 in the middle; the rest of the window is black bars (the page's own
    // full-screen button, which may sit on a bar, is put away for the picture).
    await page.evaluate(() => { document.getElementById("fullscreen").hidden = true; });
    await new Promise((r) => setTimeout(r, 300));
    const file = join(dir, `${width}x${height}.png`);
    await page.screenshot({ path: file });
    const pictureWidth = Math.min(width, (height * 16) / 9), pictureHeight = Math.min(height, (width * 9) / 16);
    const barX = Math.floor((width - pictureWidth) / 2), barY = Math.floor((height - pictureHeight) / 2);
    if (barY > 4) {
      assert.equal(brightness(file, { x: 0, y: 0, w: width, h: barY - 2 }), 0, `${width}x${height}: bar above`);
      assert.equal(brightness(file, { x: 0, y: height - barY + 2, w: width, h: barY - 2 }), 0, `${width}x${height}: bar below`);
    }
    if (barX > 4) {
      assert.equal(brightness(file, { x: 0, y: 0, w: barX - 2, h: height }), 0, `${width}x${height}: bar left`);
      assert.equal(brightness(file, { x: width - barX + 2, y: 0, w: barX - 2, h: height }), 0, `${width}x${height}: bar right`);
    }
    assert.ok(brightness(file, { x: barX + 2, y: barY + 2, w: pictureWidth - 4, h: pictureHeight - 4 }) > 0.1,
              `${width}x${height}: the picture`);
  }
  // A long press or right click brings up no menu, a drag selects nothing.
  const prevented = await page.evaluate(() => ["contextmenu", "selectstart"].map((type) => {
    const event = new MouseEvent(type, { bubbles: true, cancelable: true });
    document.getElementById("canvas").dispatchEvent(event);
    return event.defaultPrevented;
  }));
  assert.deepEqual(prevented, [true, true]);
  assert.deepEqual(problems, []);
  await page.close();
});
