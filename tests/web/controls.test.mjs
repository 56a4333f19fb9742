// The desktop's controls in the page, and the system's pause: a click plays, the m key mutes,
// and hiding the tab pauses the run as losing focus does on the desktop.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { drivenPage } from "./driven.mjs";
import { openPage, startBrowser, waitForFirstFrame, waitForOutput } from "./harness.mjs";

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

test("a mouse click plays, the m key mutes, and a hidden tab pauses the run", async () => {
  const script = `wait-inactive StartScreen 60
print StartScreen
wait-active RunDisplay/UnmuteButton 60
print RunDisplay/UnmuteButton
wait-active RunDisplay/PlayButton 60
print RunDisplay/PauseButton
`;
  const { page, problems } = await openPage(session, { script });
  await waitForFirstFrame(page);
  await page.mouse.click(640, 390);
  await waitForOutput(page, "StartScreen active=0");
  await page.keyboard.press("m");
  await waitForOutput(page, "RunDisplay/UnmuteButton active=1");
  const output = await page.evaluate(() => window.zandoro.output.length);
  assert.equal(output, 2, "still running: not paused yet");

  // Another tab in front hides this one.
  const other = await drivenPage(session.browser);
  await other.bringToFront();
  let hidden = await page.evaluate(() => document.visibilityState);
  if (hidden !== "hidden") {
    // This headless browser keeps every tab visible: tell the page as the browser would.
    await page.evaluate(() => {
      Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
      Object.defineProperty(document, "hidden", { value: true, configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
    });
    hidden = "hidden (told)";
  }
  await page.bringToFront();
  assert.equal(await waitForOutput(page, "RunDisplay/PauseButton"), "RunDisplay/PauseButton active=0 text=", hidden);
  assert.deepEqual(problems, []);
  await other.close();
  await page.close();
});
