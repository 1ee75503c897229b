#!/usr/bin/env bash
# The format check fails on a misformatted file and names it; formatted with --fix, the file passes and is what
# the project's style makes of it.
#
#   check_format_test.sh CHECK
set -u
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here/Misformatted.cpp.in" "$work/Misformatted.cpp"
output=$("$1" "$work/Misformatted.cpp")
status=$?
if [ $status != 1 ] || [ "$output" != "$work/Misformatted.cpp: differs from .clang-format (tools/check-format --fix $work/Misformatted.cpp formats it)" ]; then
  echo "a misformatted file: status $status and output:"; echo "$output"; exit 1
fi
"$1" --fix "$work/Misformatted.cpp" || { echo "--fix failed"; exit 1; }
output=$("$1" "$work/Misformatted.cpp")
status=$?
if [ $status != 0 ] || [ -n "$output" ]; then
  echo "the fixed file: status $status and output:"; echo "$output"; exit 1
fi
cmp "$work/Misformatted.cpp" "$here/Formatted.cpp.in" || { echo "the fixed file differs from Formatted.cpp.in"; exit 1; }
