// A phone's life around the game: the page hidden or turned mid-run (silent and paused at once,
// the screen free to dim), full screen on the first tap in a tab, a buzz at death unless muted,
// Taco Time's shorter buzz, and the install offer after a finished run.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { rmSync } from "node:fs";
import {
  button, firstFrame, hide, landscape, output, pageCopy, phoneBrowser, phonePage, phones, scriptUrl, site, sleep, tap,
  tapButton,
} from "./phone.mjs";

let chromium, s;
before(async () => {
  chromium = await phoneBrowser();
  s = await site(pageCopy());
});
after(async () => {
  await s.close();
  rmSync(s.dir, { recursive: true, force: true });
  await chromium.close();
});

const state = (page) => page.evaluate(() => ({ wakeLock: window.zandoro.wakeLock, audio: window.zandoro.audioState(),
                                               pauses: window.zandoro.pauses.slice() }));
const paused = async (page) => (await page.evaluate(() => window.zandoro.buttons()))
  .some((b) => b.path === "RunDisplay/PlayButton");

// A run started by a tap on Play, kept going by the script for a while (nobody jumps, so the
// first wall ends it; the tests act before it comes).
async function startRun(page) {
  await firstFrame(page);
  await tapButton(page, "StartScreen/PlayButton");
  await output(page, "StartScreen active=0");
  await page.waitForFunction(() => window.zandoro.wakeLock === "held", { timeout: 5000, polling: 50 });
}
const runScript = "wait-inactive StartScreen 60\nprint StartScreen\nwait 600\n";

test("hidden mid-run, the game falls silent and pauses at once; back, it stays paused and lets the screen dim until played again", async () => {
  const { page, problems } = await phonePage(chromium.browser, scriptUrl(s.base, runScript), landscape);
  await startRun(page);
  assert.equal((await state(page)).audio, "running");
  const show = await hide(page, chromium.browser);
  // While hidden (no frames run), from the page's own handler.
  await page.waitForFunction(() => window.zandoro.audioState() !== "running", { timeout: 5000, polling: 50 });
  const hidden = await state(page);
  assert.deepEqual(hidden.pauses, ["hidden"]);
  assert.equal(hidden.wakeLock, "off", "a paused run holds no wake lock");
  await show();
  await sleep(1000);
  assert.ok(await paused(page), "the run stays paused on return");
  assert.equal((await state(page)).wakeLock, "off", "nor does a run paused on return");
  // Played again: the screen is kept on again.
  await tapButton(page, "RunDisplay/PlayButton");
  await page.waitForFunction(() => window.zandoro.wakeLock === "held", { timeout: 5000, polling: 50 });
  assert.equal(await paused(page), false);
  assert.deepEqual(problems, []);
  await page.close();
});

test("turning the phone mid-run pauses it, and so does any other resize of the page", async () => {
  // Installed: no tap asks for full screen, whose own resizes do not pause.
  const { page, problems } = await phonePage(chromium.browser, "about:blank", landscape);
  await asInstalled(page);
  await page.goto(scriptUrl(s.base, runScript));
  await startRun(page);
  await page.setViewport(phones["390x844 upright"]);
  await page.waitForFunction(() => window.zandoro.pauses.length > 0, { timeout: 5000, polling: 50 });
  assert.deepEqual((await state(page)).pauses, ["turned"]);
  await page.setViewport(landscape);
  await page.waitForFunction(() => window.zandoro.buttons().some((b) => b.path === "RunDisplay/PlayButton"), { timeout: 5000 });
  await tapButton(page, "RunDisplay/PlayButton");
  await page.waitForFunction(() => window.zandoro.wakeLock === "held", { timeout: 5000, polling: 50 });
  assert.equal(await paused(page), false);
  // Sideways still, the browser's bars come back: the picture shrinks under the thumb.
  await page.evaluate(() => { window.zandoro.pauses.length = 0; });
  await page.setViewport(phones["390x844 sideways in a tab"]);
  await page.waitForFunction(() => window.zandoro.pauses.length > 0, { timeout: 5000, polling: 50 });
  assert.equal((await state(page)).pauses[0], "resized");
  await sleep(300);
  assert.ok(await paused(page));
  assert.deepEqual(problems, []);
  await page.close();
});

