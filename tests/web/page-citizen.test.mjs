// The page as a web page: no accessibility faults (axe-core), a named canvas, a live region that
// tells a screen reader which screen opened and the score at game over, the description and
// preview tags, shared links to the page itself, and full screen from the page's button and f11.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { drivenPage } from "./driven.mjs";
import { openPage, pageUrl, startBrowser, waitForEnd, waitForFirstFrame } from "./harness.mjs";

const require = createRequire(import.meta.url);
const axeSource = readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

async function axeViolations(page) {
  await page.evaluate(axeSource);
  return page.evaluate(async () => {
    const result = await window.axe.run(document, { resultTypes: ["violations"] });
    return result.violations.map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target.join(" ")).join(", ")})`);
  });
}

test("axe-core finds no violations while the page loads nor on the start screen; the canvas is a named application", async () => {
  const page = await drivenPage(session.browser);
  // The loading state is the page before its program runs.
  await page.setRequestInterception(true);
  page.on("request", (r) => (/\/zandoro\.[0-9a-f]+\.js$/.test(r.url()) ? r.abort() : r.continue()));
  await page.goto(session.base);
  assert.deepEqual(await axeViolations(page), [], "while loading");
  await page.close();

  const { page: game, problems } = await openPage(session);
  await waitForFirstFrame(game);
  assert.deepEqual(await axeViolations(game), [], "on the start screen");
  const tree = await game.accessibility.snapshot({ interestingOnly: true });
  const find = (node, role) => (node.role === role ? node : (node.children || []).map((c) => find(c, role)).find(Boolean));
  const canvas = find(tree, "application");
  assert.ok(canvas, "an application in the accessibility tree");
  assert.match(canvas.name, /Zandoro/);
  assert.deepEqual(problems, []);
  await game.close();
});

test("the live region says each screen that opens and the score at game over; shared links lead to the page", async () => {
  const page = await drivenPage(session.browser);
  await page.evaluateOnNewDocument(() => {
    window.announced = [];
    document.addEventListener("DOMContentLoaded", () => {
      const region = document.getElementById("announce");
      // Each announcement is a new line in the region; a headless run may make several in one task.
      new MutationObserver((records) => {
        for (const record of records) for (const line of record.addedNodes) window.announced.push(line.textContent);
      }).observe(region, { childList: true });
    });
  });
  // The character runs into the first wall; the game-over screen's buttons then share.
  const script = `wait-active StartScreen
click StartScreen/HelpButton
click HelpScreen/DoneButton
click StartScreen/PlayButton
wait-active RestartScreen 90
print RestartScreen/Text
click RestartScreen/FacebookButton
click RestartScreen/TwitterButton
print TwitterScreen/SendCanvas/SendText
quit
`;
  await page.goto(pageUrl(session.base, { args: ["--headless", "--seed", "3"], script }));
  const { ended, output, errors } = await waitForEnd(page);
  assert.equal(ended.status, 0, errors.join("\n"));
  const table = output.find((line) => line.startsWith("RestartScreen/Text"));
  const [, score, level] = /Your score \(level\): <color=red>(\d+) \((\d+)\)/.exec(table);
  const announced = await page.evaluate(() => window.announced);
  assert.deepEqual(announced, ["Zandoro. Play, Help or About.", "Help", "Zandoro. Play, Help or About.",
                               `Game over. Your score: ${score}, level ${level}.`, "Share on Twitter"]);
  assert.equal(await page.$eval("#announce", (e) => e.getAttribute("aria-live")), "polite");

  // Facebook's share page and the tweet carry this page's own address, without its query.
  const facebook = output.find((line) => line.startsWith("open-url https://www.facebook.com/"));
  assert.ok(facebook, output.join("\n"));
  assert.equal(new URL(facebook.slice("open-url ".length)).searchParams.get("u"), session.base);
  const tweet = output.find((line) => line.startsWith("TwitterScreen/SendCanvas/SendText"));
  assert.ok(tweet.includes(`Download it at ${session.base}!`), tweet);
  await page.close();
});

test("the page has a description and preview tags whose image is the game's own picture", async () => {
  const { page, problems } = await openPage(session);
  const meta = await page.evaluate(() => Object.fromEntries(
    [...document.querySelectorAll("meta[name], meta[property]")].map((m) => [m.getAttribute("name") || m.getAttribute("property"), m.content])));
  assert.ok(meta.description.length > 50, meta.description);
  assert.equal(meta["og:title"], "Zandoro");
  assert.ok(meta["og:description"].length > 20);
  const image = await page.evaluate(async (src) => {
    const picture = new Image();
    picture.src = src;
    await picture.decode();
    return [picture.naturalWidth, picture.naturalHeight];
  }, meta["og:image"]);
  assert.deepEqual(image, [Number(meta["og:image:width"]), Number(meta["og:image:height"])]);
  assert.deepEqual(problems, []);
  await page.close();
});

test("the page's button and f11 each go full screen at their first press, and a press on the button is no tap for the game", async () => {
  const { page, problems } = await openPage(session);
  await waitForFirstFrame(page);
  const fullscreen = () => page.evaluate(() => document.fullscreenElement !== null);
  await page.keyboard.press("F11");
  await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 5000 });
  await page.keyboard.press("F11");
  await page.waitForFunction(() => document.fullscreenElement === null, { timeout: 5000 });

  const button = await page.$("#fullscreen");
  assert.ok(await button.isVisible());
  await button.click();
  await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 5000 });
  assert.equal(await page.$eval("#fullscreen", (b) => b.getAttribute("aria-label")), "Leave full screen");
  await button.click();
  await page.waitForFunction(() => document.fullscreenElement === null, { timeout: 5000 });
  assert.equal(await fullscreen(), false);
  // The start screen is still there: the presses went to the page, not the game.
  const shown = await page.evaluate(() => window.zandoro.buttons().map((b) => b.path));
  assert.ok(shown.includes("StartScreen/PlayButton"), shown.join(", "));
  assert.deepEqual(problems, []);
  await page.close();
});
