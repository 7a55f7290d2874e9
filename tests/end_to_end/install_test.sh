#!/usr/bin/env bash
# An installed copy of the program, started from another folder, reads the
# archive installed with it, not one in the working directory, whatever the
# prefix and however the program is reached (a symbolic link, PATH, a
# relative path); a program outside an installation (a copy of it, the
# build tree's) reads the archive in its working directory, and without one
# there the archive of the installation that BROODHOME names; a program
# with no toolkit around it says where it looked. No other variable of the
# environment, and no folder at the root of the file system, moves its
# archive. The programs run outside the tests' environment, as a person
# runs them: a toolkit built with the sanitizers runs clean.
# Usage: install_test.sh <cmake> <build folder> <expected output>
set -u
cmake=$1 build=$2 expected=$3
. "$(dirname "$0")/check.sh"
needs unshare chroot mount
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home"

install_at() {  # install_at <prefix>
  "$cmake" --install "$build" --prefix "$1" >/dev/null
}
archive_of() {  # archive_of <prefix>: the archive installed there
  echo "$1/share/brood/rarevadiv/rarevadiv.scm"
}
# run <folder> <program> <BROODHOME or empty> [<command before the program>...]:
# the program in the folder, in batch mode, with a PATH that holds links to
# the installed program first; its status is the result.
run() {
  local dir=$1 program=$2 home=$3
  shift 3
  mkdir -p "$dir"
  { (cd "$dir" && exec "$@" env -u BROOD_INHIBIT_ARCHIVER_LOAD -u BROODHOME -u LSAN_OPTIONS HOME="$work/home" \
    PATH="$work/links:$PATH" ${home:+BROODHOME="$home"} "$program" --batch >stdout 2>stderr); } 2>/dev/null
}
# An archive that stops the run after the given number of steps.
stopping_after() {  # stopping_after <steps> <archive> <copy>
  mkdir -p "$(dirname "$3")"
  sed "s/#:experimentDuration [0-9]*/#:experimentDuration $1/" "$2" >"$3"
}
# read_archive <case> <folder> <prefix>: the run in the folder read the
# archive installed under the prefix: the steps it gives, the expected
# values up to there, and the banner names it.
read_archive() {
  local name=$1 dir=$2 archive steps
  archive=$(archive_of "$3")
  steps=$(sed -n 's/.*#:experimentDuration \([0-9]*\).*/\1/p' "$archive")
  check "$name: it reads the installed archive" cmp -s "$dir/unhappiness.output" <(head -n "$steps" "$expected")
  check "$name: the banner names it" grep -qxF "It read its parameters from: $archive." "$dir/stdout"
}

