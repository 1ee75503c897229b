#!/usr/bin/env bash
# The Windows programs' tests run under wine in a prefix of their own, with one virtual display and one kept
# wineserver for the prefix's whole life; nothing else's wine is touched.
#
#   wine_prefix.sh start STATE    makes a fresh prefix in STATE/prefix, starts Xvfb and `wineserver -p`
#   wine_prefix.sh stop STATE     `wineserver -k` on that prefix alone, and ends its Xvfb
#   wine_prefix.sh run STATE PROGRAM.exe ARGS...   runs a program in the prefix, its status and output its own
#
# Wine drops every environment variable whose name starts with VK_, so nothing passes through one.
set -u
action=$1 state=$(realpath -m "$2")
shift 2
export WINEPREFIX=$state/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

case $action in
  start)
    # The last run's wineserver, if a run was cut short, goes with its prefix.
    [ -d "$WINEPREFIX" ] && wineserver -k 2>/dev/null
    [ -f "$state/xvfb.pid" ] && kill "$(cat "$state/xvfb.pid")" 2>/dev/null
    rm -rf "$state" && mkdir -p "$state"
    # Xvfb picks a free display and writes its number; -noreset keeps it as clients come and go.
    setsid Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$state/display" \
      >"$state/xvfb.log" 2>&1 </dev/null &
    echo $! >"$state/xvfb.pid"
    for _ in $(seq 1 100); do
      [ -s "$state/display" ] && break
      sleep 0.1
    done
    [ -s "$state/display" ] || { echo "Xvfb did not start: $(cat "$state/xvfb.log")"; exit 1; }
    # A prefix whose wineserver started without a display cannot open windows later.
    export DISPLAY=:$(head -n1 "$state/display")
    setsid wineserver -p </dev/null >/dev/null 2>&1
    wineboot -i >"$state/wineboot.log" 2>&1 || { echo "wineboot failed: $(tail -n3 "$state/wineboot.log")"; exit 1; }
    echo "prefix ready on display $DISPLAY"
    ;;
  stop)
    wineserver -k 2>/dev/null
    [ -f "$state/xvfb.pid" ] && kill "$(cat "$state/xvfb.pid")" 2>/dev/null
    rm -f "$state/xvfb.pid"
    exit 0
    ;;
  run)
    [ -s "$state/display" ] || { echo "the wine prefix in $state is not started"; exit 1; }
    export DISPLAY=:$(head -n1 "$state/display")
    exec wine "$@"
    ;;
esac
