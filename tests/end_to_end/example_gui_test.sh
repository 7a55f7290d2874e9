#!/usr/bin/env bash
# The example model with windows (examples/trails) as a person runs it,
# under an X server of its own: the run-control window and the model's
# probe display open, Start or Next opens the raster and the graph, and the
# run ends by the model's stop schedule after its last step, keeping every
# window and saying so until Quit. Quit before the first step, Next, and
# Stop during a run are pressed too. The same model runs in batch mode.
# Usage: example_gui_test.sh <trails program> <its archive>; with
# EXAMPLE_GUI_SHOTS=<folder> it leaves pictures of the screen there.
set -u
program=$(realpath "$1") archive=$(realpath "$2")
. "$(dirname "$0")/x_session.sh"
# The program runs as a person runs it, on the leak checker's defaults that
# the toolkit gives it: a toolkit built with the sanitizers runs clean.
unset LSAN_OPTIONS

# moveTo <window> <x> <y>: the window is there. A move made while Tk still
# places the new window may be undone by it, so the move is made again
# until it holds.
moveTo() {
  local id=$1 x=$2 y=$3
  [ -n "$id" ] && await 'xdotool windowmove "$id" "$x" "$y" 2>/dev/null &&
    test "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null | sed -n "s/^[XY]=//p" | paste -sd,)" = "$x,$y"'
}
start() {  # start <options...>: the program, its output in $work
  "$program" "$@" >"$work/stdout" 2>"$work/stderr" &
  pid=$!
  # A loaded machine may take longer than ten seconds to start Tk.
  await 'test -n "$(controls)"' || await 'test -n "$(controls)"' || await 'test -n "$(controls)"'
  # Without a window manager every window opens at 0,0: the run-control
  # window goes to the right, off the probe display.
  moveTo "$(controls)" 1150 0
}
# shown <title>: the window is open within ten seconds.
shown() {
  local title=$1
  await 'test -n "$(window "^$title\$")"'
}
# The raster and the graph apart from the probe display.
setApart() {
  moveTo "$(window '^Wanderers and trails$')" 400 0
  moveTo "$(window '^Distance from the start$')" 400 420
}
# A picture of the raster (import asks for a click without a window).
shot() {
  local raster
  raster=$(window '^Wanderers and trails$')
  if [ -n "$raster" ]; then import -window "$raster" "$1" 2>/dev/null; else : >"$1"; fi
}
# The wanderers, four by four pixels each at the raster's zoom of 4, and
# the trail: the pixels that are neither a wanderer nor black.
yellow() { pixels "$1" '#ffff00'; }
trail() {
  convert "$1" -fill black -opaque '#ffff00' -fill white +opaque black -format '%[fx:round(mean*w*h)]' info: \
    2>/dev/null
}
# ended <what>: gone, with nothing on standard error.
ended() {
  gone "$1"
  check "$1: nothing on standard error" test ! -s "$work/stderr"
  [ -s "$work/stderr" ] && head -5 "$work/stderr"
}
# typeIn <row> <text>: the text typed into the model's probe display, in
# the entry of the row (1 for the first), as a person would: select the
# entry's text, type, press Return.
typeIn() {
  xdotool mousemove --window "$(window '^TrailBrood$')" 200 $((39 + ($1 - 1) * 23)) click --repeat 3 1 type "$2"
  xdotool key Return
}
# The example's archive with one parameter changed: archived <name> <value>.
archived() { sed "s/#:$1 [0-9.D]*/#:$1 $2/" "$archive" >"$work/trails.scm"; }

wanderers=$(sed -n 's/.*#:numWanderers \([0-9]*\).*/\1/p' "$archive")
cp "$archive" "$work/trails.scm"

# batch <case> <steps> <banner>: a batch run in the work folder goes to the
# model's stop, writing a line for every step, the last one included.
batch() {
  rm -f "$work/distance.output"
  "$program" --batch >"$work/stdout" 2>"$work/stderr"
  check "$1: the batch run ends with status 0" test $? -eq 0
  check "$1: one line a step" test "$(wc -l <"$work/distance.output")" -eq "$2"
  check "$1: the banner" grep -qxF "$3" "$work/stdout"
}
archived experimentDuration 7
batch "the archive's model" 7 "$wanderers wanderers wander for 7 steps; their average distance goes to distance.output."
check "the archive's model: nothing on standard error" test ! -s "$work/stderr"
rm "$work/trails.scm"
batch "no archive" 100 "20 wanderers wander for 100 steps; their average distance goes to distance.output."
check "no archive: the run says it takes the defaults" \
  grep -qxF "$work/trails.scm gives no trailBrood: the model runs on its defaults." "$work/stderr"
cp "$archive" "$work/trails.scm"

# Quit before the first step: nothing is built, nothing runs.
start
check "the run-control window opens" test -n "$(controls)"
[ -n "$(controls)" ] || { head -20 "$work/stderr"; finish; exit; }
check "the model's probe display opens" shown TrailBrood
press Quit
ended "Quit before the first step"

