// The page's data folder in IndexedDB, with the replays in its Replays folder: a replay kept at
// game over comes back at the next visit and plays; a row pushed out of the table takes its
// replay out of the store; what the game writes is stored however the file got there; a full
// storage is told to the player and the next save stores what it could not.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { readFileSync, readdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { spawnSync } from "node:child_process";
import {
  nativeBinary, openPage, runNative, scratchDir, startBrowser, waitForEnd, waitForFirstFrame, waitForOutput,
} from "./harness.mjs";

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

// The bot plays for `seconds`, lets go and the run ends at the next wall.
const runScript = (seconds) => `autoplay on\nwait ${seconds}\nautoplay off\nwait-active RestartScreen 120\nprint RestartScreen/Text\n`;
const ownScore = (line) => Number(/<color=red>(\d+) \(/.exec(line)[1]);
const storedAll = (page) => page.waitForFunction(() => window.zandoro.saves > 0 && window.zandoro.synced >= window.zandoro.saves,
                                                 { timeout: 20000, polling: 100 });

// Runs work(files, arg) on the origin's IndexedDB folder (its object store, in one transaction)
// in a page whose game has ended; resolves with what work's promise, if any, resolved with.
async function inStore(work, arg) {
  const { page } = await openPage(session, { args: ["--headless"], script: "wait 0.1\n" });
  await waitForEnd(page);
  const run = (work, arg) => new Promise((resolve, reject) => {
    const open = indexedDB.open("/zandoro", 21);
    open.onsuccess = () => {
      const tx = open.result.transaction(["FILE_DATA"], "readwrite");
      let result;
      Promise.resolve(work(tx.objectStore("FILE_DATA"), arg)).then((r) => { result = r; });
      tx.oncomplete = () => { open.result.close(); resolve(result); };
      tx.onerror = () => reject(tx.error);
    };
    open.onerror = () => reject(open.error);
  });
  // Given as source: the page's policy allows no eval of its own.
  const result = await page.evaluate(`(${run})(${work}, ${JSON.stringify(arg === undefined ? null : arg)})`);
  await page.close();
  return result;
}
const clearStore = () => inStore((files) => { files.clear(); });
// The stored records' keys, sorted.
const storedKeys = () => inStore((files) => new Promise((resolve) => {
  const keys = files.getAllKeys();
  keys.onsuccess = () => resolve(keys.result.sort());
}));
const storedReplays = async () => (await storedKeys()).filter((key) => key.startsWith("/zandoro/Replays/"));
const storedBytes = (key) => inStore((files, path) => new Promise((resolve) => {
  const got = files.get(path);
  got.onsuccess = () => resolve(got.result ? Array.from(got.result.contents) : null);
}), key);

// The stored table as the desktop build prints it: [score, level] by rank.
async function storedTable() {
  const bytes = await storedBytes("/zandoro/Scores.dat");
  if (!bytes) return [];
  const dataDir = scratchDir();
  writeFileSync(join(dataDir, "Scores.dat"), Buffer.from(bytes));
  const printed = spawnSync(nativeBinary, ["--print-scores", "--data-dir", dataDir], { encoding: "utf8" });
  assert.equal(printed.status, 0, printed.stderr);
  return printed.stdout.trim().split("\n").slice(1).map((line) => line.trim().split(/\s+/).slice(1).map(Number));
}
// The [score, level] a replay's file name stands for (SCORE-LEVEL-ID.zrp).
const rowOf = (key) => key.split("/").pop().split("-").slice(0, 2).map(Number);
const byRow = (a, b) => b[0] - a[0] || b[1] - a[1];

test("a replay kept at game over is still listed and plays back after a reload", async () => {
  await clearStore();
  const { page, problems } = await openPage(session, { args: ["--headless", "--seed", "3"], script: runScript(5) });
  const score = ownScore(await waitForOutput(page, "RestartScreen/Text ", 120000));
  await waitForEnd(page);
  await storedAll(page);
  assert.deepEqual(problems, []);
  await page.close();

  const [kept] = await storedReplays();
  assert.ok(kept, "no replay in the store");
  assert.deepEqual(rowOf(kept), (await storedTable())[0]);
  assert.equal(rowOf(kept)[0], score);
  // A fresh visit finds it in its folder, and it plays back to the score it recorded.
  const again = await openPage(session, { args: ["--headless", "--replay", kept], script: "wait 0.1\n" });
  const result = await waitForEnd(again.page);
  assert.equal(result.ended.status, 0, result.errors.join("\n"));
  assert.match(result.output[0], new RegExp(`^replay: score=${score} `));
  assert.deepEqual(await again.page.evaluate(() => FS.readdir("/zandoro/Replays").filter((name) => name.endsWith(".zrp"))),
                   [kept.split("/").pop()]);
  assert.deepEqual(again.problems, []);
  await again.page.close();
});

test("a row pushed out of the table takes its replay out of the store", async () => {
  await clearStore();
  // Ten runs of the desktop build fill the table and its Replays folder; the page loads both.
  const dataDir = join(scratchDir(), "data");
  const tenRuns = Array.from({ length: 10 }, () => runScript(10)).join("click RestartScreen/RestartButton\n");
  const native = runNative(["--headless", "--seed", "5"], { dataDir, script: tenRuns });
  assert.equal(native.status, 0, native.stderr);
  const replays = readdirSync(join(dataDir, "Replays")).sort();
  assert.equal(replays.length, 10, `the fixture's runs: ${native.stdout}`);
  const records = { "/zandoro/Scores.dat": Array.from(readFileSync(join(dataDir, "Scores.dat"))) };
  for (const name of replays) records[`/zandoro/Replays/${name}`] = Array.from(readFileSync(join(dataDir, "Replays", name)));
  await inStore((files, all) => {
    for (const key of Object.keys(all)) files.put({ timestamp: new Date(), mode: 0o100600, contents: Uint8Array.from(all[key]) }, key);
  }, records);
  const lowest = replays.map((name) => [name, rowOf(name)]).sort((a, b) => byRow(a[1], b[1])).pop();

  // A longer run in the page beats the lowest row.
  const { page, problems } = await openPage(session, { args: ["--headless", "--seed", "9"], script: runScript(40) });
  const score = ownScore(await waitForOutput(page, "RestartScreen/Text ", 120000));
  assert.ok(score > lowest[1][0], `the page's run (${score}) must beat the lowest row (${lowest[1]})`);
  await waitForEnd(page);
  await storedAll(page);
  const inFolder = await page.evaluate(() => FS.readdir("/zandoro/Replays").filter((name) => name.endsWith(".zrp")).sort());
  assert.deepEqual(problems, []);
  await page.close();

  const stored = await storedReplays();
  assert.ok(!stored.includes(`/zandoro/Replays/${lowest[0]}`), `the pushed-out row's replay is still stored: ${stored}`);
  assert.deepEqual(stored.map((key) => key.split("/").pop()), inFolder);
  // One replay for each row of the stored table, the page's run among them.
  assert.deepEqual(stored.map(rowOf).sort(byRow), (await storedTable()).sort(byRow));
  assert.ok(stored.some((key) => rowOf(key)[0] === score));
});

test("a save that does not reach the folder by a rename is stored", async () => {
  await clearStore();
  // In real time, so that the run is under way when the page's file system stops renaming.
  const { page, problems } = await openPage(session, { args: ["--seed", "3"], script: `wait 1\n${runScript(10)}` });
  await waitForFirstFrame(page);
  // A file system that moves a file by copying it and removing the old one.
  await page.evaluate(() => {
    window.copiedInto = [];
    FS.rename = (from, to) => {
      FS.writeFile(to, FS.readFile(from));
      FS.chmod(to, FS.stat(from).mode);
      FS.unlink(from);
      window.copiedInto.push(to);
    };
  });
  const score = ownScore(await waitForOutput(page, "RestartScreen/Text ", 120000));
  assert.ok(score > 0, "a run that enters the table");
  await storedAll(page);
  const copied = await page.evaluate(() => window.copiedInto);
  assert.ok(copied.includes("/zandoro/Scores.dat"), `saves went by ${copied}`);
  assert.deepEqual(problems, []);
  await page.close();
  assert.deepEqual((await storedTable()).map((row) => row[0]), [score]);
  assert.equal((await storedReplays()).length, 1);
});

test("a full storage is told to the player and the next save stores what it could not", async () => {
  await clearStore();
  const origin = new URL(session.base).origin;
  // In real time: the game waits at game over until the player mutes it, which saves the settings.
  const { page, problems } = await openPage(session, { args: ["--seed", "3"], script: `${runScript(10)}wait 3600\n` });
  await waitForFirstFrame(page);
  const cdp = await page.target().createCDPSession();
  await cdp.send("Storage.overrideQuotaForOrigin", { origin, quotaSize: 1 });
  const score = ownScore(await waitForOutput(page, "RestartScreen/Text ", 120000));
  assert.ok(score > 0, "a run that enters the table");
  await page.waitForFunction(() => window.zandoro.storageErrors > 0, { timeout: 20000, polling: 100 });
  assert.match(await page.$eval("#storage-warning", (note) => note.textContent), /storage is full/);
  assert.ok(await page.evaluate(() => window.zandoro.synced < window.zandoro.saves), "nothing could be stored");
  // The page's other notices, shown with it, stand below it, at a phone's size too.
  const viewportBefore = page.viewport();
  for (const viewport of [{ width: 1280, height: 720 }, { width: 844, height: 310 }]) {
    await page.setViewport(viewport);
    const overlap = await page.evaluate(async () => {
      await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
      const warning = document.getElementById("storage-warning").getBoundingClientRect();
      return ["update-notice", "install-offer"].map((id) => {
        const notice = document.getElementById(id);
        notice.hidden = false;
        const r = notice.getBoundingClientRect();
        notice.hidden = true;
        return r.top < warning.bottom ? `${id} at ${r.top} px, the warning down to ${warning.bottom}` : "";
      }).filter(Boolean);
    });
    assert.deepEqual(overlap, [], `${viewport.width}x${viewport.height}`);
  }
  if (viewportBefore) await page.setViewport(viewportBefore);

  await cdp.send("Storage.overrideQuotaForOrigin", { origin });
  await page.bringToFront();
  await page.keyboard.press("m");
  await storedAll(page);
  assert.equal(await page.$$eval("#storage-warning", (notes) => notes.length), 1, "one warning");
  assert.deepEqual(problems, []);
  await cdp.detach();
  await page.close();
  assert.deepEqual((await storedTable()).map((row) => row[0]), [score]);
  const replays = await storedReplays();
  assert.equal(replays.length, 1, `${replays}`);
  assert.equal(rowOf(replays[0])[0], score);
  assert.ok((await storedKeys()).includes("/zandoro/Settings.xml"));
});
