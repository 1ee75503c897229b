#!/usr/bin/env python3
"""The scripted runner against hostile and unlucky files: scripts it cannot or must not read, and dumps and
pictures it cannot or must not write.

    runner_files_test.py CASE PROGRAM WORKDIR [sanitized]

CASE is one of:
  hostile-inputs  a table of unreadable and hostile scripts, each with the exit status and message it must give
                  (with --watch as well, which must refuse them the same way before any window opens)
  outside-folder  dump and shot names that leave the output folder, refused
  hostile-names   a table of dump and shot names that must not be written, each refused with its status and
                  message, with nothing created and nothing changed in the folder
  full-disk       dumps and pictures on a filesystem that fills up: no partial file, no mismatched pair (a small
                  tmpfs where one can be mounted, else a limit on the size of a file)
`sanitized` says the program was built with the sanitizers, which need more memory and no address-space limit.
"""
import os
import resource
import shutil
import signal
import subprocess
import sys

MIB = 1 << 20
SKIPPED = 77


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def write(path, data):
    with open(path, 'wb') as file:
        file.write(data if isinstance(data, bytes) else data.encode())
    return path


def run(program, arguments, workdir, memory_limit=None, file_size_limit=None):
    """Runs the program without a display; returns (status, stderr bytes, peak resident memory in MiB)."""
    env = dict(os.environ)
    env.pop('DISPLAY', None)
    env.pop('WAYLAND_DISPLAY', None)

    def limits():
        if memory_limit:
            resource.setrlimit(resource.RLIMIT_AS, (memory_limit, memory_limit))
        if file_size_limit:
            # A write past the limit then fails with EFBIG instead of killing the program.
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (file_size_limit, file_size_limit))
    process = subprocess.Popen([program] + arguments, cwd=workdir, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, preexec_fn=limits)
    try:
        _, stderr = process.communicate(timeout=60)
    except subprocess.TimeoutExpired:
        process.kill()
        process.communicate()
        raise Failure('%s: did not end within 60 s' % ' '.join(arguments))
    peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss // 1024
    return process.returncode, stderr, peak


def case_hostile_inputs(program, workdir, sanitized):
    folder = os.path.join(workdir, 'a-folder')
    os.makedirs(folder)
    over_size = os.path.join(workdir, 'over-size.vks')
    with open(over_size, 'wb') as file:
        file.write(b'# ' + b'x' * (16 * MIB) + b'\n')
    # (script, exit status, the one line stderr must be); all but the expect are refused before the program
    # starts, so that --watch refuses them the same way
    cases = [
        (folder, 2, folder + ': cannot read the script file: it is a folder'),
        ('/proc/self/mem', 2, '/proc/self/mem: cannot read the script file: Input/output error'),
        ('/nonexistent/script.vks', 2, '/nonexistent/script.vks: cannot read the script file: No such file or directory'),
        # Endless input, under a memory limit: refused at the size limit, not at the end of memory.
        ('/dev/zero', 2, '/dev/zero: the script file is larger than 16 MiB, the most a script may hold'),
        (over_size, 2, over_size + ': the script file is larger than 16 MiB, the most a script may hold'),
        (write(os.path.join(workdir, 'long-line.vks'), 'idle\npress "' + 'a' * (2 * MIB) + '"\n'), 2,
         'long-line.vks:2: the line is longer than 1 MiB, the most a line may hold'),
        # What a terminal would act on is shown escaped.
        (write(os.path.join(workdir, 'escape.vks'), b'idle\n\x1b[31mred\n'), 2,
         'escape.vks:2: unknown command "\\x1B[31mred"'),
        (write(os.path.join(workdir, 'nul.vks'), b'id\x00le\n'), 2, 'nul.vks:1: unknown command "id\\x00le"'),
        (write(os.path.join(workdir, 'c1.vks'), 'idle\npress Ext:\u009b2J\n'), 2,
         'c1.vks:2: the key code must be a whole number from 0 to 255, not "\\u009B2J"'),
        (write(os.path.join(workdir, 'tab-backslash.vks'), 'expect text 1 1 "a\tb\\\\"\n'), 1,
         'tab-backslash.vks:1: expected text at row 1, column 1: "a\\tb\\\\", found "    "'),
        # A huge word is cut short.
        (write(os.path.join(workdir, 'huge-word.vks'), 'ä' * 400000 + '\n'), 2,
         'huge-word.vks:1: unknown command "' + 'ä' * 60 + '…"'),
        # Too many commands, named at the first one too many.
        (write(os.path.join(workdir, 'many.vks'), 'idle\n' * 2000001), 2,
         'many.vks:2000001: the script has more than 2000000 commands, the most it may hold'),
    ]
    # Endless input first, alone: its peak memory is that of the first child.
    resident_limit = 200 if sanitized else 100
    _, _, peak = run(program, ['--script', '/dev/zero'], workdir)
    print('peak resident memory reading /dev/zero: %d MiB' % peak)
    check(peak < resident_limit, 'reading /dev/zero took %d MiB of memory, more than %d' % (peak, resident_limit))
    memory_limit = None if sanitized else 512 * MIB
    for script, status, message in cases:
        for mode in ('--script', '--watch'):
            if mode == '--watch' and (status != 2 or script.endswith('many.vks')):
                continue  # an expect is not checked when watched; the slowest parse once is enough
            label = '%s %s' % (mode, os.path.basename(script))
            got, stderr, _ = run(program, [mode, script], workdir, memory_limit)
            if mode == '--watch' and got == 1 and b'this build has no window' in stderr:
                continue
            check(got == status, '%s: exit status %d, not %d: %r' % (label, got, status, stderr[-300:]))
            check(b'\x1b' not in stderr and b'\x00' not in stderr, '%s: raw control bytes on stderr' % label)
            text = stderr.decode('utf-8', 'replace')
            check(text.endswith(message + '\n') and text.count('\n') == 1,
                  '%s: stderr is not the one line %r: %r' % (label, message, text[-300:]))


