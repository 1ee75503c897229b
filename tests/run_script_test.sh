#!/usr/bin/env bash
# Runs one .vks script through the real program and checks its outcome.
#
#   run_script_test.sh PROGRAM SCRIPT WORKDIR
#
# The script's header comments may say what the run must give:
#   # exit: N          the exit status (default 0)
#   # stderr: TEXT     a text that stderr must contain
# The script runs in WORKDIR, so its dumps and shots land there. Each file in the folder golden/NAME/ beside
# the script (NAME being the script's name) must equal the file of the same name in WORKDIR.
# tools/update-golden BUILD_DIR SCRIPT copies them back after a reviewed change.
set -u
program=$1 script=$2 workdir=$3
rm -rf "$workdir" && mkdir -p "$workdir"
want_exit=$(sed -n 's/^# exit: *\([0-9]*\).*/\1/p' "$script" | head -n1)
want_exit=${want_exit:-0}
want_stderr=$(sed -n 's/^# stderr: *//p' "$script" | head -n1)
(cd "$workdir" && "$program" --script "$script" >stdout.log 2>stderr.log)
status=$?
fail=0
if [ "$status" != "$want_exit" ]; then
  echo "exit status $status, expected $want_exit"; fail=1
fi
if [ -n "$want_stderr" ] && ! grep -qF -- "$want_stderr" "$workdir/stderr.log"; then
  echo "stderr lacks: $want_stderr"; fail=1
fi
golden="$(dirname "$script")/golden/$(basename "$script" .vks)"
if [ -d "$golden" ]; then
  for expected in "$golden"/*; do
    actual="$workdir/$(basename "$expected")"
    if ! cmp -s "$expected" "$actual"; then
      echo "differs from its golden copy: $(basename "$expected") (see $actual)"; fail=1
    fi
  done
fi
if [ $fail != 0 ]; then
  echo "--- stderr:"; cat "$workdir/stderr.log"
fi
exit $fail
