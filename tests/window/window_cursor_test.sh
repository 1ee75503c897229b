#!/usr/bin/env bash
# While the speed screen's entry line waits, the window shows a blinking cursor where typing goes: an
# underline when overwriting, the lower half of the cell after Insert. Only the window shows it: the screen
# the program sees, dumped at that moment, is the scripted runner's dump of the same keys.
#
#   window_cursor_test.sh PROGRAM [WORKDIR]
set -u
program=$1
. "$(dirname "$0")/window_session.sh"
session_start "${2:-$(mktemp -d)}"

# The share of the entry cell (row 9, after the 14-character prompt) that the cursor's grey covers, in percent.
cursor_share() {
  cell_colours "$1" 25 9 "$2" | awk -F, -v grey="$grey" '
    { total += $1; if ($2 "," $3 "," $4 == grey) covered += $1 }
    END { print (total ? int(100 * covered / total) : 0) }'
}
shown() { [ "$(cursor_share "$1" "$column")" -ge "$least" ] && [ "$(cursor_share "$1" "$column")" -le "$most" ]; }
hidden() { [ "$(cursor_share "$1" "$column")" = 0 ]; }

printf 'idle\npress Down Down Down Down Enter\nidle\npress Enter\nidle\npress Insert "3" Insert\nidle\ndump entry\n' \
  >"$workdir/entry.vks"
runner=$(realpath "$program")
(cd "$workdir" && "$runner" --script entry.vks >/dev/null) || fail "the scripted runner made no dump"

# The screen the program sees is dumped at every wait.
if start_program_with "$program" cursor --peek peek; then
  type_keys Down Down Down Down Return Return
  # (keys typed, the cursor's column, the least and most of the cell it covers, in percent)
  for step in "- 15 5 20 overwrite" "Insert 15 40 60 insert" "type:3 16 40 60 insert" "Insert 16 5 20 overwrite"; do
    read -r keys column least most mode <<<"$step"
    [ "$keys" != - ] && type_keys "$keys"
    shot_until "cursor-$mode-$column-on" shown || fail "no $mode cursor in column $column (see $workdir)"
    shot_until "cursor-$mode-$column-off" hidden || fail "the $mode cursor in column $column does not blink"
  done
  cmp -s "$workdir/peek.txt" "$workdir/entry.txt" ||
    fail "the screen the program sees differs from the scripted runner's (see $workdir/peek.txt)"
  python3 "$here/close_window.py" "$window"
  ends_within cursor close 2
fi
session_result "window cursor test passed"
