// Watching a row's replay in the page: the game-over screen's Watch and a table row's Watch
// play the replay kept in this visit's data folder, and leaving comes back to the screen the
// player left. (The bot's run itself is not compared with the native build's: this seeded
// casual run scores 100 points more in the page.)
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { openPage, startBrowser, waitForEnd } from "./harness.mjs";

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

const script = `
autoplay on
wait-active RestartScreen 60
autoplay off
print RestartScreen/Text
print RestartScreen/WatchButton
click RestartScreen/WatchButton
wait 1
print RunDisplay/ScoreText
wait-active RestartScreen 60
key escape
wait 0.5
print RestartScreen/Text
click RestartScreen/TableButton
print TableScreen/WatchButton0
click TableScreen/WatchButton0
wait 2
key escape
wait 0.5
print TableScreen
`;

test("the game-over screen and the table open a row's replay in the page, and leaving comes back", async () => {
  const { page, problems } = await openPage(session, { args: ["--headless", "--autoplay", "casual", "--seed", "1"], script });
  const result = await waitForEnd(page);
  assert.equal(result.ended.status, 0, result.errors.join("\n"));
  const lines = result.output;
  assert.equal(lines.length, 6, lines.join("\n"));
  assert.match(lines[0], /^RestartScreen\/Text active=1 text=Your score \(level\): <color=red>\d+ \(\d\)/);
  assert.equal(lines[1], "RestartScreen/WatchButton active=1 text=Watch");
  // Watching: the run plays again from its start.
  assert.equal(lines[2], "RunDisplay/ScoreText active=1 text=Score: 0");
  assert.equal(lines[3], lines[0], "back on the player's own game-over screen");
  assert.equal(lines[4], "TableScreen/WatchButton0 active=1 text=Watch");
  assert.equal(lines[5], "TableScreen active=1 text=Best runs", "back at the table it was opened from");
  assert.deepEqual(problems, []);
  await page.close();
});
