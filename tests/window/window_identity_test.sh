#!/usr/bin/env bash
# The window carries the game's own icon, the very picture of the installed 64-pixel icon, and the game's
# class whatever the program file is called.
#
#   window_identity_test.sh PROGRAM ICON_PNG [WORKDIR]
set -u
program=$1 icon=$2
. "$(dirname "$0")/window_session.sh"
session_start "${3:-$(mktemp -d)}"
command -v xprop >/dev/null 2>&1 || { echo "needs xprop"; exit 1; }

# A renamed copy (with the window module it opens from beside it): the class must not follow the file's name.
cp "$program" "$workdir/vk"
cp "$(dirname "$program")/vinhakierukka-window.so" "$workdir/"
if start_program "$workdir/vk" renamed; then
  class=$(xprop -id "$window" WM_CLASS)
  [ "$class" = 'WM_CLASS(STRING) = "io.github.vinhakierukka.vinhakierukka", "io.github.vinhakierukka.vinhakierukka"' ] || fail "the window's class is: $class"
  xprop -notype -id "$window" 32c _NET_WM_ICON >"$workdir/icon.txt"
  convert "$icon" -depth 8 rgb:"$workdir/icon.rgb"
  python3 - "$workdir/icon.txt" "$workdir/icon.rgb" <<'PY' || fail "the window's icon is not $icon"
import sys
told = open(sys.argv[1]).read().split('=', 1)[-1].replace(',', ' ').split()
values = [int(v) for v in told] if told and told[0].isdigit() else []
rgb = open(sys.argv[2], 'rb').read()
want = [64, 64] + [0xFF000000 | rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2] for i in range(0, len(rgb), 3)]
if values[:len(want)] != want:
    print('the icon told is %s..., %d values' % (values[:4], len(values)))
    sys.exit(1)
PY
  python3 "$here/close_window.py" "$window"
  ends_within renamed close 2
fi
session_result "window identity test passed"
