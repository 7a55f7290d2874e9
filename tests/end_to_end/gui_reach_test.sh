#!/usr/bin/env bash
# The run controls in reach of a person who moves no window, under a window
# manager, from a fresh home, on a screen of the size given: Save records
# every window where the window manager put it and the next start opens it
# there again; neither the restored windows nor a crowd of warmling
# displays cover the controls; a warmling moved while the run waits is
# drawn where it went; a small world's window shows its title; places
# saved on a larger screen open on this one.
# Usage: gui_reach_test.sh <rarevadiv program> <screen, as 1024x768>
set -u
program=$(realpath "$1")
screen=$2
. "$(dirname "$0")/x_session.sh"
windowManager

# The windows that Save records, as the lines "<name> <window>".
recorded() {
  echo "controls $(controls)"
  echo "model $(window '^WarmlingModelBrood$')"
  echo "observer $(window '^WarmlingObserverBrood$')"
  echo "world $(raster)"
  echo "graph $(window '^Unhappiness of bugs vs. time$')"
}
# Each recorded window's name and the place of its inside on the screen.
places() {
  local name w
  while read -r name w; do
    echo "$name $(geometry "$w" X) $(geometry "$w" Y)"
  done < <(recorded)
}
# Starts the program and builds the world with Next, as a person does.
open_all() {
  launchWarmlings
  press Next
  check "$1: the world is built" await 'test -n "$(raster)" && test "$(now)" = 0'
  check "$1: the graph opens" await 'test -n "$(window "^Unhappiness of bugs vs. time$")"'
  sleep 1
}
quit() {
  press Quit
  gone Quit
}
# A green pixel of the heat world, a warmling, as "x y" in the window.
warmlingSpot() {
  import -window "$(raster)" "$work/world.png" 2>/dev/null
  convert "$work/world.png" txt:- | grep -i '#00FF00' | shuf -n1 | cut -d: -f1 | tr , ' '
}

# A first start in which no window is moved: Save keeps each where the
# window manager put it, and the next start opens each there.
open_all "first start"
places >"$work/first.places"
press Save
check "Save writes the archive" await 'grep -q worldRaster "$HOME/.broodArchiver" 2>/dev/null'
quit
open_all "restart"
places >"$work/second.places"
while read -r name x y; do
  read -r _ x2 y2 < <(grep "^$name " "$work/second.places")
  check "the $name window opens where it was at $x,$y (now ${x2:-none},${y2:-none})" \
    test "${x2:-99999}" -ge $((x - 2)) -a "${x2:-99999}" -le $((x + 2)) -a "${y2:-99999}" -ge $((y - 2)) -a "${y2:-99999}" -le $((y + 2))
done <"$work/first.places"
import -window root "$work/restart.png" 2>/dev/null
startThenStop

# Twenty warmlings' displays opened from the heat world leave the controls
# uncovered: Start and Stop, pressed where the controls stand, reach them.
opened() { xdotool search --name '^Warmling$' 2>/dev/null | wc -l; }
for _ in $(seq 100); do
  [ "$(opened)" -ge 20 ] && break
  xdotool windowactivate --sync "$(raster)" 2>/dev/null
  read -r sx sy < <(warmlingSpot)
  [ -n "${sy:-}" ] && xdotool mousemove --window "$(raster)" "$sx" "$sy" click 3
  sleep 0.2
done
check "twenty warmlings' displays open" test "$(opened)" -ge 20
sleep 0.5
import -window root "$work/crowd.png" 2>/dev/null
startThenStop
quit

# A warmling moved by typing its x while the run waits is drawn in its new
# cell at once, its old cell empty; a right click there finds it.
rm -f "$HOME/.broodArchiver"
open_all "a new world"
xdotool windowmove "$(raster)" 0 380
sleep 0.5
zoom=$(($(geometry "$(raster)" WIDTH) / 80))
# colourAt <x> <y>: the colour of the middle of a cell of the heat world.
colourAt() {
  xdotool windowactivate --sync "$(raster)" 2>/dev/null
  import -window "$(raster)" "$work/cell.png" 2>/dev/null
  convert "$work/cell.png" -crop "1x1+$(($1 * zoom + zoom / 2))+$(($2 * zoom + zoom / 2))" txt:- | grep -io '#[0-9a-f]\{6\}' | head -1
}
read -r sx sy < <(warmlingSpot)
cx=$((sx / zoom)) cy=$((sy / zoom))
for nx in $(seq $(((cx + 40) % 80)) 79) $(seq 0 79); do [ "$(colourAt "$nx" "$cy")" != '#00FF00' ] && break; done
xdotool mousemove --window "$(raster)" "$sx" "$sy" click 3
check "the warmling's display opens" await 'test -n "$(window "^Warmling$")"'
display=$(window '^Warmling$')
xdotool windowactivate --sync "$display"
xdotool mousemove --window "$display" 220 $((39 + 23)) click --repeat 3 1 type "$nx"
xdotool key Return
sleep 0.5
check "the moved warmling is drawn in its new cell $nx,$cy" test "$(colourAt "$nx" "$cy")" = '#00FF00'
check "its old cell $cx,$cy is drawn empty" test "$(colourAt "$cx" "$cy")" != '#00FF00'
import -window root "$work/moved.png" 2>/dev/null
xdotool windowactivate --sync "$display" key alt+F4
check "the warmling's display closes" await 'test -z "$(window "^Warmling$")"'
xdotool mousemove --window "$(raster)" $((nx * zoom + zoom / 2)) $((cy * zoom + zoom / 2)) click 3
check "a right click on the new cell opens the warmling's display" await 'test -n "$(window "^Warmling$")"'
quit

# A world of 10 by 10 cells opens wide enough for its title to be read.
rm -f "$HOME/.broodArchiver"
launchWarmlings
typeInModel 0 20
typeInModel 2 10
typeInModel 3 10
press Next
check "the small world is built" await 'test -n "$(raster)" && test "$(now)" = 0'
sleep 0.5
check "the small world's window is wide enough for its title ($(geometry "$(raster)" WIDTH) pixels)" \
  test "$(geometry "$(raster)" WIDTH)" -ge 200
import -window root "$work/small.png" 2>/dev/null
quit

# Places saved on a screen larger than this one: the controls open on it,
# in reach.
cat >"$HOME/.broodArchiver" <<'EOF'
(archiver
  (list
    (cons '(rarevadiv default)
      (list
        (cons 'theTopLevelBrood-actionCache-panelWidget
           (make-instance 'WindowGeometryRecord #:position '(2400 1800)))))))
EOF
launchWarmlings
read -r left top <<<"$(geometry "$(controls)" X) $(geometry "$(controls)" Y)"
check "the controls saved at 2400,1800 open on the screen, at $left,$top" \
  test "$left" -lt "${screen%x*}" -a "$top" -lt "${screen#*x}"
startThenStop
[ -n "${KEEP_SHOTS:-}" ] && cp "$work"/*.png "$KEEP_SHOTS"/
quit
finish
