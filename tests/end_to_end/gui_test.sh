#!/usr/bin/env bash
# End-to-end run of the interactive program as a person drives it: under an
# X server of its own, find the windows by title, press the run-control
# buttons and read back what is shown (titles, pixels, the saved archive).
# Usage: gui_test.sh <rarevadiv program>
set -u
program=$(realpath "$1")
. "$(dirname "$0")/x_session.sh"
needs cc

# A picture of the window (import asks for a click without one).
shot() { if [ -n "$1" ]; then import -window "$1" "$2" 2>/dev/null; else : >"$2"; fi; }

# A window manager's close: WM_DELETE_WINDOW sent to the window, as a
# client message through the X server.
cat >"$work/close.c" <<'EOF'
#include <X11/Xlib.h>
#include <stdlib.h>
int main(int argc, char** argv) {
  Display* display = XOpenDisplay(NULL);
  if (!display || argc != 2) return 1;
  XEvent event = {0};
  event.xclient.type = ClientMessage;
  event.xclient.window = strtoul(argv[1], NULL, 0);
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
  XCloseDisplay(display);
  return 0;
}
EOF
cc -o "$work/close" "$work/close.c" -lX11 || { echo "the close helper did not build"; exit 1; }
closeWindow() { "$work/close" "$1"; }

# Another program that holds a file's lock, as its own Save would, until it
# is ended; it says "held" once it has the lock.
cat >"$work/hold.c" <<'EOF'
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <unistd.h>
int main(int argc, char** argv) {
  int fd = argc == 2 ? open(argv[1], O_RDONLY) : -1;
  if (fd < 0 || flock(fd, LOCK_EX) != 0) return 1;
  puts("held");
  fflush(stdout);
  pause();
  return 0;
}
EOF
cc -o "$work/hold" "$work/hold.c" || { echo "the lock helper did not build"; exit 1; }

start() {  # start <options...>: the program, its output in $work
  "$program" "$@" >"$work/stdout" 2>"$work/stderr" &
  pid=$!
}
# ended <what> [<expected>]: the program has gone, with status 0 and nothing
# on standard error but the expected text.
ended() {
  gone "$1"
  printf '%s' "${2:-}" >"$work/expected-stderr"
  check "$1: nothing else on standard error" cmp -s "$work/stderr" "$work/expected-stderr"
  cmp -s "$work/stderr" "$work/expected-stderr" || head -20 "$work/stderr"
}

# Without a window manager every window opens at 0,0, where the probe
# displays stay: the run-control window goes to the right, on top. It is
# waited for: a window not up yet has no id to move.
setApart() {
  local w
  check "the run-control window is up to be set apart" await 'test -n "$(controls)"'
  w=$(controls)
  [ -n "$w" ] || return
  xdotool windowmove "$w" 1150 0
  xdotool windowraise "$w"
}

# Quit before the first step: nothing is built, nothing runs.
start
check "the run-control window opens" await 'test -n "$(controls)"'
[ -n "$(controls)" ] || { head -20 "$work/stderr"; finish; exit; }
setApart
press Quit
ended "Quit before the first step"

start --show-current-time

await 'test -n "$(controls)"'
check "the run-control window is titled ProcCtrl" test "$(now)" = ProcCtrl
# A title bar needs room for the title beside its own buttons.
check "the run-control window is wide enough to show its title" test "$(geometry "$(controls)" WIDTH)" -ge 180
setApart
check "the model's probe display opens" await 'test -n "$(window "^WarmlingModelBrood$")"'
check "the observer's probe display opens" await 'test -n "$(window "^WarmlingObserverBrood$")"'
place() { echo "$(geometry "$1" X),$(geometry "$1" Y)"; }
check "the observer's display does not open on top of the model's" \
  test "$(place "$(window '^WarmlingModelBrood$')")" != "$(place "$(window '^WarmlingObserverBrood$')")"
xdotool windowmove "$(window '^WarmlingObserverBrood$')" 400 0 2>/dev/null
# Before the first step, numBugs (the first row of the model's display) is
# set to 7 as a person would: select the entry's text, type, press Return.
model=$(window '^WarmlingModelBrood$')
xdotool mousemove --window "$model" 240 39 click --repeat 3 1 type 7
xdotool key Return

