#!/usr/bin/env bash
# The program a double-click starts has no console: a failure shows its message in a box, which OK closes, and
# the exit status stays the failure's; a run that ends well shows nothing. Started as Explorer starts it (by
# `start`, with no standard handles), in the tests' prefix and on its display.
#
#   windows_failure_box_test.sh WINE_COMMAND WINDOWS_BUILD PREFIX_STATE WORKDIR
set -u
wine_command=$1 build=$2 state=$3 workdir=$4
rm -rf "$workdir" && mkdir -p "$workdir"
export DISPLAY=:$(head -n1 "$state/display")
command -v xdotool >/dev/null 2>&1 || { echo "needs xdotool"; exit 1; }
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cp "$build/vinhakierukka.exe" "$workdir/"
printf 'idle\ndump menu\n' >"$workdir/menu.vks"

# ARGUMENTS, the status they must end with, and whether a box must show.
cases=("--no-such-option|2|box" "--script menu.vks|0|none")
for case in "${cases[@]}"; do
  IFS='|' read -r argument status box <<<"$case"
  # shellcheck disable=SC2086 # the arguments are words
  (cd "$workdir" && exec "$wine_command" cmd /c start /wait vinhakierukka.exe $argument) >"$workdir/out" 2>&1 &
  pid=$!
  window=""
  for _ in $(seq 1 100); do
    window=$(xdotool search --onlyvisible --name '^Vinhakierukka$' 2>/dev/null | head -n1)
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ "$box" = box ]; then
    if [ -n "$window" ]; then
      import -window root "$workdir/box.png" 2>/dev/null
      xdotool windowfocus --sync "$window" key Return 2>/dev/null
    else
      fail "$argument: no box showed the failure"
    fi
  elif [ -n "$window" ]; then
    fail "$argument: a box showed although the run ended well"
    xdotool windowfocus --sync "$window" key Return 2>/dev/null
  fi
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    fail "$argument: the program did not end after OK"
    kill -KILL "$pid" 2>/dev/null
  fi
  wait "$pid"
  got=$?
  [ "$got" = "$status" ] || fail "$argument: exit status $got, not $status ($(tr -d '\r' <"$workdir/out"))"
done
[ -f "$workdir/menu.txt" ] || fail "the script run wrote no dump"
[ "$failures" = 0 ] && echo "the failure box: shown for a failure, closed by OK, its status kept"
exit $((failures > 0))
