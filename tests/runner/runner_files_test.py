#!/usr/bin/env python3
"""The scripted runner against hostile and unlucky files: scripts it cannot or must not read, and dumps and
pictures it cannot or must not write.

    runner_files_test.py CASE PROGRAM WORKDIR [sanitized]

CASE is one of:
  hostile-inputs  a table of unreadable and hostile scripts, each with the exit status and message it must give
                  (with --watch as well, which must refuse them the same way before any window opens)
  outside-folder  dump and shot names that leave the output folder or pass a link, refused
  hostile-names   a table of dump and shot names that must not be written, each refused with its status and
                  message, with nothing created and nothing changed in the folder; and --dump-at-end and --peek
                  names refused by the same rule before any window opens
  rename-race     dumps into a folder that another process swaps with a link to a folder outside, over and over
                  for two seconds: nothing lands outside, and every refusal names the link
  signals         runs ended by SIGTERM, SIGINT and SIGHUP in the middle of their dumps leave no temporary
  output-budget   runs that write past 4 GiB, or past 100,000 files, stopped at the next dump
  full-disk       dumps and pictures on a filesystem that fills up: no partial file, no mismatched pair (a small
                  tmpfs where one can be mounted, else a limit on the size of a file)
`sanitized` says the program was built with the sanitizers, which need more memory and no address-space limit.
"""
import os
import resource
import shutil
import signal
import stat
import subprocess
import sys
import time

MIB = 1 << 20
LINK = 'a link on the way, which names may not pass'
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
        # No link is followed, not even one that stays inside, nor written over.
        ('shot away/escaped.png', 'cannot write the picture away/escaped.png: ' + LINK),
        ('dump away/sub/escaped', 'cannot write the dump away/sub/escaped: ' + LINK),
        ('shot near/here.png', 'cannot write the picture near/here.png: ' + LINK),
        ('dump linked', 'cannot write the dump linked: linked.txt is a link, which names may not pass'),
        ('dump sub/missing/x', 'cannot write the dump sub/missing/x: No such file or directory'),
        # Inside: into a folder.
        ('dump sub/here', None),
        ('shot sub/./here.png', None),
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
    check(os.path.islink(os.path.join(inside, 'linked.txt')), 'the dump over a link replaced it')
    for name in ('sub/here.txt', 'sub/here.png'):
        check(os.path.exists(os.path.join(inside, name)), name + ' was not written')


def snapshot(top):
    """Every name beneath `top` with what it holds: a file's bytes, a link's target, or its kind."""
    found = {}
    for folder, folders, files in os.walk(top):
        for name in folders + files:
            path = os.path.join(folder, name)
            mode = os.lstat(path).st_mode
            if stat.S_ISLNK(mode):
                found[path] = ('link', os.readlink(path))
            elif stat.S_ISREG(mode):
                with open(path, 'rb') as file:
                    found[path] = ('file', file.read())
            else:
                found[path] = ('other', stat.S_IFMT(mode))
    return found


