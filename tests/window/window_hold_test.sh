#!/usr/bin/env bash
# Play waits at the next tick while the window lacks the keyboard focus, the title saying so, and goes on when
# the focus comes back; the game never learns of it, so the session's recording replays to its very last
# screen. With --keep-playing play goes on unseen.
#
#   window_hold_test.sh PROGRAM [WORKDIR]
set -u
program=$1
. "$(dirname "$0")/window_session.sh"
session_start "${2:-$(mktemp -d)}"
command -v xmessage >/dev/null 2>&1 || { echo "needs xmessage"; exit 1; }
runner=$(realpath "$program")
held_title='Vinhakierukka - held while the window is away'

xmessage -name vk-elsewhere -title vk-elsewhere "elsewhere" >/dev/null 2>&1 &
other_pid=$!
other=""
for _ in $(seq 1 100); do
  other=$(xdotool search --onlyvisible --name '^vk-elsewhere$' 2>/dev/null | head -n1)
  [ -n "$other" ] && break
  sleep 0.1
done
[ -n "$other" ] || fail "the other window did not appear"

# (name, options, whether play waits while the focus is away)
for case in "held - yes" "kept --keep-playing no"; do
  read -r name options holds <<<"$case"
  [ "$options" = - ] && options=""
  # shellcheck disable=SC2086  # the options are words
  if start_program_with "$program" "$name" $options --record "$workdir/$name.vks" --dump-at-end "$workdir/$name-end"; then
    game=$window
    type_keys Return
    sleep 0.3
    type_keys space
    sleep 0.5
    xdotool windowfocus --sync "$other"
    sleep 0.3
    import -window "$game" "$workdir/$name-away-1.png"
    title=$(xdotool getwindowname "$game")
    sleep 1
    import -window "$game" "$workdir/$name-away-2.png"
    differing=$(compare -metric AE "$workdir/$name-away-1.png" "$workdir/$name-away-2.png" null: 2>&1)
    if [ "$holds" = yes ]; then
      [ "$differing" = 0 ] || fail "$name: $differing pixels changed a second into the hold"
      [ "$title" = "$held_title" ] || fail "$name: the title says \"$title\" while play waits"
    else
      [ "$differing" != 0 ] || fail "$name: play stood still with the focus away"
      [ "$title" = Vinhakierukka ] || fail "$name: the title says \"$title\" while play goes on"
    fi
    xdotool windowfocus --sync "$game"
    sleep 0.3
    [ "$(xdotool getwindowname "$game")" = Vinhakierukka ] ||
      fail "$name: the title says \"$(xdotool getwindowname "$game")\" with the focus back"
    import -window "$game" "$workdir/$name-back-1.png"
    sleep 0.5
    import -window "$game" "$workdir/$name-back-2.png"
    differing=$(compare -metric AE "$workdir/$name-back-1.png" "$workdir/$name-back-2.png" null: 2>&1)
    [ "$differing" != 0 ] || fail "$name: play did not go on with the focus back"
    python3 "$here/close_window.py" "$game"
    ends_within "$name" close 2
    # The recording replays to the session's last screen, dump for dump.
    { cat "$workdir/$name.vks"; echo "dump $name-replay"; } >"$workdir/$name-replay.vks"
    (cd "$workdir" && "$runner" --script "$name-replay.vks" >/dev/null) || fail "$name: the recording does not replay"
    for part in txt pgm; do
      cmp -s "$workdir/$name-end.$part" "$workdir/$name-replay.$part" ||
        fail "$name: the replay's last screen differs from the session's ($part)"
    done
  fi
done
kill "$other_pid" 2>/dev/null
session_result "window hold test passed"
