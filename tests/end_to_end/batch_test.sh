#!/usr/bin/env bash
# End-to-end runs of the batch program: output file, reproducibility,
# logging switched off, the archive's errors and failing writes.
# Usage: batch_test.sh <rarevadiv program> <application archive> <expected output>
set -u
program=$1 archive=$2 expected=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/check.sh"
needs h5ls
run() {  # run <dir> <args...>: the program in dir, output in dir/stdout and dir/stderr
  local dir=$1
  shift
  { (cd "$dir" && HOME="$work/home" exec "$program" "$@" >stdout 2>stderr); } 2>/dev/null
}
# An error ends the process through its report, never by a crash.
reported() {  # reported <dir> <status> <text of the report>
  [ "$2" -eq 134 ] && grep -q '^\*\*\* event raised for error: ' "$1/stderr" &&
    grep -q '\*\*\* execution terminating due to error$' "$1/stderr" && grep -qF -- "$3" "$1/stderr"
}
mkdir -p "$work/home"

mkdir "$work/default" && cp "$archive" "$work/default/rarevadiv.scm"
run "$work/default" --batch
check "default run exits 0" test $? -eq 0
check "default run writes the expected values" cmp -s "$work/default/unhappiness.output" "$expected"
check "one line per logging step before the stop" test "$(wc -l <"$work/default/unhappiness.output")" -eq 250
check "banner" grep -qx "Rarevadiv is running for 250 timesteps." "$work/default/stdout"

mkdir "$work/seed" && cp "$archive" "$work/seed/rarevadiv.scm"
run "$work/seed" -b --seed 99
check "another seed exits 0" test $? -eq 0
check "another seed runs as long" test "$(wc -l <"$work/seed/unhappiness.output")" -eq 250
check "another seed gives other values" bash -c "! cmp -s '$work/seed/unhappiness.output' '$expected'"

mkdir "$work/nolog"
sed -e 's/#:loggingFrequency 1/#:loggingFrequency 0/' -e 's/#:experimentDuration 250/#:experimentDuration 20/' \
  "$archive" >"$work/nolog/rarevadiv.scm"
run "$work/nolog" --batch
check "logging off exits 0" test $? -eq 0
check "logging off writes no file" test ! -e "$work/nolog/unhappiness.output"
check "logging off prints no logging line" bash -c "! grep -q logging '$work/nolog/stdout'"

mkdir "$work/every5"
sed -e 's/#:loggingFrequency 1/#:loggingFrequency 5/' "$archive" >"$work/every5/rarevadiv.scm"
run "$work/every5" --batch
check "logging every 5 steps writes 50 lines" test "$(wc -l <"$work/every5/unhappiness.output")" -eq 50

mkdir "$work/negative"
sed -e 's/#:experimentDuration 250/#:experimentDuration -3/' "$archive" >"$work/negative/rarevadiv.scm"
run "$work/negative" --batch
check "negative duration is refused" reported "$work/negative" $? "must not be negative"

mkdir "$work/missing"
printf '(list)' >"$work/missing/rarevadiv.scm"
run "$work/missing" --batch
check "missing batchBrood is reported" reported "$work/missing" $? "Can't find the parameters to create batchBrood"

mkdir "$work/nomodel"
sed -n '1,5p' "$archive" | sed 's/250))$/250)))/' >"$work/nomodel/rarevadiv.scm"
run "$work/nomodel" --batch
check "missing modelBrood is reported" reported "$work/nomodel" $? "Can't find the parameters to create modelBrood"

mkdir "$work/broken"
printf '(list (cons ' >"$work/broken/rarevadiv.scm"
run "$work/broken" --batch
check "broken archive is reported" reported "$work/broken" $? "unexpected EOF"

# Entries of the wrong class: a batch brood under "modelBrood" would read
# itself again until the stack ran out.
mkdir "$work/swapped"
printf "(list (cons 'batchBrood (make-instance 'WarmlingModelBrood)))" >"$work/swapped/rarevadiv.scm"
run "$work/swapped" --batch
check "a model brood under batchBrood is reported" reported "$work/swapped" $? \
  "The parameters to create batchBrood are a WarmlingModelBrood, not a WarmlingBatchBrood"
mkdir "$work/nested"
printf "(list (cons 'batchBrood (make-instance 'WarmlingBatchBrood)) (cons 'modelBrood (make-instance 'WarmlingBatchBrood)))" \
  >"$work/nested/rarevadiv.scm"
