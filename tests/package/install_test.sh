#!/usr/bin/env bash
# Installs the Debian package as a player would and checks what it puts in place: the program on a player's
# PATH, a window opened through the installed module on a virtual display and closed with status 0, the manual
# page, the desktop entry and the software-centre data; then purges it and finds no file of it left. Root only:
# it changes the machine's packages. A vinhakierukka installed before is left alone (the test refuses to run).
#
#   install_test.sh DEB [WORKDIR]
set -u
deb=$(realpath "$1")
id=io.github.vinhakierukka.vinhakierukka
here=$(cd "$(dirname "$0")" && pwd)
[ "$(id -u)" = 0 ] || { echo "install test: needs root"; exit 1; }
if dpkg-query -W -f='${Status}' vinhakierukka 2>/dev/null | grep -q "ok installed"; then
  echo "install test: vinhakierukka is installed already; not touching it"
  exit 1
fi
. "$here/../window/window_session.sh"
session_start "${2:-$(mktemp -d)}"
export DEBIAN_FRONTEND=noninteractive

apt-get install -y -q "$deb" >"$workdir/install.log" 2>&1 || { cat "$workdir/install.log"; exit 1; }
mapfile -t files < <(dpkg -L vinhakierukka | while read -r path; do [ -d "$path" ] || echo "$path"; done)
# A player's PATH on Debian, which has /usr/games (root's has not).
export PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games
[ "$(command -v vinhakierukka)" = /usr/games/vinhakierukka ] || fail "vinhakierukka on PATH is $(command -v vinhakierukka)"
version=$(dpkg-query -W -f='${Version}' vinhakierukka)
[ "$(vinhakierukka --version 2>&1)" = "vinhakierukka $version" ] || fail "--version says: $(vinhakierukka --version 2>&1)"
vinhakierukka --help >"$workdir/help.txt" 2>&1 && grep -q -- --script "$workdir/help.txt" ||
  fail "--help: $(head -n 3 "$workdir/help.txt")"

if start_program "$(command -v vinhakierukka)" installed; then
  module=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/vinhakierukka/vinhakierukka-window.so
  grep -q " $module\$" "/proc/$program_pid/maps" || fail "the window is not from the installed module $module"
  python3 "$here/../window/close_window.py" "$window"
  ends_within installed close 2
fi

warnings=$(MANWIDTH=80 man --warnings 6 vinhakierukka 2>&1 >"$workdir/man.txt") || fail "man 6 vinhakierukka failed"
[ -z "$warnings" ] || fail "man 6 vinhakierukka warns: $warnings"
grep -q "VINHAKIERUKKA" "$workdir/man.txt" || fail "man 6 vinhakierukka shows no page"
messages=$(desktop-file-validate "/usr/share/applications/$id.desktop" 2>&1)
[ -z "$messages" ] || fail "desktop-file-validate: $messages"
report=$(appstreamcli validate --no-net --pedantic --no-color "/usr/share/metainfo/$id.metainfo.xml" 2>&1) ||
  fail "appstreamcli validate: $report"
! grep -qE '^[EWIP]: ' <<<"$report" || fail "appstreamcli validate: $report"

apt-get purge -y -q vinhakierukka >"$workdir/purge.log" 2>&1 || fail "apt-get purge: $(tail -n 3 "$workdir/purge.log")"
left=$(for file in "${files[@]}"; do [ -e "$file" ] && echo "$file"; done)
[ -z "$left" ] || fail "left after the purge: $left"
[ ! -e "/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/vinhakierukka" ] || fail "the module's folder is left"
session_result "install test passed: ${#files[@]} files installed, run and purged"
