#!/usr/bin/env bash
# The keyboard in play: a held key's repeats never pile up in the buffer, so the key pressed at its release is
# read at once and the recording replays; under a Cyrillic layout the physical keys of the game's letters
# still work.
#
#   window_keys_test.sh PROGRAM [WORKDIR]
set -u
program=$1
. "$(dirname "$0")/window_session.sh"
session_start "${2:-$(mktemp -d)}"
command -v setxkbmap >/dev/null 2>&1 || { echo "needs setxkbmap"; exit 1; }
runner=$(realpath "$program")
tick_ms=29.995  # a tick at speed 10

# A fast desktop repeat: 60 presses a second after 200 ms.
xset r on
xset r rate 200 60
rm -f "$workdir/held.vks"
if start_program_with "$program" held --record "$workdir/held.vks" --dump-at-end held-end; then
  type_keys Return
  sleep 0.3
  type_keys space
  sleep 0.3
  start=$(date +%s%N)
  xdotool keydown Right
  sleep 2
  xdotool keyup Right
  released=$(date +%s%N)
  xdotool key Up
  sleep 0.5
  python3 "$here/close_window.py" "$window"
  ends_within held close 2
  # The ticks from the first Right read to the Up: the time held, and at most 15 ticks more.
  ticks=$(awk '/^press Right/ && !seen { seen = 1; n = 0; next }
               seen && /^ticks / { n += $2 }
               seen && /^press Up/ { print n; exit }' "$workdir/held.vks")
  rights=$(grep -c '^press Right' "$workdir/held.vks")
  held_ms=$(((released - start) / 1000000))
  echo "held Right for $held_ms ms: $rights presses read, Up read $ticks ticks after the first"
  if [ -z "$ticks" ]; then
    fail "held: no Up read after the Rights"
  else
    awk -v t="$ticks" -v ms="$held_ms" -v tick="$tick_ms" 'BEGIN { exit !(t <= ms / tick + 15) }' ||
      fail "held: the Up was read $ticks ticks after the first Right, held for $held_ms ms"
  fi
  [ "$rights" -ge 20 ] || fail "held: only $rights Rights read while held: the key did not repeat"
  { cat "$workdir/held.vks"; echo "dump held-replay"; } >"$workdir/held-replay.vks"
  (cd "$workdir" && "$runner" --script held-replay.vks >/dev/null) || fail "held: the recording does not replay"
  for part in txt pgm; do
    cmp -s "$workdir/held-end.$part" "$workdir/held-replay.$part" ||
      fail "held: the replay's last screen differs from the session's ($part)"
  done
fi
xset r rate 660 25

# Under a Russian layout the key where P is types з, which the game cannot show: it still pauses.
p_key=$(python3 "$here/press_keycode.py" --of p)
setxkbmap ru
rm -f "$workdir/cyrillic.vks"
if start_program_with "$program" cyrillic --record "$workdir/cyrillic.vks" --peek cyrillic-peek; then
  type_keys Return
  sleep 0.3
  type_keys space
  sleep 0.5
  python3 "$here/press_keycode.py" "$p_key"
  sleep 0.3
  cp "$workdir/cyrillic-peek.pgm" "$workdir/cyrillic-paused-1.pgm"
  sleep 1
  cp "$workdir/cyrillic-peek.pgm" "$workdir/cyrillic-paused-2.pgm"
  cmp -s "$workdir/cyrillic-paused-1.pgm" "$workdir/cyrillic-paused-2.pgm" ||
    fail "cyrillic: the physical P did not pause play"
  python3 "$here/close_window.py" "$window"
  ends_within cyrillic close 2
  grep -q '^press "p"$' "$workdir/cyrillic.vks" || fail "cyrillic: no p in the recording"
fi
setxkbmap us
session_result "window keys test passed"
