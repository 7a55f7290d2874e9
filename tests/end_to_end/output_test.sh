#!/usr/bin/env bash
# End-to-end runs of the batch program whose standard output cannot be
# written: closed by the caller, or a pipe that nobody reads any more. The
# run ends with a report, never silently, and what it printed lands in no
# other file.
# Usage: output_test.sh <rarevadiv program> <application archive>
set -u
program=$(realpath "$1") archive=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/check.sh"
needs mkfifo
mkdir -p "$work/home"
# An error ends the process through its report, never by a crash.
reported() {  # reported <dir> <status> <text of the report>
  [ "$2" -eq 134 ] && grep -q '^\*\*\* event raised for error: SaveError$' "$1/stderr" &&
    grep -q '\*\*\* execution terminating due to error$' "$1/stderr" && grep -qxF -- "$3" "$1/stderr"
}
# No file the run left holds what it printed.
printedNowhere() {  # printedNowhere <dir>
  ! grep -rqF "running without graphics" "$1"
}

# Standard output closed.
mkdir "$work/closed" && cp "$archive" "$work/closed/rarevadiv.scm"
{ (cd "$work/closed" && HOME="$work/home" exec "$program" --batch >&- 2>stderr); } 2>/dev/null
check "a closed standard output is reported" reported "$work/closed" $? \
  "cannot write the standard output: Bad file descriptor"
check "with standard output closed the banner lands in no file" printedNowhere "$work/closed"

# A pipe whose reader has gone before the run prints: the reader closes
# its end, then lets the run start.
mkdir "$work/pipe" && cp "$archive" "$work/pipe/rarevadiv.scm"
mkfifo "$work/start"
{
  { read -r _ <"$work/start" && cd "$work/pipe" && HOME="$work/home" exec "$program" --batch 2>stderr; } |
    { exec 0<&-; echo >"$work/start"; }
  status=${PIPESTATUS[0]}
} 2>/dev/null
check "a pipe that nobody reads is reported, not a silent end" reported "$work/pipe" "$status" \
  "cannot write the standard output: Broken pipe"
wholeLines() {  # wholeLines <file>: empty, or ends with a newline
  [ ! -s "$1" ] || [ -z "$(tail -c 1 "$1")" ]
}
check "after a broken pipe the output file holds whole lines" wholeLines "$work/pipe/unhappiness.output"

finish