def case_hostile_names(program, workdir):
    inside = os.path.join(workdir, 'inside')
    os.makedirs(os.path.join(inside, 'sub'))
    write(os.path.join(inside, '.bashrc'), 'a start-up file to keep\n')
    write(os.path.join(inside, 'sub', 'menu.txt'), 'an old dump to keep\n')
    outside = os.path.join(workdir, 'outside')
    os.makedirs(outside)
    os.symlink(outside, os.path.join(inside, 'away'))
    os.symlink('sub', os.path.join(inside, 'near'))
    os.symlink('sub/menu.txt', os.path.join(inside, 'menu.txt'))
    os.makedirs(os.path.join(inside, 'pair.txt'))  # a graphics dump's partner blocked by a folder
    os.makedirs(os.path.join(inside, 'other.pgm'))
    write(os.path.join(inside, 'other.txt'), 'the partner of a blocked picture, to keep\n')
    os.mkfifo(os.path.join(inside, 'fifo.txt'))
    graphics = b'press Enter\nidle\n'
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
        (b'dump away/x', 2, 'cannot write the dump away/x: ' + LINK),
        (b'shot near/x.png', 2, 'cannot write the picture near/x.png: ' + LINK),
        (b'dump sub/../near/x', 2, 'the file sub/../near/x would leave the output folder (a path through ..); '
         'names stay inside the folder the run started in'),
        (b'dump menu', 2, 'cannot write the dump menu: menu.txt is a link, which names may not pass'),
        (b'dump fifo', 2, 'cannot write the dump fifo: fifo.txt is not a regular file'),
        (graphics + b'dump pair', 2, 'cannot write the dump pair: pair.txt is a folder'),
        (graphics + b'dump other', 2, 'cannot write the dump other: other.pgm is a folder'),
    ]
    for number, (command, status, message) in enumerate(cases):
        lines = b'idle\n' + command + b'\n'
        script = write(os.path.join(workdir, 'case%d.vks' % number), lines)
        before = snapshot(workdir)
        got, stderr, _ = run(program, ['--script', script], inside)
        text = stderr.decode('utf-8', 'replace')
        label = repr(command)
        where = '/case%d.vks:%d: ' % (number, lines.count(b'\n'))
        check(got == status and text.endswith(where + message + '\n') and text.count('\n') == 1,
              '%s: exit status %d, stderr %r' % (label, got, text))
        after = snapshot(workdir)
        check(after == before, '%s: the folder changed: %s' % (
            label, sorted(set(after.items()) ^ set(before.items()))))
    # The window's dumps by the same rule, refused before any window opens (and before a recording is made).
    leaves = ' would leave the output folder (%s); names stay inside the folder the run started in'
    options = [
        ('/tmp/elsewhere/x', 'the file /tmp/elsewhere/x' + leaves % 'an absolute path'),
        ('../x', 'the file ../x' + leaves % 'a path through ..'),
        ('missing/x', 'cannot write the dump missing/x: No such file or directory'),
        ('away/x', 'cannot write the dump away/x: ' + LINK),
        ('a\x1b]0;t\x07', 'the file a\\x1B]0;t\\x07 holds a control character'),
    ]
    for name, message in options:
        for option in ('--dump-at-end', '--peek'):
            for arguments in ([option, name], ['--record', 'session.vks', option, name]):
                before = snapshot(workdir)
                got, stderr, _ = run(program, arguments, inside)
                text = stderr.decode('utf-8', 'replace')
                check(got == 2 and text == 'vinhakierukka: %s: %s\n' % (option, message),
                      '%s: exit status %d, stderr %r' % (arguments, got, text))
                check(snapshot(workdir) == before, '%s: the folder changed' % arguments)


def case_rename_race(program, workdir):
    import ctypes
    import threading
    libc = ctypes.CDLL(None, use_errno=True)
    at_cwd, exchange = -100, 2
    inside = os.path.join(workdir, 'inside')
    outside = os.path.join(workdir, 'outside')
    os.makedirs(os.path.join(inside, 'real'))
    os.makedirs(outside)
    os.symlink(outside, os.path.join(inside, 'swap'))
    script = write(os.path.join(workdir, 'race.vks'),
                   'idle\n' + 'dump real/menu\n' * 3 + 'press Enter\nidle\n' + 'dump real/level\n' * 2)
    stop = threading.Event()
    swaps = [0]

    def swapper():
        real, swap = os.path.join(inside, 'real').encode(), os.path.join(inside, 'swap').encode()
        while not stop.is_set():
            if libc.renameat2(at_cwd, real, at_cwd, swap, exchange) != 0:
                raise OSError(ctypes.get_errno(), 'renameat2')
            swaps[0] += 1
    thread = threading.Thread(target=swapper)
    thread.start()
    runs, refused = 0, 0
    deadline = time.monotonic() + 2
    try:
        while time.monotonic() < deadline:
            status, stderr, _ = run(program, ['--script', script], inside)
            text = stderr.decode('utf-8', 'replace')
            runs += 1
            if status == 2 and text.endswith(': ' + LINK + '\n'):
                refused += 1
            else:
                check(status == 0, 'exit status %d, stderr %r' % (status, text))
    finally:
        stop.set()
        thread.join()
    print('%d runs of 5 dumps while %d swaps: %d refused at the link, %d whole' % (runs, swaps[0], refused,
                                                                                 runs - refused))
    check(swaps[0] > 1000 and runs > 2, 'the race hardly ran: %d swaps, %d runs' % (swaps[0], runs))
    inside_files = [name for folder, _, files in os.walk(inside) for name in files]
    check(runs == refused or inside_files, 'whole runs wrote nothing inside')
    check(os.listdir(outside) == [], 'written outside: %s' % os.listdir(outside)[:10])
    partial = [name for folder, _, files in os.walk(workdir) for name in files if '.partial-' in name]
    check(partial == [], 'temporaries left: %s' % partial[:10])


