// The about screen's links open in a new tab; the game's own page stays where it is.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { openPage, startBrowser, touchTap, waitForFirstFrame, waitForOutput } from "./harness.mjs";

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

test("a link on the about screen opens in a new tab", async () => {
  // Every address of the about screen on this server, so that nothing leaves the machine.
  const env = {};
  for (const name of ["HOME", "PRIVACY", "SOURCE", "SUPPORT"])
    env[`ZANDORO_${name}_PAGE`] = `${session.base}${name.toLowerCase()}-page`;
  const { page, problems } = await openPage(session, { env, script: "wait-active AboutScreen 60\nprint AboutScreen\n" });
  const gameUrl = page.url();
  await waitForFirstFrame(page);
  await touchTap(page, 810, 530);  // About
  await waitForOutput(page, "AboutScreen active=1");
  await new Promise((r) => setTimeout(r, 300));
  const opened = session.browser.waitForTarget((t) => t.url() === env.ZANDORO_HOME_PAGE, { timeout: 10000 });
  await touchTap(page, 490, 370);  // "Home page"
  const tab = await opened;
  assert.equal(tab.type(), "page");
  assert.equal(page.url(), gameUrl);
  assert.deepEqual(problems, []);
  const newPage = await tab.page();
  if (newPage) await newPage.close();
  await page.close();
});
