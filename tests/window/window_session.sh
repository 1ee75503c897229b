# Helpers for tests that run the real program in a window on a private virtual X display: starting it, typing
# keys, looking at its screen and seeing how it ends. Sourced; needs Xvfb, xdotool, ImageMagick and python3.
#
# session_start sets DISPLAY; start_program sets program_pid and window; fail counts into failures.

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
failures=0
program_pid=""
xvfb_pid=""
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A sanitized build must not fail on leaks inside the system's D-Bus and GL libraries.
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export ASAN_OPTIONS="fast_unwind_on_malloc=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"

session_cleanup() {
  [ -n "$program_pid" ] && kill -KILL "$program_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
}

# session_start WORKDIR [SIZE]: a display of its own (Xvfb picks a free number and tells it on a pipe), of
# SIZE (default 1920x1080).
session_start() {
  workdir=$1
  local screen=${2:-1920x1080}
  mkdir -p "$workdir"
  local tool
  for tool in Xvfb xdotool import convert python3; do
    command -v "$tool" >/dev/null 2>&1 || { echo "needs $tool"; exit 1; }
  done
  exec 3< <(exec Xvfb -displayfd 4 -screen 0 "${screen}x24" -nolisten tcp -noreset 4>&1 2>"$workdir/xvfb.log")
  xvfb_pid=$!
  local number
  read -r -t 10 number <&3 || { echo "Xvfb did not start: $(cat "$workdir/xvfb.log")"; exit 1; }
  export DISPLAY=:$number
  unset WAYLAND_DISPLAY
  # The window's remembered choices stay with this session, never the player's, and start from none.
  export XDG_CONFIG_HOME=$workdir/config
  rm -rf "$XDG_CONFIG_HOME"
  trap session_cleanup EXIT
}

# open_other_window: another window to take the keyboard focus away to; sets other (its id) and other_pid.
open_other_window() {
  xmessage -name vk-elsewhere -title vk-elsewhere "elsewhere" >/dev/null 2>&1 &
  other_pid=$!
  other=""
  local _
  for _ in $(seq 1 100); do
    other=$(xdotool search --onlyvisible --name '^vk-elsewhere$' 2>/dev/null | head -n1)
    [ -n "$other" ] && break
    sleep 0.1
  done
  [ -n "$other" ] || fail "the other window did not appear"
}

# start_program PROGRAM NAME: starts it with SIGINT at its default (a background job of a script inherits it
# ignored) and waits up to 30 s for its window, which then has the keyboard.
start_program() {
  start_program_with "$1" "$2"
}

# start_program_with PROGRAM NAME ARGUMENT...: the same, with arguments. The program runs in $workdir, where
# its --peek and --dump-at-end names (which stay beneath the folder it starts in) are written; other files it is
# given are named in full.
start_program_with() {
  local program=$1 name=$2
  shift 2
  # The subshell becomes the program (exec, then execv), so that $! is the program's own number.
  (cd "$workdir" && exec python3 -c 'import os, signal, sys; signal.signal(signal.SIGINT, signal.SIG_DFL); os.execv(sys.argv[1], sys.argv[1:])' \
    "$program" "$@") >"$workdir/$name.out" 2>"$workdir/$name.err" &
  program_pid=$!
  window=""
  local _
  for _ in $(seq 1 300); do
    window=$(xdotool search --onlyvisible --name '^Vinhakierukka( |$)' 2>/dev/null | head -n1)
    [ -n "$window" ] && break
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$window" ] || { fail "$name: no window appeared: $(cat "$workdir/$name.err")"; return 1; }
  xdotool windowfocus --sync "$window" >/dev/null 2>&1
}

# type_keys KEY...: xdotool key names (Return, Down, p), or type:TEXT for characters; a moment after each.
type_keys() {
  local key
  for key in "$@"; do
    case "$key" in
      type:*) xdotool type --delay 50 "${key#type:}";;
      *) xdotool key "$key";;
    esac
    sleep 0.15
  done
}

# ends_within NAME WHAT LIMIT: waits up to LIMIT seconds for the program to end after WHAT, which must give
# exit status 0; prints how long it took.
ends_within() {
  local name=$1 what=$2 limit=$3 start now status
  start=$(date +%s%N)
  while kill -0 "$program_pid" 2>/dev/null; do
    now=$(date +%s%N)
    if [ $(((now - start) / 1000000)) -gt $((limit * 1000 + 2000)) ]; then
      fail "$name: the program did not end after $what"
      kill -KILL "$program_pid" 2>/dev/null
      break
    fi
    sleep 0.01
  done
  wait "$program_pid"
  status=$?
  now=$(date +%s%N)
  local ms=$(((now - start) / 1000000))
  program_pid=""
  echo "$name: ended $ms ms after $what, exit status $status"
  [ "$ms" -le $((limit * 1000)) ] || fail "$name: ended $ms ms after $what, more than $limit s"
  [ "$status" = 0 ] || fail "$name: exit status $status after $what: $(cat "$workdir/$name.err")"
}

# The colours of one cell of a grid of COLUMNS x ROWS cells over the window's 4:3 picture (80x25 for the text
# screen, 80x30 for the graphics screen's text grid), row and column from 1, as "count,r,g,b" lines; the cell
# shrunk by a pixel each way against the blending of its edges.
cell_colours() {
  local shot=$1 rows=$2 row=$3 column=$4 size width height
  size=$(convert "$shot" -format '%w %h' info:)
  read -r width height <<<"$size"
  local x0=$(((column - 1) * width / 80 + 1)) x1=$((column * width / 80 - 1))
  local y0=$(((row - 1) * height / rows + 1)) y1=$((row * height / rows - 1))
  convert "$shot" -crop "$((x1 - x0))x$((y1 - y0))+$x0+$y0" +repage -depth 8 -format %c histogram:info:- |
    sed -E 's/^ *([0-9]+): \( *([0-9]+), *([0-9]+), *([0-9]+).*/\1,\2,\3,\4/'
}

