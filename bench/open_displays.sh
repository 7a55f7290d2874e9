#!/usr/bin/env bash
# What open probe displays cost a running model: the real program under an X
# server of its own, on the default 80 by 80 world, runs with no display of a
# warmling open and then with each count of them given, opened as a person
# opens them (a right click on a warmling). For each count it prints the
# steps a second, their ratio to the run without displays, how many steps
# ran, and how long it took, from the press of Stop until the run held, and
# the CPU time a step of the program (with its ratio) and of the X server.
# A long run with the graph open, LONG_RUN=n seconds of it (0 for none,
# the default), then prints the steps a second over its first and its last
# ten seconds, their ratio, the steps it made and the memory it took a step.
# Usage: bench/open_displays.sh <rarevadiv program> [count...]   (default 20)
# SECONDS_RUN=n sets how long each run is timed (default 5). Needs Xvfb,
# openbox, xdotool and ImageMagick (scripts/install-deps installs them).
set -u
program=$(realpath "$1")
shift
counts=("${@:-20}")
seconds=${SECONDS_RUN:-5}
long=${LONG_RUN:-0}
. "$(dirname "$0")/../tests/end_to_end/x_session.sh"
# Under a window manager, as a person runs it; it ends with the X server.
needs openbox
openbox >/dev/null 2>&1 &

clock() { date +%s.%N; }
raster() { window '^Heat World$'; }
# The run-control window, found once: a search among many windows takes
# longer than a step.
panel=
stop() { xdotool mousemove --window "$panel" 60 54 click 1; }
shown() { xdotool getwindowname "$panel"; }
# held: "<time> <seconds>" once the shown time has not moved for half a
# second: the last time shown, and when it was first seen.
held() {
  local time last seen
  time=$(shown) seen=$(clock)
  while :; do
    last=$time
    sleep 0.02
    time=$(shown)
    if [ "$time" != "$last" ]; then
      seen=$(clock)
    elif awk -v s="$seen" -v n="$(clock)" 'BEGIN { exit !(n - s > 0.5) }'; then
      break
    fi
  done
  echo "$time $seen"
}

# open <count>: right clicks on that many warmlings of the world, each on a
# cell of its own, found in a picture of the raster at zoom 4.
open() {
  local cells
  import -window "$(raster)" "$work/world.png" 2>/dev/null
  cells=$(convert "$work/world.png" txt:- | grep -i '#00FF00' | cut -d: -f1 |
    awk -F, '{ c = int($1 / 4) "," int($2 / 4) } !seen[c]++ { print c }' | head -"$1")
  for cell in $cells; do
    xdotool windowraise "$(raster)"
    xdotool mousemove --window "$(raster)" $((${cell%,*} * 4 + 2)) $((${cell#*,} * 4 + 2)) click 3
    sleep 0.1
  done
  await "test \"\$(xdotool search --name '^Warmling\$' | wc -l)\" -ge $1"
}

# begin <count>: the program built, that many displays opened, and run.
begin() {
  "$program" --show-current-time >"$work/stdout" 2>"$work/stderr" &
  pid=$!
  await 'test -n "$(controls)"' || { echo "the program did not open its windows" >&2; exit 1; }
  panel=$(controls)
  xdotool windowmove "$panel" 1150 0
  press Next
  await 'test -n "$(raster)" && test "$(now)" = 0'
  xdotool windowmove "$(raster)" 800 400
  [ "$1" -gt 0 ] && open "$1"
  xdotool windowraise "$panel"
  press Start
  sleep 1
}
quit() {
  press Quit
  await '! kill -0 $pid 2>/dev/null'
  pid=0
}
# sample: "<time> <steps shown> <bytes the program holds> <CPU time of the
# program> <of the X server>", the CPU times in clock ticks.
cpu() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
sample() {
  echo "$(clock) $(shown) $(awk '/^VmRSS/ { print $2 * 1024 }' "/proc/$pid/status") $(cpu "$pid") $(cpu "$server")"
}

# run <count>: "<steps a second> <steps after Stop> <seconds until held>
# <CPU ms a step, program> <CPU ms a step, X server>", the steps and
# seconds after Stop counted from the end of the click on Stop. The CPU
# times vary less than the steps a second on a host shared with other work.
run() {
  begin "$1"
  local t0 s0 p0 x0 t1 s1 p1 x1 clicked pressed last seen
  read -r t0 s0 _ p0 x0 <<<"$(sample)"
  sleep "$seconds"
  read -r t1 s1 _ p1 x1 <<<"$(sample)"
  stop
  clicked=$(clock) pressed=$(shown)
  read -r last seen <<<"$(held)"
  quit
  awk -v s0="$s0" -v s1="$s1" -v t0="$t0" -v t1="$t1" -v p="$pressed" -v l="$last" -v c="$clicked" -v e="$seen" \
    -v p0="$p0" -v p1="$p1" -v x0="$x0" -v x1="$x1" -v hz="$(getconf CLK_TCK)" \
    'BEGIN { printf "%.1f %d %.2f %.3f %.3f\n", (s1 - s0) / (t1 - t0), l - p, e - c, (p1 - p0) * 1000 / hz / (s1 - s0),
      (x1 - x0) * 1000 / hz / (s1 - s0) }'
}

# long_run: "<steps a second, first ten seconds> <last ten> <steps> <bytes a
# step between them>".
long_run() {
  begin 0
  local t0 s0 m0 t1 s1 t2 s2 t3 s3 m3
  read -r t0 s0 m0 _ <<<"$(sample)"
  sleep 10
  read -r t1 s1 _ _ <<<"$(sample)"
  sleep $((long > 20 ? long - 20 : 0))
  read -r t2 s2 _ _ <<<"$(sample)"
  sleep 10
  read -r t3 s3 m3 _ <<<"$(sample)"
  stop
  quit
  awk -v t0="$t0" -v s0="$s0" -v m0="$m0" -v t1="$t1" -v s1="$s1" -v t2="$t2" -v s2="$s2" -v t3="$t3" -v s3="$s3" \
    -v m3="$m3" 'BEGIN { printf "%.1f %.1f %d %.0f\n", (s1 - s0) / (t1 - t0), (s3 - s2) / (t3 - t2), s3,
      (m3 - m0) / (s3 - s0) }'
}

first=$(run 0)
read -r base _ _ cpuBase _ <<<"$first"
printf '%-8s %10s %7s %17s %16s %13s %7s %13s\n' displays steps/s ratio "steps after Stop" "seconds to hold" \
  "CPU ms/step" ratio "X server ms"
for n in 0 "${counts[@]}"; do
  if [ "$n" -eq 0 ]; then result=$first; else result=$(run "$n"); fi
  read -r rate after held cpuProgram cpuServer <<<"$result"
  printf '%-8s %10s %7.3f %17s %16s %13s %7.3f %13s\n' "$n" "$rate" "$(awk -v r="$rate" -v b="$base" 'BEGIN { print r / b }')" \
    "$after" "$held" "$cpuProgram" "$(awk -v r="$cpuProgram" -v b="$cpuBase" 'BEGIN { print r / b }')" "$cpuServer"
done
if [ "$long" -gt 0 ]; then
  read -r first last steps bytes <<<"$(long_run)"
  printf '\n%-26s %12s %12s %8s %10s %14s\n' "long run, graph open" "first 10 s" "last 10 s" ratio steps "bytes a step"
  printf '%-26s %12s %12s %8.3f %10s %14s\n' "${long} s" "$first" "$last" "$(awk -v f="$first" -v l="$last" \
    'BEGIN { print l / f }')" "$steps" "$bytes"
fi
