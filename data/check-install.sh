#!/usr/bin/env bash
# Installs the build into a scratch root and checks that exactly the expected files land in their places, that
# the installed program runs, that the icons have their sizes and that the manual page renders without warnings.
# Usage: check-install.sh BUILD_DIR APP_ID VERSION BINDIR DATADIR MANDIR WINDOW_MODULE ICON_SIZE...
# (WINDOW_MODULE: its path under the prefix, or - for a build without the window)
set -euo pipefail
build=$1 id=$2 version=$3 bindir=$4 datadir=$5 mandir=$6 module=$7
shift 7
sizes=("$@")
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v groff >/dev/null || fail "groff is missing (Debian package groff-base)"
command -v man >/dev/null || fail "man is missing (Debian package man-db)"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root prefix=/usr
DESTDIR=$root cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" ||
  { cat "$scratch/install.log" >&2; fail "cmake --install failed"; }

top=$root$prefix
expected=("$bindir/vinhakierukka" "$datadir/applications/$id.desktop" "$datadir/metainfo/$id.metainfo.xml"
          "$mandir/man6/vinhakierukka.6")
[ "$module" = - ] || expected+=("$module")
for size in "${sizes[@]}"; do expected+=("$datadir/icons/hicolor/${size}x${size}/apps/$id.png"); done
found=$(cd "$root" && find . ! -type d | sed 's|^\./||' | sort)
wanted=$(printf "${prefix#/}/%s\n" "${expected[@]}" | sort)
[ "$found" = "$wanted" ] || fail "installed files differ from the expected ones:"$'\n'"$(diff <(echo "$wanted") <(echo "$found"))"

[ -x "$top/$bindir/vinhakierukka" ] || fail "the program is not executable"
[ "$("$top/$bindir/vinhakierukka" --version)" = "vinhakierukka $version" ] || fail "the installed program's --version"
if [ "$module" != - ]; then
  # The installed program finds its window module: a watch of a missing script is refused by the module.
  watched=$("$top/$bindir/vinhakierukka" --watch "$scratch/missing.vks" 2>&1) && fail "a watch of a missing script ran"
  grep -q "cannot read the script file" <<<"$watched" || fail "the installed program's window module: $watched"
fi

for size in "${sizes[@]}"; do
  png=$top/$datadir/icons/hicolor/${size}x${size}/apps/$id.png
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  read -r signature < <(od -An -tx1 -N8 "$png" | tr -d ' ')
  [ "$signature" = 89504e470d0a1a0a ] || fail "$png is not a PNG"
  read -r width height < <(od -An -tu4 --endian=big -j16 -N8 "$png")
  [ "$width $height" = "$size $size" ] || fail "$png is ${width}x$height, not ${size}x$size"
done

page=$top/$mandir/man6/vinhakierukka.6
warnings=$(groff -man -ww -z "$page" 2>&1)
[ -z "$warnings" ] || fail "groff warns about the manual page:"$'\n'"$warnings"
rendered=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>"$scratch/man.err") || fail "man -l failed"
[ ! -s "$scratch/man.err" ] || fail "man warns about the manual page:"$'\n'"$(cat "$scratch/man.err")"
# Every option the program's help names is described in the manual.
for option in $("$top/$bindir/vinhakierukka" --help | grep -o -- '--[a-z]*' | sort -u); do
  grep -q -- "^ *$option" <<<"$rendered" || fail "the manual page does not describe $option"
done
echo "installed ${#expected[@]} files under $prefix"
