#!/usr/bin/env bash
# The Win32 window under wine, on the tests' prefix's display, with no window manager or with openbox: its menu,
# scaled back, is the scripted runner's picture; Down moves the highlight; Enter and Space reach level 1;
# Alt+Enter covers the screen and goes back; a close request (WM_CLOSE) ends it with exit status 0.
#
#   windows_window_test.sh RUNNER WINE_COMMAND WINDOWS_PROGRAM PREFIX_STATE WORKDIR none|openbox
#
# RUNNER is the Linux program (for the reference pictures); WINE_COMMAND runs a program in the prefix.
set -u
runner=$1 wine_command=$2 windows_program=$3 state=$4 workdir=$5 manager=$6
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../window/window_session.sh"
rm -rf "$workdir" && mkdir -p "$workdir"
export DISPLAY=:$(head -n1 "$state/display")
for tool in xdotool import convert xwininfo python3; do
  command -v "$tool" >/dev/null 2>&1 || { echo "needs $tool"; exit 1; }
done
manager_pid=""
finish() {
  [ -n "$program_pid" ] && kill -KILL "$program_pid" 2>/dev/null
  [ -n "$manager_pid" ] && kill "$manager_pid" 2>/dev/null
}
trap finish EXIT
if [ "$manager" = openbox ]; then
  openbox --sm-disable >"$workdir/openbox.log" 2>&1 &
  manager_pid=$!
  sleep 1
fi

# The window's remembered choices start from none (they live in the prefix's %APPDATA%).
find "$state/prefix/drive_c/users" -depth -path '*/vinhakierukka' -exec rm -rf {} + 2>/dev/null

# The reference pictures, by the Linux runner (reference_shot runs $program).
program=$runner
reference_shot menu idle

# --peek: the program dumps its screen at every stop, so that the level's start can be told from its dump.
start_program_with "$wine_command" window "$windows_program" --peek peek || exit 1
shot_until window-menu picture_is "$workdir/window-menu.png" "$workdir/menu.png" ||
  fail "the menu is not the runner's picture (see $workdir/window-menu.png)"

menu_on_item_2() { text_is "$1" 5 25 $blue && text_is "$1" 4 25 $black; }
xdotool key Down
shot_until menu-down menu_on_item_2 || fail "after Down the highlight is not on item 2 (see $workdir/menu-down.png)"
xdotool key Up Return
sleep 0.5
xdotool key space
# Level 1 is under way once the screen is the graphics one and its status line names the level.
level=""
for _ in $(seq 1 100); do
  [ -f "$workdir/peek.pgm" ] && grep -q "1" "$workdir/peek.txt" 2>/dev/null && level=yes && break
  sleep 0.1
done
[ -n "$level" ] || fail "Enter and Space do not reach level 1 (see $workdir/peek.txt)"

# Alt+Enter: the window covers the whole screen, and goes back to its size.
before=$(window_size)
screen=$(xwininfo -root | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')
# size_becomes SIZE: whether the window takes SIZE within 5 s.
size_becomes() {
  for _ in $(seq 1 50); do
    [ "$(window_size)" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
xdotool key alt+Return
size_becomes "$screen" || fail "Alt+Enter: the window is $(window_size), not the screen's $screen"
xdotool key alt+Return
size_becomes "$before" || fail "Alt+Enter again: the window is $(window_size), not its $before again"

# A close request, as a window manager's close button sends it: wine turns it into WM_CLOSE.
python3 "$here/../window/close_window.py" "$window"
ends_within window "the close request" 10

# The window's choices remembered in %APPDATA%\vinhakierukka\window.conf: a window again, at its size.
conf=$(find "$state/prefix/drive_c/users" -path '*/AppData/Roaming/vinhakierukka/window.conf' | head -n1)
[ -n "$conf" ] && grep -q '^fullscreen = no' "$conf" && grep -q "^size = ${before}" "$conf" ||
  fail "the remembered choices are not a window of $before: ${conf:-no window.conf}"
[ "$failures" = 0 ] || exit 1
echo "the Win32 window ($manager): all passed"
