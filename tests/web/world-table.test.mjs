// The world table from the page: the zandoro-server program on loopback answers the page's
// origin with CORS headers, a finished run goes out through the browser's fetch once the player
// joins, the game-over screen shows its world rank and the world-table screen lists it.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { existsSync } from "node:fs";
import { join } from "node:path";
import { createInterface } from "node:readline";
import { nativeBinary, openPage, scratchDir, startBrowser, waitForEnd, waitForOutput } from "./harness.mjs";

const serverBinary = process.env.ZANDORO_SERVER || join(nativeBinary, "../zandoro-server");
let server, table, session, fresh;

before(async () => {
  assert.ok(existsSync(serverBinary), `no world-table server at ${serverBinary} (run ./test first)`);
  // Two browsers, so that each test starts with an empty IndexedDB: never asked, nothing waiting.
  session = await startBrowser();
  fresh = await startBrowser();
  const origins = [session, fresh].flatMap((s) => ["--origin", s.base.replace(/\/$/, "")]);
  server = spawn(serverBinary, ["--listen", "127.0.0.1:0", "--db", join(scratchDir(), "table.sqlite"), ...origins],
                 { stdio: ["ignore", "pipe", "inherit"] });
  const line = await new Promise((done) => createInterface({ input: server.stdout }).once("line", done));
  const listening = /listening on (127\.0\.0\.1:\d+)/.exec(line);
  assert.ok(listening, `the server said: ${line}`);
  table = `http://${listening[1]}`;
});
after(async () => {
  await session.close();
  await fresh.close();
  server.kill();
});

test("a run played in the page reaches the world table and the world-table screen shows it", async () => {
  const play = `autoplay on
wait 20
autoplay off
wait-active WorldTableQuestion 120
type WorldTableQuestion/Name Page Player
click WorldTableQuestion/JoinButton
wait-inactive RestartScreen/WorldRankText/Busy 100000
print RestartScreen/WorldRankText
`;
  const env = { ZANDORO_LEADERBOARD: table };
  const first = await openPage(session, { args: ["--headless", "--seed", "3"], script: play, env });
  const sent = recordSubmissions(first.page);
  const played = await waitForEnd(first.page, 120000);
  assert.equal(played.ended.status, 0, played.errors.concat(first.problems).join("\n"));
  assert.deepEqual(played.output, ["RestartScreen/WorldRankText active=1 text=World rank: #1 of all time"], played.errors.concat(first.problems).join("\n"));
  assert.deepEqual(first.problems, []);
  for (let i = 0; i < 50 && sent.length === 0; ++i) await new Promise((r) => setTimeout(r, 100));
  assert.equal(sent.length, 1, JSON.stringify(sent));
  assert.equal(sent[0].body.ticket, undefined, "a headless run, faster than the clock, took a ticket");
  assert.equal(sent[0].answer.clocked, false);
  await first.page.close();
  const top = await (await fetch(`${table}/api/top?board=all`)).json();
  assert.deepEqual(top.rows.map((row) => row.name), ["Page Player"]);

  // The next visit remembers the answer (the data folder is in IndexedDB) and shows the table.
  const look = `wait-active StartScreen 5
click StartScreen/AboutButton
click AboutScreen/WorldTableButton
wait-inactive WorldTableScreen/Busy 100000
print WorldTableScreen/ToggleButton
print WorldTableScreen/AllTimeText
`;
  const second = await openPage(session, { args: ["--headless", "--seed", "4"], script: look, env });
  const looked = await waitForEnd(second.page, 120000);
  assert.equal(looked.ended.status, 0, looked.errors.join("\n"));
  assert.equal(looked.output[0], "WorldTableScreen/ToggleButton active=1 text=Send my runs: on");
  assert.match(looked.output[1], /^WorldTableScreen\/AllTimeText active=1 text=All time\\n> 1\. Page Player {2}\d+ <\\n$/);
  assert.deepEqual(second.problems, []);
  await second.page.close();
});

