// Replays across builds: a run recorded in the page reproduces its result natively (and its
// replay is kept beside the table in IndexedDB), and a run recorded natively reproduces it in the page, over varied seeds, display rates from 24 to
// 240 Hz, uneven frames as a window has them, and the player models.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { openPage, readPageFile, runNative, scratchDir, startBrowser, waitForEnd } from "./harness.mjs";

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

// [seed, rate, uneven, model, seconds]: each has a run that ends within its seconds.
const plays = [
  [1, 24, true, "novice", 90], [2, 30, false, "casual", 300], [3, 48, true, "novice", 90],
  [4, 60, false, "expert", 900], [5, 60, true, "casual", 300], [6, 75, false, "novice", 90],
  [7, 90, true, "casual", 300], [8, 120, false, "novice", 90], [9, 144, true, "casual", 300],
  [10, 165, false, "novice", 90], [11, 240, true, "novice", 120], [12, 240, false, "novice", 90],
  [13, 24, false, "casual", 120], [14, 50, true, "novice", 90], [15, 60, false, "novice", 90],
  [16, 100, true, "expert", 600], [17, 120, true, "casual", 300], [18, 144, false, "novice", 90],
  [19, 200, true, "novice", 90], [20, 240, true, "casual", 300],
];

function recordArgs([seed, rate, uneven, model, seconds], file) {
  return ["--headless", "--autoplay", model, "--seed", String(seed), "--frame-rate", String(rate),
          ...(uneven ? ["--uneven-frames"] : []), "--seconds", String(seconds), "--record", file];
}

const resultLine = /^replay: score=\d+ level=\d+ seconds=[\d.]+ walls=\d+$/;

test("runs recorded natively reproduce their results in the page", async () => {
  for (const play of plays.filter((_, i) => i % 2 === 0)) {
    const dir = scratchDir();
    const file = join(dir, "run.zrp");
    const recorded = runNative(recordArgs(play, file));
    assert.equal(recorded.status, 0, recorded.stderr);
    const native = runNative(["--headless", "--replay", file]);
    assert.equal(native.status, 0, `native check of ${play}: ${native.stderr}`);
    const { page, problems } = await openPage(session, {
      args: ["--headless", "--replay", "/run.zrp"], files: { "/run.zrp": readFileSync(file) } });
    const result = await waitForEnd(page);
    assert.equal(result.ended.status, 0, `page check of ${play}: ${result.errors.join("\n")}`);
    assert.match(result.output[0], resultLine);
    assert.equal(result.output[1], `replay-of: player=bot:${play[3]} day=none`);
    assert.deepEqual(result.output, native.stdout.trimEnd().split("\n"), `${play}`);
    assert.deepEqual(problems, []);
    await page.close();
  }
});

test("runs recorded in the page reproduce their results natively", async () => {
  for (const play of plays.filter((_, i) => i % 2 === 1)) {
    // A browser of its own for each run: its table and replays start empty, and one tab's
    // IndexedDB writes never meet the next tab's start.
    const own = await startBrowser();
    const { page, problems } = await openPage(own, { args: recordArgs(play, "/run.zrp") });
    const result = await waitForEnd(page);
    assert.equal(result.ended.status, 0, `page run of ${play}: ${result.errors.join("\n")}`);
    const file = join(scratchDir(), "page-run.zrp");
    writeFileSync(file, await readPageFile(page, "/run.zrp"));
    // The runs that entered the table keep their replays beside it, in the IndexedDB folder.
    const kept = await page.evaluate(() => FS.readdir("/zandoro/Replays").filter((name) => name.endsWith(".zrp")));
    assert.ok(kept.length > 0, `${play}: no replay kept beside the table`);
    // Closed while IndexedDB is still being written, the browser may go down with the tab.
    await page.waitForFunction(() => window.zandoro.synced >= window.zandoro.saves, { timeout: 20000 });
    await page.close();
    await own.close();
    assert.deepEqual(problems, []);
    const native = runNative(["--headless", "--replay", file]);
    assert.equal(native.status, 0, `native check of the page's ${play}: ${native.stdout}${native.stderr}`);
    assert.match(native.stdout.split("\n")[0], resultLine);
  }
});
