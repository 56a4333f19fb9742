#!/usr/bin/env bash
# A data directory the game cannot write — read-only, full, or missing under a read-only parent —
# leaves the game playing: runs end, the game-over screen shows, restart works, the program ends
# with status 0, and a table already stored stays exactly as it was.
# Read-only and full file systems are real mounts when this runs as root (and may mount);
# otherwise the directory loses its write permission and a file size limit stands in for a full
# disk (the write fails part way, as on a full disk).
set -euo pipefail
zandoro=$1
work=$(mktemp -d)
mounts=()
cleanup() {
  for m in "${mounts[@]}"; do umount "$m" 2> /dev/null || true; done
  chmod -R u+w "$work" 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cat > "$work/two_deaths.txt" <<'SCRIPT'
wait-active StartScreen 5
autoplay on
wait 8
autoplay off
wait-active RestartScreen 120
print RestartScreen
autoplay on
wait-inactive RestartScreen 30
wait 8
autoplay off
wait-active RestartScreen 120
print RestartScreen
quit
SCRIPT

# A stored table to protect: one finished run.
mkdir -p "$work/seed"
"$zandoro" --headless --seed 2 --data-dir "$work/seed" --script "$work/two_deaths.txt" > /dev/null
stored=$("$zandoro" --print-scores --data-dir "$work/seed")
echo "$stored" | grep -q '^Rank' || { echo "no table was stored: $stored"; exit 1; }

# play NAME DIR: two deaths and a restart with DIR as the data directory.
play() {
  local name=$1 dir=$2 out status=0
  out=$("$zandoro" --headless --seed 3 --data-dir "$dir" --script "$work/two_deaths.txt" 2> "$work/$name.err") || status=$?
  if [ "$status" -ne 0 ]; then
    echo "$name: exit status $status"; cat "$work/$name.err"; exit 1
  fi
  [ "$(echo "$out" | grep -c '^RestartScreen active=1')" -eq 2 ] || { echo "$name: the runs did not end twice: $out"; exit 1; }
  echo "$name: played two runs"
}

# unchanged NAME DIR: the stored table is still the one from before.
unchanged() {
  local now
  now=$("$zandoro" --print-scores --data-dir "$2")
  [ "$now" = "$stored" ] || { echo "$1: the table changed: $now"; exit 1; }
  echo "$1: stored table intact"
}

is_root() { [ "$(id -u)" -eq 0 ]; }

# Read-only.
mkdir -p "$work/ro"
cp "$work/seed/Scores.dat" "$work/ro/"
if is_root && mount --bind "$work/ro" "$work/ro" 2> /dev/null; then
  mounts+=("$work/ro")
  mount -o remount,bind,ro "$work/ro"
else
  chmod a-w "$work/ro"
fi
if touch "$work/ro/probe" 2> /dev/null; then
  rm -f "$work/ro/probe"
  echo "read-only: skipped (cannot make a read-only directory here)"
else
  play read-only "$work/ro"
  unchanged read-only "$work/ro"
  play missing-under-read-only "$work/ro/sub"
  [ ! -e "$work/ro/sub" ] || { echo "a directory appeared in a read-only one"; exit 1; }
fi

# Full.
mkdir -p "$work/full"
if is_root && mount -t tmpfs -o size=64k tmpfs "$work/full" 2> /dev/null; then
  mounts+=("$work/full")
  cp "$work/seed/Scores.dat" "$work/full/"
  dd if=/dev/zero of="$work/full/filler" bs=1k 2> /dev/null || true  # until the disk is full
  play full "$work/full"
else
  cp "$work/seed/Scores.dat" "$work/full/"
  # A limit below the size of a table: every write of one fails part way.
  (trap '' XFSZ; ulimit -f 0; play full "$work/full")
fi
unchanged full "$work/full"
echo ok
