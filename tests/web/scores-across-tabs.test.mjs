// Tabs of one origin share the score table: runs finished in two windows, one after the other in
// either order or both at once, all stay in it; a tab coming back into sight takes what the
// others stored; hiding a page in mid-run keeps the run; a failed store warns the player once
// and a later save stores everything; damaged stored records are skipped.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { spawnSync } from "node:child_process";
import {
  nativeBinary, openPage, pageUrl, readPageFile, scratchDir, startBrowser, waitForEnd, waitForOutput,
} from "./harness.mjs";

let session, anchor;
before(async () => {
  session = await startBrowser();
  anchor = await session.browser.newPage();  // opens the windows; stays for the whole file
});
after(async () => { await session.close(); });

// A tab of the main window, brought to the front: a tab behind another is hidden and gets no
// animation frames, so its game stands still.
async function openTab(options) {
  const tab = await openPage(session, options);
  await tab.page.bringToFront();
  return tab;
}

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
// Polled by timer: a hidden page gets no animation frames.
const storedAll = (page) => page.waitForFunction(() => window.zandoro.synced >= window.zandoro.saves && window.zandoro.saves > 0,
                                                { timeout: 20000, polling: 100 });

// A page in a window of its own: a tab behind another is hidden and gets no animation frames.
let windows = 0;
async function openWindow(options) {
  const blank = `about:blank#window-${++windows}`;
  const cdp = await anchor.createCDPSession();
  await cdp.send("Target.createTarget", { url: blank, newWindow: true });
  await cdp.detach();
  const page = await (await session.browser.waitForTarget((t) => t.url() === blank)).page();
  const problems = [];
  page.on("console", (m) => { if (m.type() === "error") problems.push(`console: ${m.text()}`); });
  page.on("pageerror", (e) => problems.push(`exception: ${e.message}`));
  await page.evaluateOnNewDocument(() => { window.zandoroDriven = true; });
  await page.goto(pageUrl(session.base, options));
  return { page, problems };
}

