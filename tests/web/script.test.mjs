// The script driver in the page: the same seeded script gives the same labels and the same
// picture of a running frame as the native headless build.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { differingFraction, openPage, readPageFile, runNative, startBrowser, waitForEnd } from "./harness.mjs";

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

// A run with the bot and a death: labels of the run, the game-over text and the table.
const script = `
wait 0.5
click StartScreen/PlayButton
autoplay on
wait 12
print RunDisplay/ScoreText
print RunDisplay/LevelText
screenshot frame.png
autoplay off
wait-active RestartScreen 60
print RestartScreen/Text
print RunDisplay/HighScoreText
`;

test("a seeded headless script prints the same labels and draws the same frame as the native build", async () => {
  const args = ["--headless", "--seed", "5"];
  const native = runNative(args, { script });
  assert.equal(native.status, 0, native.stderr);
  const { page, problems } = await openPage(session, { args, script });
  const result = await waitForEnd(page);
  assert.equal(result.ended.status, 0, result.errors.join("\n"));
  assert.deepEqual(result.output, native.stdout.trimEnd().split("\n"));
  assert.ok(native.stdout.includes("RestartScreen/Text active=1"));
  const shot = join(native.dir, "page-frame.png");
  writeFileSync(shot, await readPageFile(page, "/frame.png"));
  // The same picture but for a few edges of scaled sprites and glyphs (about 0.2% here).
  const differing = differingFraction(join(native.dir, "frame.png"), shot);
  assert.ok(differing < 0.01, `${(differing * 100).toFixed(3)}% of the pixels differ from the native frame`);
  assert.deepEqual(problems, []);
  await page.close();
});

test("a failing script command ends the page's run with status 1 and its line", async () => {
  const { page } = await openPage(session, { args: ["--headless"], script: "wait 0.1\nclick NoSuchButton\n" });
  const result = await waitForEnd(page);
  assert.equal(result.ended.status, 1);
  assert.ok(result.errors.some((line) => line.startsWith("script:2:")), result.errors.join("\n"));
  await page.close();
});
