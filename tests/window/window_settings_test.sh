#!/usr/bin/env bash
# The window's choices are remembered in $XDG_CONFIG_HOME/vinhakierukka/window.conf: its size, whole-number
# scaling and full screen are written when they change and read at the next start; a file that is not
# understood or cannot be read is ignored with one warning line. Nothing of the game is kept.
#
#   window_settings_test.sh PROGRAM [WORKDIR]
set -u
program=$1
. "$(dirname "$0")/window_session.sh"
session_start "${2:-$(mktemp -d)}"
command -v openbox >/dev/null 2>&1 || { echo "needs openbox"; exit 1; }
file=$XDG_CONFIG_HOME/vinhakierukka/window.conf
reference_shot menu idle
menu=$workdir/menu.png
picture_is_whole() { picture_is "$1" "$menu" whole; }
picture_is_smooth() { picture_is "$1" "$menu"; }

# close_now NAME: closes the window and waits for the program to end.
close_now() {
  python3 "$here/close_window.py" "$window"
  ends_within "$1" close 2
}

# A resized window: its size is written.
if start_program "$program" resized; then
  [ -e "$file" ] && fail "a first start wrote $file before anything changed"
  xdotool windowsize "$window" 800 600
  sleep 0.5
  close_now resized
fi
grep -qx 'size = 800x600' "$file" 2>/dev/null || fail "the new size is not in $file: $(cat "$file" 2>&1)"

# Whole-number scaling chosen: the window opens at the size read back, and the choice is written.
if start_program_with "$program" whole --whole-scale; then
  [ "$(window_size)" = 800x600 ] || fail "the window opened at $(window_size), not the remembered 800x600"
  close_now whole
fi
grep -qx 'whole-number-scaling = yes' "$file" || fail "whole-number scaling is not in $file: $(cat "$file")"

# Read back with no option: still whole numbers, at the remembered size.
if start_program "$program" remembered; then
  [ "$(window_size)" = 800x600 ] || fail "the window reopened at $(window_size), not 800x600"
  shot_until remembered picture_is_whole || fail "the remembered whole-number scaling is not used"
  # The game's own choices stay out: a new speed is forgotten.
  type_keys Down Down Down Down Return Return type:1 Return Escape
  close_now remembered
fi
[ "$(grep -v '^#' "$file" | cut -d' ' -f1 | sort | tr '\n' ' ')" = "fullscreen size whole-number-scaling " ] ||
  fail "$file holds more than the window's choices: $(cat "$file")"

# The scaling key, F10, switches to the smooth step and back, and each choice is written at once.
if start_program "$program" scaling-key; then
  type_keys F10
  shot_until smooth-by-key picture_is_smooth || fail "F10 did not switch to the smooth step"
  grep -qx 'whole-number-scaling = no' "$file" || fail "the smooth step is not in $file: $(cat "$file")"
  type_keys F10
  shot_until whole-by-key picture_is_whole || fail "F10 did not switch back to whole numbers"
  grep -qx 'whole-number-scaling = yes' "$file" || fail "whole numbers are not in $file: $(cat "$file")"
  close_now scaling-key
fi

# Full screen under a window manager that gives it: remembered, and the next start is full screen again.
openbox >"$workdir/openbox.log" 2>&1 &
wm_pid=$!
sleep 1
if start_program "$program" fullscreen; then
  xdotool key F11
  sleep 1
  close_now fullscreen
fi
grep -qx 'fullscreen = yes' "$file" || fail "full screen is not in $file: $(cat "$file")"
if start_program "$program" fullscreen-again; then
  sleep 1
  [ "$(window_size)" = 1920x1080 ] || fail "after a full-screen run the window opened at $(window_size)"
  close_now fullscreen-again
fi
kill "$wm_pid" 2>/dev/null
wait "$wm_pid" 2>/dev/null

# A file that is not understood, or cannot be read, or a named pipe that nobody writes to (the start must not
# wait for it): one warning line, and the window as on a first start.
for bad in malformed unreadable fifo; do
  rm -rf "$file"
  if [ $bad = malformed ]; then
    printf 'size = big\n' >"$file"
    said="vinhakierukka: ignoring the window settings $file: line 1 is not understood"
  elif [ $bad = fifo ]; then
    mkfifo "$file"
    said="vinhakierukka: ignoring the window settings $file: not a regular file"
  else
    mkdir -p "$file"
    said="vinhakierukka: cannot read the window settings $file: Is a directory"
  fi
  if start_program "$program" $bad; then
    [ "$(window_size)" = 1440x1080 ] || fail "$bad: the window opened at $(window_size), not 1440x1080"
    close_now $bad
    [ "$(cat "$workdir/$bad.err")" = "$said" ] || fail "$bad: stderr is not the one line \"$said\": $(cat "$workdir/$bad.err")"
  fi
done
[ -p "$file" ] || fail "the named pipe at $file was written over"
session_result "window settings test passed"
