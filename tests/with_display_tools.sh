#!/usr/bin/env bash
# Runs a test that needs a virtual display and its tools, or skips it (status 77, CTest's skip code set as
# SKIP_RETURN_CODE) with one line naming what is missing, so that a build on a machine without them still runs
# the rest.
#
#   with_display_tools.sh "TOOL..." COMMAND [ARGUMENT...]
tools=$1
shift
missing=()
for tool in $tools; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "skipped: needs ${missing[*]}"
  exit 77
fi
exec "$@"
