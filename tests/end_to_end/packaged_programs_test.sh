#!/usr/bin/env bash
# packaged_programs.sh against small source trees: a needs line whose
# program comes from a package that install-deps does not install, nor any
# package it installs depends on, fails and names the program.
# Usage: packaged_programs_test.sh <packaged_programs.sh>
set -u
checker=$(realpath "$1")
. "$(dirname "$0")/check.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# tree <packages> <file> <line>: a source tree whose install-deps lists the
# packages and whose file holds the line.
tree() {
  rm -rf "$work/tree" && mkdir -p "$work/tree/scripts" "$work/tree/tests/end_to_end" "$work/tree/.ci"
  printf '#!/usr/bin/env bash\nprintf "%%s\\n" %s\n' "$1" >"$work/tree/scripts/install-deps"
  chmod +x "$work/tree/scripts/install-deps"
  cp "$(dirname "$0")/../../scripts/needs" "$work/tree/scripts/needs"
  printf '%s\n' "$3" >"$work/tree/$2"
}
# The wish of the tk package is not the wish8.6 of tk8.6, which tk8.6-dev
# needs; cc is an alternative (a link to gcc's program); awk and bash come
# with every system.
while IFS='|' read -r name packages file line status text; do
  tree "$packages" "$file" "$line"
  out=$("$checker" "$work/tree" 2>&1)
  got=$?
  check "$name: status $status" test "$got" -eq "$status"
  check "$name: says $text" grep -qF -- "$text" <<<"$out"
  [ "$got" -eq "$status" ] && grep -qF -- "$text" <<<"$out" || echo "$out"
done <<'CASES'
wish of another package|tk8.6-dev xdotool|tests/end_to_end/a_test.sh|needs xdotool wish|1|wish, run by tests/end_to_end/a_test.sh,
wish8.6 of a dependency|tk8.6-dev|tests/end_to_end/a_test.sh|needs wish8.6|0|2 passed, 0 failed
h5dump of a C++ test without hdf5-tools|xvfb|tests/a.cpp|  needs({"Xvfb", "h5dump"});|1|h5dump, run by tests/a.cpp,
h5dump of a C++ test with hdf5-tools|hdf5-tools xvfb|tests/a.cpp|  needs({"Xvfb", "h5dump"});|0|3 passed, 0 failed
a script's program not installed by install-deps|xauth|scripts/build|needs cmake|1|cmake, run by scripts/build,
an alternative and the base system|build-essential|.ci/run|  needs cc awk bash # and more|0|4 passed, 0 failed
a program that is nowhere|xauth|tests/end_to_end/a_test.sh|needs no-such-program-anywhere|1|no-such-program-anywhere, run by tests/end_to_end/a_test.sh, is not installed
a package of install-deps that is missing|no-such-package-anywhere xauth|tests/end_to_end/a_test.sh|needs bash|1|package no-such-package-anywhere of scripts/install-deps is installed
CASES
finish
