// A phone's way through the game: touches start the run and jump, a second finger breaks
// nothing, the run ends in game over, sound runs after the first tap, and the score table
// survives a reload in IndexedDB in the desktop's own file format.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { spawnSync } from "node:child_process";
import {
  nativeBinary, openPage, runNative, readPageFile, redShare, scratchDir, startBrowser, touchTap, waitForFirstFrame, waitForOutput,
} from "./harness.mjs";

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const playButton = { x: 640, y: 390 };       // the start screen's Play, in a 1280x720 page
const standing = { x: 339, y: 430, w: 90, h: 85 };  // where the character stands

async function shot(page, dir, name) {
  const file = join(dir, name);
  await page.screenshot({ path: file });
  return file;
}

test("touches play, jump and end a run; the table is kept across a reload in the desktop format", async () => {
  const dir = scratchDir();
  // The bot plays a while after the touches, so that the run scores; then it stops and the
  // character runs into the next wall.
  const script = `wait-inactive StartScreen 60
print StartScreen
wait 3
autoplay on
wait 10
autoplay off
wait-active RestartScreen 90
print RestartScreen/Text
`;
  const { page, problems } = await openPage(session, { script });
  await waitForFirstFrame(page);
  await sleep(300);
  await touchTap(page, playButton.x, playButton.y);
  assert.equal(await waitForOutput(page, "StartScreen "), "StartScreen active=0 text=Zandoro!");
  await page.waitForFunction(() => window.zandoro.audioState() === "running", { timeout: 5000 });

  await sleep(500);
  assert.ok(redShare(await shot(page, dir, "standing.png"), standing) > 0.02, "the character stands at its place");
  await touchTap(page, 900, 300);
  // Within the jump's first second the character leaves its place (a slow machine draws late).
  let lifted = false;
  for (let i = 0; i < 10 && !lifted; ++i) {
    await sleep(100);
    lifted = redShare(await shot(page, dir, "jumping.png"), standing) === 0;
  }
  assert.ok(lifted, "a tap lifts the character off the ground");

  // Two fingers at once, one lifted before the other.
  const cdp = await page.target().createCDPSession();
  const finger = (id, x) => ({ x, y: 300, id, radiusX: 4, radiusY: 4, force: 1 });
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [finger(1, 700)] });
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [finger(1, 700), finger(2, 1000)] });
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [finger(2, 1000)] });
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await cdp.detach();

  const over = await waitForOutput(page, "RestartScreen/Text ", 120000);
  const score = Number(/<color=red>(\d+) \(/.exec(over)[1]);
  assert.ok(score > 0, over);

  // Saved through IndexedDB: the bytes read out of the page load in the desktop build.
  await page.waitForFunction(() => window.zandoro.saves > 0 && window.zandoro.synced >= window.zandoro.saves,
                             { timeout: 10000 });
  const dataDir = join(dir, "data");
  mkdirSync(dataDir);
  writeFileSync(join(dataDir, "Scores.dat"), await readPageFile(page, "/zandoro/Scores.dat"));
  const printed = spawnSync(nativeBinary, ["--print-scores", "--data-dir", dataDir], { encoding: "utf8" });
  assert.equal(printed.status, 0, printed.stderr);
  assert.match(printed.stdout, new RegExp(`\\b${score}\\b`));
  assert.deepEqual(problems, []);
  await page.close();

  // A new page of the same browser: the table is still there.
  const again = await openPage(session, { script: "wait 0.3\nclick StartScreen/PlayButton\nwait 0.3\nprint RunDisplay/HighScoreText\n" });
  assert.equal(await waitForOutput(again.page, "RunDisplay/HighScoreText", 30000),
               `RunDisplay/HighScoreText active=1 text=High Score: ${score}`);
  assert.deepEqual(again.problems, []);
  await again.page.close();
});

test("a table written by the desktop build loads in the page", async () => {
  const dir = scratchDir();
  const dataDir = join(dir, "data");
  const run = runNative(["--headless", "--seed", "2"], {
    dataDir,
    script: "wait 0.5\nclick StartScreen/PlayButton\nautoplay on\nwait 15\nautoplay off\nwait-active RestartScreen 90\nprint RestartScreen/Text\n",
  });
  assert.equal(run.status, 0, run.stderr);
  const score = Number(/<color=red>(\d+) \(/.exec(run.stdout)[1]);
  assert.ok(score > 0, run.stdout);
  const bytes = spawnSync("base64", ["-w0", join(dataDir, "Scores.dat")], { encoding: "utf8" }).stdout;

  // Put the desktop's file into the page's IndexedDB as the page stores it, then start the game on it.
  const { page } = await openPage(session, { args: ["--headless"], script: "wait 0.1\n" });
  await page.waitForFunction(() => window.zandoro.ended);
  await page.evaluate((b64) => new Promise((resolve, reject) => {
    const open = indexedDB.open("/zandoro", 21);
    open.onsuccess = () => {
      const tx = open.result.transaction(["FILE_DATA"], "readwrite");
      const contents = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
      tx.objectStore("FILE_DATA").put({ timestamp: new Date(), mode: 0o100600, contents }, "/zandoro/Scores.dat");
      tx.oncomplete = () => { open.result.close(); resolve(); };
      tx.onerror = () => reject(tx.error);
    };
    open.onerror = () => reject(open.error);
  }), bytes);
  await page.close();
  const { page: second, problems } = await openPage(session, { script: "wait 0.3\nclick StartScreen/PlayButton\nwait 0.3\nprint RunDisplay/HighScoreText\n" });
  assert.equal(await waitForOutput(second, "RunDisplay/HighScoreText", 30000),
               `RunDisplay/HighScoreText active=1 text=High Score: ${score}`);
  assert.deepEqual(problems, []);
  await second.close();
});
