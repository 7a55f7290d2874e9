#!/usr/bin/env bash
# The example model of examples/walkers, built out of the tree against the
# toolkit installed into a temporary prefix (find_package(brood) and
# brood::brood alone), runs as the same model built inside the tree; the
# example with windows beside it, examples/trails, builds there too,
# optimized and no bigger than in the tree, and its batch run writes what
# the tree's writes. The programs run as a person runs them, outside the
# tests' environment: a toolkit built with the sanitizers runs clean.
# Usage: example_model_test.sh <cmake> <generator> <build folder> <example folder> <in-tree program>
#          <in-tree program with windows>
set -u
cmake=$1 generator=$2 build=$3 example=$4 intree=$5 intreeWindowed=$6
. "$(dirname "$0")/check.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# run <folder> <program> <archive text> [<archive name>]: the program
# there, in batch.
run() {
  mkdir -p "$1"
  printf '%s' "$3" >"$1/${4:-walkers.scm}"
  (cd "$1" && env -u BROODHOME -u BROOD_INHIBIT_ARCHIVER_LOAD -u LSAN_OPTIONS HOME="$work" "$2" --batch \
    >stdout 2>stderr)
}

"$cmake" --install "$build" --prefix "$work/prefix" >/dev/null
check "the toolkit installs" test $? -eq 0
check "the package names no file of the build or the sources" \
  bash -c "! grep -rqF -e '$build' -e '$(dirname "$(dirname "$example")")/src' '$work/prefix/lib/cmake/brood'"
# buildModel <example folder> <build folder>: configured and built against
# the installed toolkit alone.
buildModel() {
  local step status name
  name=$(basename "$1")
  for step in configure build; do
    if [ $step = configure ]; then
      "$cmake" -S "$1" -B "$2" -G "$generator" -DCMAKE_PREFIX_PATH="$work/prefix" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
        >"$work/$step.log" 2>&1
    else
      "$cmake" --build "$2" >"$work/$step.log" 2>&1
    fi
    status=$?
    check "$name: the model's $step against the installed toolkit" test $status -eq 0
    [ $status -eq 0 ] || tail -30 "$work/$step.log"
  done
}
buildModel "$example" "$work/model"
# The example with windows builds the same way; its own test runs it with
# its windows.
trails=$(dirname "$example")/trails
buildModel "$trails" "$work/windowed"
check "trails: optimized, as no build type was given" grep -qF -- ' -O2 ' "$work/windowed/compile_commands.json"
# Its debug information is the tree's, but for the paths of the files.
check "trails: no bigger than in the tree" \
  test "$(stat -c %s "$work/windowed/trails")" -le $(($(stat -c %s "$intreeWindowed") * 101 / 100))
archive=$(cat "$trails/trails.scm")
run "$work/trails-out" "$work/windowed/trails" "$archive" trails.scm
check "trails: the batch run ends" test $? -eq 0
run "$work/trails-in" "$intreeWindowed" "$archive" trails.scm
check "trails: the batch run writes what the tree's writes" \
  cmp -s "$work/trails-out/distance.output" "$work/trails-in/distance.output"
check "trails: nothing on standard error" test ! -s "$work/trails-out/stderr"

archive=$(cat "$example/walkers.scm")
run "$work/out" "$work/model/walkers" "$archive"
check "the model runs" test $? -eq 0
check "it says what it runs" grep -qx "50 walkers walk for 20 steps." "$work/out/stdout"
check "it writes one average a step" test "$(grep -cE '^ [+-][0-9.]+e[+-][0-9]+$' "$work/out/distance.output")" -eq 20
check "nothing on standard error" test ! -s "$work/out/stderr"
run "$work/in" "$intree" "$archive"
check "the same model built in the tree writes the same averages" \
  cmp -s "$work/out/distance.output" "$work/in/distance.output"

run "$work/other" "$work/model/walkers" "(list (cons 'walkBrood (make-instance 'WalkBrood #:numWalkers 3 #:experimentDuration 7)))"
check "the archive sets the parameters" test "$(wc -l <"$work/other/distance.output")" -eq 7
run "$work/empty" "$work/model/walkers" "(list)"
check "an archive without the brood is reported" test $? -eq 1
check "the report names the entry" grep -qx "walkers.scm holds no walkBrood" "$work/empty/stderr"
finish
