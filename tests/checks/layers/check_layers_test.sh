#!/usr/bin/env bash
# The layer check fails on the fixture tree and names each forbidden include in it, and no allowed one.
#
#   check_layers_test.sh CHECK
set -u
here=$(cd "$(dirname "$0")" && pwd)
output=$("$1" "$here/fixture")
status=$?
if [ $status != 1 ]; then
  echo "status $status, expected 1"; exit 1
fi
diff <(printf '%s\n' "$output") "$here/expected.txt" || { echo "the check's lines differ from expected.txt"; exit 1; }
