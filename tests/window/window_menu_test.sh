#!/usr/bin/env bash
# Plays the real program in a window on a private virtual X display: the menu highlight, the keys help screen,
# closing the window, Alt+F4 and SIGTERM; and the one-line refusal when there is no display to reach.
#
#   window_menu_test.sh PROGRAM [WORKDIR]
#
# Needs Xvfb, xdotool, ImageMagick (import, convert) and python3; the screenshots are left in WORKDIR
# (default: a temporary folder) for a look after a failure.
set -u
program=$1
workdir=${2:-$(mktemp -d)}
mkdir -p "$workdir"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A sanitized build must not fail on leaks inside the system's D-Bus and GL libraries (whose frames only the
# slow unwinder finds, the GL driver being unloaded by then).
here=$(cd "$(dirname "$0")" && pwd)
export LSAN_OPTIONS="suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export ASAN_OPTIONS="fast_unwind_on_malloc=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
# The window's remembered choices stay with this test, never the player's.
export XDG_CONFIG_HOME=$workdir/config
rm -rf "$XDG_CONFIG_HOME"

for tool in Xvfb xdotool import convert python3; do
  command -v "$tool" >/dev/null 2>&1 || { echo "window_menu_test: needs $tool"; exit 1; }
done

# --- No display: exit status 1 and one line that says what is missing.
env -u DISPLAY -u WAYLAND_DISPLAY "$program" >"$workdir/nodisplay.out" 2>"$workdir/nodisplay.err"
status=$?
[ "$status" = 1 ] || fail "without a display the exit status is $status, not 1"
[ "$(wc -l <"$workdir/nodisplay.err")" = 1 ] ||
  fail "without a display stderr is not one line: $(cat "$workdir/nodisplay.err")"
grep -qF "no X11 or Wayland display: DISPLAY / WAYLAND_DISPLAY unset or unreachable" "$workdir/nodisplay.err" ||
  fail "without a display stderr says: $(cat "$workdir/nodisplay.err")"
grep -qF -- "--script" "$workdir/nodisplay.err" || fail "without a display stderr does not point to --script"
# A display that cannot be reached is no display either (SDL must not open an invisible window instead).
env -u WAYLAND_DISPLAY DISPLAY=:9999 "$program" >"$workdir/unreachable.out" 2>"$workdir/unreachable.err"
status=$?
[ "$status" = 1 ] || fail "with an unreachable display the exit status is $status, not 1"
grep -qF "no X11 or Wayland display: DISPLAY=:9999 cannot be opened: " "$workdir/unreachable.err" ||
  fail "with an unreachable display stderr says: $(cat "$workdir/unreachable.err")"

# --- A private X display; Xvfb picks a free number and tells it on a pipe.
exec 3< <(Xvfb -displayfd 4 -screen 0 1920x1080x24 -nolisten tcp -noreset 4>&1 2>"$workdir/xvfb.log")
xvfb_pid=$!
read -r -t 10 display_number <&3 || { echo "window_menu_test: Xvfb did not start: $(cat "$workdir/xvfb.log")"; exit 1; }
export DISPLAY=:$display_number
program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  kill "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT

# Starts the program as NAME and waits up to 30 s for its window; sets program_pid and window.
start_program() {
  "$program" >"$workdir/$1.out" 2>"$workdir/$1.err" &
  program_pid=$!
  window=""
  for _ in $(seq 1 300); do
    window=$(xdotool search --onlyvisible --name '^Vinhakierukka$' 2>/dev/null | head -n1)
    [ -n "$window" ] && break
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$window" ] || { fail "$1: no window appeared: $(cat "$workdir/$1.err")"; return 1; }
  xdotool windowfocus --sync "$window" >/dev/null 2>&1
  return 0
}

# Waits up to 15 s for the program started as NAME to end after WHAT, and checks that its exit status is 0.
expect_exit_0() {
  local name=$1 what=$2
  for _ in $(seq 1 150); do
    if ! kill -0 "$program_pid" 2>/dev/null; then
      wait "$program_pid"
      local status=$?
      program_pid=""
      [ "$status" = 0 ] || fail "$what: exit status $status, not 0: $(cat "$workdir/$name.err")"
      return
    fi
    sleep 0.1
  done
  fail "$what: the program did not end"
  kill "$program_pid" 2>/dev/null
  wait "$program_pid" 2>/dev/null
  program_pid=""
}

# The colours of one text cell (row, column from 1) of the 80x25 text screen, as "count,r,g,b" lines; the
# cell is the part of the window's 4:3 picture that it fills, shrunk by a pixel each way against blending.
cell_colours() {
  local shot=$1 row=$2 column=$3 size width height
  size=$(convert "$shot" -format '%w %h' info:)
  read -r width height <<<"$size"
  local x0=$(((column - 1) * width / 80 + 1)) x1=$((column * width / 80 - 1))
  local y0=$(((row - 1) * height / 25 + 1)) y1=$((row * height / 25 - 1))
  convert "$shot" -crop "$((x1 - x0))x$((y1 - y0))+$x0+$y0" +repage -depth 8 -format %c histogram:info:- |
    sed -E 's/^ *([0-9]+): \( *([0-9]+), *([0-9]+), *([0-9]+).*/\1,\2,\3,\4/'
}

# True when every pixel of the cell has the colour "r,g,b".
cell_is() {
  local colours
  colours=$(cell_colours "$1" "$2" "$3")
  [ -n "$colours" ] && ! grep -qv ",$4\$" <<<"$colours"
}

# True when the cell has some pixels of the colour "r,g,b".
cell_has() {
  cell_colours "$1" "$2" "$3" | grep -q ",$4\$"
}

# Takes screenshots until the check passes on one (at most 10 s, for a loaded machine); the last one stays in
# $workdir/NAME.png.
shot_until() {
  local name=$1; shift
  for _ in $(seq 1 50); do
    import -window "$window" "$workdir/$name.png" 2>/dev/null && "$@" "$workdir/$name.png" && return 0
    sleep 0.2
  done
  return 1
}

blue=0,0,170 grey=170,170,170 black=0,0,0

menu_on_item_2() { cell_is "$1" 5 25 $blue && cell_is "$1" 4 25 $black; }
keys_help_shown() {
  local shot=$1 column
  cell_is "$shot" 1 1 $blue && cell_is "$shot" 1 17 $blue || return 1
  for column in 2 3 4 5 6; do cell_has "$shot" 1 $column $grey || return 1; done  # "Pelin"
  for column in 18 30 50 80; do cell_is "$shot" 1 $column $black || return 1; done
  cell_is "$shot" 2 1 $black
}

# --- Down moves the highlight to item 2, Enter shows the keys help; closing the window ends the program.
if start_program menu; then
  xdotool key Down
  shot_until menu-down menu_on_item_2 || fail "after Down the highlight is not on item 2 (see $workdir/menu-down.png)"
  xdotool key Return
  shot_until keys-help keys_help_shown ||
    fail "after Down, Enter the keys help is not shown (see $workdir/keys-help.png)"
  python3 "$here/close_window.py" "$window"
  expect_exit_0 menu "closing the window"
fi

# --- Alt+F4 ends the program at once, with no window manager to do it.
if start_program altf4; then
  xdotool key alt+F4
  expect_exit_0 altf4 "Alt+F4"
fi

# --- SIGTERM ends it too, as a quiet close.
if start_program sigterm; then
  kill -TERM "$program_pid"
  expect_exit_0 sigterm "SIGTERM"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed; screenshots in $workdir"
  exit 1
fi
echo "window menu test passed"
