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

test("the canvas is the largest 16:9 box of the window at any size, the scene's backdrop beside it, with no scroll bars or menus", async () => {
  const { page, problems } = await openPage(session);
  await waitForFirstFrame(page);
  const dir = scratchDir();
  for (const [width, height] of [[800, 800], [1600, 500], [390, 844]]) {
    await page.setViewport({ width, height });
    const pictureWidth = Math.min(width, (height * 16) / 9), pictureHeight = Math.min(height, (width * 9) / 16);
    await page.waitForFunction((w, h) => {
      const c = document.getElementById("canvas");
      return Math.abs(c.width - w) <= 1 && Math.abs(c.height - h) <= 1;
    }, { timeout: 5000 }, pictureWidth, pictureHeight);
    const layout = await page.evaluate(() => {
      const r = document.getElementById("canvas").getBoundingClientRect();
      return { scrollWidth: document.documentElement.scrollWidth, scrollHeight: document.documentElement.scrollHeight,
               innerWidth: innerWidth, innerHeight: innerHeight, rect: [r.left, r.top, r.width, r.height] };
    });
    assert.equal(layout.scrollWidth, layout.innerWidth);
    assert.equal(layout.scrollHeight, layout.innerHeight);
    // The picture is 16:9 in the middle, the page's own full-screen button put away for it.
    await page.evaluate(() => { document.getElementById("fullscreen").hidden = true; });
    const barX = (width - pictureWidth) / 2, barY = (height - pictureHeight) / 2;
    assert.ok(Math.abs(layout.rect[0] - barX) < 1 && Math.abs(layout.rect[1] - barY) < 1, `${width}x${height}: centred`);
    // Beside the picture the scene goes on: sky at the top, ground at the bottom.
    await new Promise((r) => setTimeout(r, 300));
    const file = join(dir, `${width}x${height}.png`);
    await page.screenshot({ path: file });
    const band = barX > 4 ? { x: 0, w: Math.floor(barX) - 2 } : { x: 0, w: width };
    const top = { ...band, y: 0, h: Math.max(2, Math.floor(barY > 4 ? barY - 2 : height * 0.2)) };
    const bottom = { ...band, y: height - Math.max(2, Math.floor(barY > 4 ? barY - 2 : height * 0.15)), h: Math.max(2, Math.floor(barY > 4 ? barY - 2 : height * 0.15)) };
    assert.ok(brightness(file, top) > 0.2 && brightness(file, bottom) > 0.2, `${width}x${height}: a backdrop, not black bars`);
    assert.ok(brightness(file, { x: Math.ceil(barX) + 2, y: Math.ceil(barY) + 2, w: pictureWidth - 4, h: pictureHeight - 4 }) > 0.1,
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
