#!/usr/bin/env python3
"""Scripts carried in links (#watch= and the base64url form of the raw DEFLATE stream of the script's text), as
--script and --watch take them in place of a file's name.

    script_link_test.py PROGRAM SCRIPTS_FOLDER WORKDIR [watch]

Each script of SCRIPTS_FOLDER that writes dumps runs once from its file and once from its link: the same status
and the same files. A table of malformed, oversized and inflating links: each refused with status 2 and its
message, by --script and (given watch: the program has the window) by --watch before any window opens.
"""
import base64
import glob
import os
import shutil
import subprocess
import sys
import zlib


def link_of(data, prefix='https://example.invalid/vinhakierukka/'):
    deflate = zlib.compressobj(9, zlib.DEFLATED, -15)
    raw = deflate.compress(data) + deflate.flush()
    return prefix + '#watch=' + base64.urlsafe_b64encode(raw).decode().rstrip('=')


def run(program, arguments, workdir):
    env = {key: value for key, value in os.environ.items() if key not in ('DISPLAY', 'WAYLAND_DISPLAY')}
    done = subprocess.run([program] + arguments, cwd=workdir, env=env, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, timeout=120)
    return done.returncode, done.stderr.decode(errors='replace').strip()


def written(folder):
    files = {}
    for name in sorted(os.listdir(folder)):
        if not name.endswith('.vks'):
            with open(os.path.join(folder, name), 'rb') as file:
                files[name] = file.read()
    return files


def main():
    program, scripts, workdir = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3]
    # A program built without the window has no --watch to try the links on.
    options = ('--script', '--watch') if 'watch' in sys.argv[4:] else ('--script',)
    shutil.rmtree(workdir, ignore_errors=True)
    os.makedirs(workdir)
    failures = []

    # The same dumps from a file and from its link.
    compared = 0
    for path in sorted(glob.glob(os.path.join(scripts, '**', '*.vks'), recursive=True)):
        with open(path, 'rb') as file:
            data = file.read()
        if b'\ndump ' not in data and b'\nshot ' not in data:
            continue
        name = os.path.splitext(os.path.basename(path))[0]
        from_file, from_link = (os.path.join(workdir, name + suffix) for suffix in ('-file', '-link'))
        os.makedirs(from_file)
        os.makedirs(from_link)
        shutil.copy(path, os.path.join(from_file, 'script.vks'))
        file_run = run(program, ['--script', 'script.vks'], from_file)
        link_run = run(program, ['--script', link_of(data)], from_link)
        if file_run[0] != link_run[0] or written(from_file) != written(from_link):
            failures.append('%s: the link gave status %d and %s, the file %d and %s' % (
                name, link_run[0], sorted(written(from_link)), file_run[0], sorted(written(from_file))))
        compared += 1 if written(from_file) else 0
    if compared < 3:
        failures.append('only %d scripts with dumps to compare' % compared)

    # Malformed links, each with the message it must give.
    valid = link_of(b'idle\n')
    bomb = link_of((b'# ' + b'x' * 1000 + b'\n') * (17 << 10))
    cases = [
        ('not base64url', '#watch=abc!', 'link: the link is not base64url after #watch='),
        ('padded', valid + '=', 'link: the link is not base64url after #watch='),
        ('a length no base64 has', '#watch=AAAAA', 'link: the link is not base64url after #watch='),
        ('empty', '#watch=', 'link: the link holds no whole raw DEFLATE stream'),
        ('not DEFLATE', '#watch=_____w', 'link: the link holds no whole raw DEFLATE stream'),
        ('cut short', valid[:-3], 'link: the link holds no whole raw DEFLATE stream'),
        ('inflating past 16 MiB', bomb, 'link: the script is larger than 16 MiB, the most a script may hold'),
        ('a bad line', link_of(b'idle\nfly away\n'), 'link:2: unknown command "fly"'),
    ]
    for name, link, expected in cases:
        for option in options:
            status, message = run(program, [option, link], workdir)
            if status != 2 or message != expected:
                failures.append('%s with %s: status %d, %r (wanted 2, %r)' % (name, option, status, message, expected))
    if len(bomb) > 100000:
        failures.append('the inflating link is %d characters, not small' % len(bomb))

    for failure in failures:
        print('FAIL:', failure)
    print('%d scripts compared, %d malformed links' % (compared, len(cases)))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
