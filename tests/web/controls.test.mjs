// The desktop's controls in the page, and the system's pause: a click plays, the m key mutes,
// and hiding the tab pauses the run as losing focus does on the desktop.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { drivenPage } from "./driven.mjs";
import { openPage, startBrowser, touchTap, waitForFirstFrame, waitForOutput } from "./harness.mjs";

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

// Tells the page its tab was hidden or shown again, as a browser does (this headless one keeps
// every tab visible by itself).
async function setTabHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, "visibilityState", { value: h ? "hidden" : "visible", configurable: true });
    Object.defineProperty(document, "hidden", { value: h, configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

test("escape never ends the page: on the start and game-over screens it does nothing, and return plays again", async () => {
  const script = `wait 1.5
print StartScreen
wait-active RestartScreen 60
print RestartScreen
wait 2
print RunDisplay
wait-inactive RestartScreen 60
wait 0.5
print RunDisplay/ScoreText
`;
  const { page, problems } = await openPage(session, { script });
  await waitForFirstFrame(page);
  await page.keyboard.press("Escape");
  assert.equal(await waitForOutput(page, "StartScreen"), "StartScreen active=1 text=Zandoro!");
  await page.mouse.click(640, 390);  // Play, still alive
  await waitForOutput(page, "RestartScreen active=1", 60000);  // no one jumps: the first wall ends the run
  await page.keyboard.press("Escape");
  assert.match(await waitForOutput(page, "RunDisplay"), /^RunDisplay active=0/, "still running after escape");
  await page.keyboard.press("Enter");  // the game-over screen's main button: Play again
  assert.equal(await waitForOutput(page, "RunDisplay/ScoreText"), "RunDisplay/ScoreText active=1 text=Score: 0");
  assert.equal(await page.evaluate(() => Boolean(window.zandoro.ended)), false);
  assert.deepEqual(problems, []);
  await page.close();
});

test("on a touch screen a run paused by a hidden tab says Paused, and a tap on it goes on", async () => {
  const script = `wait-inactive StartScreen 60
wait-active RunDisplay/PausedOverlay 60
print RunDisplay/PausedOverlay/Title
wait-inactive RunDisplay/PausedOverlay 60
print RunDisplay/PauseButton
`;
  const { page, problems } = await openPage(session, { script });
  await waitForFirstFrame(page);
  await touchTap(page, 640, 390);  // Play
  await new Promise((r) => setTimeout(r, 1000));
  await setTabHidden(page, true);
  assert.equal(await waitForOutput(page, "RunDisplay/PausedOverlay/Title"),
               "RunDisplay/PausedOverlay/Title active=1 text=Paused");
  await setTabHidden(page, false);
  if (process.env.ZANDORO_WEB_SHOTS) await page.screenshot({ path: `${process.env.ZANDORO_WEB_SHOTS}/paused.png` });
  await new Promise((r) => setTimeout(r, 800));  // past the overlay's guard
  await touchTap(page, 640, 500);
  assert.equal(await waitForOutput(page, "RunDisplay/PauseButton"), "RunDisplay/PauseButton active=1 text=");
  assert.deepEqual(problems, []);
  await page.close();
});