// The scores of the table as stored, read by a fresh page and printed by the desktop build.
async function storedScores() {
  const { page } = await openTab({ args: ["--headless"], script: "wait 0.1\n" });
  await waitForEnd(page);
  let scores = [];
  if (await page.evaluate(() => FS.analyzePath("/zandoro/Scores.dat").exists)) {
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

// Runs work in a page of the origin (after its game ended), e.g. on its IndexedDB.
async function inPage(work, arg) {
  const { page } = await openTab({ args: ["--headless"], script: "wait 0.1\n" });
  await waitForEnd(page);
  const result = await page.evaluate(work, arg);
  await page.close();
  return result;
}

const clearStorage = () => inPage(() => new Promise((resolve, reject) => {
  const request = indexedDB.deleteDatabase("/zandoro");
  request.onsuccess = resolve;
  request.onblocked = resolve;
  request.onerror = () => reject(request.error);
}));

const descending = (scores) => [...scores].sort((x, y) => y - x);

for (const [name, a, b] of [["the first window ends first", 5, 300], ["the second window ends first", 300, 5],
                            ["both end at once", 20, 20]]) {
  test(`two windows each finishing a run keep both rows: ${name}`, async () => {
    await clearStorage();
    const tabs = await Promise.all([
      openWindow({ args: ["--headless", "--seed", "3"], script: runScript(a) }),
      openWindow({ args: ["--headless", "--seed", "4"], script: runScript(b) }),
    ]);
    const scores = [];
    for (const { page } of tabs) scores.push(ownScore(await waitForOutput(page, "RestartScreen/Text ", 120000)));
    for (const { page, problems } of tabs) {
      await waitForEnd(page);
      await storedAll(page);
      assert.deepEqual(problems, []);
      await page.close();
    }
    for (const score of scores) assert.ok(score > 0, `scores ${scores}`);
    assert.deepEqual(await storedScores(), descending(scores));
  });
}

test("a tab that comes back into sight shows the table the other tab stored", async () => {
  await clearStorage();
  // Two tabs of one window: only the one in front runs.
  const second = await openTab({ args: ["--seed", "4"], script: `wait 1\n${runScript(3)}` });
  const first = await openTab({ args: ["--headless", "--seed", "3"], script: runScript(5) });
  const firstScore = ownScore(await waitForOutput(first.page, "RestartScreen/Text ", 120000));
  await storedAll(first.page);
  // The second tab, loaded before the first stored its run, plays in real time once in front.
  await second.page.bringToFront();
  const over = await waitForOutput(second.page, "RestartScreen/Text ", 120000);
  const secondScore = ownScore(over);
  await storedAll(second.page);
  // The game-over list of the second tab holds the first tab's run as well as its own.
  assert.match(over, new RegExp(`High Scores:.*[^0-9]${firstScore} \\(`), over);
  // And the first tab's replay is in its folder beside its own.
  const replays = await second.page.evaluate(() => FS.readdir("/zandoro/Replays").filter((name) => name.endsWith(".zrp")));
  assert.deepEqual(replays.map((name) => Number(name.split("-")[0])).sort((x, y) => y - x), descending([firstScore, secondScore]));
  assert.deepEqual(await storedScores(), descending([firstScore, secondScore]));
  assert.deepEqual([...first.problems, ...second.problems], []);
  await first.page.close();
  await second.page.close();
});

test("a page hidden or closed in mid-run keeps the run in the table", async () => {
  for (const leave of ["hidden", "closed"]) {
    await clearStorage();
    // In real time, so that the run is still under way when the page goes.
    const { page } = await openTab({ args: ["--seed", "5"], script: "autoplay on\nwait 8\nprint RunDisplay/ScoreText\nwait 3600\n" });
    const shown = Number(/Score: (\d+)/.exec(await waitForOutput(page, "RunDisplay/ScoreText ", 60000))[1]);
    assert.ok(shown > 0);
    if (leave === "hidden") {
      const other = await session.browser.newPage();  // in front: the game's tab is hidden
      await storedAll(page);
      await other.close();
      await page.close();
    } else {
      await page.close({ runBeforeUnload: true });
    }
    // A closed tab's last store may still be on its way into the browser's database when the
    // next page reads it: looked at again for a few seconds.
    let stored = await storedScores();
    for (let tries = 0; stored.length === 0 && tries < 10; ++tries) {
      await new Promise((resolve) => setTimeout(resolve, 300));
      stored = await storedScores();
    }
    assert.equal(stored.length, 1, `${leave}: stored ${stored}`);
    // The bot played on after the print, up to the moment the page went.
    assert.ok(stored[0] >= shown, `${leave}: stored ${stored}, shown ${shown}`);
  }
});

test("a store that fails warns the player once and a later save stores every run", async () => {
  await clearStorage();
  const page = await session.browser.newPage();
  await page.evaluateOnNewDocument(() => {
    window.zandoroDriven = true;
    // The first store of the table finds the storage full.
    let failures = 1;
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (value, key) {
      if (String(key).endsWith("/Scores.dat") && failures > 0) {
        failures--;
        throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
      }
      return put.call(this, value, key);
    };
  });
  const problems = [];
  page.on("pageerror", (e) => problems.push(`exception: ${e.message}`));
  const script = `${runScript(5)}click RestartScreen/RestartButton\n${runScript(5)}`;
  await page.goto(pageUrl(session.base, { args: ["--headless", "--seed", "6"], script }));
  await page.bringToFront();
  const firstOver = await waitForOutput(page, "RestartScreen/Text ", 120000);
  await page.waitForFunction(() => window.zandoro.storageErrors > 0, { timeout: 20000 });
  const warning = await page.$eval("#storage-warning", (note) => note.textContent);
  assert.match(warning, /storage is full/);
  await waitForEnd(page);
  await storedAll(page);
  const runs = await page.evaluate(() => window.zandoro.output.filter((line) => line.startsWith("RestartScreen/Text ")));
  assert.equal(runs.length, 2, runs.join("\n"));
  assert.equal(await page.$$eval("#storage-warning", (notes) => notes.length), 1, "one warning");
  assert.equal(await page.evaluate(() => window.zandoro.storageErrors), 1);
  assert.deepEqual(problems, []);
  await page.close();
  assert.deepEqual(await storedScores(), descending([ownScore(firstOver), ownScore(runs[1])]));
});

test("damaged stored records are skipped and saves go on", async () => {
  await clearStorage();
  const { page } = await openTab({ args: ["--headless", "--seed", "3"], script: runScript(5) });
  const firstScore = ownScore(await waitForOutput(page, "RestartScreen/Text ", 120000));
  await waitForEnd(page);
  await storedAll(page);
  await page.close();
  await inPage(() => new Promise((resolve, reject) => {
    const open = indexedDB.open("/zandoro", 21);
    open.onsuccess = () => {
      const tx = open.result.transaction(["FILE_DATA"], "readwrite");
      const files = tx.objectStore("FILE_DATA");
      files.put({ timestamp: "yesterday", mode: 33188, contents: new Uint8Array([60, 63]) }, "/zandoro/Settings.xml");
      files.put({ timestamp: new Date(), mode: 33188, contents: null }, "/zandoro/Twitter.dat");
      files.put({ timestamp: new Date(), mode: 33188, contents: new Uint8Array([1, 2]) }, "/dev/stdin");
      files.put({ timestamp: 7, mode: "file", contents: "text" }, "/zandoro/Other.dat");
      tx.oncomplete = () => { open.result.close(); resolve(); };
      tx.onerror = () => reject(tx.error);
    };
    open.onerror = () => reject(open.error);
  }));
  const second = await openTab({ args: ["--headless", "--seed", "4"], script: runScript(5) });
  const over = await waitForOutput(second.page, "RestartScreen/Text ", 120000);
  assert.match(over, new RegExp(`High Scores:.*[^0-9]${firstScore} \\(`), "the sound record was loaded");
  await waitForEnd(second.page);
  await storedAll(second.page);
  // A wrong timestamp alone harms nothing here: that file loads; the other three are skipped.
  assert.equal(await second.page.evaluate(() => window.zandoro.skipped), 3);
  assert.ok(await second.page.evaluate(() => FS.analyzePath("/zandoro/Settings.xml").exists));
  assert.ok(!(await second.page.evaluate(() => FS.analyzePath("/zandoro/Twitter.dat").exists)));
  assert.equal(await second.page.evaluate(() => window.zandoro.storageErrors), 0);
  assert.deepEqual(second.problems, []);
  await second.page.close();
  assert.deepEqual(await storedScores(), descending([firstScore, ownScore(over)]));
});