run "$work/nested" --batch
check "a batch brood under modelBrood is reported" reported "$work/nested" $? \
  "The parameters to create modelBrood are a WarmlingBatchBrood, not a WarmlingModelBrood"

# Archives that are no archive, or hold what no batch run can use.
mkdir "$work/dir" "$work/fifo" "$work/trail" "$work/env" "$work/minint"
mkdir "$work/dir/rarevadiv.scm"
mkfifo "$work/fifo/rarevadiv.scm"
{ cat "$archive"; echo "(list)"; } >"$work/trail/rarevadiv.scm"
printf "(list (cons 'batchBrood (make-instance 'BroodEnvironment)))" >"$work/env/rarevadiv.scm"
sed 's/#:experimentDuration 250/#:experimentDuration -9223372036854775808/' "$archive" >"$work/minint/rarevadiv.scm"
while IFS='|' read -r dir text; do
  run "$work/$dir" --batch
  check "archive case $dir is reported" reported "$work/$dir" $? "$text"
done <<'CASES'
dir|archive ./rarevadiv.scm is a directory
fifo|archive ./rarevadiv.scm is not a regular file
trail|archive ./rarevadiv.scm holds more than one expression
env|a second BroodEnvironment cannot be made
minint|value -9223372036854775808 is out of the range of instance variable `experimentDuration'
CASES

# A nil for an object that creation made (as a shallow form writes every
# object) leaves that object in place.
mkdir "$work/sync"
sed 's/#:loggingFrequency 1/#:loggingFrequency 1 #:syncType nil/' "$archive" >"$work/sync/rarevadiv.scm"
run "$work/sync" --batch
check "syncType nil runs as usual" test $? -eq 0
check "syncType nil writes the expected values" cmp -s "$work/sync/unhappiness.output" "$expected"

# Small hostile archives: each is reported by what it should have held.
archives=$(dirname "$0")/archives
while IFS='|' read -r file text; do
  mkdir "$work/${file%.scm}" && cp "$archives/$file" "$work/${file%.scm}/rarevadiv.scm"
  run "$work/${file%.scm}" --batch
  check "archive $file is reported" reported "$work/${file%.scm}" $? "$text"
done <<'CASES'
widget-brood.scm|> class `Raster' cannot be created from an archive: it needs the Tk layer, which only an interactive run starts
widget-value.scm|> class `Label' cannot be created from an archive: it needs the Tk layer, which only an interactive run starts
brood-as-sync-type.scm|which an archive may replace only with one of its kind, not a WarmlingModelBrood
geometry-as-model.scm|> class `WindowGeometryRecord' cannot be created from an archive: it needs the Tk layer
text-as-number.scm|instance variable `loggingFrequency' takes a number, not the text `one'
CASES
# The per-user archive is read in batch runs too; one that ends too early
# is named.
mkdir -p "$work/truncated/home" && cp "$archive" "$work/truncated/rarevadiv.scm"
cp "$archives/truncated-system-archive" "$work/truncated/home/.broodArchiver"
{ (cd "$work/truncated" && HOME="$work/truncated/home" exec "$program" --batch >stdout 2>stderr); } 2>/dev/null
check "a truncated per-user archive is named" reported "$work/truncated" $? \
  "unexpected EOF in $work/truncated/home/.broodArchiver"

# Another program's string with a double quote inside, which archive text
# cannot hold, is another program's business: its entry is not read, the
# run goes as usual and leaves the file as it was.
mkdir -p "$work/quote/home" && cp "$archive" "$work/quote/rarevadiv.scm"
printf '(archiver\n  (list\n    (cons (quote (other default))\n      (list\n        (cons (quote note) "say \\"hi\\" now")))))\n' \
  >"$work/quote/home/.broodArchiver"
cp "$work/quote/home/.broodArchiver" "$work/quote/archive-before"
{ (cd "$work/quote" && HOME="$work/quote/home" exec "$program" --batch >stdout 2>stderr); } 2>/dev/null
check "another program's string with a double quote leaves the run alone" test $? -eq 0
check "another program's string with a double quote leaves the output alone" \
  cmp -s "$work/quote/unhappiness.output" "$expected"
check "another program's string with a double quote stays as it was" \
  cmp -s "$work/quote/home/.broodArchiver" "$work/quote/archive-before"