blue=0,0,170 grey=170,170,170 black=0,0,0 white=255,255,255

# text_is / text_has SHOT ROW COLUMN COLOUR: every pixel, or some pixels, of a text screen cell.
text_is() { local c; c=$(cell_colours "$1" 25 "$2" "$3") && [ -n "$c" ] && ! grep -qv ",$4\$" <<<"$c"; }
text_has() { cell_colours "$1" 25 "$2" "$3" | grep -q ",$4\$"; }
# grid_is / grid_has SHOT ROW COLUMN COLOUR: the same for a cell of the graphics screen's 80x30 text grid.
grid_is() { local c; c=$(cell_colours "$1" 30 "$2" "$3") && [ -n "$c" ] && ! grep -qv ",$4\$" <<<"$c"; }
grid_has() { cell_colours "$1" 30 "$2" "$3" | grep -q ",$4\$"; }

# shot_until NAME CHECK...: screenshots until CHECK passes on one (at most 10 s); the last stays as NAME.png.
shot_until() {
  local name=$1 _
  shift
  for _ in $(seq 1 50); do
    import -window "$window" "$workdir/$name.png" 2>/dev/null && "$@" "$workdir/$name.png" && return 0
    sleep 0.2
  done
  return 1
}

# remember_window LINE...: the window's choices for its next start, in this session's window.conf as a player's
# would hold them ("size = 640x480", "whole-number-scaling = yes").
remember_window() {
  mkdir -p "$XDG_CONFIG_HOME/vinhakierukka"
  printf '%s\n' "$@" >"$XDG_CONFIG_HOME/vinhakierukka/window.conf"
}

# window_size: the window's inner size as "WIDTHxHEIGHT".
window_size() {
  xwininfo -id "$window" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}'
}

# reference_shot NAME SCRIPT_TEXT: the scripted runner's picture of the screen SCRIPT_TEXT leads to, as NAME.png.
reference_shot() {
  local name=$1
  printf '%s\nshot %s.png\n' "$2" "$name" >"$workdir/$name.vks"
  local runner
  runner=$(realpath "$program")
  (cd "$workdir" && "$runner" --script "$name.vks" >/dev/null) || fail "the scripted runner made no $name.png"
}

# picture_is SHOT REFERENCE [whole]: the window's screenshot shows the reference picture whole and centred in
# the largest 4:3 rectangle (with "whole": the largest whole multiple of its size) and black around it.
picture_is() {
  local shot=$1 reference=$2 mode=${3:-smooth} size width height rw rh w h
  size=$(convert "$shot" -format '%w %h' info:)
  read -r width height <<<"$size"
  size=$(convert "$reference" -format '%w %h' info:)
  read -r rw rh <<<"$size"
  if [ "$mode" = whole ] && [ $((width / rw)) -ge 1 ] && [ $((height / rh)) -ge 1 ]; then
    local k=$((width / rw < height / rh ? width / rw : height / rh))
    w=$((rw * k)) h=$((rh * k))
  elif [ $((width * 3)) -ge $((height * 4)) ]; then
    h=$height w=$(((height * 4 + 1) / 3))
    [ "$w" -gt "$width" ] && w=$width
  else
    w=$width h=$(((width * 3 + 2) / 4))
    [ "$h" -gt "$height" ] && h=$height
  fi
  local x=$(((width - w) / 2)) y=$(((height - h) / 2))
  # Black outside the picture's place...
  local outside
  outside=$(convert "$shot" -fill black -draw "rectangle $x,$y $((x + w - 1)),$((y + h - 1))" -format '%[max]' info:)
  [ "$outside" = 0 ] || { echo "$shot: not black around the picture at ${w}x$h+$x+$y"; return 1; }
  # ... and the picture in it, brought back to its own size, nearly the reference (scaling blends edges).
  local error
  error=$(convert "$shot" -crop "${w}x$h+$x+$y" +repage -filter box -resize "${rw}x$rh!" "$reference" \
    -metric RMSE -compare -format '%[distortion]' info: 2>/dev/null)
  awk -v e="$error" 'BEGIN { exit !(e != "" && e < 0.06) }' ||
    { echo "$shot: the picture at ${w}x$h+$x+$y differs from $reference by $error"; return 1; }
}

# title_properties_say TITLE: whether every title property of the window (the older Latin-1 or compound text
# ones and the UTF-8 ones, as xprop decodes them) holds exactly TITLE; names those that do not.
title_properties_say() {
  local property value ok=0
  for property in WM_NAME WM_ICON_NAME _NET_WM_NAME _NET_WM_ICON_NAME; do
    value=$(LC_ALL=C.UTF-8 xprop -id "$window" "$property" | sed -nE 's/^[^=]*= "(.*)"$/\1/p')
    [ "$value" = "$1" ] || { echo "$property holds \"$value\""; ok=1; }
  done
  return $ok
}

# pointer_hidden: whether the pointer shows no pixel where it is (move it over the window first).
pointer_hidden() {
  [ "$(python3 "$here/pointer_pixels.py")" = 0 ]
}

session_result() {
  if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed; screenshots in $workdir"
    exit 1
  fi
  echo "$1"
}