// The page as the installed app, started from the home screen: full screen already (this
// headless browser has no install, so the display mode is answered as an installed page's).
async function asInstalled(page) {
  await page.evaluateOnNewDocument(() => {
    const matchMedia = window.matchMedia.bind(window);
    window.matchMedia = (query) => {
      const answer = matchMedia(query);
      if (!/display-mode/.test(query)) return answer;
      return { matches: /fullscreen/.test(query), media: query, onchange: null, addEventListener() {},
               removeEventListener() {}, addListener() {}, removeListener() {} };
    };
  });
}

// Counts the page's requests for full screen (the real request runs too).
async function countFullscreen(page) {
  await page.evaluateOnNewDocument(() => {
    window.fullscreenRequests = 0;
    const request = Element.prototype.requestFullscreen;
    Element.prototype.requestFullscreen = function (...args) {
      window.fullscreenRequests++;
      return request.apply(this, args);
    };
  });
}

test("in a browser tab the first tap asks for full screen, once, and the run it starts goes on; installed, no tap asks", async () => {
  for (const installed of [false, true]) {
    const { page, problems } = await phonePage(chromium.browser, "about:blank", landscape);
    await countFullscreen(page);
    if (installed) await asInstalled(page);
    await page.goto(scriptUrl(s.base, runScript));
    await startRun(page);
    await tap(page, 600, 250);
    await sleep(1500);
    const seen = await page.evaluate(() => ({ requests: window.fullscreenRequests, pauses: window.zandoro.pauses }));
    assert.equal(seen.requests, installed ? 0 : 1, installed ? "installed: already full screen" : "one request, on the first tap");
    assert.deepEqual(seen.pauses, [], "entering full screen does not pause the run");
    assert.equal(await paused(page), false);
    assert.deepEqual(problems, []);
    await page.close();
  }
});

// Records the page's vibrations.
async function recordVibrations(page) {
  await page.evaluateOnNewDocument(() => {
    window.vibrations = [];
    navigator.vibrate = (pattern) => { window.vibrations.push(pattern); return true; };
  });
}

test("the phone buzzes once when the runner dies, and not at all when the game is muted", async () => {
  for (const muted of [false, true]) {
    const script = `wait 0.5\nclick StartScreen/PlayButton\n${muted ? "key m\n" : ""}wait-active RestartScreen 120\nprint RestartScreen\nwait 60\n`;
    const { page, problems } = await phonePage(chromium.browser, "about:blank", landscape);
    await recordVibrations(page);
    await page.goto(scriptUrl(s.base, script));
    await firstFrame(page);
    await output(page, "RestartScreen active=1", 120000);
    assert.deepEqual(await page.evaluate(() => window.vibrations), muted ? [] : [120]);
    assert.deepEqual(problems, []);
    await page.close();
  }
});

// A seeded run the bot plays headless in the page (the same run natively): it enters Taco Time
// after its score is first printed, so a buzz between that line and the one that sees Taco Time
// came with it.
test("the phone buzzes briefly as Taco Time starts, and not when the game is muted", async () => {
  // An address of its own: the page remembers mute, which the tests before may have left on.
  const own = await site(pageCopy());
  try {
    await buzzesInTacoTime(own);
  } finally {
    await own.close();
    rmSync(own.dir, { recursive: true, force: true });
  }
});

