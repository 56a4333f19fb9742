// The about screen's links open in a new tab; the game's own page stays where it is.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { openPage, pageUrl, startBrowser, touchTap, waitForFirstFrame, waitForOutput } from "./harness.mjs";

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

test("the about screen's date follows the browser's language", async () => {
  const script = "wait 0.2\nclick StartScreen/AboutButton\nwait 0.1\nprint AboutScreen/Text\n";
  for (const [language, date] of [["de-DE", "31.03.17"], ["en-US", "3/31/17"], ["en-GB", "31/03/2017"]]) {
    const page = await session.browser.newPage();
    await page.evaluateOnNewDocument((lang) => {
      window.zandoroDriven = true;
      Object.defineProperty(Navigator.prototype, "languages", { get: () => [lang] });
      Object.defineProperty(Navigator.prototype, "language", { get: () => lang });
    }, language);
    await page.goto(pageUrl(session.base, { args: ["--headless"], script }));
    const text = await waitForOutput(page, "AboutScreen/Text ");
    assert.match(text, new RegExp(`built ${date.replace(/\./g, "\\.")}\\\\n`), `${language}: ${text}`);
    await page.close();
  }
});
