#!/usr/bin/env bash
# Where the files go without --data-dir: the score table in the XDG data directory, the settings
# in the XDG config directory; a relative XDG_DATA_HOME or XDG_CONFIG_HOME is ignored; a
# Settings.xml left beside the scores by an older game is moved once; no lock file stays behind.
set -uo pipefail
zandoro=$1
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
unset ZANDORO_DATA_DIR XDG_DATA_HOME XDG_CONFIG_HOME
# A run that mutes the game (saved at once) and ends (the table saved 4 s after the death).
cat > "$work/run.txt" <<'SCRIPT'
wait-active StartScreen/PlayButton
click StartScreen/PlayButton
key m
wait-active RestartScreen 60
quit
SCRIPT

# XDG_DATA_HOME | XDG_CONFIG_HOME | where the scores go | where the settings go (under $work)
cases=(
  "||home/.local/share/zandoro|home/.config/zandoro"
  "$work/xdg/data|$work/xdg/config|xdg/data/zandoro|xdg/config/zandoro"
  "rel/data|rel/config|home/.local/share/zandoro|home/.config/zandoro"
  "$work/xdg/data|rel/config|xdg/data/zandoro|home/.config/zandoro"
)
for row in "${cases[@]}"; do
  IFS='|' read -r data config scores settings <<<"$row"
  rm -rf "$work/home" "$work/xdg" "$work/cwd"; mkdir -p "$work/home" "$work/cwd"
  (cd "$work/cwd" && env HOME="$work/home" ${data:+XDG_DATA_HOME="$data"} ${config:+XDG_CONFIG_HOME="$config"} \
     timeout 120 "$zandoro" --headless --seed 3 --script "$work/run.txt" > /dev/null 2> "$work/err") ||
    fail "$row: $(cat "$work/err")"
  [ -f "$work/$scores/Scores.dat" ] || fail "$row: no Scores.dat in $scores"
  [ -f "$work/$settings/Settings.xml" ] || fail "$row: no Settings.xml in $settings"
  grep -q '<Muted>true</Muted>' "$work/$settings/Settings.xml" || fail "$row: the mute was not saved"
  [ "$(stat -c %a "$work/$settings")" = 700 ] || fail "$row: $settings is not private"
  [ ! -e "$work/$scores/Settings.xml" ] || [ "$scores" = "$settings" ] || fail "$row: settings beside the scores"
  leftovers=$(find "$work/home" "$work/cwd" "$work/xdg" -name '*.lock' 2>/dev/null)
  [ -z "$leftovers" ] || fail "$row: lock file left behind: $leftovers"
  [ -z "$(ls -A "$work/cwd")" ] || fail "$row: a relative XDG directory was used: $(ls -A "$work/cwd")"
done

# An older game's Settings.xml in the data directory moves to the config directory, once.
rm -rf "$work/home"; mkdir -p "$work/home/.local/share/zandoro"
old="$work/home/.local/share/zandoro/Settings.xml"
printf '<?xml version="1.0" encoding="utf-8"?>\n<PlayerSettings><Muted>true</Muted><Fullscreen>false</Fullscreen><WindowWidth>900</WindowWidth><WindowHeight>500</WindowHeight><WindowX>-1000000</WindowX><WindowY>-1000000</WindowY></PlayerSettings>\n' > "$old"
cp "$old" "$work/expected"
printf 'wait-active StartScreen/PlayButton\nclick StartScreen/PlayButton\nwait 0.3\nprint RunDisplay/UnmuteButton\nquit\n' > "$work/look.txt"
out=$(HOME="$work/home" "$zandoro" --headless --script "$work/look.txt" 2> "$work/err") || fail "move: $(cat "$work/err")"
[ ! -e "$old" ] || fail "the old settings file is still in the data directory"
cmp -s "$work/expected" "$work/home/.config/zandoro/Settings.xml" || fail "the settings did not move whole"
grep -q 'active=1' <<<"$out" || fail "the moved settings were not used: $out"
# A config directory with its own file keeps it; an old one that turns up again is left alone.
cp "$work/expected" "$old"
sed -i 's:<Muted>true<:<Muted>false<:' "$old"
HOME="$work/home" "$zandoro" --headless --script "$work/look.txt" > /dev/null 2>&1 || fail "second start"
cmp -s "$work/expected" "$work/home/.config/zandoro/Settings.xml" || fail "the config directory's file was replaced"
[ -e "$old" ] || fail "an old file was moved over the config directory's own"

# --data-dir keeps all of the files in the one directory.
rm -rf "$work/home"; mkdir -p "$work/home"
HOME="$work/home" timeout 120 "$zandoro" --headless --seed 3 --data-dir "$work/one" --script "$work/run.txt" > /dev/null 2>&1 ||
  fail "--data-dir run"
[ -f "$work/one/Scores.dat" ] && [ -f "$work/one/Settings.xml" ] || fail "--data-dir: $(ls -A "$work/one")"
[ -z "$(ls -A "$work/home")" ] || fail "--data-dir still wrote under HOME: $(find "$work/home")"
echo ok
