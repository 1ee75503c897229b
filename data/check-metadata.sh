#!/usr/bin/env bash
# Validates the desktop entry and the software-centre data, and checks that they, the icons and the manual page
# agree on the id, the program and the version.
# Usage: check-metadata.sh DATA_DIR APP_ID VERSION
set -euo pipefail
data=$1 id=$2 version=$3
desktop=$data/$id.desktop metainfo=$data/$id.metainfo.xml
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in desktop-file-validate:desktop-file-utils appstreamcli:appstream; do
  command -v "${tool%%:*}" >/dev/null || fail "${tool%%:*} is missing (Debian package ${tool#*:})"
done

# desktop-file-validate exits 0 on mere warnings; any message is a failure here.
messages=$(desktop-file-validate "$desktop" 2>&1) || true
[ -z "$messages" ] || fail "desktop-file-validate:"$'\n'"$messages"
report=$(appstreamcli validate --no-net --pedantic --no-color "$metainfo" 2>&1) ||
  fail "appstreamcli validate rejects $metainfo:"$'\n'"$report"
# Also every note, down to the pedantic ones, is a failure.
notes=$(grep -E '^[EWIP]: ' <<<"$report" || true)
[ -z "$notes" ] || fail "appstreamcli validate:"$'\n'"$report"

entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Exec)" = vinhakierukka ] || fail "the desktop entry does not start vinhakierukka: $(entry Exec)"
[ "$(entry Icon)" = "$id" ] || fail "the desktop entry's icon is not $id: $(entry Icon)"
[ "$(entry StartupWMClass)" = "$id" ] || fail "the desktop entry's window class is not $id: $(entry StartupWMClass)"
grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo's id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "the metainfo does not launch $id.desktop"
grep -q "<binary>vinhakierukka</binary>" "$metainfo" || fail "the metainfo does not provide the binary"
newest=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1 | cut -d'"' -f2)
[ "$newest" = "$version" ] || fail "the metainfo's newest release is $newest, the program is $version"
grep -q "^\.TH VINHAKIERUKKA 6 [0-9-]* \"Vinhakierukka $version\"" "$data/vinhakierukka.6" ||
  fail "the manual page is not for version $version"
echo "desktop entry, metainfo and manual page agree on $id $version"