press Next
check "the raster opens on the first step" await 'test -n "$(window "^Heat World$")"'
check "the graph opens on the first step" await 'test -n "$(window "^Unhappiness of bugs vs. time$")"'
[ -n "$(window '^Heat World$')" ] || { head -20 "$work/stderr"; finish; exit; }
raster=$(window '^Heat World$') graph=$(window '^Unhappiness of bugs vs. time$')
xdotool windowmove "$raster" 820 0 2>/dev/null
xdotool windowmove "$graph" 700 400 2>/dev/null
# The title shows the time of the last delivery of requests, made at the
# start of each step: the first Next stops after step 0.
check "the first Next runs step 0" await 'test "$(now)" = 0'
press Next
check "another Next runs one step more" await 'test "$(now)" = 1'
shot "$raster" "$work/raster-1.png"
shot "$graph" "$work/graph-1.png"
# Each warmling is one cell, four by four pixels at zoom 4.
check "the seven warmlings edited in are drawn green" test "$(pixels "$work/raster-1.png" '#00ff00')" -eq 112

startThenStop
shot "$raster" "$work/raster-held.png"
shot "$graph" "$work/graph-held.png"
check "the raster changed while running" bash -c "! cmp -s '$work/raster-1.png' '$work/raster-held.png'"
check "the graph changed while running" bash -c "! cmp -s '$work/graph-1.png' '$work/graph-held.png'"

press Save
check "Save writes the per-user archive" await 'test -s "$HOME/.broodArchiver"'
for record in theTopLevelBrood-actionCache-panelWidget worldRaster unhappyGraph; do
  check "the archive holds the geometry of $record" grep -q "$record" "$HOME/.broodArchiver"
done
check "Save leaves the run stopped" test "$(now)" = "$held"

press Quit
ended "Quit after a run"

# A display interval edited to 0 in the observer's display is refused with a
# warning, and the displays still follow every step.
start --show-current-time
await 'test -n "$(controls)"'
setApart
await 'test -n "$(window "^WarmlingObserverBrood$")"'
observer=$(window '^WarmlingObserverBrood$')
xdotool windowmove "$observer" 400 0 2>/dev/null
xdotool mousemove --window "$observer" 200 39 click --repeat 3 1 type 0
xdotool key Return
press Next
check "with displayFrequency 0 the raster still opens" await 'test -n "$(window "^Heat World$")"'
check "the corrected displayFrequency is shown in the message window" \
  await 'shows "displayFrequency 0 is below 1; displaying every time step."'
press Next
check "with displayFrequency 0 the display follows each step" await 'test "$(now)" = 1'
press Quit
ended "Quit after displayFrequency 0" $'*** event raised for warning: WarningMessage
displayFrequency 0 is below 1; displaying every time step.
*** execution continuing...\n'

# A value typed while the model runs stays as typed until Return, which
# sets the variable: the refreshes after it show the value set. The keys
# go in slowly, with refreshes between them.
start
await 'test -n "$(controls)"'
setApart
await 'test -n "$(window "^WarmlingModelBrood$")"'
model=$(window '^WarmlingModelBrood$')
press Start
check "the run starts before the typing" await 'test -n "$(window "^Heat World$")"'
xdotool mousemove --window "$model" 240 39 click --repeat 3 1
xdotool type --delay 150 4321
sleep 0.5
xdotool key Return
sleep 0.5
xdotool mousemove --window "$model" 240 39 click --repeat 3 1
check "a value typed during the run is set on Return" test "$(selected)" = 4321
check "numBugs set during the run is told to wait for the next build" \
  shows "numBugs takes effect only when the model is built, and this model is built already."
press Quit
gone "Quit after typing during the run"
check "Quit after typing during the run: only the told warning on standard error" \
  only -e '^\*\*\* ' -e '^numBugs takes effect only when the model is built'
check "Quit after typing during the run: one warning" test "$(grep -c 'event raised' "$work/stderr")" -eq 1

# The model, dragged by its display's title onto the argument of the
# observer's graphBug:, is refused when called: a warning, and the run
# goes on.
start --show-current-time
await 'test -n "$(controls)"'
setApart
await 'test -n "$(window "^WarmlingObserverBrood$")"'
xdotool windowmove "$(window '^WarmlingObserverBrood$')" 400 0
press Next
await 'test -n "$(window "^Heat World$")"'
for w in '^Heat World$' '^Unhappiness of bugs vs. time$'; do xdotool windowmove "$(window "$w")" 700 500; done
xdotool windowraise "$(window '^WarmlingModelBrood$')"
xdotool mousemove 60 14 mousedown 1
for x in 100 200 300 400 500 540 550; do
  xdotool mousemove $x 66
  sleep 0.15
done
xdotool mouseup 1
xdotool mousemove 450 66 click 1
graphBugWarning="graphBug: WarmlingModelBrood has no getUnhappiness; nothing is graphed."
check "a call that did nothing is noted under its result" await noteShown
check "a call that did nothing is shown in the message window" await 'shows "$graphBugWarning"'
press Next
check "a wrong object given to graphBug: leaves the run going" await 'test "$(now)" = 1'
press Quit
ended "Quit after graphBug: of the model" $'*** event raised for warning: WarningMessage
graphBug: WarmlingModelBrood has no getUnhappiness; nothing is graphed.
*** execution continuing...\n'