# runEnded <case> <time>: the run has ended by the model's stop at the
# time; every window stays, with its last picture, and the run-control
# window and Messages say so, again at Start and at Next; Quit ends the
# program.
runEnded() {
  local told="Run ended at time $2: nothing is left to run. The windows stay until Quit."
  check "$1: the run-control window stays" test -n "$(controls)"
  check "$1: the raster stays" test -n "$(window '^Wanderers and trails$')"
  check "$1: the graph stays" test -n "$(window '^Distance from the start$')"
  check "$1: Messages says the run has ended" await 'shows "$told"'
  shot "$work/ended.png"
  check "$1: the raster keeps its last picture" test "$(yellow "$work/ended.png")" -eq $((wanderers * 16))
  import -window "$(controls)" "$work/controls.png" 2>/dev/null
  check "$1: the run-control window says so in red" test "$(pixels "$work/controls.png" '#cd0000')" -gt 0
  [ -n "${EXAMPLE_GUI_SHOTS:-}" ] && import -window root "$EXAMPLE_GUI_SHOTS/ended-$2.png" 2>/dev/null
  local before
  for button in Start Next; do
    before=$(messages | grep -cxF "$told")
    press $button
    check "$1: $button says so again" await 'test "$(messages | grep -cxF "$told")" -eq $((before + 1))'
  done
  check "$1: the time stays" test "$(now)" = "$2"
  press Quit
  ended "$1: Quit after the end"
}

# opensViews <button>: the first press in a run opens the raster and the
# graph, which are then set apart.
opensViews() {
  press $1
  check "$1 opens the raster" shown 'Wanderers and trails'
  check "$1 opens the graph" shown 'Distance from the start'
  setApart
}

# Start, and the run goes on to the model's stop.
start --show-current-time
shown TrailBrood
opensViews Start
# Two minutes at most: the sanitizers slow the run down.
check "the run reaches the model's stop" await 'test "$(now)" = 1000' 1200
runEnded "The run to the model's stop" 1000

# A run of three steps, two of them by Next: Start then runs the last,
# after which the model's stop ends the run.
archived experimentDuration 3
start --show-current-time
shown TrailBrood
opensViews Next
check "the first Next runs step 0" await 'test "$(now)" = 0'
# The right button on a wanderer (the cell 29,29 at zoom 4, amid others
# that hold it in place at step 0) opens its probe display.
xdotool mousemove --window "$(window '^Wanderers and trails$')" 118 118 click 3
check "a right click on a wanderer opens its probe display" shown Wanderer
press Next
check "the second Next runs step 1" await 'test "$(now)" = 1'
shot "$work/raster.png"
check "the raster draws every wanderer" test "$(yellow "$work/raster.png")" -eq $((wanderers * 16))
check "the raster draws their trail" test "$(trail "$work/raster.png")" -gt 0
[ -n "${EXAMPLE_GUI_SHOTS:-}" ] && import -window root "$EXAMPLE_GUI_SHOTS/step-1.png" 2>/dev/null
press Start
check "Start runs the last step" await 'test "$(now)" = 3'
runEnded "The model's stop after the last step" 3

# A world the model cannot build is set back to the default with a
# warning, and the run goes on.
archived worldSize 0
start --show-current-time
shown TrailBrood
press Next
check "a world of size 0 is built at the default size" shown 'Wanderers and trails'
check "the default world is drawn 40 cells a side at zoom 4" \
  test "$(xdotool getwindowgeometry --shell "$(window '^Wanderers and trails$')" | sed -n 's/^WIDTH=//p')" = 160
# Once the model is built, an evaporation rate typed in is applied, and an
# experiment duration is told to wait for the next build.
setApart
typeIn 3 0.5
typeIn 4 20
check "a duration typed in after the build is told" \
  await 'shows "experimentDuration takes effect only when the model is built, and this model is built already."'
press Quit
gone "Quit after a world of size 0"
check "the size set back and the duration kept are told, nothing else" \
  cmp -s "$work/stderr" <(printf '%s\n' '*** event raised for warning: WarningMessage' \
    'worldSize 0 is outside 1..200; using 40.' '*** execution continuing...' \
    '*** event raised for warning: WarningMessage' \
    'experimentDuration takes effect only when the model is built, and this model is built already.' \
    '*** execution continuing...')

# numWanderers (the probe display's first row) edited before Next.
cp "$archive" "$work/trails.scm"
start --show-current-time
shown TrailBrood
typeIn 1 7
press Next
shown 'Wanderers and trails'
setApart
check "the edited model runs step 0" await 'test "$(now)" = 0'
shot "$work/raster-7.png"
check "the seven wanderers edited in are drawn" test "$(yellow "$work/raster-7.png")" -eq 112
startThenStop
[ -n "${EXAMPLE_GUI_SHOTS:-}" ] && import -window root "$EXAMPLE_GUI_SHOTS/stopped.png" 2>/dev/null
press Quit
ended "Quit after Stop"
finish
