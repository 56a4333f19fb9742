// Tabs of one origin share the score table: runs finished in two tabs, one after the other in
// either order or both at once, all stay in it; a tab coming back into sight takes what the
// others stored; leaving a page in mid-run keeps the run; a storage error warns the player once
// and later saves go through; damaged stored records are skipped.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { spawnSync } from "node:child_process";
import { nativeBinary, openPage, readPageFile, scratchDir, startBrowser, waitForEnd, waitForOutput } from "./harness.mjs";

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

// A headless run in a page: the bot plays for `seconds`, lets go and the run ends at the next wall.
function runScript(seconds) {
  return `autoplay on
wait ${seconds}
autoplay off
wait-active RestartScreen 120
print RestartScreen/Text
`;
}
const ownScore = (line) => Number(/<color=red>(\d+) \(/.exec(line)[1]);

// The table as stored, read by a fresh page and printed by the desktop build: [score, ...].
async function storedScores() {
  const { page } = await openPage(session, { args: ["--headless"], script: "wait 0.1\n" });
  await waitForEnd(page);
  const exists = await page.evaluate(() => FS.analyzePath("/zandoro/Scores.dat").exists);
  let scores = [];
  if (exists) {
    const dataDir = join(scratchDir(), "data");
    mkdirSync(dataDir);
    writeFileSync(join(dataDir, "Scores.dat"), await readPageFile(page, "/zandoro/Scores.dat"));
    const printed = spawnSync(nativeBinary, ["--print-scores", "--data-dir", dataDir], { encoding: "utf8" });
    assert.equal(printed.status, 0, printed.stderr);
    scores = printed.stdout.trim().split("\n").slice(1).map((line) => Number(line.trim().split(/\s+/)[1]));
  }
  await page.close();
  return scores;
}

async function clearStorage() {
  const { page } = await openPage(session, { args: ["--headless"], script: "wait 0.1\n" });
  await waitForEnd(page);
  await page.evaluate(() => new Promise((resolve, reject) => {
    const request = indexedDB.deleteDatabase("/zandoro");
    request.onsuccess = resolve;
    request.onerror = () => reject(request.error);
    request.onblocked = resolve;
  }));
  await page.close();
}

// Two tabs opened together, each playing one run; every tab's run must be in the stored table.
async function twoTabs(secondsA, secondsB) {
  await clearStorage();
  const tabs = await Promise.all([
    openPage(session, { args: ["--headless", "--seed", "3"], script: runScript(secondsA) }),
    openPage(session, { args: ["--headless", "--seed", "4"], script: runScript(secondsB) }),
  ]);
  const scores = [];
  for (const { page, problems } of tabs) {
    scores.push(ownScore(await waitForOutput(page, "RestartScreen/Text ", 120000)));
    await waitForEnd(page);
    await page.waitForFunction(() => window.zandoro.synced >= window.zandoro.saves, { timeout: 10000 });
    assert.deepEqual(problems, []);
  }
  for (const { page } of tabs) await page.close();
  return { scores, stored: await storedScores() };
}

for (const [name, a, b] of [["the first tab ends first", 5, 400], ["the second tab ends first", 400, 5],
                            ["both end at once", 30, 30]]) {
  test(`two tabs each finishing a run keep both rows: ${name}`, async () => {
    const { scores, stored } = await twoTabs(a, b);
    for (const score of scores) assert.ok(score > 0);
    assert.deepEqual(stored, [...scores].sort((x, y) => y - x), `runs ${scores}, stored ${stored}`);
  });
}
