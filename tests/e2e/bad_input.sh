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
# A huge bad line is not echoed whole, nor are the controls in it.
python3 -c 'import sys; sys.stdout.write("wait 0.1\nfrob" + "\x1b[31m" + "x" * 5000000 + "\n")' > "$work/huge.txt"
"$zandoro" --headless --demo --data-dir "$work/d" --script "$work/huge.txt" 2>"$work/err"; rc=$?
[ $rc -eq 1 ] || fail "huge bad line exit $rc"
grep -q '^script:2: unknown command: frob?\[31mxxx' "$work/err" || fail "message: $(head -c 300 "$work/err")"
[ "$(wc -c < "$work/err")" -lt 400 ] || fail "the huge line was echoed: $(wc -c < "$work/err") bytes of message"
! grep -q $'\x1b' "$work/err" || fail "a terminal control was echoed"

# What is not a regular file is no script: refused at once, never waited on or read without end.
mkfifo "$work/fifo"
for script in "$work/fifo" /dev/zero "$work"; do
  timeout 20 "$zandoro" --headless --demo --data-dir "$work/d" --script "$script" 2>"$work/err"; rc=$?
  [ $rc -eq 2 ] || fail "--script $script exit $rc"
  grep -q 'not a regular file' "$work/err" || fail "--script $script message: $(cat "$work/err")"
done
# A script over the size limit is refused unread.
head -c 9000000 /dev/zero | tr '\0' '#' > "$work/big.txt"
"$zandoro" --headless --demo --data-dir "$work/d" --script "$work/big.txt" 2>"$work/err"; rc=$?
[ $rc -eq 1 ] || fail "oversized script exit $rc"
grep -q 'larger than' "$work/err" || fail "oversized script message: $(cat "$work/err")"
echo "ok"
