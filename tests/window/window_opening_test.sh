#!/usr/bin/env bash
# The window's first size: with no size remembered it opens at the largest that fits the screen's work area,
# the window manager's frame included: of the picture's 4:3 shape with the smooth step, or the largest whole
# multiple of 640x480 with whole-number scaling (remembered as F10 leaves it). With no window manager there is
# no frame. The frame lies inside the work area, centred, and the picture fills the window.
#
#   window_opening_test.sh PROGRAM [WORKDIR]
set -u
program=$1
. "$(dirname "$0")/window_session.sh"
top=${2:-$(mktemp -d)}
for tool in openbox xprop xwininfo; do command -v "$tool" >/dev/null 2>&1 || { echo "needs $tool"; exit 1; }; done

# numbers_of WINDOW PROPERTY: a cardinal property's values, blank-separated ("" when it is not set).
numbers_of() {
  xprop "$@" | sed -nE 's/^[^=]*= ([0-9, ]+)$/\1/p' | tr -d ','
}

picture_is_mode() { picture_is "$1" "$workdir/menu.png" "$mode"; }

# (screen, window manager, scaling, the window's size: "largest" for the largest 4:3 size the frame leaves room
# for, which depends on the window manager's theme)
cases=(
  "1366x768 openbox smooth largest"
  "1366x768 none smooth 1024x768"
  "1366x768 openbox whole 640x480"
  "1280x1024 openbox whole 640x480"
  "1280x1024 none whole 1280x960"
)
for case in "${cases[@]}"; do
  read -r screen manager scaling size <<<"$case"
  name=$screen-$manager-$scaling
  session_start "$top/$name" "$screen"
  reference_shot menu idle
  wm_pid=""
  if [ "$manager" != none ]; then
    "$manager" >"$workdir/wm.log" 2>&1 &
    wm_pid=$!
    sleep 1
  fi
  [ $scaling = whole ] && remember_window "whole-number-scaling = yes"
  if start_program "$program" "$name"; then
    sleep 0.5
    read -r width height <<<"$(window_size | tr x ' ')"
    read -r x y <<<"$(xwininfo -id "$window" |
      awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x, y}')"
    read -r left right above below <<<"$(numbers_of -id "$window" _NET_FRAME_EXTENTS)"
    read -r area_x area_y area_width area_height _ <<<"$(numbers_of -root _NET_WORKAREA)"
    [ -n "$area_width" ] || { area_x=0 area_y=0 area_width=${screen%x*} area_height=${screen#*x}; }
    left=${left:-0} right=${right:-0} above=${above:-0} below=${below:-0}
    [ "$manager" = none ] || [ $((left + right + above + below)) -gt 0 ] || fail "$name: openbox gave no frame"
    outer_width=$((width + left + right)) outer_height=$((height + above + below))
    if [ "$size" = largest ]; then
      # As tall or as wide as the work area, and 4:3 to the pixel's rounding.
      [ "$outer_height" = "$area_height" ] || [ "$outer_width" = "$area_width" ] ||
        fail "$name: the window and its frame, ${outer_width}x$outer_height, do not fill the work area's ${area_width}x$area_height"
      [ $((width * 3 - height * 4)) -le 3 ] && [ $((height * 4 - width * 3)) -le 4 ] ||
        fail "$name: the window is ${width}x$height, not of the picture's 4:3 shape"
    else
      [ "${width}x$height" = "$size" ] || fail "$name: the window opened at ${width}x$height, not $size"
    fi
    # Inside the work area, centred in it.
    frame_x=$((x - left)) frame_y=$((y - above))
    [ "$frame_x" -ge "$area_x" ] && [ "$frame_y" -ge "$area_y" ] &&
      [ $((frame_x + outer_width)) -le $((area_x + area_width)) ] &&
      [ $((frame_y + outer_height)) -le $((area_y + area_height)) ] ||
      fail "$name: the window and its frame, ${outer_width}x$outer_height+$frame_x+$frame_y, leave the work area ${area_width}x$area_height+$area_x+$area_y"
    slack_x=$((2 * (frame_x - area_x) - (area_width - outer_width)))
    slack_y=$((2 * (frame_y - area_y) - (area_height - outer_height)))
    [ "${slack_x#-}" -le 1 ] && [ "${slack_y#-}" -le 1 ] ||
      fail "$name: the window is not in the middle of the work area (${outer_width}x$outer_height+$frame_x+$frame_y)"
    mode=smooth
    [ $scaling = whole ] && mode=whole
    shot_until "$name" picture_is_mode || fail "$name: the picture does not fill the window"
    [ -s "$workdir/$name.err" ] && fail "$name: said on stderr: $(cat "$workdir/$name.err")"
    python3 "$here/close_window.py" "$window"
    ends_within "$name" close 2
  fi
  if [ -n "$wm_pid" ]; then
    kill "$wm_pid" 2>/dev/null
    wait "$wm_pid" 2>/dev/null
  fi
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
done
session_result "window opening test passed"
