#!/usr/bin/env bash
# The picture stays whole and centred when Alt+Enter or F11 asks for the full screen: with no window manager
# (the window covers the screen from its corner), under one without full screen (twm: the window stays one, and
# its title says why) and under one that follows the desktop conventions (openbox), drawn on the window's own
# pixels and through a renderer's texture; in full screen the pointer hides. A window larger than any drawing
# surface still shows the picture. On a screen smaller than 640x480 the window fits the screen.
#
#   window_fit_test.sh PROGRAM [WORKDIR]
set -u
program=$1
. "$(dirname "$0")/window_session.sh"
session_start "${2:-$(mktemp -d)}" 1024x768
for tool in twm openbox xwininfo; do command -v "$tool" >/dev/null 2>&1 || { echo "needs $tool"; exit 1; }; done
reference_shot menu idle
menu=$workdir/menu.png
wm_pid=""

# (window manager, key, the window's size in full screen: the screen's, or the window's own when it stays one)
cases=(
  "none alt+Return 1024x768"
  "none F11 1024x768"
  "twm alt+Return 640x480"
  "twm F11 640x480"
  "openbox alt+Return 1024x768"
  "openbox F11 1024x768"
)
for drawing in surface texture; do
  for case in "${cases[@]}"; do
    read -r manager key fullsize <<<"$case"
    name=$drawing-$manager-${key/+/-}
    # SDL's own software renderer stands for a GPU's: the picture goes through a texture and the renderer's
    # output size.
    if [ $drawing = texture ]; then export SDL_RENDER_DRIVER=software; else unset SDL_RENDER_DRIVER; fi
    if [ "$manager" != none ]; then
      "$manager" >"$workdir/$name.wm.log" 2>&1 &
      wm_pid=$!
      sleep 1
    fi
    remember_window "size = 640x480"
    if start_program "$program" "$name"; then
      [ "$(window_size)" = 640x480 ] || fail "$name: the window opened at $(window_size), not 640x480"
      xdotool key "$key"
      sleep 1
      [ "$(window_size)" = "$fullsize" ] || fail "$name: after $key the window is $(window_size), not $fullsize"
      title=$(xdotool getwindowname "$window")
      if [ "$manager" = twm ]; then
        [ "$title" = "Vinhakierukka - koko näyttö ei onnistu: ikkunointiohjelma ei tue sitä" ] ||
          fail "$name: the title says \"$title\" where full screen cannot be had"
      else
        [ "$title" = Vinhakierukka ] || fail "$name: the title says \"$title\" in full screen"
      fi
      if [ "$manager" = none ]; then
        corner=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x "," y}')
        [ "$corner" = 0,0 ] || fail "$name: the window covering the screen is at $corner"
      fi
      import -window "$window" "$workdir/$name-full.png"
      picture_is "$workdir/$name-full.png" "$menu" || fail "$name: the picture is broken after $key"
      if [ "$fullsize" = 1024x768 ]; then
        xdotool mousemove --window "$window" 500 400
        sleep 0.3
        pointer_hidden || fail "$name: the pointer shows in full screen"
      fi
      xdotool key "$key"
      sleep 1
      [ "$(window_size)" = 640x480 ] || fail "$name: after a second $key the window is $(window_size), not 640x480"
      [ "$(xdotool getwindowname "$window")" = Vinhakierukka ] ||
        fail "$name: the title says \"$(xdotool getwindowname "$window")\" after a second $key"
      import -window "$window" "$workdir/$name-back.png"
      picture_is "$workdir/$name-back.png" "$menu" || fail "$name: the picture is broken after a second $key"
      [ -s "$workdir/$name.err" ] && fail "$name: said on stderr: $(cat "$workdir/$name.err")"
      python3 "$here/close_window.py" "$window"
      ends_within "$name" close 2
    fi
    if [ -n "$wm_pid" ]; then
      kill "$wm_pid" 2>/dev/null
      wait "$wm_pid" 2>/dev/null
      wm_pid=""
    fi
  done
done
unset SDL_RENDER_DRIVER

