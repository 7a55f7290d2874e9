# Sourced by the GUI scripts: an X server of the script's own (of the
# size in $screen, 1280x1024 when unset), a home and a work folder for the
# program, and what a person uses to find the
# windows and press the run-control buttons. Needs $program and sets
# $work, $server, $pid (the program's, once started), $DISPLAY and $HOME.
work=$(mktemp -d)
server=0 pid=0
cleanup() {
  [ "$pid" -gt 0 ] && kill "$pid" 2>/dev/null
  [ "$server" -gt 0 ] && kill "$server" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
. "$(dirname "${BASH_SOURCE[0]}")/check.sh"
needs Xvfb xdotool import convert wish8.6

await() {  # await <condition> [tenths of a second, 100 unless given]
  for _ in $(seq "${2:-100}"); do
    eval "$1" && return 0
    sleep 0.1
  done
  return 1
}
window() { xdotool search --name "$1" 2>/dev/null | head -1; }
controls() { xdotool search --classname '^theTopLevelBrood-actionCache-panelWidget$' 2>/dev/null | head -1; }
press() {  # press <button>: the run-control buttons stand 36 pixels apart
  local row
  case $1 in Start) row=0 ;; Stop) row=1 ;; Next) row=2 ;; Save) row=3 ;; Quit) row=4 ;; esac
  xdotool mousemove --window "$(controls)" 60 $((row * 36 + 18)) click 1
}
now() { xdotool getwindowname "$(controls)" 2>/dev/null; }
# Start runs on, and Stop holds the time ($held) within the step it is
# pressed in.
startThenStop() {
  press Start
  check "Start runs on" await 'test "$(now)" -gt 5'
  press Stop
  sleep 0.3
  held=$(now)
  sleep 0.5
  check "Stop holds the time" test "$(now)" = "$held"
}
# launchWarmlings: the warmling program with its windows where it puts
# them, or, when they do not come, the end of the script with its report.
launchWarmlings() {
  "$program" --show-current-time >"$work/stdout" 2>"$work/stderr" &
  pid=$!
  check "the run-control window opens" await 'test -n "$(controls)"'
  check "the model's display opens" await 'test -n "$(window "^WarmlingModelBrood$")"'
  [ -n "$(controls)" ] && [ -n "$(window '^WarmlingModelBrood$')" ] || { head -20 "$work/stderr"; finish; exit; }
}
# startWarmlings: the same with its run-control window aside.
startWarmlings() {
  launchWarmlings
  xdotool windowmove "$(controls)" 1150 0
}
raster() { window '^Heat World$'; }
# typeInModel <row> <value>: a row of the model's display, 23 pixels apart
# from numBugs at the top; the window manager gives the display the focus
# before the keys go to it.
typeInModel() {
  xdotool windowactivate --sync "$(window '^WarmlingModelBrood$')"
  xdotool mousemove --window "$(window '^WarmlingModelBrood$')" 240 $((39 + 23 * $1)) click --repeat 3 1 type "$2"
  xdotool key Return
}
# A window manager, which places the windows and decorates them.
windowManager() {
  needs openbox
  openbox >/dev/null 2>&1 &
  sleep 1
}
# The number of pixels of the colour in the picture.
pixels() {  # pixels <png> <colour>
  convert "$1" -fill black +opaque "$2" -fill white -opaque "$2" -format '%[fx:round(mean*w*h)]' info: 2>/dev/null
}
# gone <what>: the program has ended, with status 0.
gone() {
  check "$1: the program ends" await '! kill -0 $pid 2>/dev/null'
  kill "$pid" 2>/dev/null  # one that went on would hold the script
  wait "$pid"
  check "$1: the program exits with status 0" test $? -eq 0
  pid=0
}
geometry() {  # geometry <window> X|Y|WIDTH|HEIGHT
  xdotool getwindowgeometry --shell "$1" 2>/dev/null | sed -n "s/^$2=//p"
}
# The text the program holds as the selection, read by a second Tk client.
selected() { wish8.6 "$work/selection.tcl"; }
# The text of the message window, selected with the mouse over its whole
# width and height as a person would.
messages() {
  local w
  w=$(window '^Messages$')
  [ -n "$w" ] || return
  xdotool mousemove --window "$w" 3 3 mousedown 1 \
    mousemove --window "$w" $(($(geometry "$w" WIDTH) - 20)) $(($(geometry "$w" HEIGHT) - 3)) mouseup 1
  selected
}
# shows <line>: the message window holds the line.
shows() { messages | grep -xF -- "$1" >/dev/null; }
# A note under an entry is a band in the window, red on light yellow;
# its text is in the message window too.
noteShown() {
  import -window root "$work/notes.png" 2>/dev/null && test "$(pixels "$work/notes.png" '#ffffe0')" -gt 0
}

# only <grep patterns...>: no line on the program's standard error but
# those the patterns match.
only() { test "$(grep -cv "$@" "$work/stderr")" -eq 0; }

exec 3>"$work/display"
# An X server resets when its last client leaves, and refuses the clients
# that come during the reset: a program started after the one before it
# quit would then find no display.
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 "${screen:-1280x1024}x24" >/dev/null 2>&1 &
server=$!
exec 3>&-
await 'test -s "$work/display"' || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=:$(head -1 "$work/display")
export HOME=$work/home
mkdir -p "$HOME"
# Fontconfig, which Tk's fonts load, keeps its caches to the end of the
# process: that is the library's memory, not a leak of the program's.
echo "leak:libfontconfig.so" >"$work/lsan.supp"
export LSAN_OPTIONS="suppressions=$work/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
echo 'wm withdraw .; puts [selection get]; exit' >"$work/selection.tcl"
cd "$work" || exit 1
