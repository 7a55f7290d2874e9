#!/usr/bin/env bash
# An installed copy of the program, started from another folder, reads the
# archive installed with it, not one in the working directory, whatever the
# prefix; a program with no toolkit around it says where it looked.
# Usage: install_test.sh <cmake> <build folder> <expected output>
set -u
cmake=$1 build=$2 expected=$3
. "$(dirname "$0")/check.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home"

install_at() {  # install_at <prefix>
  "$cmake" --install "$build" --prefix "$1" >/dev/null
}
# run <folder> <program> <BROODHOME or empty>: the program in the folder,
# in batch mode; its status is the result.
run() {
  local dir=$1 program=$2 home=$3
  mkdir -p "$dir"
  { (cd "$dir" && exec env -u BROOD_INHIBIT_ARCHIVER_LOAD -u BROODHOME HOME="$work/home" \
    ${home:+BROODHOME="$home"} "$program" --batch >stdout 2>stderr); } 2>/dev/null
}
# A working-directory archive that would stop the run after 20 steps.
decoy() {  # decoy <folder> <prefix whose archive it copies>
  mkdir -p "$1"
  sed 's/#:experimentDuration 250/#:experimentDuration 20/' "$2/share/brood/rarevadiv/rarevadiv.scm" \
    >"$1/rarevadiv.scm"
}

# A folder named brood is found above the program, BROODHOME names a
# prefix, and any other prefix is known from the program's own location.
install_at "$work/brood"
install_at "$work/opt/toolkit"
install_at "$work/opt/sim"
install_at "$work/elsewhere/tools"
for case in "named|$work/brood|" "broodhome|$work/opt/toolkit|$work/opt/toolkit" \
  "prefix|$work/opt/sim|" "another prefix|$work/elsewhere/tools|" \
  "BROODHOME of another install|$work/opt/sim|$work/opt/toolkit"; do
  IFS='|' read -r name prefix home <<<"$case"
  dir=$work/run-${name// /-}
  decoy "$dir" "$prefix"
  run "$dir" "$prefix/bin/rarevadiv" "$home"
  check "$name: the installed program runs" test $? -eq 0
  check "$name: it reads the installed archive" cmp -s "$dir/unhappiness.output" "$expected"
done

# A program that is not installed reads the working directory.
mkdir -p "$work/loose/bin"
cp "$work/opt/sim/bin/rarevadiv" "$work/loose/bin/"
decoy "$work/run-loose" "$work/opt/sim"
run "$work/run-loose" "$work/loose/bin/rarevadiv" ""
check "a program outside an install runs" test $? -eq 0
check "it reads the working directory's archive" test "$(wc -l <"$work/run-loose/unhappiness.output")" -eq 20

# With no archive anywhere the report keeps its first line and names the
# archive it looked for, BROODHOME and the folders searched for the home.
for case in "unset|" "wrong|$work/nowhere"; do
  IFS='|' read -r name home <<<"$case"
  dir=$work/run-missing-$name
  run "$dir" "$work/loose/bin/rarevadiv" "$home"
  check "BROODHOME $name, no archive: the run stops with its report" test $? -eq 134
  check "BROODHOME $name: the first line" grep -qx "Can't find the parameters to create batchBrood" "$dir/stderr"
  check "BROODHOME $name: the archive looked for" \
    grep -qxF "> application archive: $dir/rarevadiv.scm (no such file)" "$dir/stderr"
  check "BROODHOME $name: the program's prefix" \
    grep -qxF "> the program's install prefix: $work/loose/ (no include/broodconfig.h there)" "$dir/stderr"
  check "BROODHOME $name: the folders above it" \
    grep -qF "> above the program: brood-" "$dir/stderr"
  check "BROODHOME $name: what to set" grep -qF "> set BROODHOME to the folder" "$dir/stderr"
done
check "BROODHOME unset is said" grep -qxF "> BROODHOME: not set" "$work/run-missing-unset/stderr"
check "a BROODHOME without the toolkit is named" \
  grep -qxF "> BROODHOME: $work/nowhere/ (no include/broodconfig.h there)" "$work/run-missing-wrong/stderr"
finish
