#!/usr/bin/env python3
"""Lists the functions of the page's program that can be on the stack when it sleeps, for ASYNCIFY_ONLY.

    asyncify_list.py WASM_DIS PROGRAM.wasm OUT.txt SLEEPING_IMPORT...

PROGRAM.wasm is the program linked as the page's is but without ASYNCIFY, with its function names kept
(--profiling-funcs): its functions are those the ASYNCIFY pass sees, since the optimiser runs before it. A
function can sleep if it calls a sleeping import or a function that can sleep, directly or through an invoke_*
(how calls that may throw go); an indirect call can reach every function of the table with its signature. Only
those are instrumented, a quarter of the program, instead of everything behind any indirect call.
"""
import re
import subprocess
import sys

LETTERS = {'v': 'none', 'i': 'i32', 'j': 'i64', 'f': 'f32', 'd': 'f64'}


def signature(params, results):
    return '%s_=>_%s' % ('_'.join(params) or 'none', '_'.join(results) or 'none')


def unescape(name):
    return re.sub(r'\\([0-9a-f]{2})', lambda m: chr(int(m.group(1), 16)), name)


def main():
    wasm_dis, wasm, out, sleeping = sys.argv[1], sys.argv[2], sys.argv[3], set(sys.argv[4:])
    text = subprocess.run([wasm_dis, wasm], check=True, capture_output=True, text=True).stdout
    header = re.compile(r'^ \(func \$(\S+)((?: \(param \S+ \S+\))*)((?: \(result \S+\))*)', re.M)
    def types(part, kind):
        return re.findall(r'\(%s (?:\$\S+ )?(\S+?)\)' % kind, part)
    signatures, bodies = {}, {}
    starts = list(header.finditer(text))
    for number, match in enumerate(starts):
        name = match.group(1)
        signatures[name] = signature(types(match.group(2), 'param'), types(match.group(3), 'result'))
        end = starts[number + 1].start() if number + 1 < len(starts) else len(text)
        bodies[name] = text[match.end():end]
    imports = {m.group(1) for m in re.finditer(r"^ \(import \S+ \S+ \(func \$([^\s()]+)", text, re.M)}
    table = []
    for segment in re.finditer(r'^ \(elem \(i32\.const (\d+)\)((?: \$\S+)*)\)', text, re.M):
        base = int(segment.group(1))
        names = segment.group(2).split()
        table += [None] * (base + len(names) - len(table))
        for offset, name in enumerate(names):
            table[base + offset] = name[1:]
    by_signature = {}
    for name in filter(None, table):
        if name in signatures:
            by_signature.setdefault(signatures[name], set()).add(name)

    # Who each function may call: (direct callees, signatures of its indirect calls).
    calls = {}
    for name, body in bodies.items():
        direct, indirect = set(), set()
        for callee, constant in re.findall(r'\(call \$(\S+)(?:\n\s*\(i32\.const (\d+)\))?', body):
            invoke = re.fullmatch(r'invoke_([vijfd]+)', callee)
            if invoke:
                letters = invoke.group(1)
                target = table[int(constant)] if constant and int(constant) < len(table) else None
                if target:
                    direct.add(target)
                else:
                    indirect.add(signature([LETTERS[c] for c in letters[1:]], [] if letters[0] == 'v' else [LETTERS[letters[0]]]))
            else:
                direct.add(callee)
        for kind in re.findall(r'\(call_indirect (?:\$\S+ )?\(type \$(\S+)\)', body):
            indirect.add(kind)
        calls[name] = (direct, indirect)

    missing = sleeping - imports
    if missing:
        sys.exit('asyncify_list.py: no import %s in %s' % (', '.join(sorted(missing)), wasm))
    can_sleep = set(sleeping)
    changed = True
    while changed:
        changed = False
        for name, (direct, indirect) in calls.items():
            if name in can_sleep:
                continue
            if direct & can_sleep or any(by_signature.get(kind, set()) & can_sleep for kind in indirect):
                can_sleep.add(name)
                changed = True
    listed = sorted(unescape(name) for name in can_sleep - imports)
    with open(out, 'w') as file:
        file.write('\n'.join(listed) + '\n')
    print('asyncify_list.py: %d of %d functions can sleep' % (len(listed), len(bodies)), file=sys.stderr)


if __name__ == '__main__':
    main()
