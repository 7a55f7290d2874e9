#!/usr/bin/env bash
# End-to-end runs of the batch program against archives it cannot read:
# a read that fails midway (a failing disk, played by a library preloaded
# into the program) and a home directory that the user cannot search.
# Usage: archive_test.sh <rarevadiv program> <application archive> <expected output>
set -u
program=$(realpath "$1") archive=$2 expected=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/check.sh"
needs cc setpriv
chmod 755 "$work"

# Reads of the file named by FAIL_READ_PATH give FAIL_READ_AFTER bytes,
# then fail with EIO.
cat >"$work/fail_read.c" <<'C'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
static size_t given;
ssize_t read(int fd, void* buffer, size_t size) {
  static ssize_t (*next)(int, void*, size_t);
  if (!next) next = (ssize_t(*)(int, void*, size_t))dlsym(RTLD_NEXT, "read");
  const char* failing = getenv("FAIL_READ_PATH");
  char link[32], path[4096] = {0};
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  if (!failing || readlink(link, path, sizeof path - 1) <= 0 || strcmp(path, failing) != 0) return next(fd, buffer, size);
  const size_t after = strtoul(getenv("FAIL_READ_AFTER"), NULL, 10);
  if (given >= after) {
    errno = EIO;
    return -1;
  }
  const ssize_t n = next(fd, buffer, size < after - given ? size : after - given);
  if (n > 0) given += n;
  return n;
}
C
cc -shared -fPIC -o "$work/fail_read.so" "$work/fail_read.c" -ldl || { echo "the failing read did not build"; exit 1; }
# A sanitized program wants its runtime loaded first; this one may come before.
export ASAN_OPTIONS="verify_asan_link_order=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"

# The application's archive fails after its first 200 bytes: the run ends
# with a report that names the file and the reason, not a missing entry or
# a wrong type further on.
mkdir -p "$work/appfail/home" && cp "$archive" "$work/appfail/rarevadiv.scm"
(cd "$work/appfail" && HOME="$work/appfail/home" FAIL_READ_PATH="$work/appfail/rarevadiv.scm" FAIL_READ_AFTER=200 \
  LD_PRELOAD="$work/fail_read.so" exec "$program" --batch >stdout 2>stderr)
status=$?
check "a failing read of the application's archive ends the run with its report" test $status -eq 134
check "the report names the file and the reason" grep -qxF \
  "> cannot read archive ./rarevadiv.scm: Input/output error" "$work/appfail/stderr"
check "the report is about nothing else" test "$(grep -c '^\*\*\* event raised' "$work/appfail/stderr")" -eq 1

# The per-user archive fails midway: the run goes on without it, says so
# once, and writes its output as ever.
mkdir -p "$work/userfail/home" && cp "$archive" "$work/userfail/rarevadiv.scm"
{
  printf "(archiver\n  (list\n    (cons '(other batch)\n      (list (cons 'pad \"%s\")))))\n" "$(head -c 9000 /dev/zero | tr '\0' x)"
} >"$work/userfail/home/.broodArchiver"
(cd "$work/userfail" && HOME="$work/userfail/home" FAIL_READ_PATH="$work/userfail/home/.broodArchiver" \
  FAIL_READ_AFTER=4096 LD_PRELOAD="$work/fail_read.so" exec "$program" --batch >stdout 2>stderr)
check "a failing read of the per-user archive leaves the run going" test $? -eq 0
check "the run says which file it goes on without" grep -qxF \
  "> cannot read archive $work/userfail/home/.broodArchiver: Input/output error" "$work/userfail/stderr"
check "a failing read of the per-user archive leaves the output alone" \
  cmp -s "$work/userfail/unhappiness.output" "$expected"

# A home directory that the user cannot search (the superuser searches any,
# so the run is another user's): one warning, and the run as ever.
mkdir -p "$work/nohome/home" && cp "$archive" "$work/nohome/rarevadiv.scm" && chmod 777 "$work/nohome"
chmod 700 "$work/nohome/home"
as=()
if [ "$(id -u)" -eq 0 ]; then as=(setpriv --reuid=65534 --regid=65534 --clear-groups); else chmod 0 "$work/nohome/home"; fi
(cd "$work/nohome" && HOME="$work/nohome/home" exec "${as[@]}" "$program" --batch >stdout 2>stderr)
check "a home that cannot be searched leaves the run going" test $? -eq 0
check "a home that cannot be searched is warned about once" \
  test "$(grep -c '^\*\*\* event raised' "$work/nohome/stderr")" -eq 1
check "the warning names the home directory and the reason" grep -qxF \
  "> the home directory $work/nohome/home cannot be searched: Permission denied" "$work/nohome/stderr"
check "a home that cannot be searched leaves the output alone" cmp -s "$work/nohome/unhappiness.output" "$expected"
chmod 755 "$work/nohome/home"

finish
