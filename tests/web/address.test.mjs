// A link to the page cannot drive it: only a tab a test driver marked takes its run from the
// address, so a crafted link neither runs a script nor changes a setting of a player's game.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { pageUrl, startBrowser, waitForFirstFrame } from "./harness.mjs";

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

test("a page opened from a plain link ignores the script, arguments and settings in its address", async () => {
  const page = await session.browser.newPage();  // not marked: as a player's browser opens a link
  const url = pageUrl(session.base, {
    args: ["--seed", "1"],
    script: "print StartScreen\nquit\n",
    env: { ZANDORO_TWITTER_API: "https://127.0.0.1:9/" },
  });
  await page.goto(url);
  await waitForFirstFrame(page);
  await new Promise((r) => setTimeout(r, 1000));
  const state = await page.evaluate(() => ({ ended: window.zandoro.ended, output: window.zandoro.output }));
  assert.equal(state.ended, null, "the page's run went on: no quit from the address");
  assert.deepEqual(state.output, [], "no script line ran");
  await page.close();
});
