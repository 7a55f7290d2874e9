#!/usr/bin/env bash
# End-to-end run of the batch program whose standard output is a pipe that
# nobody reads any more: the run ends with a report, never silently, and
# its output file holds whole lines.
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