def case_signals(program, workdir):
    folder = os.path.join(workdir, 'out')
    os.makedirs(folder)
    script = write(os.path.join(workdir, 'many.vks'),
                   'idle\n' + 'dump menu\n' * 2000 + 'press Enter\nidle\n' + 'dump level\n' * 20000)
    env = dict(os.environ)
    env.pop('DISPLAY', None)
    ended = 0
    for number in range(30):
        sig = (signal.SIGTERM, signal.SIGINT, signal.SIGHUP)[number % 3]
        process = subprocess.Popen([program, '--script', script], cwd=folder, env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        # Into the middle of the dumps: the graphics pairs, once the first of them is there.
        deadline = time.monotonic() + 30
        while not os.path.exists(os.path.join(folder, 'level.pgm')) and process.poll() is None:
            check(time.monotonic() < deadline, 'no dump within 30 s')
            time.sleep(0.001)
        time.sleep(0.002 * (number % 7))
        process.send_signal(sig)
        _, stderr = process.communicate(timeout=60)
        if process.returncode == -sig:
            ended += 1
        else:
            check(process.returncode == 0, 'exit status %d, stderr %r' % (process.returncode, stderr[-300:]))
        left = sorted(os.listdir(folder))
        check(left == ['level.pgm', 'level.txt', 'menu.txt'], 'after %s: %s' % (signal.Signals(sig).name, left[:10]))
        os.remove(os.path.join(folder, 'level.pgm'))
        os.remove(os.path.join(folder, 'level.txt'))
    print('%d of 30 runs ended by their signal in the middle of their dumps' % ended)
    check(ended >= 20, 'only %d of 30 runs were ended by their signal' % ended)
    # An old run's leftovers under the names this run's process would pick do not stop it.
    process = subprocess.Popen(['sleep', '0'])
    process.wait()
    for pid in range(process.pid + 1, process.pid + 50):
        for number in range(3):
            write(os.path.join(folder, 'menu.txt.partial-%d-%d' % (pid, number)), 'left by a killed run\n')
    status, stderr, _ = run(program, ['--script', write(os.path.join(workdir, 'one.vks'), 'idle\ndump menu\n')],
                            folder)
    check(status == 0, 'beside old leftovers: exit status %d, stderr %r' % (status, stderr))


def case_output_budget(program, workdir):
    disk = os.path.join(workdir, 'disk')
    os.makedirs(disk)
    # Gigabytes written over one name: on a tmpfs where one can be mounted, so that no disk takes them.
    mounted = subprocess.run(['mount', '-t', 'tmpfs', '-o', 'size=16m', 'tmpfs', disk],
                             capture_output=True).returncode == 0
    limit = 'past the most a run may write (4 GiB or 100000 files)'
    try:
        # The size of each dump, from one run of each.
        pair = write(os.path.join(workdir, 'pair.vks'), 'idle\npress Enter\nidle\ndump level\n')
        text = write(os.path.join(workdir, 'text.vks'), 'idle\ndump menu\n')
        for script in (pair, text):
            status, stderr, _ = run(program, ['--script', script], disk)
            check(status == 0, '%s: exit status %d, %r' % (script, status, stderr))
        pair_bytes = sum(os.path.getsize(os.path.join(disk, name)) for name in ('level.pgm', 'level.txt'))
        text_bytes = os.path.getsize(os.path.join(disk, 'menu.txt'))
        pairs = -(-(4 << 30) // pair_bytes)  # the dumps that reach 4 GiB; the next is refused
        texts = 100000
        cases = [
            ('bytes', 'idle\npress Enter\nidle\n' + 'dump level\n' * (pairs + 5), 3 + pairs + 1,
             2 * pairs, pairs * pair_bytes),
            ('files', 'idle\n' + 'dump menu\n' * (texts + 5), 1 + texts + 1, texts, texts * text_bytes),
        ]
        for name, lines, line, files, written in cases:
            script = write(os.path.join(workdir, name + '.vks'), lines)
            started = time.monotonic()
            status, stderr, _ = run(program, ['--script', script], disk)
            message = '%s.vks:%d: the run has written %d files of %d bytes, %s\n' % (name, line, files, written, limit)
            got = stderr.decode('utf-8', 'replace')
            check(status == 2 and got.endswith('/' + message) and got.count('\n') == 1,
                  '%s: exit status %d, stderr %r, not %r' % (name, status, got, message))
            print('%s: stopped after %d files of %d bytes in %.1f s' % (name, files, written,
                                                                     time.monotonic() - started))
        check(not [name for name in os.listdir(disk) if '.partial-' in name], 'temporaries left')
    finally:
        if mounted:
            subprocess.run(['umount', disk])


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
        elif case == 'rename-race':
            case_rename_race(program, workdir)
        elif case == 'signals':
            case_signals(program, workdir)
        elif case == 'output-budget':
            case_output_budget(program, workdir)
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
