#!/usr/bin/env bash
# The game and the world-table server as a player meets them: the server program on loopback,
# the game headless with the bot. Saying no sends nothing; joining ranks the run and shows the
# world rank on the game-over screen; a run made while the server is away waits in the outbox
# ("offline, will send later") and a restarted game sends it, once.
#   world_table_game.sh ZANDORO ZANDORO_SERVER
set -euo pipefail
zandoro=$1; server=$2
work=$(mktemp -d)
server_pid=
cleanup() {
    if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkfifo "$work/ready"
"$server" --listen 127.0.0.1:0 --db "$work/table.sqlite" > "$work/ready" 2> "$work/server.err" &
server_pid=$!
read -r -t 30 line < "$work/ready" || fail "the server did not start: $(cat "$work/server.err")"
[[ $line =~ listening\ on\ 127\.0\.0\.1:([0-9]+) ]] || fail "the server said: $line"
table="http://127.0.0.1:${BASH_REMATCH[1]}"
stored() { python3 -c 'import sqlite3, sys; print(sqlite3.connect(sys.argv[1]).execute("SELECT COUNT(*) FROM runs").fetchone()[0])' "$work/table.sqlite"; }
waiting() { find "$1" -maxdepth 1 -name 'Outbox-*.json' 2>/dev/null | wc -l; }

# Headless frames run as fast as they can while the server answers in real time: the waits for an
# answer allow a great deal of game time and end as soon as it is in.
cat > "$work/first-run.txt" <<'SCRIPT'
autoplay on
wait 20
autoplay off
wait-active WorldTableQuestion 120
SCRIPT
cp "$work/first-run.txt" "$work/no.txt"
cat >> "$work/no.txt" <<'SCRIPT'
click WorldTableQuestion/NotNowButton
print RestartScreen/WorldRankText
click RestartScreen/RestartButton
autoplay on
wait 20
autoplay off
wait-active RestartScreen 120
print WorldTableQuestion
quit
SCRIPT
out=$(ZANDORO_LEADERBOARD=$table "$zandoro" --headless --seed 3 --data-dir "$work/no" --script "$work/no.txt" 2>"$work/err") \
    || fail "the game failed: $(cat "$work/err")"
echo "$out"
echo "$out" | grep -qx "RestartScreen/WorldRankText active=1 text=" || fail "a rank line without the table"
echo "$out" | grep -q "^WorldTableQuestion active=0 " || fail "asked twice"
[ "$(stored)" = 0 ] || fail "a run reached the server after a no"
[ "$(waiting "$work/no")" = 0 ] || fail "a run waits after a no"
[ ! -e "$work/no/DeviceKey.dat" ] || fail "a device key was made after a no"

cp "$work/first-run.txt" "$work/join.txt"
cat >> "$work/join.txt" <<'SCRIPT'
type WorldTableQuestion/Name Zoe Runs
click WorldTableQuestion/JoinButton
wait-inactive RestartScreen/WorldRankText/Busy 100000
print RestartScreen/WorldRankText
quit
SCRIPT
out=$(ZANDORO_LEADERBOARD=$table "$zandoro" --headless --seed 3 --data-dir "$work/player" --script "$work/join.txt" 2>"$work/err") \
    || fail "the game failed: $(cat "$work/err")"
echo "$out"
echo "$out" | grep -qx "RestartScreen/WorldRankText active=1 text=World rank: #1 of all time" || fail "no world rank"
[ "$(stored)" = 1 ] || fail "the server holds $(stored) runs, not 1"
[ "$(stat -c %a "$work/player/DeviceKey.dat")" = 600 ] || fail "the device key is not private"
python3 -c 'import json, sys, urllib.request
rows = json.load(urllib.request.urlopen(sys.argv[1] + "/api/top?board=all"))["rows"]
assert [r["name"] for r in rows] == ["Zoe Runs"], rows' "$table" || fail "the table does not show the run"

# The server is away: the run waits on the device.
cat > "$work/away.txt" <<'SCRIPT'
autoplay on
wait 20
autoplay off
wait-active RestartScreen 120
wait 0.1
wait-inactive RestartScreen/WorldRankText/Busy 100000
print RestartScreen/WorldRankText
quit
SCRIPT
out=$(ZANDORO_LEADERBOARD=http://127.0.0.1:1 "$zandoro" --headless --seed 5 --data-dir "$work/player" --script "$work/away.txt" 2>"$work/err") \
    || fail "the game failed: $(cat "$work/err")"
echo "$out"
echo "$out" | grep -qx "RestartScreen/WorldRankText active=1 text=World table: offline, will send later" || fail "not offline"
[ "$(waiting "$work/player")" = 1 ] || fail "$(waiting "$work/player") runs wait, not 1"

# The next start finds the server: the waiting run goes first, then the new one; each once.
out=$(ZANDORO_LEADERBOARD=$table "$zandoro" --headless --seed 7 --data-dir "$work/player" --script "$work/away.txt" 2>"$work/err") \
    || fail "the game failed: $(cat "$work/err")"
echo "$out"
echo "$out" | grep -q "^RestartScreen/WorldRankText active=1 text=World rank: #1 of all time$" || fail "not ranked after the restart"
[ "$(waiting "$work/player")" = 0 ] || fail "$(waiting "$work/player") runs still wait"
[ "$(stored)" = 3 ] || fail "the server holds $(stored) runs, not 3"
echo "PASS"