# Another program's entries in the per-user HDF5 archive, which a batch
# run does not read: links that lead nowhere or into another file, named
# types and records typed "Object", at the top level, in an application's
# group and in one of its modes. The run goes as usual and leaves the file
# as it was.
foreign=$archives/foreign-entries.hdf
for kind in "Soft Link" "External Link" "Type" "Dataset {1}"; do
  check "the shared HDF5 archive holds a $kind" bash -c "h5ls -r '$foreign' | grep -qF '$kind'"
done
mkdir -p "$work/foreign/home" && cp "$archive" "$work/foreign/rarevadiv.scm"
cp "$foreign" "$work/foreign/home/broodArchiver.hdf"
{ (cd "$work/foreign" && HOME="$work/foreign/home" exec "$program" --batch >stdout 2>stderr); } 2>/dev/null
check "other programs' HDF5 entries leave the run alone" test $? -eq 0
check "other programs' HDF5 entries leave the output alone" cmp -s "$work/foreign/unhappiness.output" "$expected"
check "other programs' HDF5 entries stay as they were" cmp -s "$work/foreign/home/broodArchiver.hdf" "$foreign"

# Without a home directory the run still writes its output.
mkdir "$work/nohome" && cp "$archive" "$work/nohome/rarevadiv.scm"
{ (cd "$work/nohome" && HOME="" exec "$program" --batch >stdout 2>stderr); } 2>/dev/null
check "an empty HOME runs as usual" test $? -eq 0
check "an empty HOME writes the expected values" cmp -s "$work/nohome/unhappiness.output" "$expected"

# Parameters the model cannot run with, and those it runs with a warning.
mkdir "$work/huge" "$work/nobugs" "$work/crowd" "$work/hot" "$work/wanting"
sed -e 's/#:worldXSize 80/#:worldXSize 1048576/' -e 's/#:worldYSize 80/#:worldYSize 1048576/' "$archive" \
  >"$work/huge/rarevadiv.scm"
sed -e 's/#:numBugs 100/#:numBugs -1/' "$archive" >"$work/nobugs/rarevadiv.scm"
sed -e 's/#:numBugs 100/#:numBugs 2147483647/' "$archive" >"$work/crowd/rarevadiv.scm"
sed -e 's/#:maxOutputHeat 10000/#:maxOutputHeat 40000/' "$archive" >"$work/hot/rarevadiv.scm"
sed -e 's/#:maxIdealTemp 31000/#:maxIdealTemp 40000/' "$archive" >"$work/wanting/rarevadiv.scm"
run "$work/huge" --batch
check "a world beyond memory is refused" reported "$work/huge" $? "A world of 1048576 by 1048576 cells"
run "$work/crowd" --batch
check "a population beyond memory is refused" reported "$work/crowd" $? "A population of 2147483647 warmlings"
run "$work/nobugs" --batch
check "a negative count runs without warmlings" test $? -eq 0
check "a negative count is warned about" grep -qx "A negative number of warmlings, -1, builds none." \
  "$work/nobugs/stderr"
check "a negative count runs its whole duration" test "$(wc -l <"$work/nobugs/unhappiness.output")" -eq 250
run "$work/hot" --batch
check "output heats beyond the hottest run" test $? -eq 0
check "output heats beyond the hottest are warned about" grep -qx \
  "Output heats up to 40000 leave at most 32767 in a cell." "$work/hot/stderr"
run "$work/wanting" --batch
check "ideal temperatures beyond the hottest run" test $? -eq 0
check "ideal temperatures beyond the hottest are warned about once" \
  grep -q '^Ideal temperatures 17000..40000 reach beyond the heats of the cells' "$work/wanting/stderr"
check "ideal temperatures beyond the hottest give no other warning" \
  test "$(grep -c '^\*\*\* event raised' "$work/wanting/stderr")" -eq 1
check "ideal temperatures beyond the hottest run their whole duration" \
  test "$(wc -l <"$work/wanting/unhappiness.output")" -eq 250

