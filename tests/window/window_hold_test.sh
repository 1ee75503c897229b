#!/usr/bin/env bash
# Play waits at the next tick while the window lacks the keyboard focus, is hidden or is wholly covered by another
# window that left it the keyboard, the title saying so (in every title property), and
# goes on when it is back; the game never learns of it, so the session's recording replays to its very last
# screen. With --keep-playing play goes on unseen.
#
#   window_hold_test.sh PROGRAM [WORKDIR]
set -u
program=$1
. "$(dirname "$0")/window_session.sh"
session_start "${2:-$(mktemp -d)}"
command -v xmessage >/dev/null 2>&1 || { echo "needs xmessage"; exit 1; }
runner=$(realpath "$program")
held_title='Vinhakierukka - odottaa, kunnes ikkuna on taas esillä'

open_other_window

# (name, options, how the window goes away, whether play waits meanwhile)
for case in "held - focus yes" "hidden - unmap yes" "kept --keep-playing focus no" "covered - cover yes"; do
  read -r name options away holds <<<"$case"
  [ "$options" = - ] && options=""
  rm -f "$workdir/$name.vks"  # a recording is never written over unasked
  # The screen the program sees is dumped at every tick, where a hidden window cannot be shot.
  # shellcheck disable=SC2086  # the options are words
  if start_program_with "$program" "$name" $options --record "$workdir/$name.vks" --dump-at-end "$name-end" \
    --peek "$name-peek"; then
    game=$window
    type_keys Return
    sleep 0.3
    type_keys space
    sleep 0.5
    if [ "$away" = focus ]; then
      xdotool windowfocus --sync "$other"
    elif [ "$away" = cover ]; then
      # A window over the whole screen, and the keyboard given back: covered is away too.
      xlogo -geometry 1920x1080+0+0 >/dev/null 2>&1 &
      cover_pid=$!
      for _ in $(seq 1 50); do xdotool search --onlyvisible --class xlogo >/dev/null 2>&1 && break; sleep 0.1; done
      xdotool windowfocus --sync "$game"
    else
      xdotool windowunmap --sync "$game"
    fi
    sleep 0.3
    title=$(xdotool getwindowname "$game")
    cp "$workdir/$name-peek.pgm" "$workdir/$name-away-1.pgm"
    [ "$away" = focus ] && import -window "$game" "$workdir/$name-away-1.png"
    sleep 1
    cp "$workdir/$name-peek.pgm" "$workdir/$name-away-2.pgm"
    [ "$away" = focus ] && import -window "$game" "$workdir/$name-away-2.png"
    if [ "$holds" = yes ]; then
      cmp -s "$workdir/$name-away-1.pgm" "$workdir/$name-away-2.pgm" || fail "$name: ticks ran a second into the hold"
      if [ "$away" = focus ]; then
        differing=$(compare -metric AE "$workdir/$name-away-1.png" "$workdir/$name-away-2.png" null: 2>&1)
        [ "$differing" = 0 ] || fail "$name: $differing pixels changed a second into the hold"
      fi
      [ "$title" = "$held_title" ] || fail "$name: the title says \"$title\" while play waits"
      [ "$away" = focus ] && { wrong=$(title_properties_say "$held_title") || fail "$name: $wrong"; }
    else
      cmp -s "$workdir/$name-away-1.pgm" "$workdir/$name-away-2.pgm" && fail "$name: play stood still while away"
      [ "$title" = Vinhakierukka ] || fail "$name: the title says \"$title\" while play goes on"
    fi
    [ "$away" = unmap ] && xdotool windowmap --sync "$game"
    if [ "$away" = cover ]; then
      kill "$cover_pid"
      wait "$cover_pid" 2>/dev/null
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
