#!/usr/bin/env bash
# The players' zip: its five files, programs that import only Windows' own libraries, and a console program that
# runs from the unzipped folder in the tests' prefix (which has no DLL of the game's).
#
#   windows_zip_test.sh ZIP WINE_COMMAND WORKDIR
set -u
zip=$1 wine_command=$2 workdir=$3
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
rm -rf "$workdir" && mkdir -p "$workdir"
unzip -q "$zip" -d "$workdir" || { echo "FAIL: cannot unzip $zip"; exit 1; }
folder=$(find "$workdir" -mindepth 1 -maxdepth 1 -type d)
listed=$(cd "$folder" && ls | sort | xargs)
[ "$listed" = "COPYING.txt LUEMINUT.txt vinhakierukka-console.exe vinhakierukka.exe" ] ||
  fail "the zip holds: $listed"
for program in vinhakierukka vinhakierukka-console; do
  imports=$(x86_64-w64-mingw32-objdump -p "$folder/$program.exe" | sed -n 's/^\s*DLL Name: //p' | sort | xargs)
  echo "$program.exe imports: $imports"
  grep -qvE '^(GDI32|KERNEL32|USER32|WINMM|msvcrt)\.dll$' < <(tr ' ' '\n' <<<"$imports") &&
    fail "$program.exe imports a library that Windows lacks: $imports"
done
subsystem() { x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^Subsystem\s*[0-9a-f]*\s*//p'; }
[ "$(subsystem "$folder/vinhakierukka.exe")" = "(Windows GUI)" ] || fail "vinhakierukka.exe is no GUI program"
[ "$(subsystem "$folder/vinhakierukka-console.exe")" = "(Windows CUI)" ] ||
  fail "vinhakierukka-console.exe is no console program"
version=$(cd "$folder" && "$wine_command" vinhakierukka-console.exe --version | tr -d '\r')
[ "$version" = "vinhakierukka $(basename "$folder" | sed 's/^vinhakierukka-//')" ] ||
  fail "the unzipped console program says: $version"
printf 'idle\ndump menu\n' >"$folder/menu.vks"
(cd "$folder" && "$wine_command" vinhakierukka-console.exe --script menu.vks) || fail "the unzipped runner failed"
[ -f "$folder/menu.txt" ] || fail "the unzipped runner wrote no dump"
grep -q $'\r' "$folder/LUEMINUT.txt" || fail "the read-me has no CRLF line ends"
[ "$failures" = 0 ] || exit 1
echo "the zip: $(du -k "$zip" | cut -f1) KB, all passed"
