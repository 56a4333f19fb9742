#!/usr/bin/env bash
# The window on a real X desktop (Xvfb with the openbox window manager, both started here on
# displays of their own): the remembered place does not move by the frame from start to start,
# the first window and a far too large one fit the usable screen with their frame, a desktop
# that scales by 2 gets a window twice as large drawn at its pixels, and a minimised window
# pauses the run and hardly runs frames. The window's class is the desktop entry's
# StartupWMClass; and with no display at all the game says so and stops.
set -euo pipefail
zandoro=$1
for tool in Xvfb openbox xdotool xwininfo xprop xrdb identify; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup-deps installs it)"; exit 1; }
done
work=$(mktemp -d)
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
unset SDL_VIDEODRIVER WAYLAND_DISPLAY
export SDL_AUDIODRIVER=dummy
# A real X desktop's libraries (D-Bus, the GL driver) keep allocations to the end, which a
# sanitizer build would report as leaks; the game's own are looked for by the other tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# A screen of WxH with openbox on it; sets DISPLAY.
desktop() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; pids=()
  Xvfb -displayfd 9 -screen 0 "$1x24" -nolisten tcp 9>"$work/display" >/dev/null 2>&1 & pids+=($!)
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -1 "$work/display")"
  : > "$work/display"
  # Only once openbox runs its start-up command does it map new windows: a window shown before
  # that can wait for ever to be mapped.
  rm -f "$work/wm-ready"
  openbox --startup "touch $work/wm-ready" >/dev/null 2>&1 & pids+=($!)
  for _ in $(seq 100); do [ -e "$work/wm-ready" ] && break; sleep 0.1; done
  [ -e "$work/wm-ready" ] || { echo "openbox did not start"; exit 1; }
}
field() { sed -n "s:.*<$1>\(.*\)</$1>.*:\1:p" "$work/d/Settings.xml"; }
# The window's own place and size, and the frame round it (left right top bottom).
geometry() { xwininfo -name Zandoro | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width/{w=$NF} /Height/{h=$NF} END{print x, y, w, h}'; }
extents() { xprop -name Zandoro _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g'; }
# Starts the game with the given options and a script that looks at the window, then quits.
# The window is looked at once the game has drawn frames for a while (the screenshot says so),
# so the window manager and the game are done placing it, however slow the machine.
look() {
  rm -f "$work/shot.png"
  printf 'wait 1\nscreenshot %s/shot.png\nwait 3\nquit\n' "$work" > "$work/look.txt"
  timeout -k 5 60 "$zandoro" --data-dir "$work/d" --script "$work/look.txt" "$@" 2>"$work/err" &
  local game=$!
  for _ in $(seq 400); do [ -s "$work/shot.png" ] && break; sleep 0.1; done
  sleep 0.3
  geometry > "$work/geometry"; extents > "$work/extents"; xprop -name Zandoro WM_CLASS > "$work/class"
  wait "$game" || { cat "$work/err"; echo "the game failed"; exit 1; }
}
fits() {  # the window and its frame inside a screen of W H
  read -r x y w h < "$work/geometry"; read -r l r t b < "$work/extents"
  [ $((x - l)) -ge 0 ] && [ $((y - t)) -ge 0 ] && [ $((x + w + r)) -le "$1" ] && [ $((y + h + b)) -le "$2" ] ||
    { echo "window $x $y ${w}x$h (frame $l $r $t $b) is not inside $1x$2"; exit 1; }
}

# No display and no --headless: a clear message and status 1, not an invisible game.
status=0
env -u DISPLAY timeout -k 5 20 "$zandoro" --data-dir "$work/nodisplay" 2> "$work/err" || status=$?
[ "$status" -eq 1 ] && grep -q 'no display' "$work/err" || { cat "$work/err"; echo "no display: status $status"; exit 1; }

desktop 1280x720
# The first window fits the screen, frame and all, and stays where it is from start to start.
look
entry=$(ls "$(dirname "$zandoro")"/../desktop/*.desktop)
class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$class" ] && grep -qF "\"$class\", \"$class\"" "$work/class" || { cat "$work/class"; echo "the window's class is not $class"; exit 1; }
fits 1280 720
read -r x y w h < "$work/geometry"
[ "$(field WindowX) $(field WindowY) $(field WindowWidth) $(field WindowHeight)" = "$x $y $w $h" ]
for start in 1 2; do
  look
  [ "$(cat "$work/geometry")" = "$x $y $w $h" ] || { echo "start $start moved the window: $(cat "$work/geometry")"; exit 1; }
  [ "$(field WindowX) $(field WindowY)" = "$x $y" ]
done
# A place chosen by the player is kept to the pixel.
sed -i 's:<WindowX>[-0-9]*<:<WindowX>100<:; s:<WindowY>[-0-9]*<:<WindowY>80<:; s:<WindowWidth>[0-9]*<:<WindowWidth>640<:; s:<WindowHeight>[0-9]*<:<WindowHeight>400<:' "$work/d/Settings.xml"
look
[ "$(cat "$work/geometry")" = "100 80 640 400" ]
[ "$(field WindowX) $(field WindowY)" = "100 80" ]

# Far too large, given or stored: shrunk to the screen keeping its shape, and only that is kept.
look --width 16384 --height 16384
fits 1280 720
read -r x y w h < "$work/geometry"
[ "$w" = "$h" ] && [ "$(identify -format '%w %h' "$work/shot.png")" = "$w $h" ]
[ "$(field WindowWidth) $(field WindowHeight)" = "$w $h" ]
sed -i 's:<WindowWidth>[0-9]*<:<WindowWidth>16000<:; s:<WindowHeight>[0-9]*<:<WindowHeight>9000<:' "$work/d/Settings.xml"
look
fits 1280 720
[ "$(field WindowWidth)" -le 1280 ] && [ "$(field WindowHeight)" -le 720 ]

# A desktop scaled by 2 (Xft.dpi, then GDK_SCALE): twice the pixels, the same size remembered.
rm -rf "$work/d"
desktop 3840x2160
echo 'Xft.dpi: 192' | xrdb -merge
look --width 1280 --height 720
[ "$(identify -format '%w %h' "$work/shot.png")" = "2560 1440" ]
[ "$(field WindowWidth) $(field WindowHeight)" = "1280 720" ]
look
[ "$(identify -format '%w %h' "$work/shot.png")" = "2560 1440" ]
xrdb -remove
GDK_SCALE=2 look --width 640 --height 360
[ "$(identify -format '%w %h' "$work/shot.png")" = "1280 720" ]
look --width 640 --height 360
[ "$(identify -format '%w %h' "$work/shot.png")" = "640 360" ]

# Minimised during a run: the run pauses, and each frame waits for events instead of drawing.
desktop 1280x720
# The bot plays (and never dies), so the run is still on when the window is minimised.
printf 'autoplay on\nwait-active RunDisplay/PauseButton\nscreenshot %s/running.png\nwait 5\nprint RunDisplay/PlayButton\nquit\n' "$work" > "$work/run.txt"
ZANDORO_FRAME_LOG="$work/frames" timeout -k 5 60 "$zandoro" --data-dir "$work/d" --script "$work/run.txt" > "$work/out" 2>"$work/err" &
game=$!
for _ in $(seq 400); do [ -s "$work/running.png" ] && break; sleep 0.1; done
xdotool windowminimize "$(xdotool search --name '^Zandoro$' | head -1)"
wait "$game" || { cat "$work/err"; echo "the game failed"; exit 1; }
grep -qx 'RunDisplay/PlayButton active=1 text=.*' "$work/out" || { cat "$work/out"; echo "the run did not pause"; exit 1; }
# The last frames, all while minimised: most of them waited the full tenth of a second.
long=$(tail -n 10 "$work/frames" | awk '$1 >= 90 {n++} END{print n+0}')
[ "$long" -ge 8 ] || { tail -n 10 "$work/frames"; echo "a minimised window ran frames without waiting"; exit 1; }
echo ok