def case_outside_folder(program, workdir):
    outside = os.path.join(workdir, 'outside')
    inside = os.path.join(workdir, 'inside')
    os.makedirs(os.path.join(inside, 'sub'))
    os.makedirs(outside)
    os.symlink(outside, os.path.join(inside, 'away'))
    os.symlink(os.path.join(inside, 'sub'), os.path.join(inside, 'near'))
    os.symlink(os.path.join(outside, 'target.txt'), os.path.join(inside, 'linked.txt'))
    write(os.path.join(outside, 'target.txt'), 'not to be touched\n')
    rule = 'names stay inside the folder the run started in'
    # (the name, the message's tail, or None where it is written)
    cases = [
        ('dump /tmp/outside-dump', 'the file /tmp/outside-dump would leave the output folder (an absolute path); '
         + rule),
        ('shot ../escaped.png', 'the file ../escaped.png would leave the output folder (a path through ..); ' + rule),
        ('dump sub/../../escaped', 'the file sub/../../escaped would leave the output folder (a path through ..); '
         + rule),
        ('shot away/escaped.png', 'cannot write the picture away/escaped.png: its folder leaves the output folder '
         'by a link'),
        ('dump away/sub/escaped', 'cannot write the dump away/sub/escaped: No such file or directory'),
        # Inside: into a folder, through a link that stays inside, and over a link, which is replaced itself.
        ('dump sub/here', None),
        ('shot near/here.png', None),
        ('dump linked', None),
    ]
    for number, (command, message) in enumerate(cases):
        script = write(os.path.join(workdir, 'case%d.vks' % number), 'idle\n' + command + '\n')
        status, stderr, _ = run(program, ['--script', script], inside)
        text = stderr.decode('utf-8', 'replace')
        if message is None:
            check(status == 0, '%s: exit status %d: %s' % (command, status, text))
        else:
            check(status == 2 and text.endswith('/case%d.vks:2: %s\n' % (number, message)) and text.count('\n') == 1,
                  '%s: exit status %d, stderr %r' % (command, status, text))
    check(sorted(os.listdir(outside)) == ['target.txt'], 'files written outside: %s' % os.listdir(outside))
    check(not os.path.exists(os.path.join(workdir, 'escaped.png')), 'a picture was written above the folder')
    with open(os.path.join(outside, 'target.txt')) as file:
        check(file.read() == 'not to be touched\n', 'a file outside was written through a link')
    check(not os.path.islink(os.path.join(inside, 'linked.txt')), 'the dump over a link went through it')
    for name in ('sub/here.txt', 'sub/here.png'):
        check(os.path.exists(os.path.join(inside, name)), name + ' was not written')


def snapshot(top):
    """Every name beneath `top` with what it holds: a file's bytes, a link's target, or a folder."""
    found = {}
    for folder, folders, files in os.walk(top):
        for name in folders + files:
            path = os.path.join(folder, name)
            if os.path.islink(path):
                found[path] = ('link', os.readlink(path))
            elif os.path.isdir(path):
                found[path] = ('folder',)
            else:
                with open(path, 'rb') as file:
                    found[path] = ('file', file.read())
    return found