async function buzzesInTacoTime(s) {
  for (const muted of [false, true]) {
    const script = `wait 0.5\nclick StartScreen/PlayButton\n${muted ? "key m\n" : ""}autoplay on\nwait 1\n` +
                   "print RunDisplay/ScoreText\nwait-active RunDisplay/InTacoTimeText 120\nprint RunDisplay/InTacoTimeText\n";
    const query = new URLSearchParams([["arg", "--headless"], ["arg", "--seed"], ["arg", "2"], ["script", script]]);
    const { page, problems } = await phonePage(chromium.browser, "about:blank", landscape);
    await page.evaluateOnNewDocument(() => {
      window.vibrations = [];
      navigator.vibrate = (pattern) => { window.vibrations.push({ pattern, after: window.zandoro.output.length }); return true; };
      // The player has tapped the page already: a browser gives no buzz before the first tap,
      // and a scripted run has none.
      Object.defineProperty(navigator, "userActivation", { value: { hasBeenActive: true, isActive: true } });
    });
    await page.goto(`${s.base}?${query}`);
    await page.waitForFunction(() => window.zandoro && window.zandoro.ended !== null, { timeout: 120000, polling: 100 });
    const seen = await page.evaluate(() => ({ vibrations: window.vibrations, output: window.zandoro.output, ended: window.zandoro.ended }));
    assert.equal(seen.ended.status, 0, seen.output.join("\n"));
    const scored = seen.output.findIndex((line) => line.startsWith("RunDisplay/ScoreText"));
    const tacoTime = seen.output.findIndex((line) => line.startsWith("RunDisplay/InTacoTimeText active=1"));
    assert.ok(scored >= 0 && tacoTime > scored, seen.output.join("\n"));
    if (muted) {
      assert.deepEqual(seen.vibrations, []);
    } else {
      assert.deepEqual(seen.vibrations.map((v) => v.pattern), [60]);
      assert.equal(seen.vibrations[0].after, scored + 1, "the buzz comes with Taco Time, not before");
    }
    assert.deepEqual(problems, []);
    await page.close();
  }
}

// Gives the page a browser's install prompt, as Chromium does for an installable page (its own,
// whose prompt headless can not show, is kept from the page).
async function offerPrompt(page) {
  await page.evaluateOnNewDocument(() => {
    window.prompted = 0;
    window.addEventListener("beforeinstallprompt", (event) => { if (!event.ours) event.stopImmediatePropagation(); }, true);
    window.addEventListener("load", () => {
      const event = new Event("beforeinstallprompt", { cancelable: true });
      event.ours = true;
      event.prompt = () => { window.prompted++; return Promise.resolve(); };
      event.userChoice = Promise.resolve({ outcome: "accepted", platform: "web" });
      window.dispatchEvent(event);
    });
  });
}

test("installing is offered once, after the first finished run: never during play, not after the next run", async () => {
  const script = `wait 0.5
click StartScreen/PlayButton
wait 1
print RunDisplay
wait-active RestartScreen 120
print RestartScreen
wait 3
click RestartScreen/RestartButton
wait 1
print RunDisplay
wait-active RestartScreen 120
print RestartScreen
wait 60
`;
  const offerShown = (page) => page.evaluate(() => !document.getElementById("install-offer").hidden);
  const { page, problems } = await phonePage(chromium.browser, "about:blank", landscape);
  await offerPrompt(page);
  await page.goto(scriptUrl(s.base, script));
  await firstFrame(page);
  // This browser's own offers may have come to the earlier tests' runs on this address.
  await page.evaluate(() => localStorage.removeItem("zandoro-install-offered"));
  await output(page, "RunDisplay active=1");
  assert.equal(await offerShown(page), false, "not during the run");
  assert.equal(await page.evaluate(() => window.zandoro.installOffer), "ready");
  await output(page, "RestartScreen active=1", 120000);
  await page.waitForFunction(() => !document.getElementById("install-offer").hidden, { timeout: 5000, polling: 50 });
  // Its buttons are thumb-sized; Install hands over to the browser's own prompt.
  const install = await page.evaluate(() => {
    const r = document.querySelector("#install-offer .install").getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2, height: r.height };
  });
  assert.ok(install.height >= 48, `Install is ${install.height} px high`);
  await tap(page, install.x, install.y);
  await page.waitForFunction(() => window.prompted === 1, { timeout: 5000, polling: 50 });
  assert.equal(await offerShown(page), false);
  await page.waitForFunction(() => window.zandoro.output.filter((l) => l.startsWith("RestartScreen active=1")).length === 2,
                             { timeout: 120000, polling: 200 });
  await sleep(500);
  assert.equal(await offerShown(page), false, "offered once only");
  // Nor on the next visit.
  await page.goto(scriptUrl(s.base, "wait 0.5\nclick StartScreen/PlayButton\nwait-active RestartScreen 120\nprint RestartScreen\nwait 60\n"));
  await firstFrame(page);
  await output(page, "RestartScreen active=1", 120000);
  await sleep(500);
  assert.equal(await offerShown(page), false, "not again on the next visit");
  assert.equal(await page.evaluate(() => window.prompted), 0);
  assert.deepEqual(problems, []);
  await page.close();
});
