#!/usr/bin/env bash
# The Windows scripted runner under wine, as the script tests call a program.
#
#   windows_runner.sh WINE_PREFIX_SH STATE PROGRAM.exe ARGS...
#
# Now and then, under load, wine fails to start a program at all: about one start in a few thousand ends with
# status 1 before the program has run, and nothing is said. The runner itself never fails without a line on
# stderr, so a failure that says nothing is wine's, and the run is made again, twice at most. Its output is
# held until it ends.
set -u
wine_prefix=$1 state=$2
shift 2
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
for _ in 1 2 3; do
  "$wine_prefix" run "$state" "$@" >"$out" 2>"$err"
  status=$?
  if [ "$status" = 0 ] || [ -s "$out" ] || [ -s "$err" ]; then
    break
  fi
done
cat "$out"
cat "$err" >&2
exit "$status"
