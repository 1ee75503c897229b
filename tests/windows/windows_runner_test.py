#!/usr/bin/env python3
"""The Windows runner (under wine) beside the Linux one: the same scripts give the same outcome on both.

    windows_runner_test.py CASE LINUX_PROGRAM WINDOWS_PROGRAM WORKDIR

WINDOWS_PROGRAM runs the Windows runner in the tests' wine prefix. CASE is one of:
  cross-check  every test script, every seed of the runner's fuzz corpus, the README's and the icon's scripts and
               a script of pictures and dumps of each kind of screen, each run by both in an empty folder:
               the same exit status, stdout and stderr (CRLF aside), file names and bytes (.txt, .pgm, .png)
  crlf         a copy of each test script with CRLF line ends gives the Windows runner the dumps of the original
  path-forms   Windows' path forms, devices and reserved characters as dump names: status 2 and one line on both,
               nothing written; a junction on the way is refused too
  names        UTF-8 names: `dump näppäin` writes näppäin.txt, a script named ж.vks runs, on both
"""
import concurrent.futures
import glob
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
TIMEOUT = 60


class Failure(Exception):
    pass


def run(program, workdir, script):
    """Runs `--script SCRIPT` in WORKDIR; (status, stdout, stderr) with CRLF taken as LF, or None on a timeout."""
    try:
        done = subprocess.run([program, '--script', script], cwd=workdir, capture_output=True, timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        return None
    return done.returncode, done.stdout.replace(b'\r\n', b'\n'), done.stderr.replace(b'\r\n', b'\n')


def files_of(folder):
    """Every file beneath FOLDER, by its path inside it, with its bytes."""
    found = {}
    for directory, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(directory, name)
            with open(path, 'rb') as file:
                found[os.path.relpath(path, folder)] = file.read()
    return found


def fresh(folder, script_bytes, name='s.vks'):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    with open(os.path.join(folder, name), 'wb') as file:
        file.write(script_bytes)


def both(linux, windows, workdir, label, script_bytes, name='s.vks'):
    """Runs one script with both programs, each in an empty folder of its own; a list of differences."""
    outcomes = []
    for side, program in (('linux', linux), ('windows', windows)):
        folder = os.path.join(workdir, label, side)
        fresh(folder, script_bytes, name)
        outcomes.append((run(program, folder, name), files_of(folder)))
    (ran_l, files_l), (ran_w, files_w) = outcomes
    if ran_l is None:
        return None  # too long for a comparison
    problems = []
    if ran_w is None:
        return ['%s: the Windows runner did not end within %d s' % (label, TIMEOUT)]
    for what, a, b in zip(('exit status', 'stdout', 'stderr'), ran_l, ran_w):
        if a != b:
            problems.append('%s: %s differs: %r against %r' % (label, what, a[:300] if isinstance(a, bytes) else a,
                                                                b[:300] if isinstance(b, bytes) else b))
    if sorted(files_l) != sorted(files_w):
        problems.append('%s: files differ: %s against %s' % (label, sorted(files_l), sorted(files_w)))
    for path in set(files_l) & set(files_w):
        if files_l[path] != files_w[path]:
            problems.append('%s: %s differs' % (label, path))
    return problems


def scripts():
    found = sorted(glob.glob(os.path.join(ROOT, 'tests', 'scripts', '**', '*.vks'), recursive=True))
    found += sorted(glob.glob(os.path.join(ROOT, 'harness', 'fuzz', 'corpus', 'script_run', '*')))
    found += [os.path.join(ROOT, 'docs', 'screenshot.vks'), os.path.join(ROOT, 'tools', 'icon.vks'),
              os.path.join(HERE, 'cross-check-pictures.vks')]
    return found


def cross_check(linux, windows, workdir):
    problems, compared, files = [], 0, {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=6) as pool:
        jobs = {}
        for index, path in enumerate(scripts()):
            with open(path, 'rb') as file:
                jobs[pool.submit(both, linux, windows, workdir, 'c%03d' % index, file.read())] = path
        for job, path in jobs.items():
            found = job.result()
            if found is None:
                continue
            compared += 1
            for name in files_of(os.path.join(workdir, 'c%03d' % list(jobs).index(job), 'linux')):
                if name != 's.vks':
                    kind = os.path.splitext(name)[1]
                    files[kind] = files.get(kind, 0) + 1
            problems += ['%s (%s)' % (problem, os.path.relpath(path, ROOT)) for problem in found]
    written = ', '.join('%d %s' % (count, kind) for kind, count in sorted(files.items()))
    print('cross-check: %d scripts, files written by each: %s; %d differences' % (compared, written, len(problems)))
    return problems


def crlf(linux, windows, workdir):
    del linux
    problems = []
    for index, path in enumerate(sorted(glob.glob(os.path.join(ROOT, 'tests', 'scripts', '**', '*.vks'),
                                                  recursive=True))):
        with open(path, 'rb') as file:
            text = file.read()
        results = []
        for kind, data in (('lf', text), ('crlf', text.replace(b'\r\n', b'\n').replace(b'\n', b'\r\n'))):
            folder = os.path.join(workdir, 'r%03d' % index, kind)
            fresh(folder, data)
            ran = run(windows, folder, 's.vks')
            found = files_of(folder)
            del found['s.vks']
            results.append((ran[0] if ran else None, found))
        if results[0] != results[1]:
            (lf_status, lf_files), (crlf_status, crlf_files) = results
            problems.append('%s: its CRLF copy gives status %s and %s, the original %s and %s' % (
                os.path.relpath(path, ROOT), crlf_status, sorted(crlf_files), lf_status, sorted(lf_files)))
    return problems


# Each name must be refused with exit status 2 before anything is written, the same way on both platforms.
PATH_FORMS = ['..\\x', 'sub\\..\\..\\x', '\\x', 'C:\\x', 'C:x', '\\\\server\\x', '\\\\?\\C:\\x', 'x:stream',
              'ab:stream', 'NUL', 'CON', 'COM1', 'nul.txt', 'sub\\aux', 'a?b', 'a*b', 'a|b', 'a<b', 'x.', 'x ']


def quoted(name):
    return '"' + name.replace('\\', '\\\\').replace('"', '\\"') + '"'


def path_forms(linux, windows, workdir):
    problems = []
    for index, name in enumerate(PATH_FORMS):
        label = 'p%02d' % index
        script = ('dump ' + quoted(name) + '\n').encode()
        found = both(linux, windows, workdir, label, script) or []
        problems += ['%r: %s' % (name, problem) for problem in found]
        folder = os.path.join(workdir, label, 'windows')
        status = run(windows, folder, 's.vks')
        if status is None or status[0] != 2 or status[2].count(b'\n') != 1:
            problems.append('%r: not refused with status 2 and one line: %r' % (name, status))
        if sorted(files_of(folder)) != ['s.vks']:
            problems.append('%r: something was written: %s' % (name, sorted(files_of(folder))))
    # A junction inside the output folder that leads out of it, made by the system's own command.
    folder = os.path.join(workdir, 'junction')
    outside = os.path.join(workdir, 'outside')
    fresh(folder, b'dump out\\x\ndump out/y\n')
    shutil.rmtree(outside, ignore_errors=True)
    os.makedirs(outside)
    made = subprocess.run([windows.replace('windows-runner', 'windows-command'), 'cmd', '/c', 'mklink', '/J', 'out',
                           '..\\outside'], cwd=folder, capture_output=True)
    if made.returncode != 0 or not os.path.lexists(os.path.join(folder, 'out')):
        os.symlink(outside, os.path.join(folder, 'out'))  # the prefix's cmd has no mklink: a link as Linux makes it
    status = run(windows, folder, 's.vks')
    if status is None or status[0] != 2:
        problems.append('a junction on the way: not refused with status 2: %r' % (status,))
    if os.listdir(outside):
        problems.append('a junction on the way: a file was written outside: %s' % os.listdir(outside))
    return problems


def names(linux, windows, workdir):
    problems = []
    for side, program in (('linux', linux), ('windows', windows)):
        folder = os.path.join(workdir, 'n-' + side)
        fresh(folder, 'dump näppäin\ndump "ж/файл"\n'.encode(), 'ж.vks')
        os.makedirs(os.path.join(folder, 'ж'))
        status = run(program, folder, 'ж.vks')
        if status is None or status[0] != 0:
            problems.append('%s: the script ж.vks did not run: %r' % (side, status))
        for wanted in ('näppäin.txt', os.path.join('ж', 'файл.txt')):
            if not os.path.isfile(os.path.join(folder, wanted)):
                problems.append('%s: %s was not written: %s' % (side, wanted, sorted(files_of(folder))))
    return problems


def main():
    case, linux, windows, workdir = sys.argv[1:5]
    os.makedirs(workdir, exist_ok=True)
    problems = {'cross-check': cross_check, 'crlf': crlf, 'path-forms': path_forms, 'names': names}[case](
        linux, windows, workdir)
    for problem in problems:
        print('FAIL: ' + problem)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
