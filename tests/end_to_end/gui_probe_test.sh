#!/usr/bin/env bash
# A warmling's probe displays used as a person uses them, under a window
# manager: calls that raise an error, refused argument text, a warmling
# moved from its display, edits the built model cannot take, a colour the
# raster lacks. The run goes on through all of them, and the person is
# told in the display and in the message window.
# Usage: gui_probe_test.sh <rarevadiv program>
set -u
program=$(realpath "$1")
. "$(dirname "$0")/x_session.sh"
if command -v openbox >/dev/null; then
  openbox >/dev/null 2>&1 &
  manager=$!
  trap 'kill $manager 2>/dev/null; cleanup' EXIT
fi

# type_in <window> <x> <y> <text>: the entry's text selected and typed over.
type_in() { xdotool mousemove --window "$1" "$2" "$3" click --repeat 3 1 type -- "$4"; }
# The text of an entry, selected as a person would.
read_entry() {  # read_entry <window> <x> <y>
  xdotool mousemove --window "$1" "$2" "$3" click --repeat 3 1
  selected
}
warmlings() { xdotool search --name '^Warmling$' 2>/dev/null | wc -l; }
alive() { kill -0 "$pid" 2>/dev/null; }

startWarmlings
await 'test -n "$(window "^WarmlingObserverBrood$")"'
xdotool windowmove "$(window '^WarmlingObserverBrood$')" 400 0
model=$(window '^WarmlingModelBrood$')
xdotool windowmove "$model" 0 0
xdotool windowactivate --sync "$model" 2>/dev/null
# Text typed and left with Tab is not set, and every entry left so says
# it, until Return sets it. (A note moves the rows below it down: the lower
# row is typed first.)
for row in "85 11" "39 7"; do
  set -- $row
  type_in "$model" 240 "$1" "$2"
  xdotool key Tab
done
check "numBugs typed and left is told" await 'shows "numBugs: \`7'"'"' was typed without Return and is not set."'
check "worldXSize typed and left is told" \
  await 'shows "worldXSize: \`11'"'"' was typed without Return and is not set."'
import -window "$model" "$work/unset.png"
check "both entries keep their note" test "$(pixels "$work/unset.png" "#ffffe0")" -gt 2000
# One warmling on a world of 10 by 10: numBugs, worldXSize and worldYSize
# are the first, third and fourth rows, 23 pixels apart.
for row in "39 1" "85 10" "108 10"; do
  set -- $row
  type_in "$model" 240 "$1" "$2"
  xdotool key Return
done
press Next
check "the world opens on the first step" await 'test -n "$(window "^Heat World$")"'
raster=$(window '^Heat World$')
xdotool windowmove "$raster" 400 150
xdotool windowmove "$(window '^Unhappiness of bugs vs. time$')" 400 600 2>/dev/null
sleep 0.5
# The warmling is the green point of the world; a right click on it opens
# its display, and one on that display's title its complete display.
# findWarmling: px and py, a pixel of the green point in the world.
findWarmling() {
  import -window "$raster" "$work/world.png"
  read -r px py < <(convert "$work/world.png" -fill black +opaque '#00ff00' txt:- |
    sed -n 's/^\([0-9]*\),\([0-9]*\): .*#00FF00.*/\1 \2/p' | head -1)
}
findWarmling
check "the warmling is drawn" test -n "${px:-}"
xdotool mousemove --window "$raster" "$((px + 1))" "$((py + 1))" click 3
check "a right click on the warmling opens its display" await 'test "$(warmlings)" -eq 1'
plain=$(window '^Warmling$')
xdotool windowmove "$plain" 0 400
sleep 0.3
# A right click on the display's title opens the complete display.
xdotool mousemove --window "$plain" 30 12 click 3
await 'test "$(warmlings)" -eq 2'
complete=$(xdotool search --name '^Warmling$' | grep -vx "$plain" | head -1)
xdotool windowmove "$complete" 700 330
xdotool windowactivate --sync "$complete" 2>/dev/null
sleep 0.5
# A note scrolls the complete display to show it; clicks in its
# scrollbar's trough bring the top rows back.
toTop() {
  xdotool mousemove --window "$complete" 531 30 click 1 sleep 0.2 click 1
  sleep 0.3
}
check "a right click on the title opens the complete display" test -n "$complete"
# The setX:Y: row: its button, the setX: entry and the Y: entry.
setX="34 476" xEntry="128 476" yEntry="270 476"
# x, the second row of the complete display, scrolled back into view (a
# note scrolls the display to show it).
x() {
  toTop
  read_entry "$complete" 240 56
}