# A folder named brood is found above the program, BROODHOME names a
# prefix, and any other prefix is known from the program's own location.
# The archive of opt/toolkit stops after 30 steps, so that a run tells
# whether it read that one or its own. A working-directory archive would
# stop the run after 20.
for prefix in brood opt/toolkit opt/sim elsewhere/tools; do install_at "$work/$prefix"; done
toolkit=$(archive_of "$work/opt/toolkit")
stopping_after 30 "$toolkit" "$toolkit.new" && mv "$toolkit.new" "$toolkit"
mkdir -p "$work/links" "$work/copy"
ln -s "$work/opt/sim/bin/rarevadiv" "$work/links/rarevadiv"
cp "$work/opt/sim/bin/rarevadiv" "$work/copy/"
for case in "named|$work/brood/bin/rarevadiv||$work/brood" \
  "broodhome|$work/opt/toolkit/bin/rarevadiv|$work/opt/toolkit|$work/opt/toolkit" \
  "prefix|$work/opt/sim/bin/rarevadiv||$work/opt/sim" \
  "another prefix|$work/elsewhere/tools/bin/rarevadiv||$work/elsewhere/tools" \
  "BROODHOME of another install|$work/opt/sim/bin/rarevadiv|$work/opt/toolkit|$work/opt/sim" \
  "a symbolic link|$work/links/rarevadiv||$work/opt/sim" \
  "a link on PATH|rarevadiv||$work/opt/sim" \
  "a relative path|../opt/sim/bin/rarevadiv||$work/opt/sim" \
  "a relative link|../links/rarevadiv||$work/opt/sim"; do
  IFS='|' read -r name program home prefix <<<"$case"
  dir=$work/run-${name// /-}
  stopping_after 20 "$(archive_of "$prefix")" "$dir/rarevadiv.scm"
  run "$dir" "$program" "$home"
  check "$name: the installed program runs" test $? -eq 0
  read_archive "$name" "$dir" "$prefix"
done

# Variables of the environment other than BROODHOME move nothing: a
# datarootdir naming a folder with an archive in its brood/rarevadiv/.
stopping_after 20 "$(archive_of "$work/opt/sim")" "$work/data/brood/rarevadiv/rarevadiv.scm"
run "$work/run-datarootdir" "$work/opt/sim/bin/rarevadiv" "" env datarootdir="$work/data"
check "datarootdir in the environment: the program runs" test $? -eq 0
read_archive "datarootdir in the environment" "$work/run-datarootdir" "$work/opt/sim"

# Nor do folders brood/ and share/brood/ at the root of the file system,
# which a prefix left out of a path would name: the program runs in a
# private view of the file system that has them, each with an archive.
# private <command...>: the command in a mount namespace of its own (as a
# user mapped to root there, unless root already).
private() {
  if [ "$(id -u)" -eq 0 ]; then unshare -m --propagation private "$@"; else unshare -rm --propagation private "$@"; fi
}
# in_root <root> <folder> <command...>: the command in the folder, with
# the root (a folder) as the root of the file system; the root holds every
# folder at the top of the real one besides the folders it has itself.
in_root() {
  private bash -c '
    root=$1 dir=$2
    shift 2
    for d in /*; do
      if [ -L "$d" ]; then [ -L "$root$d" ] || cp -P "$d" "$root$d"
      elif [ -d "$d" ] && [ -z "$(ls -A "$root$d" 2>/dev/null)" ]; then
        mkdir -p "$root$d" && mount --rbind "$d" "$root$d" || exit 1
      fi
    done
    exec chroot "$root" bash -c "cd \"\$0\" && exec \"\$@\"" "$dir" "$@"' - "$@"
}
root=$work/root
for folder in brood share/brood; do
  stopping_after 20 "$(archive_of "$work/opt/sim")" "$root/$folder/rarevadiv/rarevadiv.scm"
done
dir=$work/run-root
mkdir -p "$dir"
if private true 2>/dev/null; then
  in_root "$root" "$dir" env -u BROOD_INHIBIT_ARCHIVER_LOAD -u BROODHOME -u datarootdir HOME="$work/home" \
    "$work/opt/sim/bin/rarevadiv" --batch >"$dir/stdout" 2>"$dir/stderr"
  check "brood/ at the root: the program runs" test $? -eq 0
  read_archive "brood/ at the root" "$dir" "$work/opt/sim"
else
  echo "note: no private view of the file system can be made here; folders at its root are not tried"
fi

# A program that is not installed reads the working directory's archive,
# whatever BROODHOME names.
mkdir -p "$work/loose/bin"
cp "$work/opt/sim/bin/rarevadiv" "$work/loose/bin/"
for case in "loose|$work/loose/bin/rarevadiv|" "copy|$work/copy/rarevadiv|$work/opt/toolkit" \
  "build-tree|$build/rarevadiv/rarevadiv|$work/opt/toolkit"; do
  IFS='|' read -r name program home <<<"$case"
  dir=$work/run-$name
  stopping_after 20 "$(archive_of "$work/opt/sim")" "$dir/rarevadiv.scm"
  run "$dir" "$program" "$home"
  check "$name${home:+ with BROODHOME}: a program outside an install runs" test $? -eq 0
  check "$name: it reads the working directory's archive" test "$(wc -l <"$dir/unhappiness.output")" -eq 20
  check "$name: its banner names that archive" \
    grep -qxF "It read its parameters from: $dir/rarevadiv.scm." "$dir/stdout"
done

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
# The report's advice works: the same program, with BROODHOME set to an
# installation, runs.
run "$work/run-missing-unset" "$work/loose/bin/rarevadiv" "$work/opt/sim"
check "BROODHOME set as the report says: the program runs" test $? -eq 0
read_archive "BROODHOME set as the report says" "$work/run-missing-unset" "$work/opt/sim"
finish
