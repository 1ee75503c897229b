#!/usr/bin/env bash
# Makes the icons afresh from the program's own picture and checks that the committed ones show the same pixels.
# Usage: check-icons.sh PROGRAM SOURCE_DIR SCRATCH_DIR
set -euo pipefail
program=$1 source=$2 scratch=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
rm -rf "$scratch"
"$source/tools/make-icon" "$program" "$scratch" >/dev/null || fail "tools/make-icon failed"
for made in "$scratch"/*.png; do
  committed=$source/data/icons/$(basename "$made")
  [ -f "$committed" ] || fail "$committed is missing"
  # Compare the pixels, not the files: another ImageMagick may write the same picture in other bytes.
  cmp -s <(convert "$made" rgb:-) <(convert "$committed" rgb:-) ||
    fail "$committed is out of date; run tools/make-icon and commit data/icons/"
done
echo "the icons match tools/icon.vks"
