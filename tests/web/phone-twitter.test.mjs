// Sharing from a phone's browser: Facebook through its share page; on Twitter without a relay the dialog's Tweet opens Twitter's
// share page with the text; with the test peer as a relay (cross-origin headers on) the whole PIN
// flow runs through the browser's fetch, the PIN typed into the page's own text box.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { rmSync } from "node:fs";
import {
  button, firstFrame, landscape, nextTab, output, pageCopy, phoneBrowser, phonePage, reaches, relayPeer, scriptUrl, site,
  sleep, tap, tapButton,
} from "./phone.mjs";

let chromium;
before(async () => { chromium = await phoneBrowser(); });
after(async () => { await chromium.close(); });

// A run that ends at once (nobody jumps), then the game-over screen's Twitter button; the script
// then keeps the game running while the test plays the player.
const toTwitter = `wait 0.5
click StartScreen/PlayButton
wait-active RestartScreen 120
print RestartScreen/Text
click RestartScreen/TwitterButton
wait 0.5
print TwitterScreen
wait 120
`;

test("without a relay, Tweet opens Twitter's share page with the share text; there is nothing to authorise", async () => {
  const s = await site(pageCopy());
  try {
    const { page, problems } = await phonePage(chromium.browser, scriptUrl(s.base, toTwitter), landscape);
    await firstFrame(page);
    const over = await output(page, "RestartScreen/Text", 120000);
    const score = /<color=red>(\d+) \(/.exec(over)[1];
    await output(page, "TwitterScreen active=1");
    const shown = (await page.evaluate(() => window.zandoro.buttons())).map((b) => b.path)
      .filter((path) => path.startsWith("TwitterScreen/")).sort();
    assert.deepEqual(shown, ["TwitterScreen/CancelButton", "TwitterScreen/SendCanvas/SendButton"]);
    // The text box lies over the text to post and holds it.
    const box = await page.waitForFunction(() => window.zandoro.textInput().shown && window.zandoro.textInput());
    const text = (await box.jsonValue()).value;
    assert.equal(text, `I just got a score of ${score} in Zandoro! Download it at ${s.base}!`);

    const opened = nextTab(chromium.browser);
    await tapButton(page, "TwitterScreen/SendCanvas/SendButton");
    const url = new URL((await opened).url());
    assert.equal(`${url.origin}${url.pathname}`, "https://twitter.com/intent/tweet");
    assert.equal(url.searchParams.get("text"), text);
    assert.deepEqual(problems, []);
    await page.close();
  } finally {
    await s.close();
    rmSync(s.dir, { recursive: true, force: true });
  }
});

// The column of the field where the drawn caret is: the one that changes most as the caret
// blinks, over screenshots of the field's row taken across a second and a half.
async function drawnCaretX(page, box) {
  const shots = [];
  for (let i = 0; i < 10; i++) {
    shots.push(await page.screenshot({ encoding: "base64", clip: { x: box.x, y: box.y + box.height * 0.3, width: box.width, height: box.height * 0.4 } }));
    await sleep(150);
  }
  const column = await page.evaluate(async (images) => {
    const rows = [];
    for (const shot of images) {
      const image = new Image();
      image.src = "data:image/png;base64," + shot;
      await image.decode();
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = canvas.getContext("2d");
      context.drawImage(image, 0, 0);
      const data = context.getImageData(0, 0, image.width, image.height).data;
      const darkness = new Array(image.width).fill(0);
      for (let y = 0; y < image.height; y++)
        for (let x = 0; x < image.width; x++) darkness[x] += 255 - data[(y * image.width + x) * 4];
      rows.push(darkness);
    }
    let best = -1, spread = 0;
    for (let x = 0; x < rows[0].length; x++) {
      const values = rows.map((r) => r[x]);
      const s = Math.max(...values) - Math.min(...values);
      if (s > spread) { spread = s; best = x; }
    }
    return { x: best / devicePixelRatio, pixels: rows[0].length };
  }, shots);
  return column.x;
}

test("a tap between two characters of the text to post puts the typing and the drawn caret there", async () => {
  const s = await site(pageCopy());
  try {
    const { page, problems } = await phonePage(chromium.browser, scriptUrl(s.base, toTwitter), landscape);
    await firstFrame(page);
    await output(page, "TwitterScreen active=1", 120000);
    await page.waitForFunction(() => window.zandoro.textInput().shown && window.zandoro.boxFace === "loaded");
    await sleep(300);
    const box = await page.evaluate(() => {
      const b = document.getElementById("text-input");
      const r = b.getBoundingClientRect();
      const style = getComputedStyle(b);
      // Where the end of "I just" lies in the box's own layout: the field draws the same face
      // at the same size from the same padding.
      const measure = new OffscreenCanvas(1, 1).getContext("2d");
      measure.font = `${style.fontSize} ZandoroSans`;
      return { x: r.left, y: r.top, width: r.width, height: r.height,
               after6: r.left + parseFloat(style.paddingLeft) + measure.measureText("I just").width };
    });
    // A finger's tap just past "I just": the box takes its caret there, the field its caret too.
    await tap(page, box.after6 + 1, box.y + box.height / 2);
    await page.waitForFunction(() => document.getElementById("text-input").selectionEnd === 6, { timeout: 5000 });
    const placed = await drawnCaretX(page, box);
    assert.ok(Math.abs(box.x + placed - box.after6) <= 4,
              `the caret is drawn after "I just": at ${(box.x + placed).toFixed(1)}, the text's place ${box.after6.toFixed(1)}`);
    await page.keyboard.type("X");
    await page.waitForFunction(() => window.zandoro.textInput().value.startsWith("I justX "), { timeout: 5000 });
    // At the end of the (long) text the caret is drawn at the field's right side.
    await page.evaluate(() => { const b = document.getElementById("text-input"); b.setSelectionRange(b.value.length, b.value.length); });
    await sleep(200);
    const atEnd = await drawnCaretX(page, box);
    assert.ok(atEnd > box.width * 0.8, `at the end the caret is at the right: ${atEnd.toFixed(1)} of ${box.width.toFixed(1)}`);
    assert.deepEqual(problems, []);
    await page.close();
  } finally {
    await s.close();
    rmSync(s.dir, { recursive: true, force: true });
  }
});

test("Facebook shares the page's own address through its share page in a new tab", async () => {
  const s = await site(pageCopy());
  try {
    const script = "wait 0.5\nclick StartScreen/PlayButton\nwait-active RestartScreen 120\nprint RestartScreen\nwait 60\n";
    const { page, problems } = await phonePage(chromium.browser, scriptUrl(s.base, script), landscape);
    await firstFrame(page);
    await output(page, "RestartScreen active=1", 120000);
    const opened = nextTab(chromium.browser);
    await tapButton(page, "RestartScreen/FacebookButton");
    const url = new URL((await opened).url());
    assert.equal(`${url.origin}${url.pathname}`, "https://www.facebook.com/sharer/sharer.php");
    assert.equal(url.searchParams.get("u"), s.base);
    assert.deepEqual(problems, []);
    await page.close();
  } finally {
    await s.close();
    rmSync(s.dir, { recursive: true, force: true });
  }
});

test("with the test peer as relay, the PIN typed into the page's text box authorises the game and the tweet is posted", async () => {
  const peer = await relayPeer();
  const s = await site(pageCopy({ settings: {
    ZANDORO_TWITTER_API: peer.base, ZANDORO_TWITTER_CONSUMER_KEY: peer.consumerKey,
    ZANDORO_TWITTER_CONSUMER_SECRET: peer.consumerSecret } }));
  try {
    const { page, problems } = await phonePage(chromium.browser, scriptUrl(s.base, toTwitter), landscape);
    await firstFrame(page);
    const over = await output(page, "RestartScreen/Text", 120000);
    const score = /<color=red>(\d+) \(/.exec(over)[1];
    await output(page, "TwitterScreen active=1");

    // Authorise: the relay's authorisation page opens in a new tab and shows the PIN.
    const opened = nextTab(chromium.browser);
    await tapButton(page, "TwitterScreen/ChangeButton");
    const tab = await (await opened).page();
    await reaches(tab, `${peer.base}/oauth/authenticate?oauth_token=req%2Dtoken`);
    await tab.waitForSelector("#pin");
    const pin = await tab.$eval("#pin", (e) => e.textContent);
    await tab.close();

    // The PIN field has the focus: the page's box lies over it, asks for digits, and takes the
    // typing; letters are refused as the field refuses them. Return sends the PIN.
    await page.waitForFunction(() => window.zandoro.textInput().shown && window.zandoro.textInput().numeric);
    await page.type("#text-input", `${pin.slice(0, 3)}x${pin.slice(3)}`, { delay: 30 });
    await page.waitForFunction((p) => window.zandoro.textInput().value === p, {}, pin);
    await page.keyboard.press("Enter");

    // Authorised: the box moves to the text to post, which the game filled in.
    const share = `I just got a score of ${score} in Zandoro! Download it at ${s.base}!`;
    await page.waitForFunction((t) => window.zandoro.textInput().value === t && !window.zandoro.textInput().numeric,
                               { timeout: 15000 }, share);
    await tapButton(page, "TwitterScreen/SendCanvas/SendButton");
    await button(page, "TwitterScreen/CancelButton");
    let statuses = [];
    for (let i = 0; i < 50 && statuses.length === 0; i++) {
      await sleep(200);
      statuses = await peer.control(chromium.browser, "statuses");
    }
    assert.deepEqual(statuses, [share]);
    const requests = await peer.control(chromium.browser, "requests");
    assert.deepEqual(requests.map((r) => r.endpoint), ["request_token", "access_token", "update"]);
    assert.ok(requests.every((r) => r.signature_ok), JSON.stringify(requests.map((r) => r.problems)));
    assert.equal(requests[1].oauth.oauth_verifier, pin);
    assert.deepEqual(problems, []);
    await page.close();
  } finally {
    await s.close();
    rmSync(s.dir, { recursive: true, force: true });
    peer.close();
  }
});

// With the browser's pop-up blocker on, as a player's browser has it.
test("with pop-ups blocked, an authorisation page refused by the browser is offered as a link that opens it", async () => {
  const blocking = await phoneBrowser({ blockPopups: true });
  // The first request-token answer comes 6 s after the tap: too late for the browser to open a tab.
  const peer = await relayPeer(["--fault", "request_token=slow,delay=6"]);
  const s = await site(pageCopy({ settings: {
    ZANDORO_TWITTER_API: peer.base, ZANDORO_TWITTER_CONSUMER_KEY: peer.consumerKey,
    ZANDORO_TWITTER_CONSUMER_SECRET: peer.consumerSecret } }));
  const authorisation = `${peer.base}/oauth/authenticate?oauth_token=req%2Dtoken`;
  try {
    const late = await phonePage(blocking.browser, scriptUrl(s.base, toTwitter), landscape);
    await firstFrame(late.page);
    await output(late.page, "TwitterScreen active=1", 120000);
    // The first tap in a tab asks for full screen, and the page is laid out again as it takes it;
    // a player's first tap was Play, long before, so that one is made by hand here too.
    await tap(late.page, 5, 5);
    await sleep(500);
    await tapButton(late.page, "TwitterScreen/ChangeButton");
    const note = await late.page.waitForSelector("#open-link", { timeout: 30000 }).catch(async (error) => {
      const seen = await late.page.evaluate(() => window.zandoro.output.slice(-20));
      const asked = (await peer.control(blocking.browser, "requests")).map((r) => r.endpoint);
      throw new Error(`${error.message}; the relay was asked ${JSON.stringify(asked)}; the game's last lines: ${JSON.stringify(seen)}`);
    });
    assert.match(await note.evaluate((n) => n.textContent), /did not open the page of 127\.0\.0\.1/);
    assert.equal(await late.page.$eval("#open-link a", (a) => a.href), authorisation);
    const fromLink = nextTab(blocking.browser);
    await late.page.click("#open-link a");
    const linked = await (await fromLink).page();
    await reaches(linked, authorisation);
    await linked.waitForSelector("#pin");
    await linked.close();
    assert.equal(await late.page.$("#open-link"), null, "the note goes once its link is used");
    assert.deepEqual(late.problems, []);
    await late.page.close();

    // An answer that comes at once opens the tab itself, within the tap.
    const quick = await phonePage(blocking.browser, scriptUrl(s.base, toTwitter), landscape);
    await firstFrame(quick.page);
    await output(quick.page, "TwitterScreen active=1", 120000);
    // A player's first tap in a tab (Play, long before) asks for full screen, which uses up that
    // tap's right to open a tab; the script clicked Play here, so a first tap is made by hand.
    await tap(quick.page, 5, 5);
    await sleep(500);
    const opened = nextTab(blocking.browser);
    await tapButton(quick.page, "TwitterScreen/ChangeButton");
    await reaches(await (await opened).page(), authorisation);
    assert.equal(await quick.page.$("#open-link"), null, "nothing was refused");
    await quick.page.close();
  } finally {
    await s.close();
    rmSync(s.dir, { recursive: true, force: true });
    peer.close();
    await blocking.close();
  }
});
