#!/usr/bin/env bash
# Every program that the scripts and the tests run, as their needs lines
# name them, comes from a package that scripts/install-deps installs, from
# a package those need, or from the base system (essential or required
# packages): a fresh machine that ran install-deps has it.
# Usage: packaged_programs.sh <source tree>
set -u
top=$(cd "$1" && pwd)
. "$(dirname "$0")/check.sh"
needs apt-cache dpkg-query

# "<program> <file>" for each program of a needs line: needs <program...>
# in the scripts, needs({"<program>", ...}) in the C++ tests.
programs() {
  local file
  for file in "$top"/scripts/* "$top"/.ci/run $(find "$top/tests" -name '*.sh' | sort); do
    [ -f "$file" ] || continue
    sed -nE 's/^[[:space:]]*needs[[:space:]]+([^#;&|]*).*/\1/p' "$file" | tr -s ' \t' '\n\n' |
      sed "/^$/d; s|\$| ${file#"$top"/}|"
  done
  grep -rEo --include='*.cpp' --include='*.h' 'needs\(\{[^}]*\}\)' "$top/tests" | while IFS=: read -r file call; do
    grep -oE '"[^"]+"' <<<"$call" | tr -d '"' | sed "s|\$| ${file#"$top"/}|"
  done
}

# The packages that own the file: the path as found, then the file it
# links to (alternatives), each also under its twin across the merged /usr
# (dpkg knows a file by the path its package ships, /bin/bash or /usr/bin/cmake).
owners() {
  local path found
  for path in "$1" "$(readlink -f "$1")"; do
    for path in "$path" "${path#/usr}" "/usr$path"; do
      found=$(dpkg-query -S "$path" 2>/dev/null | grep -v '^diversion by' | sed -n 's/: .*//p')
      [ -n "$found" ] && { tr -d ' ' <<<"$found" | tr ',' '\n' | sed 's/:.*//' | sort -u; return; }
    done
  done
}

listed=$("$top/scripts/install-deps" list)
for p in $listed; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
    check "package $p of scripts/install-deps is installed (run scripts/install-deps first)" false
done
# The packages install-deps installs and everything they depend on.
closure=$(apt-cache depends --recurse --installed --no-recommends --no-suggests --no-conflicts \
  --no-breaks --no-replaces --no-enhances $listed 2>/dev/null | grep -v '^ ' | sed 's/:.*//' | sort -u)
fromInstallDeps() { grep -qxF -- "$1" <<<"$closure"; }
base() { dpkg-query -W -f='${Essential} ${Priority}' "$1" 2>/dev/null | grep -qE '^yes|required$'; }

found=$(programs | sort -u -k1,1)
check "the scripts and the tests name the programs they run" test -n "$found"
while read -r program file; do
  [ -n "$program" ] || continue
  # A local copy may stand before the packaged one on PATH: the first file
  # of that name that a package installs is what a fresh machine runs.
  paths=$(type -ap "$program")
  if [ -z "$paths" ]; then
    echo "$program, run by $file, is not installed"
    check "$program" false
    continue
  fi
  packages=
  for path in $paths; do
    packages=$(owners "$path")
    [ -n "$packages" ] && break
  done
  ok=false
  for p in $packages; do fromInstallDeps "$p" || base "$p" && ok=true; done
  if [ -z "$packages" ]; then
    echo "$program, run by $file, is $(paste -sd' ' <<<"$paths"), which no package installs"
  elif ! $ok; then
    echo "$program, run by $file, comes from package $(paste -sd' ' <<<"$packages"), which scripts/install-deps" \
      "does not install (nor any package it installs depends on it)"
  fi
  check "$program" $ok
done <<<"$found"
finish
