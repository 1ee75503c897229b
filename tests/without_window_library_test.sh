#!/usr/bin/env bash
# The scripted runner, the help and the version never load the window library: they run with a broken one in
# its place, which the dynamic loader would refuse, while a watch (which needs the window) does refuse it.
#
#   without_window_library_test.sh PROGRAM SCRIPT
set -u
program=$1 script=$2
broken=$(mktemp -d)
trap 'rm -rf "$broken"' EXIT
: >"$broken/libSDL2-2.0.so.0"
run() { LD_LIBRARY_PATH=$broken "$program" "$@"; }
fail=0
run --version >/dev/null || { echo "--version failed without the window library"; fail=1; }
run --help >/dev/null || { echo "--help failed without the window library"; fail=1; }
(cd "$broken" && run --script "$script" >/dev/null) || { echo "--script failed without the window library"; fail=1; }
# A program that loads SDL at its start would fail here before reading any argument.
watched=$(run --watch "$script" 2>&1) && { echo "a watch ran with a broken window library"; fail=1; }
grep -q "cannot open the window: .*libSDL2" <<<"$watched" || { echo "a watch with a broken window library said: $watched"; fail=1; }
exit $fail
