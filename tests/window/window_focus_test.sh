#!/usr/bin/env bash
# Moving the keyboard focus to another window and back loses no key typed before it and adds none: a speed
# entry typed across the move shows exactly as the same entry typed without one.
#
#   window_focus_test.sh PROGRAM [WORKDIR]
set -u
program=$1
. "$(dirname "$0")/window_session.sh"
session_start "${2:-$(mktemp -d)}"
command -v xmessage >/dev/null 2>&1 || { echo "needs xmessage"; exit 1; }

to_speed_entry=(Down Down Down Down Return Return)
# After Enter the speed screen is drawn again, its row 3 showing the entry as typed ("12" matches no speed).
entry_12_shown() { text_has "$1" 3 28 $grey && text_has "$1" 3 29 $grey && text_is "$1" 3 30 $black; }
# Row 9 holds the prompt and the entry typed so far.
entry_1_typed() { text_has "$1" 9 15 $grey && text_is "$1" 9 16 $black; }

# The entry typed with the focus staying put.
if start_program "$program" straight; then
  type_keys "${to_speed_entry[@]}" type:1 type:2 Return
  shot_until straight entry_12_shown || fail "the entry typed straight is not shown (see $workdir/straight.png)"
  python3 "$here/close_window.py" "$window"
  ends_within straight close 1
fi

# The same, with the focus taken away right after the 1 (a 9 typed into the other window meanwhile) and back.
if start_program "$program" moved; then
  game=$window
  type_keys "${to_speed_entry[@]}"
  open_other_window
  xdotool type 1
  xdotool windowfocus --sync "$other"
  [ "$(xdotool getwindowfocus)" = "$other" ] || fail "the focus did not move to the other window"
  xdotool type 9
  sleep 0.3
  shot_until moved-away entry_1_typed || fail "with the focus away the entry is not just 1 (see $workdir/moved-away.png)"
  xdotool windowfocus --sync "$game"
  [ "$(xdotool getwindowfocus)" = "$game" ] || fail "the focus did not come back"
  type_keys type:2 Return
  shot_until moved entry_12_shown || fail "the entry typed across the move is not 12 (see $workdir/moved.png)"
  differing=$(compare -metric AE "$workdir/straight.png" "$workdir/moved.png" null: 2>&1)
  [ "$differing" = 0 ] || fail "$differing pixels differ from the entry typed straight (see $workdir/moved.png)"
  kill "$other_pid" 2>/dev/null
  python3 "$here/close_window.py" "$game"
  ends_within moved close 1
fi
# Keys still waiting to be read when the focus moves: Enter plays, Enter passes the level start, Esc asks
# whether to quit, typed in a burst; an e typed into the other window would answer no.
quit_prompt() { grid_is "$1" 1 3 $blue && grid_has "$1" 1 42 $black && grid_is "$1" 1 45 $blue; }
if start_program "$program" burst; then
  game=$window
  open_other_window
  xdotool windowfocus --sync "$game"
  xdotool key --delay 1 Return Return Escape
  xdotool windowfocus --sync "$other"
  xdotool type e
  sleep 0.3
  xdotool windowfocus --sync "$game"
  shot_until burst quit_prompt || fail "the keys typed before the move do not reach the quit prompt (see $workdir/burst.png)"
  kill "$other_pid" 2>/dev/null
  python3 "$here/close_window.py" "$game"
  ends_within burst close 1
fi
session_result "window focus test passed"
