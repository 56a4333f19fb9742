#!/usr/bin/env bash
# A player who stops playing loses: over several seeds and moments, the bot plays, lets go, and
# the game-over screen must come within 30 s of game time; then it plays again. A let-go can fall
# in Taco Time, just before a wall or at a high level, so the moments are spread out.
#
# The sweep: seeds 1 to 10, each letting go after 1, 2, 3, 5, 8, 13, 21, 34, 55, 89 and 144 s of
# a run. The death loop: seeds 9, 15, 17 and 35 for an hour of game time, letting go after
# 5 + (i mod 40) s in the i-th run; these seeds once kept a run going for ever.
set -euo pipefail
zandoro=$1
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
bound=30

# script FILE MOMENT...: play MOMENT seconds, let go, wait for the game-over screen, again.
script() {
  local file=$1; shift
  {
    echo "wait-active StartScreen 5"
    for moment in "$@"; do
      echo "autoplay on"
      echo "wait $moment"
      echo "autoplay off"
      echo "wait-active RestartScreen $bound"
      echo "print RestartScreen"
      echo "autoplay on"
      echo "wait-inactive RestartScreen 30"
    done
  } > "$file"
}

# run SEED FILE [ARGS...]: fails with the let-go that never ended in game over.
run() {
  local seed=$1 file=$2; shift 2
  local status=0
  "$zandoro" --headless --seed "$seed" --data-dir "$work/data$seed" --script "$file" "$@" \
    > "$work/out" 2> "$work/err" || status=$?
  if [ "$status" -ne 0 ]; then
    local line moment
    line=$(sed -n 's/^script:\([0-9]*\): RestartScreen did not become active.*/\1/p' "$work/err")
    [ -n "$line" ] && moment=$(sed -n "$((line - 2))p" "$file")
    echo "FAIL: seed $seed: no game over within $bound s after letting go (${moment:-?}, line ${line:-?})" >&2
    cat "$work/err" >&2
    exit 1
  fi
  grep -c '^RestartScreen active=1' "$work/out"
}

sweep_moments=(1 2 3 5 8 13 21 34 55 89 144)
script "$work/sweep.txt" "${sweep_moments[@]}"
for seed in 1 2 3 4 5 6 7 8 9 10; do
  overs=$(run "$seed" "$work/sweep.txt")
  [ "$overs" -eq "${#sweep_moments[@]}" ] || { echo "FAIL: seed $seed: $overs game overs of ${#sweep_moments[@]}" >&2; exit 1; }
  echo "seed $seed: ${#sweep_moments[@]} let-goes, ${#sweep_moments[@]} game overs"
done

loop_moments=()
for ((i = 0; i < 300; i++)); do loop_moments+=($((5 + i % 40))); done
script "$work/loop.txt" "${loop_moments[@]}"
for seed in 9 15 17 35; do
  overs=$(run "$seed" "$work/loop.txt" --seconds 3600)
  # An hour holds about a hundred runs; fewer means some run lasted far too long.
  [ "$overs" -ge 80 ] || { echo "FAIL: seed $seed: only $overs game overs in an hour" >&2; exit 1; }
  echo "seed $seed: death loop, $overs game overs in an hour"
done
echo ok
