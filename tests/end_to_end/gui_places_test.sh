#!/usr/bin/env bash
# Where the windows open and what they show, under a window manager as a
# person runs the program: on a first start the displays do not cover each
# other; the heat world resized while the run waits shows its picture at once;
# a window closed before Save keeps its place in the archive; a warmling's
# display opened during a run comes in front of the world it was asked from.
# Usage: gui_places_test.sh <rarevadiv program>
set -u
program=$(realpath "$1")
. "$(dirname "$0")/x_session.sh"
windowManager

# place <window>: its left, top, right and bottom edges on the screen.
place() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "$X $Y $((X + WIDTH)) $((Y + HEIGHT))"
}
# apart <window> <window>: the two do not overlap.
apart() {
  local a b
  read -r -a a <<<"$(place "$1")"
  read -r -a b <<<"$(place "$2")"
  [ "${a[2]}" -le "${b[0]}" ] || [ "${b[2]}" -le "${a[0]}" ] || [ "${a[3]}" -le "${b[1]}" ] || [ "${b[3]}" -le "${a[1]}" ]
}
start() {
  "$program" --show-current-time >"$work/stdout" 2>"$work/stderr" &
  pid=$!
  check "the run-control window opens" await 'test -n "$(controls)"'
  check "the displays open" await 'test -n "$(window "^WarmlingObserverBrood$")"'
  xdotool windowmove "$(controls)" 1060 700
}
quit() {
  press Quit
  gone Quit
  await 'test -z "$(raster)"'
}
# The pixels of a colour in a part of the screen: <png> <colour> <geometry>.
inPart() { convert "$1" -crop "$3" +repage png:- | pixels png:- "$2"; }

# A first start, without an archive: the observer's display stands beside
# the model's, whose rows a newcomer edits first.
start
model=$(window '^WarmlingModelBrood$') observer=$(window '^WarmlingObserverBrood$')
check "the observer's display covers none of the model's" await 'apart "$model" "$observer"'
import -window root "$work/first-start.png" 2>/dev/null

# The heat world at step 0, made larger while the run waits: its zoom
# follows, and the whole picture shows at once, warmlings in every quarter.
press Next
check "the world is built" await 'test -n "$(raster)" && test "$(now)" = 0'
xdotool windowmove "$(raster)" 400 300
xdotool windowsize "$(raster)" 660 660
check "the world grows to zoom 8" await 'test "$(xdotool getwindowgeometry "$(raster)" | sed -n "s/ *Geometry: //p")" = 640x640'
sleep 0.5
import -window "$(raster)" "$work/resized.png" 2>/dev/null
for quarter in 320x320+0+0 320x320+320+0 320x320+0+320 320x320+320+320; do
  check "the resized world shows warmlings in its quarter $quarter" test "$(inPart "$work/resized.png" '#00ff00' "$quarter")" -gt 0
done

# Closed by the window manager while the run waits, then Save: the archive
# keeps the place the world had, not the corner of the screen.
read -r left top _ <<<"$(place "$(raster)")"
xdotool windowactivate --sync "$(raster)" key alt+F4
check "the world's window closes" await 'test -z "$(raster)"'
press Save
check "Save writes the archive" await 'grep -q worldRaster "$HOME/.broodArchiver"'
position=$(grep -A1 "'worldRaster" "$HOME/.broodArchiver" | sed -n "s/.*#:position '(\([-0-9]*\) \([-0-9]*\)).*/\1 \2/p")
read -r savedX savedY <<<"$position"
check "the closed world's place is saved, not 0 0 ($position)" \
  test -n "$position" -a "${savedX:-0}" -ge $((left - 30)) -a "${savedX:-0}" -le "$left" -a "${savedY:-0}" -ge $((top - 60)) -a "${savedY:-0}" -le "$top"
quit

# A 300 by 300 world running: the display of a warmling clicked there opens
# in front of it, though it has the focus.
rm -f "$HOME/.broodArchiver"
start
typeInModel 2 300
typeInModel 3 300
press Start
check "the large world runs" await 'test -n "$(raster)" && test "$(now)" -gt 5 2>/dev/null'
xdotool windowmove "$(raster)" 300 100
opened() { xdotool search --name '^Warmling$' 2>/dev/null | wc -l; }
for _ in $(seq 60); do
  [ "$(opened)" -ge 3 ] && break
  import -window "$(raster)" "$work/world.png" 2>/dev/null
  spot=$(convert "$work/world.png" txt:- | grep -i '#00FF00' | shuf -n1 | cut -d: -f1)
  [ -n "$spot" ] && xdotool mousemove --window "$(raster)" "${spot%,*}" "${spot#*,}" click 3
  sleep 0.3
done
check "three warmlings' displays open" await 'test "$(opened)" -ge 3'
sleep 0.5
import -window root "$work/in-front.png" 2>/dev/null
# The newest display (X numbers a client's windows in the order made):
# the clicks before it raised the world over the displays opened earlier.
newest=$(xdotool search --name '^Warmling$' | sort -n | tail -1)
read -r wl wt wr wb <<<"$(place "$(raster)")"
read -r dl dt dr db <<<"$(place "$newest")"
l=$((dl > wl ? dl : wl)) t=$((dt > wt ? dt : wt)) r=$((dr < wr ? dr : wr)) b=$((db < wb ? db : wb))
check "the newest display opens over the heat world" test $r -gt $l -a $b -gt $t
grey=$(inPart "$work/in-front.png" '#d9d9d9' "$((r - l))x$((b - t))+$l+$t")
check "the newest display is in front of the heat world ($grey grey pixels)" test "${grey:-0}" -gt $(((r - l) * (b - t) / 3))
[ -n "${KEEP_SHOTS:-}" ] && cp "$work"/*.png "$KEEP_SHOTS"/
quit
finish