# Text that an entry refuses, and text typed and left without Return, are
# told in the windows, not only on the terminal. The
# focus moves to the run-control window as a window manager moves it on a
# click there.
start --show-current-time
await 'test -n "$(controls)"'
setApart
await 'test -n "$(window "^WarmlingModelBrood$")"'
model=$(window '^WarmlingModelBrood$')
xdotool mousemove --window "$model" 240 39 click --repeat 3 1 type abc
xdotool key Return
check "refused text is noted under its entry" await noteShown
xdotool key BackSpace
check "typing again takes the note away" await '! noteShown'
xdotool key Escape
check "refused text is shown in the message window, naming the variable" \
  await 'shows "Error scanning for value in string abc for variable numBugs of type int" && shows "> variable numBugs of WarmlingModelBrood"'
# minIdealTemp, the fifth row, typed without Return.
xdotool mousemove --window "$model" 240 127 click --repeat 3 1 type 55
xdotool windowfocus "$(controls)"
press Next
check "text typed without Return is noted under its entry" await noteShown
check "text typed without Return is shown in the message window" \
  await 'shows "minIdealTemp: \`55'"'"' was typed without Return and is not set."'
xdotool mousemove --window "$model" 240 127 click --repeat 3 1
check "the entry keeps the text typed, unset" test "$(selected)" = 55
press Quit
ended "Quit after refused and unset text" $'*** event raised for warning: WarningMessage
Error scanning for value in string abc for variable numBugs of type int
> variable numBugs of WarmlingModelBrood
*** execution continuing...\n'

# Closing the run-control window (the window manager's WM_DELETE_WINDOW)
# is Quit, while the program waits and while it runs.
start
await 'test -n "$(controls)"'
closeWindow "$(controls)"
ended "Closing the run-control window while stopped"

start --show-current-time
await 'test -n "$(controls)"'
setApart
press Start
check "the run goes on before the window is closed" await 'test "$(now)" -gt 3'
closeWindow "$(controls)"
ended "Closing the run-control window while running"

# Another program's entry that this one could not write (a value that is
# no list) is copied as it is by a Save, which adds this program's entry.
printf "(archiver\n  (list\n    (cons '(other batch) (list (cons 'k 5)))))\n" >"$HOME/.broodArchiver"
start --show-current-time
await 'test -n "$(controls)"'
setApart
press Save
check "a Save adds this program's entry" await 'grep -qF "(cons '"'"'(rarevadiv default)" "$HOME/.broodArchiver"'
check "a Save keeps another program's entry as it was" \
  grep -qxF "    (cons '(other batch) (list (cons 'k 5)))" "$HOME/.broodArchiver"
# A Save over an archive made read-only is refused: a warning on the
# terminal and in the message window; the run goes on and the archive stays
# as it was.
chmod 444 "$HOME/.broodArchiver"
cp "$HOME/.broodArchiver" "$work/archive-before-save"
saveWarning="> lisp archive $HOME/.broodArchiver is not saved: it is read-only"
press Save
check "a Save that cannot be written warns" await 'grep -qxF -- "$saveWarning" "$work/stderr"'
check "a Save that cannot be written is shown in the message window" await 'shows "$saveWarning"'
press Next
check "the run goes on after a failed Save" await 'test "$(now)" = 0'
check "a failed Save leaves the archive as it was" cmp -s "$HOME/.broodArchiver" "$work/archive-before-save"
# A Save while another program holds the archive's lock waits a bounded
# time, then is refused with a warning that names the file; the windows
# answer while that program still holds it, and the archive stays as it
# was.
chmod 644 "$HOME/.broodArchiver"
"$work/hold" "$HOME/.broodArchiver" >"$work/held" &
holder=$!
await 'test -s "$work/held"'
lockWarning="> lisp archive $HOME/.broodArchiver is not saved: another program holds it (its lock was not released within 5 seconds)"
press Save
check "a Save whose archive another program holds is refused" await 'grep -qxF -- "$lockWarning" "$work/stderr"'
check "the refusal is shown while the other program holds the lock" await 'shows "$lockWarning"'
kill "$holder"
wait "$holder" 2>/dev/null
check "a Save refused for the lock leaves the archive as it was" \
  cmp -s "$HOME/.broodArchiver" "$work/archive-before-save"
press Quit
gone "Quit after a failed Save"
check "the failed Save's warning is all that is on standard error" only -e '^\*\*\* ' -e '^> lisp archive '
finish
