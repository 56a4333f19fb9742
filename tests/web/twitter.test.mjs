// The browser's fetch behind the engine's HTTP client: the Twitter dialog authorises with a PIN
// and posts against the local test peer, from the page, as the desktop build does.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawn, execSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { request } from "node:https";
import { createInterface } from "node:readline";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { openPage, scratchDir, startBrowser, waitForEnd } from "./harness.mjs";

const peerScript = resolve(dirname(fileURLToPath(import.meta.url)), "../peer/twitter_peer.py");
let peer, port, cert, session;

before(async () => {
  peer = spawn("python3", [peerScript, "--dir", join(scratchDir(), "peer")], { stdio: ["ignore", "pipe", "inherit"] });
  const line = await new Promise((done) => createInterface({ input: peer.stdout }).once("line", done));
  const ready = /^READY port=(\d+) cert=(.+)$/.exec(line);
  assert.ok(ready, `the peer said: ${line}`);
  port = ready[1];
  cert = readFileSync(ready[2]);
  // Trust the peer's own certificate and nothing else beyond the usual.
  const spki = execSync(`openssl x509 -in '${ready[2]}' -pubkey -noout | openssl pkey -pubin -outform der | ` +
                        "openssl dgst -sha256 -binary | base64", { encoding: "utf8" }).trim();
  session = await startBrowser({ extraArgs: [`--ignore-certificate-errors-spki-list=${spki}`] });
});
after(async () => {
  await session.close();
  peer.kill();
});

// A run to its end, then the Twitter dialog asked to authorise (the peer answers at once).
const authorise = `wait 0.5
click StartScreen/PlayButton
wait-active RestartScreen 120
click RestartScreen/TwitterButton
click TwitterScreen/ChangeButton
wait-inactive TwitterScreen/Busy 100000
`;

test("the Twitter dialog authorises and posts through the browser's fetch", async () => {
  const script = `${authorise}type TwitterScreen/PINCanvas/PIN 2718281
key return
wait 0.1
wait-inactive TwitterScreen/Busy 100000
print TwitterScreen/ScreenName
click TwitterScreen/SendCanvas/SendButton
wait-inactive TwitterScreen/Busy 100000
print TwitterScreen/ErrorText
`;
  const env = {
    ZANDORO_TWITTER_API: `https://127.0.0.1:${port}`,
    ZANDORO_TWITTER_CONSUMER_KEY: "peerconsumerkey0000000001",
    ZANDORO_TWITTER_CONSUMER_SECRET: "peerconsumersecret000000000000000000000000000000001",
  };
  const { page, problems } = await openPage(session, { args: ["--headless", "--seed", "3"], script, env });
  const result = await waitForEnd(page, 120000);
  assert.equal(result.ended.status, 0, result.errors.join("\n"));
  assert.deepEqual(result.output, [
    `open-url https://127.0.0.1:${port}/oauth/authenticate?oauth_token=req%2Dtoken`,
    "TwitterScreen/ScreenName active=1 text=zandoro_player",
    "TwitterScreen/ErrorText active=1 text=Tweet successfully sent!",
  ]);
  assert.deepEqual(problems, []);
  await page.close();
});

test("a plain http address is refused with an error on the dialog", async () => {
  const script = `${authorise}print TwitterScreen/ErrorText
`;
  const env = { ZANDORO_TWITTER_API: `http://zandoro.invalid:${port}`, ZANDORO_TWITTER_CONSUMER_KEY: "k",
                ZANDORO_TWITTER_CONSUMER_SECRET: "s" };
  const { page } = await openPage(session, { args: ["--headless", "--seed", "3"], script, env });
  const result = await waitForEnd(page, 120000);
  assert.equal(result.ended.status, 0, result.errors.join("\n"));
  assert.equal(result.output.length, 1);
  assert.match(result.output[0], /^TwitterScreen\/ErrorText active=1 text=.+/);
  await page.close();
});

// Queues a fault at the peer through its control endpoint.
function peerFault(fault) {
  return new Promise((done, fail) => {
    const body = JSON.stringify(fault);
    const call = request({ host: "127.0.0.1", port, path: "/_peer/fault", method: "POST", ca: cert,
                           headers: { "Content-Type": "application/json", "Content-Length": Buffer.byteLength(body) } },
                         (answer) => { answer.resume(); answer.on("end", () => (answer.statusCode === 200 ? done() : fail(new Error(`peer ${answer.statusCode}`)))); });
    call.on("error", fail);
    call.end(body);
  });
}

test("only a 2xx answer is a success: 3xx answers and redirects at each step fail and name the redirect", async () => {
  const env = {
    ZANDORO_TWITTER_API: `https://127.0.0.1:${port}`,
    ZANDORO_TWITTER_CONSUMER_KEY: "peerconsumerkey0000000001",
    ZANDORO_TWITTER_CONSUMER_SECRET: "peerconsumersecret000000000000000000000000000000001",
  };
  const pin = "type TwitterScreen/PINCanvas/PIN 2718281\nkey return\nwait 0.1\nwait-inactive TwitterScreen/Busy 100000\n";
  const send = "click TwitterScreen/SendCanvas/SendButton\nwait-inactive TwitterScreen/Busy 100000\n";
  // Each answer carries what a success would: tokens, or a posted status.
  const steps = [
    { endpoint: "request_token", script: authorise, body: "oauth_token=t&oauth_token_secret=s&oauth_callback_confirmed=true" },
    { endpoint: "access_token", script: authorise + pin, body: "oauth_token=t&oauth_token_secret=s&user_id=1&screen_name=n" },
    { endpoint: "update", script: authorise + pin + send, body: '{"id":1,"text":"posted"}' },
  ];
  const answers = [
    { status: 300, shown: /HTTP 300/ },
    { status: 302, location: "https://127.0.0.1:1/elsewhere", shown: /redirect/ },
    { status: 307, location: "https://127.0.0.1:1/elsewhere", shown: /redirect/ },
  ];
  for (const step of steps) {
    for (const answer of answers) {
      const name = `${step.endpoint} answered ${answer.status}`;
      await peerFault({ endpoint: step.endpoint, mode: "status", status: answer.status, body: step.body,
                        ...(answer.location ? { location: answer.location } : {}) });
      const { page, problems } = await openPage(session, { args: ["--headless", "--seed", "3"],
                                                           script: `${step.script}print TwitterScreen/ErrorText\n`, env });
      const result = await waitForEnd(page, 120000);
      assert.equal(result.ended.status, 0, `${name}: ${result.errors.join("\n")}`);
      const error = result.output.find((line) => line.startsWith("TwitterScreen/ErrorText "));
      assert.ok(error, `${name}: ${result.output}`);
      assert.match(error, answer.shown, name);
      assert.doesNotMatch(error, /successfully|No answer/, name);
      if (step.endpoint === "request_token")
        assert.ok(!result.output.some((line) => line.startsWith("open-url")), `${name}: no authorisation page`);
      assert.deepEqual(problems.filter((p) => !p.startsWith("request failed")), [], name);
      await page.close();
    }
  }
});

