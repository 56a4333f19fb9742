#!/usr/bin/env bash
# --help names every option, the keys and the gamepad buttons, and exits 0.
set -euo pipefail
zandoro=$1
out=$("$zandoro" --help)
for word in --headless --script --autoplay --seed --seconds --width --height --fullscreen --data-dir \
            --print-scores --demo --version space escape f11 Gamepad Start Back d-pad Settings.xml; do
  grep -q -- "$word" <<<"$out" || { echo "--help does not mention $word"; exit 1; }
done
echo ok