# In a window the pointer shows while it moves and hides once it rests.
remember_window "size = 640x480"
if start_program "$program" pointer; then
  xdotool mousemove --window "$window" 300 200
  sleep 0.3
  pointer_hidden && fail "the pointer is hidden while it moves over the window"
  sleep 2.5
  pointer_hidden || fail "the pointer still shows after resting 2.5 s"
  xdotool mousemove --window "$window" 320 220
  sleep 0.3
  pointer_hidden && fail "the pointer stays hidden when it moves again"
  python3 "$here/close_window.py" "$window"
  ends_within pointer close 2
fi
# A window made larger than any drawing surface (23171 pixels a side would need 2 GiB): the program lives, the
# picture shows at the scale of 8192x8192 in its middle with black around it, the size is remembered as 8192, and
# back at a usual size the window is drawn whole again; on the window's pixels and through a renderer.
plain_asan=$ASAN_OPTIONS
for drawing in surface texture; do
  if [ $drawing = texture ]; then export SDL_RENDER_DRIVER=software; else unset SDL_RENDER_DRIVER; fi
  name=oversize-$drawing
  # SDL's own software renderer (the stand-in for a GPU's) makes itself a surface of the window's size at each
  # resize, whose size in bytes overflows here; it takes the failed allocation in its stride, which a sanitized
  # build must let it do rather than abort.
  export ASAN_OPTIONS=$plain_asan
  [ $drawing = texture ] && export ASAN_OPTIONS="$plain_asan:allocator_may_return_null=1"
  start_program "$program" "$name" || continue
  xdotool windowsize "$window" 23171 23171
  sleep 1.5
  if ! kill -0 "$program_pid" 2>/dev/null; then
    fail "$name: the program ended at 23171x23171: $(cat "$workdir/$name.err")"
    program_pid=""
    continue
  fi
  [ "$(window_size)" = 23171x23171 ] || fail "$name: the window is $(window_size), not 23171x23171"
  grep -qx 'size = 8192x8192' "$XDG_CONFIG_HOME/vinhakierukka/window.conf" ||
    fail "$name: the remembered size is not 8192x8192: $(cat "$XDG_CONFIG_HOME/vinhakierukka/window.conf")"
  # The picture's 8192x6144 lies at (7489, 8513) in the window, 12.8 by 15.36 screen pixels to one of its own:
  # the window moved so that the picture's top edge is at y 100 and its column 125 at x 100, among the menu's
  # title bar.
  xdotool windowmove "$window" -8989 -8413
  sleep 1
  import -window root "$workdir/$name.png"
  [ "$(convert "$workdir/$name.png" -crop 1024x100+0+0 -format '%[max]' info:)" = 0 ] ||
    fail "$name: not black above the picture"
  # 60x40 of its pixels from there, brought back to their own size.
  error=$(convert "$workdir/$name.png" -crop 768x614+100+100 +repage -filter box -resize '60x40!' \
    \( "$menu" -crop 60x40+125+0 +repage \) -metric RMSE -compare -format '%[distortion]' info: 2>/dev/null)
  awk -v e="$error" 'BEGIN { exit !(e != "" && e < 0.06) }' ||
    fail "$name: the picture differs from the reference by $error (see $workdir/$name.png)"
  xdotool windowsize "$window" 800 600
  xdotool windowmove "$window" 0 0
  sleep 1
  import -window "$window" "$workdir/$name-back.png"
  picture_is "$workdir/$name-back.png" "$menu" || fail "$name: the picture is broken back at 800x600"
  said=$(grep -v 'AddressSanitizer failed to allocate' "$workdir/$name.err")
  [ -n "$said" ] && fail "$name: said on stderr: $said"
  python3 "$here/close_window.py" "$window"
  ends_within "$name" close 2
done
export ASAN_OPTIONS=$plain_asan
unset SDL_RENDER_DRIVER
kill "$xvfb_pid" 2>/dev/null
wait "$xvfb_pid" 2>/dev/null

# A screen smaller than the picture's own size: the window fits it, the picture scaled down whole.
session_start "$workdir/small" 320x200
if start_program "$program" small; then
  size=$(window_size)
  read -r width height <<<"${size/x/ }"
  [ "$width" -le 320 ] && [ "$height" -le 200 ] || fail "on a 320x200 screen the window is $size"
  import -window "$window" "$workdir/small.png"
  picture_is "$workdir/small.png" "$menu" || fail "on a 320x200 screen the picture is broken"
  python3 "$here/close_window.py" "$window"
  ends_within small close 2
fi
session_result "window fit test passed"