def case_hostile_names(program, workdir):
    inside = os.path.join(workdir, 'inside')
    os.makedirs(os.path.join(inside, 'sub'))
    write(os.path.join(inside, '.bashrc'), 'a start-up file to keep\n')
    write(os.path.join(inside, 'sub', 'menu.txt'), 'an old dump to keep\n')
    # (the script's lines after the first idle, the exit status, the message after "SCRIPT:LINE: ")
    cases = [
        (b'dump .bash_profile\x00', 2, 'the file .bash_profile\\x00 holds a control character'),
        (b'dump sub/menu\x00x', 2, 'the file sub/menu\\x00x holds a control character'),
        (b'shot a\x00.png', 2, 'the file a\\x00.png holds a control character'),
        (b'dump a\x01b', 2, 'the file a\\x01b holds a control character'),
        (b'dump a\x1b[2Jb', 2, 'the file a\\x1B[2Jb holds a control character'),
        (b'dump a\x7fb', 2, 'the file a\\x7Fb holds a control character'),
        ('dump a\u009bb'.encode(), 2, 'the file a\\u009Bb holds a control character'),
        ('shot a\u0085.png'.encode(), 2, 'the file a\\u0085.png holds a control character'),
        (b'shot .bashrc', 2, 'the picture .bashrc does not end in .png (shot NAME.png)'),
        (b'shot sub/menu.txt', 2, 'the picture sub/menu.txt does not end in .png (shot NAME.png)'),
        (b'shot level.PNG', 2, 'the picture level.PNG does not end in .png (shot NAME.png)'),
        (b'dump sub/', 2, 'the file sub/ names a folder, not a file'),
    ]
    for number, (command, status, message) in enumerate(cases):
        script = write(os.path.join(workdir, 'case%d.vks' % number), b'idle\n' + command + b'\n')
        before = snapshot(workdir)
        got, stderr, _ = run(program, ['--script', script], inside)
        text = stderr.decode('utf-8', 'replace')
        label = repr(command)
        check(got == status and text.endswith('/case%d.vks:2: %s\n' % (number, message)) and text.count('\n') == 1,
              '%s: exit status %d, stderr %r' % (label, got, text))
        after = snapshot(workdir)
        check(after == before, '%s: the folder changed: %s' % (
            label, sorted(set(after.items()) ^ set(before.items()))))


def case_full_disk(program, workdir):
    disk = os.path.join(workdir, 'disk')
    os.makedirs(disk)
    mounted = subprocess.run(['mount', '-t', 'tmpfs', '-o', 'size=4k', 'tmpfs', disk],
                             capture_output=True).returncode == 0
    print('on ' + ('a small tmpfs' if mounted else 'a limit on the size of a file (no tmpfs could be mounted)'))
    # The graphics screen: a .pgm of 307,215 bytes and a .txt of 2,430.
    graphics = 'idle\npress Enter\nidle\n'
    try:
        # (the script's name and lines, the tmpfs size in pages or the file size limit, the files there after)
        cases = [
            ('text-dump', 'idle\ndump menu\n', 0, 0, []),
            ('shot', 'idle\nshot menu.png\n', 0, 0, []),
            ('graphics-dump', graphics + 'dump level\n', 1, 100000, []),
            # The .pgm fits, the .txt does not: neither may take its name.
            ('pair', graphics + 'dump level\n', 76, None, []),
        ]
        for name, lines, pages, size_limit, left in cases:
            if size_limit is None and not mounted:
                continue  # a limit on each file cannot let the one through and stop the other
            if mounted:
                subprocess.run(['mount', '-o', 'remount,size=%d' % max(pages * 4096, 4096), disk], check=True)
                if name == 'text-dump':  # a dump from before, which a failed one leaves as it was
                    write(os.path.join(disk, 'menu.txt'), 'old\n')
                if pages == 0:  # a full disk: filled by a file of its own
                    subprocess.run(['dd', 'if=/dev/zero', 'of=' + os.path.join(disk, 'filler')],
                                   capture_output=True)
            before = set(os.listdir(disk))
            script = write(os.path.join(workdir, name + '.vks'), lines)
            status, stderr, _ = run(program, ['--script', script], disk,
                                    file_size_limit=None if mounted else max(size_limit, 1))
            text = stderr.decode('utf-8', 'replace')
            reason = 'No space left on device' if mounted else 'File too large'
            check(status == 2 and 'cannot write the' in text and text.endswith(': %s\n' % reason),
                  '%s: exit status %d, stderr %r' % (name, status, text))
            after = set(os.listdir(disk)) - before
            check(sorted(after) == left, '%s: left behind %s' % (name, sorted(after)))
            if name == 'text-dump' and mounted:
                with open(os.path.join(disk, 'menu.txt')) as file:
                    check(file.read() == 'old\n', 'a failed dump changed the one from before')
            filler = os.path.join(disk, 'filler')
            if os.path.exists(filler):
                os.remove(filler)
    finally:
        if mounted:
            subprocess.run(['umount', disk])


def main():
    if len(sys.argv) < 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    case, program, workdir = sys.argv[1], os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3])
    sanitized = sys.argv[4:5] == ['sanitized']
    if os.path.ismount(os.path.join(workdir, 'disk')):  # left by a run that was killed
        subprocess.run(['umount', os.path.join(workdir, 'disk')])
    shutil.rmtree(workdir, ignore_errors=True)
    os.makedirs(workdir)
    try:
        if case == 'hostile-inputs':
            case_hostile_inputs(program, workdir, sanitized)
        elif case == 'outside-folder':
            case_outside_folder(program, workdir)
        elif case == 'hostile-names':
            case_hostile_names(program, workdir)
        elif case == 'full-disk':
            case_full_disk(program, workdir)
        else:
            print('runner_files_test: unknown case ' + case, file=sys.stderr)
            return 2
    except Failure as failure:
        print('FAIL: %s (see %s)' % (failure, workdir))
        return 1
    print('runner files test %s passed' % case)
    return 0


if __name__ == '__main__':
    sys.exit(main())
