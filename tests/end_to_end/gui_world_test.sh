#!/usr/bin/env bash
# The model's world as a person sets it before the first step: a world
# that cannot be built or shown is refused in a dialog while the run waits,
# and the corrected world is built and runs; a large world is drawn at a
# smaller zoom that keeps it on the screen, and one larger than the screen
# scrolls, its far corner drawn, clicked and in reach.
# Usage: gui_world_test.sh <rarevadiv program>
set -u
program=$(realpath "$1")
. "$(dirname "$0")/x_session.sh"

# type_in <row> <value>: the model's display holds a variable a row, 23 pixels
# apart from numBugs at the top; the entry's text is selected, typed over
# and set with Return.
type_in() {
  xdotool mousemove --window "$(window '^WarmlingModelBrood$')" 240 $((39 + 23 * $1)) click --repeat 3 1 type "$2"
  xdotool key Return
}
numBugs=0 worldXSize=2 worldYSize=3
dialog() { window '^The world cannot be built$'; }
# ok: the dialog's default button, as a person presses Return over it.
ok() { xdotool mousemove --window "$(dialog)" 20 20 key Return; }
size() { xdotool getwindowgeometry "$1" | sed -n 's/ *Geometry: //p'; }
# place <window>: its left, top, right and bottom edges on the screen.
place() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "$X $Y $((X + WIDTH)) $((Y + HEIGHT))"
}

# start: the program, its run-control window aside and raised, as without
# a window manager every window opens at 0,0; the observer's display too.
start() {
  startWarmlings
  xdotool windowraise "$(controls)"
  xdotool windowmove "$(window '^WarmlingObserverBrood$')" 400 0 2>/dev/null
}

# quit: Quit ends the program with status 0, and its standard error has
# only the refusals and corrections. Its windows are gone before the next program opens
# its own under the same titles.
quit() {
  press Quit
  gone Quit
  await 'test -z "$(window "^Heat World$")"'
  check "the refusals are all that is on standard error" only -e '^\*\*\* ' -e '^The world must' -e '^A world of' \
    -e '^displayFrequency 0 is below 1'
}

start

# refused <what> <value> <terminal text>: Next with the value typed shows
# the dialog and the terminal text, builds nothing, and OK leaves the run
# waiting.
refused() {
  reason=$3
  type_in $worldXSize "$2"
  press Next
  check "$1: a dialog says the world cannot be built" await 'test -n "$(dialog)"'
  check "$1: the terminal has the reason" await 'grep -qxF -- "$reason" "$work/stderr"'
  import -window root "$work/$1.png" 2>/dev/null
  ok
  check "$1: OK closes the dialog" await 'test -z "$(dialog)"'
  check "$1: the program goes on" kill -0 $pid
  check "$1: nothing is built" test -z "$(window '^Heat World$')"
}
refused "no width" 0 "The world must have a positive size, not 0 by 80."
refused "wider than the display" 32768 \
  "A world of 32768 by 80 cells is larger than the display can show: at most 32767 cells a side and 67108864 in all."
type_in $worldYSize 8000
refused "too many cells to show" 8400 \
  "A world of 8400 by 8000 cells is larger than the display can show: at most 32767 cells a side and 67108864 in all."

# A world of 300 by 200 is drawn at zoom 3 (4 would be wider than three
# quarters of the screen), and the run-control window stays usable.
type_in $worldXSize 300
type_in $worldYSize 200
press Next
check "the corrected world is built" await 'test -n "$(window "^Heat World$")"'
check "the corrected world runs step 0" await 'test "$(now)" = 0'
raster=$(window '^Heat World$')
check "the large world is drawn at zoom 3" test "$(size "$raster")" = 900x600
press Next
check "Next runs on" await 'test "$(now)" = 1'
import -window root "$work/large-world.png" 2>/dev/null
quit

# A world of 1000 by 1000 cells is larger than the screen even at zoom 1:
# its window takes three quarters of the screen and scrolls, beside the
# run-control window and the message window. Many warmlings leave green
# cells everywhere; a display interval of 0, corrected, puts a line in the
# message window.
start
type_in $numBugs 50000
type_in $worldXSize 1000
type_in $worldYSize 1000
xdotool mousemove --window "$(window '^WarmlingObserverBrood$')" 200 39 click --repeat 3 1 type 0
xdotool key Return
press Next
check "the world larger than the screen is built" await 'test -n "$(window "^Heat World$")"'
check "it runs step 0" await 'test "$(now)" = 0'
raster=$(window '^Heat World$')
[ -n "$raster" ] || { finish; exit; }
check "its window takes three quarters of the screen" \
  await 'read -r left top right bottom <<<"$(place "$raster")"; [ $((right - left)) -ge 960 ] && [ $((bottom - top)) -ge 768 ]'
read -r controlsLeft _ <<<"$(place "$(controls)")"
check "its window fits the screen" test "$right" -le 1280 -a "$bottom" -le 1024
check "its window leaves the run-control window's buttons free" test "$right" -le "$controlsLeft"
check "the message window opens" await 'test -n "$(window "^Messages$")"'
read -r _ messagesTop _ <<<"$(place "$(window '^Messages$')")"
check "its window leaves the message window free" test "$bottom" -le "$messagesTop"
width=$((right - left)) height=$((bottom - top))
import -window root "$work/scrolled-top-left.png" 2>/dev/null

# corner <name>: the raster's bottom right-hand corner, just inside the
# scroll bars, as a picture.
corner() {
  import -window "$raster" "$work/window.png" 2>/dev/null
  convert "$work/window.png" -crop 40x40+$((width - 60))+$((height - 60)) +repage "$work/$1.png"
}
green() { pixels "$work/$1.png" '#00ff00'; }
grey() { pixels "$work/$1.png" '#d9d9d9'; }  # the windows' background
corner before
# The sliders dragged past their far ends, as a person does: the vertical
# bar at the right-hand edge, the horizontal one at the bottom.
drag() {  # drag <x> <y> <to x> <to y>, in the raster's window
  xdotool mousemove --window "$raster" "$1" "$2" mousedown 1 mousemove --window "$raster" "$3" "$4" mouseup 1
}
drag $((width - 7)) 30 $((width - 7)) $((height + 300))
drag 30 $((height - 7)) $((width + 300)) $((height - 7))
sleep 0.5
corner after
import -window root "$work/scrolled-far-corner.png" 2>/dev/null
check "the far corner's cells are drawn, warmlings among them" test "$(green after)" -gt 0
check "the far corner shows no background" test "$(grey after)" -eq 0
check "the far corner differs from the near one" test -n "$(compare -metric AE "$work/before.png" "$work/after.png" null: 2>&1 | grep -v '^0$')"

# A click on a green cell of the far corner probes the warmling there.
spot=$(convert "$work/after.png" txt:- | grep -m1 -i '#00FF00' | cut -d: -f1)
[ -n "$spot" ] && xdotool mousemove --window "$raster" $((width - 60 + ${spot%,*})) $((height - 60 + ${spot#*,})) click 3
check "a click on a warmling in the far corner opens its display" await 'test -n "$(window "^Warmling$")"'
xdotool windowmove "$(window '^Warmling$')" 400 500 2>/dev/null

xdotool windowraise "$(controls)"
press Next
check "Next runs on, the run-control window in reach" await 'test "$(now)" = 1'
corner stepped
check "the far corner is drawn again after the step" test "$(green stepped)" -gt 0
import -window root "$work/scrolled-stepped.png" 2>/dev/null
[ -n "${KEEP_SHOTS:-}" ] && cp "$work"/*.png "$KEEP_SHOTS"/
quit
finish
