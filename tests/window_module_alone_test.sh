#!/usr/bin/env bash
# The window module holds the window alone: every function of the project that it calls beyond the window is
# the program's one copy, exported by the program under the project's names only.
#
#   window_module_alone_test.sh PROGRAM MODULE
set -u
program=$1 module=$2
fail=0
# A function of the project's defined in a file, demangled; weak ones (inline in a header, templates) may
# stand in both, as every user of a header compiles its own.
functions() { nm -C --defined-only "$1" | awk -v kinds="$2" 'index(kinds, $2) { $1 = $2 = ""; print substr($0, 3) }' |
  grep 'vk::' | sort -u; }
both=$(comm -12 <(functions "$module" tTwW) <(functions "$program" tT))
[ -z "$both" ] || { echo "compiled into both the program and the module:"; echo "$both"; fail=1; }
# The module offers its entry alone; the program exports the project's names, beside what the C++ and C
# libraries share with every program.
offered=$(nm -D --defined-only "$module" | awk '$2 ~ /[TWDBVu]/ { print $3 }' | grep -v '^_\(_bss_start\|edata\|end\)$')
[ "$offered" = vk_window_main ] || { echo "the module exports more than its entry:"; echo "$offered"; fail=1; }
ours='^_Z(T[VIS])?N[KVr]*2vk|^_ZThn[0-9]+_N[KVr]*2vk'
foreign=$(nm -D --defined-only "$program" | awk '$2 ~ /[TDR]/ { print $3 }' | grep -Ev "$ours|^_(_bss_start|edata|end)$")
[ -z "$foreign" ] || { echo "the program exports names not the project's own:"; echo "$foreign"; fail=1; }
# And the module's calls into the program are there: a module that resolves them itself would be a copy.
imported=$(nm -D --undefined-only "$module" | awk '{ print $2 }' | grep -Ec "$ours")
[ "$imported" -gt 0 ] || { echo "the module takes nothing from the program"; fail=1; }
# Each of them the program offers; one it lacks would fail only when a player opens the window.
missing=$(comm -23 <(nm -D --undefined-only "$module" | awk '{ print $2 }' | grep -E "$ours" | sort -u) \
  <(nm -D --defined-only "$program" | awk '{ print $3 }' | sort -u))
[ -z "$missing" ] || { echo "the module needs what the program does not export:"; echo "$missing"; fail=1; }
[ $fail = 0 ] && echo "the module holds the window alone; it takes $imported of the program's functions"
exit $fail
