#!/usr/bin/env bash
# A whole session: the bot plays until the game is over, the Twitter dialog authorises against
# the local test peer with the PIN typed on the keyboard, posts the score and shows the message
# in green; a second start of the game finds the stored authorisation.
set -euo pipefail
zandoro=$1; source_dir=$2
work=$(mktemp -d)
peer_pid=
cleanup() {
    if [ -n "$peer_pid" ]; then kill "$peer_pid" 2>/dev/null || true; wait "$peer_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkfifo "$work/ready"
python3 "$source_dir/tests/peer/twitter_peer.py" --dir "$work/peer" > "$work/ready" &
peer_pid=$!
read -r -t 30 line < "$work/ready" || fail "the peer did not start"
[[ $line =~ ^READY\ port=([0-9]+)\ cert=(.+)$ ]] || fail "peer said: $line"
port=${BASH_REMATCH[1]}
export ZANDORO_TWITTER_API="https://127.0.0.1:$port"
export ZANDORO_CA_FILE="${BASH_REMATCH[2]}"
export ZANDORO_TWITTER_CONSUMER_KEY=peerconsumerkey0000000001
export ZANDORO_TWITTER_CONSUMER_SECRET=peerconsumersecret000000000000000000000000000000001
unset ZANDORO_BROWSER

# Headless frames run as fast as they can while the peer answers in real time, so the waits for
# an answer allow a great deal of game time; each ends as soon as the answer is in.
cat > "$work/share.txt" <<'SCRIPT'
autoplay on
wait 20
# The bot would play on for ever: without it the next wall ends the run.
autoplay off
wait-active RestartScreen 120
print RestartScreen/Text
click RestartScreen/TwitterButton
print TwitterScreen/ScreenName
click TwitterScreen/ChangeButton
wait-inactive TwitterScreen/Busy 100000
type TwitterScreen/PINCanvas/PIN 2718281
key return
wait 0.1
wait-inactive TwitterScreen/Busy 100000
print TwitterScreen/ScreenName
click TwitterScreen/SendCanvas/SendButton
wait-inactive TwitterScreen/Busy 100000
print TwitterScreen/ErrorText
print TwitterScreen/CancelButton
quit
SCRIPT
out=$("$zandoro" --headless --seed 3 --data-dir "$work/data" --script "$work/share.txt" 2>"$work/err") \
    || fail "the game failed: $(cat "$work/err")"
echo "$out"
score=$(echo "$out" | sed -n 's/^RestartScreen\/Text active=1 text=Your score (level): <color=red>\([0-9]*\) .*/\1/p')
[ -n "$score" ] || fail "no game-over text"
echo "$out" | grep -qx "open-url https://127.0.0.1:$port/oauth/authenticate?oauth_token=req%2Dtoken" \
    || fail "the authorisation page was not opened"
echo "$out" | grep -qx "TwitterScreen/ScreenName active=1 text=" || fail "a first start should not be authorised"
echo "$out" | grep -qx "TwitterScreen/ScreenName active=1 text=zandoro_player" || fail "not authorised by the PIN"
echo "$out" | grep -qx "TwitterScreen/ErrorText active=1 text=Tweet successfully sent!" || fail "the post failed"
echo "$out" | grep -qx "TwitterScreen/CancelButton active=1 text=Done" || fail "the caption is not Done"
[ "$(stat -c %a "$work/data/Twitter.dat")" = 600 ] || fail "Twitter.dat is not private"

# The peer received exactly the share text with this run's score.
statuses=$(python3 -c 'import ssl, sys, urllib.request
context = ssl.create_default_context(cafile=sys.argv[1])
print(urllib.request.urlopen(sys.argv[2], context=context).read().decode())' "$ZANDORO_CA_FILE" "$ZANDORO_TWITTER_API/_peer/statuses")
expected="I just got a score of $score in Zandoro! Download it at "
[[ $statuses == *"$expected"* ]] || fail "posted: $statuses"

# A second start, in a 4:3 window (letterboxed): the dialog is authorised from Twitter.dat at once.
cat > "$work/again.txt" <<'SCRIPT'
wait-active StartScreen 5
click StartScreen/PlayButton
wait-active RestartScreen 120
click RestartScreen/TwitterButton
print TwitterScreen/ScreenName
quit
SCRIPT
again=$("$zandoro" --headless --width 960 --height 720 --data-dir "$work/data" --script "$work/again.txt" 2>"$work/err") \
    || fail "the second start failed: $(cat "$work/err")"
echo "$again"
echo "$again" | grep -qx "TwitterScreen/ScreenName active=1 text=zandoro_player" || fail "the stored record was not read"
echo "ok"
