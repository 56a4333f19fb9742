#!/usr/bin/env bash
# Bad command lines exit 2 with a message; a failing script command exits 1 with script:LINE:.
set -uo pipefail
zandoro=$1
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$zandoro" --no-such-flag 2>"$work/err"; [ $? -eq 2 ] || fail "unknown flag should exit 2"
grep -q . "$work/err" || fail "unknown flag gave no message"
"$zandoro" --seed banana 2>/dev/null; [ $? -eq 2 ] || fail "bad seed should exit 2"
"$zandoro" --headless --script "$work/missing.txt" 2>/dev/null; [ $? -eq 2 ] || fail "missing script should exit 2"

printf 'wait 0.1\nfrobnicate now\n' > "$work/typo.txt"
"$zandoro" --headless --demo --data-dir "$work/d" --script "$work/typo.txt" 2>"$work/err"; rc=$?
[ $rc -eq 1 ] || fail "unknown command exit $rc"
grep -q '^script:2: unknown command: frobnicate' "$work/err" || fail "message: $(cat "$work/err")"

printf '# comment\n\nwait 0.1\nwait-active Nowhere 0.5\n' > "$work/wait.txt"
"$zandoro" --headless --demo --data-dir "$work/d" --script "$work/wait.txt" 2>"$work/err"; rc=$?
[ $rc -eq 1 ] || fail "wait-active timeout exit $rc"
grep -q '^script:4: Nowhere did not become active within 0.5 s' "$work/err" || fail "message: $(cat "$work/err")"

printf 'print Nowhere\n' > "$work/print.txt"
"$zandoro" --headless --demo --data-dir "$work/d" --script "$work/print.txt" 2>"$work/err"; rc=$?
[ $rc -eq 1 ] || fail "print of a missing object exit $rc"
grep -q '^script:1:' "$work/err" || fail "message: $(cat "$work/err")"
echo "ok"
