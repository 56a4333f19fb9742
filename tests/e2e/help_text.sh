#!/usr/bin/env bash
# --help names every option, the keys, the gamepad buttons and the files, in words a person
# wrote: no parser's type names (TEXT:FILE, FLOAT in [...]), nothing the package does not install.
set -euo pipefail
zandoro=$1
out=$("$zandoro" --help)
for word in --headless --script --autoplay --seed --seconds --width --height --frame-rate --fullscreen \
            --data-dir --print-scores --demo --daily --replay --record --uneven-frames --version --help space escape f11 Gamepad Start Back d-pad \
            Settings.xml Scores.dat .config/zandoro .local/share/zandoro 'zandoro(6)'; do
  grep -qF -- "$word" <<<"$out" || { echo "--help does not mention $word"; exit 1; }
done
for machine in 'TEXT' 'FLOAT' 'UINT' 'INT' 'Needs:' 'README' ' in \['; do
  ! grep -qE -- "$machine" <<<"$out" || { echo "--help reads like a parser wrote it: $machine"; exit 1; }
done
# Every line fits a terminal of 80 columns.
! awk 'length > 80 {exit 1}' <<<"$out" && { echo "a line of --help is too long"; exit 1; }
echo ok
