#!/usr/bin/env bash
# The model's world as a person sets it before the first step: a world
# that cannot be built or shown is refused in a dialog while the run waits,
# and the corrected world is built and runs; a large world is drawn at a
# smaller zoom that keeps it on the screen.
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
worldXSize=2 worldYSize=3
dialog() { window '^The world cannot be built$'; }
# ok: the dialog's default button, as a person presses Return over it.
ok() { xdotool mousemove --window "$(dialog)" 20 20 key Return; }
size() { xdotool getwindowgeometry "$1" | sed -n 's/ *Geometry: //p'; }

"$program" --show-current-time >"$work/stdout" 2>"$work/stderr" &
pid=$!
check "the run-control window opens" await 'test -n "$(controls)"'
check "the model's display opens" await 'test -n "$(window "^WarmlingModelBrood$")"'
[ -n "$(controls)" ] && [ -n "$(window '^WarmlingModelBrood$')" ] || { head -20 "$work/stderr"; finish; exit; }
# Without a window manager every window opens at 0,0: the run-control
# window and the observer's display go aside.
xdotool windowmove "$(controls)" 1150 0
xdotool windowraise "$(controls)"
xdotool windowmove "$(window '^WarmlingObserverBrood$')" 400 0 2>/dev/null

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
refused "wider than the screen" 100000 "A world of 100000 by 80 cells is larger than this screen can show: at most 960 by 768."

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
[ -n "${KEEP_SHOTS:-}" ] && cp "$work"/*.png "$KEEP_SHOTS"/
press Quit
check "Quit ends the program" await '! kill -0 $pid 2>/dev/null'
wait "$pid"
check "the program exits with status 0" test $? -eq 0
pid=0
check "the refusals are all that is on standard error" \
  test "$(grep -cv -e '^\*\*\* ' -e '^The world must' -e '^A world of' "$work/stderr")" -eq 0
finish
