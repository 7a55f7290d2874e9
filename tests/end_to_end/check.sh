# Sourced by the script tests: check <name> <command...> counts a case,
# names it when it fails; finish reports the counts and gives the status;
# needs <program...> (scripts/needs) stops the script, naming each program
# that is missing.
passed=0 failed=0
check() {
  local name=$1
  shift
  if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAILED: $name"; fi
}
finish() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/needs"