# A run ended by a signal leaves its output in whole lines, each one of the
# run's values: SIGTERM and SIGHUP hand over the lines written so far and
# end the run by the signal, and even SIGKILL cuts no line.
whole_lines() {  # whole_lines <file>: not empty, every line a value as the graph writes it
  [ -s "$1" ] && [ -z "$(tail -c 1 "$1")" ] &&
    ! grep -qvE '^ *[+-][0-9]\.[0-9]{16}e[+-][0-9]{2,3}$' "$1"
}
mkdir "$work/signal"
sed 's/#:experimentDuration 250/#:experimentDuration 2000000000/' "$archive" >"$work/signal/rarevadiv.scm"
for signal in TERM HUP KILL; do
  rm -f "$work/signal/unhappiness.output"
  (cd "$work/signal" && HOME="$work/home" exec "$program" --batch >stdout 2>stderr) &
  pid=$!
  # Mid-run: once the file holds the first 250 values.
  while kill -0 $pid 2>/dev/null && [ "$(stat -c %s "$work/signal/unhappiness.output" 2>/dev/null || echo 0)" -lt 6250 ]; do
    sleep 0.1
  done
  kill -s $signal $pid
  { wait $pid; } 2>/dev/null
  check "SIG$signal ends the run by the signal" test $? -eq $((128 + $(kill -l $signal)))
  check "SIG$signal leaves whole lines" whole_lines "$work/signal/unhappiness.output"
  check "SIG$signal leaves the run's values" cmp -s <(head -n 250 "$work/signal/unhappiness.output") "$expected"
done

# Under an address-space limit (ulimit -v, in kilobytes) a world the limit
# leaves no room for is refused in words, with its size and the bytes it
# needs; a world that fits still runs. A program built with the address
# sanitizer cannot start under such a limit.
if ! ldd "$program" | grep -q libasan; then
  mkdir "$work/limitedhuge" "$work/limitedfits"
  sed -e 's/#:worldXSize 80/#:worldXSize 30000/' -e 's/#:worldYSize 80/#:worldYSize 30000/' "$archive" \
    >"$work/limitedhuge/rarevadiv.scm"
  cp "$archive" "$work/limitedfits/rarevadiv.scm"
  (ulimit -v 4194304 && run "$work/limitedhuge" --batch)
  check "a world beyond the address-space limit is refused" reported "$work/limitedhuge" $? \
    "A world of 30000 by 30000 cells needs 21600720000 bytes of memory; this process can have"
  check "the refusal names the address-space limit" grep -q "can have [0-9]* (what its address-space limit leaves)\.$" \
    "$work/limitedhuge/stderr"
  (ulimit -v 4194304 && run "$work/limitedfits" --batch)
  check "a world that fits runs under the limit" test $? -eq 0
  check "a world that fits writes the expected values under the limit" cmp -s \
    "$work/limitedfits/unhappiness.output" "$expected"
fi

# Writes that fail: the output file on a full device, the banner on a full
# device, and a file-size limit below the output's size.
mkdir "$work/full" "$work/fullout" "$work/limit"
for dir in full fullout limit; do cp "$archive" "$work/$dir/rarevadiv.scm"; done
ln -s /dev/full "$work/full/unhappiness.output"
run "$work/full" --batch
check "a full disk under the output is reported" reported "$work/full" $? \
  "cannot write the output file unhappiness.output: No space left on device"
{ (cd "$work/fullout" && HOME="$work/home" exec "$program" --batch >/dev/full 2>stderr); } 2>/dev/null
check "a full disk under the banner is reported" reported "$work/fullout" $? \
  "cannot write the standard output: No space left on device"
(ulimit -f 4 && run "$work/limit" --batch)
check "a file-size limit is reported" reported "$work/limit" $? \
  "cannot write the output file unhappiness.output: File too large"
check "a file-size limit leaves whole lines" whole_lines "$work/limit/unhappiness.output"

# Standard descriptors closed at start: the output file must not take
# their place. Without an X display an interactive run says what it needs.
mkdir "$work/closed" "$work/nodisplay"
cp "$archive" "$work/closed/rarevadiv.scm"
{ (cd "$work/closed" && HOME="$work/home" exec "$program" --batch <&- >&- 2>&-); } 2>/dev/null
check "closed standard descriptors exit 0" test $? -eq 0
check "closed standard descriptors leave the output alone" cmp -s "$work/closed/unhappiness.output" "$expected"
for display in unset :4242; do
  { (cd "$work/nodisplay" && if [ $display = unset ]; then unset DISPLAY; else export DISPLAY=$display; fi &&
     HOME="$work/home" exec "$program" --no >stdout 2>stderr); } 2>/dev/null
  check "no X display ($display) exits 1" test $? -eq 1
  check "no X display ($display) is explained" grep -q \
    "An interactive run needs an X display; use --batch to run without graphics.$" "$work/nodisplay/stderr"
done

finish
