#!/usr/bin/env bash
# Every screen of the real program ends within a second, with exit status 0, when its window is closed, on
# SIGTERM and on SIGINT.
#
#   window_close_test.sh PROGRAM [WORKDIR]
set -u
program=$1
. "$(dirname "$0")/window_session.sh"
session_start "${2:-$(mktemp -d)}"

# What each screen shows: a few cells that tell it from the others.
menu() { text_is "$1" 4 25 $blue && text_is "$1" 1 1 $black; }
keys_help() { text_is "$1" 1 17 $blue && text_is "$1" 1 18 $black && text_is "$1" 15 43 $blue; }
instructions() { text_is "$1" 1 14 $blue && text_is "$1" 1 15 $black && text_is "$1" 20 43 $blue; }
info() { text_is "$1" 1 6 $blue && text_is "$1" 1 7 $black && text_is "$1" 11 43 $blue; }
speed_entry() { text_has "$1" 9 15 $grey && text_has "$1" 9 16 $grey && text_is "$1" 9 17 $black; }
# (The first ticks of a game set the top-left pixel to black.)
level_start() { grid_is "$1" 1 3 $black && grid_has "$1" 14 36 $white; }
play() { grid_is "$1" 1 3 $blue && grid_is "$1" 1 7 $blue; }
pause() { grid_is "$1" 1 3 $blue && grid_has "$1" 1 48 $black && grid_is "$1" 1 51 $blue; }
quit_prompt() { grid_is "$1" 1 3 $blue && grid_has "$1" 1 42 $black && grid_is "$1" 1 45 $blue; }
game_over() { grid_is "$1" 1 3 $black && grid_has "$1" 11 34 $white; }
farewell() { text_is "$1" 10 28 $blue && text_is "$1" 10 29 $black && text_is "$1" 6 64 $blue; }

# Name, keys from the start (xdotool names; type:TEXT types characters), the check of the screen reached.
screens=(
  "menu||menu"
  "keys-help|Down Return|keys_help"
  "instructions|Down Down Return|instructions"
  "info|Down Down Down Return|info"
  "speed-entry|Down Down Down Down Return Return type:12|speed_entry"
  "level-start|Return|level_start"
  "play|Return Return|play"
  "pause|Return Return p|pause"
  "quit-prompt|Return Return Escape|quit_prompt"
  "game-over|Return Return Escape k|game_over"
  "farewell|Up Return|farewell"
)

for entry in "${screens[@]}"; do
  IFS='|' read -r screen keys check <<<"$entry"
  for way in close SIGTERM SIGINT; do
    name=$screen-$way
    start_program "$program" "$name" || continue
    # shellcheck disable=SC2086
    type_keys $keys
    if ! shot_until "$name" "$check"; then
      fail "$name: the screen is not reached (see $workdir/$name.png)"
      kill -KILL "$program_pid"; wait "$program_pid"; program_pid=""
      continue
    fi
    case $way in
      close) python3 "$here/close_window.py" "$window";;
      SIGTERM) kill -TERM "$program_pid";;
      SIGINT) kill -INT "$program_pid";;
    esac
    ends_within "$name" "$way" 1
  done
done
session_result "window close test passed"
