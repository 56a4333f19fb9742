#!/usr/bin/env bash
# The zandoro-server program: it starts on one command with an SQLite file in WAL mode, says
# where it listens (port 0: a free one, on loopback), answers, stops cleanly on SIGTERM, and
# refuses a bad command line or a store it cannot open.
set -uo pipefail
server=$1
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$server" --listen nowhere 2>"$work/err"; [ $? -eq 2 ] || fail "a bad --listen should exit 2"
grep -q 'HOST:PORT' "$work/err" || fail "message: $(cat "$work/err")"
"$server" --listen 127.0.0.1:0 --db "$work/missing/dir/t.sqlite" 2>"$work/err"; [ $? -eq 1 ] || fail "an unopenable store should exit 1"
grep -q 'cannot open' "$work/err" || fail "message: $(cat "$work/err")"

"$server" --listen 127.0.0.1:0 --db "$work/table.sqlite" >"$work/out" 2>"$work/err" &
pid=$!
for _ in $(seq 1 100); do grep -q listening "$work/out" && break; sleep 0.1; done
port=$(sed -n 's/^zandoro-server: listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/out")
[ -n "$port" ] || fail "no listening line: $(cat "$work/out" "$work/err")"
health=$(curl -sS --max-time 10 "http://127.0.0.1:$port/api/health") || fail "no answer on $port"
echo "$health" | grep -q '"schema":3' || fail "health: $health"
[ -f "$work/table.sqlite-wal" ] || fail "the store is not in WAL mode"
kill -TERM "$pid"
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
wait "$pid"; rc=$?; pid=
[ $rc -eq 0 ] || fail "SIGTERM exit $rc: $(cat "$work/err")"
echo ok