# 1. An error raised by the call: shown, and the run goes on.
type_in "$complete" $xEntry -1
type_in "$complete" $yEntry 5
xdotool mousemove --window "$complete" $setX click 1
abandoned="setX:Y: was abandoned: (-1,5) is not a cell of the world"
check "setX: -1 Y: 5 is shown in the message window" await 'shows "$abandoned"'
check "setX: -1 Y: 5 does not end the run" alive
check "setX: -1 Y: 5 is noted in the display" await noteShown
import -window root "$work/abandoned.png"
press Next
check "the run goes on after the abandoned call" await 'test "$(now)" = 1'

# Refused text makes no call; Return in the argument presses the button.
toTop
before=$(x)
type_in "$complete" $xEntry abc
type_in "$complete" $yEntry 5
xdotool key Return
check "refused argument text names the argument" await 'shows "> argument setX: of setX:Y: of Warmling"'
check "refused argument text makes no call: the warmling stays" test "$(x)" = "$before"

# A colour the raster lacks is told; the colour shows as the number it is.
check "bugColor shows as a number" test "$(read_entry "$plain" 200 265)" = 64
type_in "$plain" 200 265 200
xdotool key Return
check "a colour outside the colormap is told" \
  await 'shows "Warmling: bugColor 200 is no colour of the raster'"'"'s colormap; the warmling cannot be seen."'

# 2. Moved from its display, the warmling leaves no ghost behind.
findWarmling
toTop
type_in "$complete" $xEntry 5
type_in "$complete" $yEntry 5
xdotool key Return
check "Return in Y: moves the warmling" await 'test "$(x)" = 5'
xdotool mousemove --window "$raster" "$((px + 1))" "$((py + 1))" click 3
sleep 1
check "its old cell opens no display" test "$(warmlings)" -eq 2
zoom=$(($(geometry "$raster" WIDTH) / 10))
xdotool mousemove --window "$raster" $((5 * zoom + zoom / 2)) $((5 * zoom + zoom / 2)) click 3
check "its new cell opens its display" await 'test "$(warmlings)" -eq 3'

# 3. A parameter the built model cannot take.
xdotool windowactivate --sync "$model" 2>/dev/null
type_in "$model" 240 39 50
xdotool key Return
check "numBugs after the build is told" \
  await 'shows "numBugs takes effect only when the model is built, and this model is built already."'
check "the note is in the model's display" await noteShown
import -window root "$work/told.png"

# The display interval edited after the build: one below 1 is refused and
# the interval in force shown again; another is taken.
observer=$(window '^WarmlingObserverBrood$')
xdotool windowactivate --sync "$observer" 2>/dev/null
type_in "$observer" 200 39 0
xdotool key Return
check "displayFrequency 0 after the build is told" \
  await 'shows "displayFrequency 0 is below 1; displaying every 1 time steps as before."'
check "the interval in force is shown again" test "$(read_entry "$observer" 200 39)" = 1
type_in "$observer" 200 39 2
xdotool key Return
sleep 0.3
check "displayFrequency 2 after the build is taken" test "$(read_entry "$observer" 200 39)" = 2
[ -n "${KEEP_SHOTS:-}" ] && cp "$work"/*.png "$KEEP_SHOTS"/

press Next
check "the run goes on after all that" await 'test "$(now)" = 2'
press Quit
gone "Quit after the calls and edits"
check "standard error holds only the reports of what was told" only -e '^\*\*\* ' -e 'is not a cell of the world' \
  -e '^Error scanning for value in string abc' -e '^> argument setX: of setX:Y: of Warmling' -e '^Warmling: bugColor 200' \
  -e '^numBugs takes effect only' -e '^> variable ' -e '^displayFrequency 0 is below 1'
finish