// Records the page's submissions to the world table: each body sent and the server's answer.
function recordSubmissions(page) {
  const sent = [];
  page.on("response", async (response) => {
    const request = response.request();
    if (request.method() !== "POST" || !request.url().endsWith("/api/runs")) return;
    let answer = null;
    try { answer = await response.json(); } catch { /* no body: an answer that never came */ }
    sent.push({ body: JSON.parse(request.postData() || "{}"), status: response.status(), answer });
  });
  return sent;
}

test("a run played in the page at the display's pace carries its run ticket and is stored clocked", async () => {
  // The player joined in the test above. Not headless: the page's frames keep the real clock,
  // so the run takes a ticket as it starts.
  const play = `autoplay on
wait 6
autoplay off
wait-active RestartScreen 60
wait-inactive RestartScreen/WorldRankText/Busy 100000
print RestartScreen/WorldRankText
`;
  const opened = await openPage(session, { args: ["--seed", "7"], script: play, env: { ZANDORO_LEADERBOARD: table } });
  const sent = recordSubmissions(opened.page);
  await opened.page.bringToFront();  // only the tab in front gets animation frames
  // A page that is not headless goes on after its script: the printed line is the end.
  const line = await waitForOutput(opened.page, "RestartScreen/WorldRankText ", 120000);
  assert.match(line, /^RestartScreen\/WorldRankText active=1 text=World rank: #\d+ of all time$/);
  assert.deepEqual(opened.problems, []);
  for (let i = 0; i < 50 && sent.length === 0; ++i) await new Promise((r) => setTimeout(r, 100));
  await opened.page.close();
  assert.equal(sent.length, 1, JSON.stringify(sent));
  assert.match(sent[0].body.ticket ?? "", /^\d+\.[0-9a-f]{16}\.[0-9a-f]{64}$/, "the run went without its ticket");
  assert.equal(sent[0].status, 201, JSON.stringify(sent[0].answer));
  assert.equal(sent[0].answer.clocked, true, JSON.stringify(sent[0].answer));
});

test("a run made in the page while the world table is away waits in IndexedDB and goes on the next visit", async () => {
  const play = `autoplay on
wait 20
autoplay off
wait-active WorldTableQuestion 120
type WorldTableQuestion/Name Away Player
click WorldTableQuestion/JoinButton
wait-inactive RestartScreen/WorldRankText/Busy 100000
print RestartScreen/WorldRankText
`;
  // Nothing listens on port 1 of loopback.
  const away = await openPage(fresh, { args: ["--headless", "--seed", "5"], script: play,
                                         env: { ZANDORO_LEADERBOARD: "http://127.0.0.1:1" } });
  const played = await waitForEnd(away.page, 120000);
  assert.equal(played.ended.status, 0, played.errors.join("\n"));
  assert.deepEqual(played.output, ["RestartScreen/WorldRankText active=1 text=World table: offline, will send later"]);
  await away.page.close();

  // The next visit finds the server: the waiting run goes out before anything else is played.
  const look = `wait-active StartScreen 5
click StartScreen/AboutButton
click AboutScreen/WorldTableButton
wait-inactive WorldTableScreen/Busy 100000
print WorldTableScreen/StatusText
`;
  const back = await openPage(fresh, { args: ["--headless", "--seed", "6"], script: look, env: { ZANDORO_LEADERBOARD: table } });
  const looked = await waitForEnd(back.page, 120000);
  assert.equal(looked.ended.status, 0, looked.errors.join("\n"));
  await back.page.close();
  let names = [];
  for (let i = 0; i < 100 && !names.includes("Away Player"); ++i) {
    await new Promise((r) => setTimeout(r, 100));
    names = (await (await fetch(`${table}/api/top?board=all&limit=10`)).json()).rows.map((row) => row.name);
  }
  assert.ok(names.includes("Away Player"), `the waiting run did not reach the table: ${names}; ${looked.output}; ${looked.errors}`);
});
