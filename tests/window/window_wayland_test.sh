#!/usr/bin/env bash
# The window on Wayland: under weston (its X11 back end, nested in the tests' virtual X display; its headless
# one has no seat) with SDL_VIDEODRIVER=wayland, the program draws, F11 goes full screen and back, play waits
# while another client has the keyboard and goes on when it is back, and closing (Alt+F4) ends it with 0; a
# compositor that dies under a recorded game ends the session with 1 and one line, the recording whole.
#
#   window_wayland_test.sh PROGRAM [WORKDIR]
set -u
program=$1
. "$(dirname "$0")/window_session.sh"
session_start "${2:-$(mktemp -d)}" 1280x1024
# On Wayland SDL draws through Mesa's llvmpipe, whose compiler registers its code's unwinding tables under a lock
# that AddressSanitizer's slow unwinding of a malloc takes again: a sanitized program would hang at its start.
# Here the unwinding is the fast kind, and leaks are the X11 tests' to find.
export ASAN_OPTIONS="${ASAN_OPTIONS}:fast_unwind_on_malloc=1:detect_leaks=0"
runner=$(realpath "$program")
reference_shot menu idle
menu=$workdir/menu.png

export XDG_RUNTIME_DIR=$workdir/runtime
rm -rf "$XDG_RUNTIME_DIR"
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket=vk-wayland
weston --backend=x11-backend.so --socket=$socket --width=1024 --height=768 --use-pixman --idle-time=0 \
  >"$workdir/weston.log" 2>&1 &
weston_pid=$!
wayland_cleanup() {
  [ -n "${other_pid:-}" ] && kill "$other_pid" 2>/dev/null
  kill "$weston_pid" 2>/dev/null
  session_cleanup
}
trap wayland_cleanup EXIT
output=""
for _ in $(seq 1 100); do
  [ -S "$XDG_RUNTIME_DIR/$socket" ] && output=$(xdotool search --class weston 2>/dev/null | head -n1)
  [ -n "$output" ] && break
  sleep 0.1
done
[ -n "$output" ] || { echo "weston did not start: $(cat "$workdir/weston.log")"; exit 1; }
export WAYLAND_DISPLAY=$socket
xdotool windowfocus --sync "$output" 2>/dev/null
xdotool mousemove --window "$output" 1000 700

# The program's screen, as it sees it, dumped at every tick and wait (the compositor's window is all X sees).
(cd "$workdir" && SDL_VIDEODRIVER=wayland exec "$runner" --peek peek >"$workdir/wayland.out" 2>"$workdir/wayland.err") &
program_pid=$!
for _ in $(seq 1 300); do grep -q Pelaa "$workdir/peek.txt" 2>/dev/null && break; sleep 0.1; done
grep -q Pelaa "$workdir/peek.txt" 2>/dev/null || fail "the program did not start on Wayland: $(cat "$workdir/wayland.err")"

# It draws: the menu's blue bar shows in the compositor's output.
# The compositor's output keeps fewer bits of colour: the menu's blue (0,0,170) may come as (0,0,168).
drawn() {
  convert "$1" -channel RGB -fx '(r < 0.05 && g < 0.05 && b > 0.6 && b < 0.7) ? 1 : 0' -separate -delete 1,2 \
    -format '%[fx:round(mean * w * h)]' info:
}
shot() { import -window "$output" "$workdir/$1.png"; }
sleep 0.5
shot window
[ "$(drawn "$workdir/window.png")" -gt 1000 ] || fail "no menu to be seen in the compositor's output"

# F11: the picture fills the whole output, and back.
xdotool key F11
sleep 1
shot fullscreen
picture_is "$workdir/fullscreen.png" "$menu" || fail "after F11 the picture does not fill the output"
xdotool key F11
sleep 1
shot windowed
picture_is "$workdir/windowed.png" "$menu" >/dev/null && fail "after a second F11 the picture still fills the output"
[ "$(drawn "$workdir/windowed.png")" -gt 1000 ] || fail "after a second F11 the menu is not to be seen"

# Play waits while another client has the keyboard, and goes on when it is back.
xdotool key Return
sleep 0.3
xdotool key space
sleep 0.5
weston-flower >/dev/null 2>&1 &
other_pid=$!
sleep 1
cp "$workdir/peek.pgm" "$workdir/away-1.pgm"
sleep 1
cp "$workdir/peek.pgm" "$workdir/away-2.pgm"
cmp -s "$workdir/away-1.pgm" "$workdir/away-2.pgm" || fail "ticks ran while another client had the keyboard"
kill "$other_pid"
wait "$other_pid" 2>/dev/null
other_pid=""
sleep 1
cp "$workdir/peek.pgm" "$workdir/back-1.pgm"
sleep 0.5
cmp -s "$workdir/back-1.pgm" "$workdir/peek.pgm" && fail "play did not go on with the keyboard back"

xdotool key alt+F4
ends_within wayland Alt+F4 2

# The compositor gone in play: no player's close, so status 1 and the reason; the recording replays to its end.
rm -f "$workdir/peek.txt" "$workdir/lost.vks"
(cd "$workdir" && SDL_VIDEODRIVER=wayland exec "$runner" --record lost.vks --peek peek >/dev/null 2>"$workdir/lost.err") &
program_pid=$!
for _ in $(seq 1 300); do grep -q Pelaa "$workdir/peek.txt" 2>/dev/null && break; sleep 0.1; done
xdotool key Return
sleep 0.3
xdotool key space
sleep 1
kill "$weston_pid"
wait "$weston_pid" 2>/dev/null
for _ in $(seq 1 50); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$program_pid" 2>/dev/null && { fail "the program did not end with its compositor"; kill -KILL "$program_pid"; }
wait "$program_pid"
status=$?
program_pid=""
said=$(cat "$workdir/lost.err")
[ "$status" = 1 ] || fail "a lost compositor: exit status $status: $said"
[ "$said" = "vinhakierukka: the connection to the display $socket was lost; the session ends" ] ||
  fail "a lost compositor: stderr is not the one line: $said"
(cd "$workdir" && "$runner" --script lost.vks >/dev/null 2>"$workdir/replay.err") ||
  fail "the recording of a lost compositor does not replay: $(cat "$workdir/replay.err")"
tail -n1 "$workdir/lost.vks" | grep -q '^ticks ' || fail "the recording does not end in play: $(tail -n1 "$workdir/lost.vks")"
session_result "window wayland test passed"
