#!/usr/bin/env python3
"""Sessions played in the real window on a private virtual X display and recorded, with their replays; scripts
watched in the window; and the files these refuse.

    record_test.py CASE PROGRAM WORKDIR

CASE is one of: exact-default, exact-speed1, close-mid-game, sigterm-mid-game, sighup-mid-game, watch,
watch-early-end, watch-link, bad-files, existing-file, two-recorders, killed, display-lost, broken-pipe,
stalled-pipe, disk-full; or
`figures [MINUTES [fast]]`, which plays for MINUTES (default 2) at the default speed (or at speed 1) and prints
the recording's size.
The worm is steered by the screen the program dumps with --peek. Needs Xvfb, xdotool (and the XTest library
it brings) and python3. Everything a run writes stays in WORKDIR for a look after a failure.
"""
import ctypes
import ctypes.util
import fcntl
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
CONFIG_HOME = tempfile.mkdtemp(prefix='vk-record-config-')
WIDTH, HEIGHT = 640, 480
ARENA_TOP, ARENA_BOTTOM = 24, 402  # the rows inside the grey frame; the lives marks lie below
BROWN, APPLE = 6, 10
DEADLY = {2, 6, 7, 9}  # 7 is the frame: only reachable through the gate, so avoided like a wall
UP, RIGHT, DOWN, LEFT = 1, 2, 3, 4
STEP = {UP: (0, -1), RIGHT: (1, 0), DOWN: (0, 1), LEFT: (-1, 0)}
REVERSE = {UP: DOWN, DOWN: UP, LEFT: RIGHT, RIGHT: LEFT}
ARROW = {UP: 'Up', RIGHT: 'Right', DOWN: 'Down', LEFT: 'Left'}


SKIPPED = 77  # the exit status that tells CTest a case could not run here


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def sanitizer_environment():
    env = dict(os.environ)
    # A sanitized build must not fail on leaks inside the system's D-Bus and GL libraries, nor say so on stderr.
    lsan = 'suppressions=' + os.path.join(HERE, '..', 'window', 'lsan.supp') + ':print_suppressions=0'
    env['LSAN_OPTIONS'] = lsan + (':' + env['LSAN_OPTIONS'] if env.get('LSAN_OPTIONS') else '')
    env['ASAN_OPTIONS'] = 'fast_unwind_on_malloc=0' + (':' + env['ASAN_OPTIONS'] if env.get('ASAN_OPTIONS') else '')
    # The window's remembered choices stay with this run, never the player's.
    env['XDG_CONFIG_HOME'] = CONFIG_HOME
    return env


def die_with_parent():
    # Should this driver crash, its X server and programs do not linger.
    ctypes.CDLL(None).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


class VirtualDisplay:
    """An Xvfb of its own; it picks a free display number and tells it on a pipe. It stays up between clients
    (-noreset): a server that resets as its last client leaves refuses the next program while it does."""

    def __init__(self, workdir):
        read_end, write_end = os.pipe()
        self.log = open(os.path.join(workdir, 'xvfb.log'), 'w')
        self.process = subprocess.Popen(
            ['Xvfb', '-displayfd', str(write_end), '-screen', '0', '1280x1024x24', '-nolisten', 'tcp', '-noreset'],
            pass_fds=(write_end,), stdout=self.log, stderr=self.log, preexec_fn=die_with_parent)
        os.close(write_end)
        # The number and its line end come in two writes; closing the pipe between them kills the server.
        told = b''
        deadline = time.monotonic() + 15
        while not told.endswith(b'\n') and time.monotonic() < deadline:
            ready, _, _ = select.select([read_end], [], [], max(0, deadline - time.monotonic()))
            chunk = os.read(read_end, 32) if ready else b''
            if not chunk:
                break
            told += chunk
        os.close(read_end)
        if not told.endswith(b'\n'):
            self.close()
            raise Failure('Xvfb did not start: ' + self.last_words())
        self.name = ':' + told.decode().strip()

    def last_words(self):
        self.log.flush()
        with open(self.log.name) as log:
            return ' / '.join(line.strip() for line in log if not line.startswith('_XSERVTrans'))[-400:]

    def close(self):
        self.process.terminate()
        self.process.wait()
        self.log.close()


class XConnection:
    """Key presses through XTest on one connection, as xdotool makes them (a run of xdotool costs 10-50 ms here,
    over ten ticks at the fastest speed: too slow to steer by), and closing a window as a window manager does."""

    def __init__(self, display):
        self.x = ctypes.CDLL(ctypes.util.find_library('X11') or 'libX11.so.6')
        self.xtst = ctypes.CDLL(ctypes.util.find_library('Xtst') or 'libXtst.so.6')
        x = self.x
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XStringToKeysym.restype = ctypes.c_ulong
        x.XStringToKeysym.argtypes = [ctypes.c_char_p]
        x.XKeysymToKeycode.restype = ctypes.c_ubyte
        x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
        x.XFlush.argtypes = [ctypes.c_void_p]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.dpy = x.XOpenDisplay(display.encode())
        check(self.dpy, 'cannot open the display ' + display)
        self.codes = {}

    def press(self, name):
        code = self.codes.get(name)
        if code is None:
            code = self.codes[name] = self.x.XKeysymToKeycode(self.dpy, self.x.XStringToKeysym(name.encode()))
        self.xtst.XTestFakeKeyEvent(self.dpy, code, 1, 0)
        self.xtst.XTestFakeKeyEvent(self.dpy, code, 0, 0)
        self.x.XFlush(self.dpy)

    def close_window(self, window):
        """Sends WM_DELETE_WINDOW, as a window manager's close button does (Xvfb has no window manager)."""
        class ClientMessage(ctypes.Structure):
            _fields_ = [('type', ctypes.c_int), ('serial', ctypes.c_ulong), ('send_event', ctypes.c_int),
                        ('display', ctypes.c_void_p), ('window', ctypes.c_ulong), ('message_type', ctypes.c_ulong),
                        ('format', ctypes.c_int), ('data', ctypes.c_long * 5)]

        class Event(ctypes.Union):
            _fields_ = [('xclient', ClientMessage), ('pad', ctypes.c_long * 24)]
        event = Event()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = int(window)
        event.xclient.message_type = self.x.XInternAtom(self.dpy, b'WM_PROTOCOLS', 0)
        event.xclient.format = 32
        event.xclient.data[0] = self.x.XInternAtom(self.dpy, b'WM_DELETE_WINDOW', 0)
        self.x.XSendEvent(self.dpy, event.xclient.window, 0, 0, ctypes.byref(event))
        self.x.XFlush(self.dpy)

    def close(self):
        self.x.XCloseDisplay(self.dpy)


class Screen:
    """One dump of the screen: the text rows, and on the graphics screen its pixels' palette numbers."""

    def __init__(self, lines, pixels):
        self.graphics = len(lines) < 77
        self.lines = lines
        self.pixels = pixels

    def row(self, number):
        return self.lines[number - 1] if number <= len(self.lines) else ''

    def pixel(self, x, y):
        if 0 <= x < WIDTH and 0 <= y < HEIGHT:
            return self.pixels[y * WIDTH + x]
        return 9

    def state(self):
        if not self.graphics:
            if 'Vinhakierukka' in self.row(1):
                return 'menu'
            return 'speed' if 'Nopeuden säätö' in self.row(1) else 'text'
        if '- Loppu -' in self.row(11):
            return 'gameover'
        if 'Omenia' not in self.row(28):
            return 'levelstart' if 'Kenttä' in self.row(14) else 'graphics'
        if self.pixels is None or not any(self.pixels[y * WIDTH + 48:y * WIDTH + 336].count(15) for y in range(16)):
            return 'play'
        # The text grid keeps the last message written over the band; the band's pixels tell if one shows now.
        return 'prompt' if 'Haluatko' in self.row(1) else 'paused'

    def status(self):
        """(slowdowns left, apples eaten, level) from the status line."""
        line = self.row(28)
        numbers = [re.search(pattern, line) for pattern in
                   (r'jäljellä:\s*(-?\d+)', r'kerätty:\s*(-?\d+)', r'Kenttä:\s*(-?\d+)')]
        return tuple(int(match.group(1)) if match else None for match in numbers)

    def find(self, colour, top=ARENA_TOP, bottom=ARENA_BOTTOM):
        """The pixels of a colour between two rows."""
        found = []
        needle = bytes([colour])
        start, end = top * WIDTH, bottom * WIDTH
        index = self.pixels.find(needle, start, end)
        while index >= 0:
            found.append((index % WIDTH, index // WIDTH))
            index = self.pixels.find(needle, index + 1, end)
        return found


def read_pgm(path):
    with open(path, 'rb') as file:
        data = file.read()
    match = re.match(rb'P5\s+(\d+)\s+(\d+)\s+(\d+)\s', data)
    check(match and int(match.group(1)) == WIDTH and int(match.group(2)) == HEIGHT, path + ' is not a 640x480 PGM')
    return data[match.end():]


def read_dump(name):
    with open(name + '.txt', encoding='utf-8') as file:
        lines = file.read().split('\n')
    pixels = read_pgm(name + '.pgm') if len(lines) < 77 and os.path.exists(name + '.pgm') else None
    return Screen(lines, pixels)


class Program:
    """The program started in the window, its window found and focused."""

    def __init__(self, program, args, workdir, display, name, locale=None):
        self.workdir = workdir
        self.display = display
        self.name = name
        env = sanitizer_environment()
        if locale:
            env['LC_ALL'] = locale
        env['DISPLAY'] = display.name
        env.pop('WAYLAND_DISPLAY', None)
        self.env = env
        self.stdout = open(os.path.join(workdir, name + '.out'), 'w')
        self.stderr_path = os.path.join(workdir, name + '.err')
        self.stderr = open(self.stderr_path, 'w')
        self.started = time.monotonic()
        self.process = subprocess.Popen([program] + args, cwd=workdir, env=env, stdout=self.stdout,
                                        stderr=self.stderr, preexec_fn=die_with_parent)
        self.window = None
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline and self.process.poll() is None:
            # The title may say more after the name (what is watched, a hold).
            found = self.xdotool('search', '--onlyvisible', '--name', '^Vinhakierukka( |$)').split()
            if found:
                self.window = found[0]
                break
            time.sleep(0.1)
        if not self.window:
            reachable = subprocess.run(['xdotool', 'getmouselocation'], env=self.env, capture_output=True)
            ended = display.process.poll()
            server = 'running' if ended is None else 'ended with status %d: %s' % (ended, display.last_words())
            server += ', reachable' if reachable.returncode == 0 else ', unreachable'
            raise Failure('%s: no window appeared (the X server on %s: %s): %s' % (
                name, display.name, server, self.errors()))
        self.xdotool('windowfocus', '--sync', self.window)
        self.keys = XConnection(display.name)

    def xdotool(self, *args):
        return subprocess.run(['xdotool'] + list(args), env=self.env, capture_output=True, text=True).stdout

    def key(self, *names):
        for name in names:
            self.xdotool('key', name)
            time.sleep(0.05)

    def type(self, text):
        self.xdotool('type', '--delay', '50', text)

    def title(self):
        return self.xdotool('getwindowname', self.window).strip()

    def title_comes(self, part, timeout=30):
        """Waits until the window's title holds PART; True if it came."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline and self.process.poll() is None:
            if part in self.title():
                return True
            time.sleep(0.05)
        return False

    def close_window(self):
        self.keys.close_window(self.window)

    def errors(self):
        if not self.stderr.closed:
            self.stderr.flush()
        with open(self.stderr_path) as file:
            return file.read()

    def wait(self, what, timeout=30):
        """Waits for the program to end after WHAT; returns its exit status."""
        try:
            status = self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            raise Failure(self.name + ': the program did not end after ' + what)
        self.finish()
        return status

    def finish(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        if self.keys:
            self.keys.close()
            self.keys = None
        self.stdout.close()
        self.stderr.close()


class Died(Exception):
    """The worm died (or the game ended) while the driver waited for something else."""


class Player:
    """Plays by the --peek dump: finds the head (the newest brown pixel) and the apple, and steers towards the
    apple, one axis after the other, away from walls, obstacles and its own body."""

    def __init__(self, program, peek):
        self.program = program
        self.peek = peek
        self.stamp = None
        self.screen = None
        self.ticks = 0
        self.new_run()

    def new_run(self):
        self.head = None
        self.brown = set()
        self.direction = RIGHT
        self.pending = None  # a turn sent and not yet seen
        self.pending_since = 0
        self.rate = []  # (time, ticks) for the pixels per second

    def poll(self):
        """Reads the newest dump if there is one since the last; True when it did."""
        try:
            info = os.stat(self.peek + '.txt')
            stamp = (info.st_ino, info.st_mtime_ns, info.st_size)
            if stamp == self.stamp:
                return False
            screen = read_dump(self.peek)
        except (OSError, Failure, UnicodeDecodeError):
            return False  # before the first dump, or between a dump's two renames
        self.stamp = stamp
        self.screen = screen
        return True

    def refresh(self, timeout=20):
        """Waits for a new dump (ticks make one each; a screen waiting for a key makes one); returns its state."""
        deadline = time.monotonic() + timeout
        while not self.poll():
            if self.program.process.poll() is not None:
                raise Failure(self.program.name + ': the program ended: ' + self.program.errors())
            if time.monotonic() > deadline:
                raise Failure(self.program.name + ': the screen did not change for %d s' % timeout)
            time.sleep(0.0005)
        return self.screen.state()

    def wait_for(self, states, timeout=20, dying_ends=True, until=None):
        """Follows the screen until it is in one of STATES (and UNTIL(screen) holds); raises Died when a level
        starts again or the game ends instead."""
        deadline = time.monotonic() + timeout
        fresh = self.poll()
        while True:
            state = self.screen.state() if self.screen else None
            if state in states and (until is None or until(self.screen)):
                return state
            if fresh:
                if state in ('levelstart', 'gameover') and dying_ends:
                    raise Died()
                if state == 'play':
                    self.locate()  # no steering: a key sent now could end the pause or prompt waited for
                else:
                    self.act(state)
            if time.monotonic() > deadline:
                raise Failure('%s: the screen did not reach %s (it shows %s)' % (self.program.name, states, state))
            if self.program.process.poll() is not None:
                raise Failure(self.program.name + ': the program ended: ' + self.program.errors())
            fresh = self.poll()
            if not fresh:
                time.sleep(0.0005)

    def act(self, state, seek=True):
        """Plays on the screen just read: steers, or leaves a level start or the game-over screen with a key."""
        if state == 'play':
            self.steer(seek)
        elif state in ('levelstart', 'gameover'):
            time.sleep(0.2)
            self.new_run()
            self.program.keys.press('space')

    def play_ticks(self, count, seek=True):
        """Plays COUNT ticks (that many new dumps of play)."""
        seen = 0
        while seen < count:
            state = self.refresh()
            if state in ('levelstart', 'gameover'):
                raise Died()
            if state == 'play':
                seen += 1
                self.act(state, seek)

    def eat_apple(self, timeout):
        """Plays until the status line counts an apple eaten in this attempt, through deaths and new games."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            state = self.refresh()
            if state == 'play' and (self.screen.status()[1] or 0) >= 1:
                return
            self.act(state)
            if state == 'menu':
                self.program.keys.press('Return')  # the game ended: play another
        raise Failure('%s: no apple eaten in %d s' % (self.program.name, timeout))

    def locate(self):
        """Updates the head and the direction from the brown pixels that are new since the last dump."""
        brown = set(self.screen.find(BROWN))
        new = brown - self.brown
        self.brown = brown
        if not new:
            return
        if self.head is None:
            drawn = max(brown)  # a run starts heading right
        else:
            hx, hy = self.head
            drawn = max(new, key=lambda p: abs(p[0] - hx) + abs(p[1] - hy))
        self.ticks += 1
        self.rate.append((time.monotonic(), self.ticks))
        self.rate = self.rate[-40:]
        behind = [d for d, (dx, dy) in STEP.items() if (drawn[0] - dx, drawn[1] - dy) in brown]
        if len(behind) > 1:
            behind = [d for d in behind if (drawn[0] - STEP[d][0], drawn[1] - STEP[d][1]) in new] or behind
        if len(behind) == 1:
            self.direction = behind[0]
        self.head = drawn

    def pixels_per_second(self):
        if len(self.rate) < 2 or self.rate[-1][0] <= self.rate[0][0]:
            return 35.0
        return (self.rate[-1][1] - self.rate[0][1]) / (self.rate[-1][0] - self.rate[0][0])

    def free(self, position, direction, limit):
        """How many pixels the head can go from POSITION in DIRECTION before it meets something deadly."""
        x, y = position
        dx, dy = STEP[direction]
        for distance in range(limit):
            if self.screen.pixel(x + dx * distance, y + dy * distance) in DEADLY:
                return distance
        return limit

    def turn(self):
        """Turns to the side with more room, once a turn on its way has been seen."""
        for _ in range(20):
            if self.pending is None:
                break
            self.play_ticks(1)
        sides = (UP, DOWN) if self.direction in (LEFT, RIGHT) else (LEFT, RIGHT)
        dx, dy = STEP[self.direction]
        position = (self.head[0] + dx, self.head[1] + dy)
        side = max(sides, key=lambda d: self.free(position, d, 200))
        self.program.keys.press(ARROW[side])
        self.pending = side
        self.pending_since = time.monotonic()

    def steer(self, seek=True):
        self.locate()
        if self.head is None:
            return
        if self.pending is not None:
            if self.direction == self.pending or time.monotonic() - self.pending_since > 0.3:
                self.pending = None
            else:
                return
        dx, dy = STEP[self.direction]
        # The pixel drawn last is behind the head: the head has already moved one on.
        position = (self.head[0] + dx, self.head[1] + dy)
        # A key reaches the program a few milliseconds after the dump it answers; at 4 ms a tick that is a pixel
        # or two.
        lead = 1 + int(self.pixels_per_second() * 0.006)
        want = self.direction
        apples = self.screen.find(APPLE) if seek else []
        if apples:
            xs = [p[0] for p in apples]
            ys = [p[1] for p in apples]
            target = ((min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2)
            horizontal = self.direction in (LEFT, RIGHT)
            along = (target[0] - position[0]) * dx if horizontal else (target[1] - position[1]) * dy
            across = target[1] - position[1] if horizontal else target[0] - position[0]
            if along <= lead and abs(across) > 3:
                if horizontal:
                    want = DOWN if across > 0 else UP
                else:
                    want = RIGHT if across > 0 else LEFT
            elif along < -3:
                want = None  # passed it on its own line: turn either way
        margin = lead + 6
        choices = [d for d in (UP, RIGHT, DOWN, LEFT) if d != REVERSE[self.direction]]
        room = {d: self.free(position, d, 80) for d in choices}
        if want is None or room[want] <= margin:
            want = max(choices, key=lambda d: (room[d], d == self.direction))
        if want != self.direction:
            self.program.keys.press(ARROW[want])
            self.pending = want
            self.pending_since = time.monotonic()


# --- The cases.

def replay(program, workdir, script_lines, name, dumps_before=None):
    """Runs the recording with a dump appended (and more dumps inserted before given lines); returns the status."""
    lines = list(script_lines)
    for index, dump in sorted((dumps_before or {}).items(), reverse=True):
        lines.insert(index, 'dump ' + dump)
    lines.append('dump ' + name)
    path = os.path.join(workdir, name + '.vks')
    with open(path, 'w') as file:
        file.write('\n'.join(lines) + '\n')
    result = subprocess.run([program, '--script', path], cwd=workdir, env=sanitizer_environment(),
                            capture_output=True, text=True)
    check(result.returncode == 0, 'the replay %s gave status %d: %s' % (path, result.returncode, result.stderr))
    return result


def same_files(first, second):
    with open(first, 'rb') as a, open(second, 'rb') as b:
        return a.read() == b.read()


def check_replay_matches(program, workdir, recording, end='end'):
    with open(os.path.join(workdir, recording)) as file:
        lines = file.read().splitlines()
    replay(program, workdir, lines, 'replay')
    for suffix in ('.txt', '.pgm'):
        ended = os.path.join(workdir, end + suffix)
        replayed = os.path.join(workdir, 'replay' + suffix)
        check(os.path.exists(ended) == os.path.exists(replayed), 'only one of %s and %s exists' % (ended, replayed))
        if os.path.exists(ended):
            check(same_files(ended, replayed), '%s and %s differ' % (ended, replayed))
    return lines


def start_recording(args, workdir, display):
    program = Program(args.program, ['--record', 'session.vks', '--peek', 'peek', '--dump-at-end', 'end'],
                      workdir, display, 'session')
    return program, Player(program, os.path.join(workdir, 'peek'))


def case_exact(args, workdir, display, fast):
    program, player = start_recording(args, workdir, display)
    try:
        player.wait_for({'menu'})
        # The speed screen: with a rejected entry and the default again, or with the fastest speed.
        program.key('Down', 'Down', 'Down', 'Up', 'Down', 'Down', 'Return')
        player.wait_for({'speed'})
        entries = ['1'] if fast else ['11', '10']
        for entry in entries:
            program.key('Return')
            program.type(entry)
            program.key('Return')
        shown = '1' if fast else '10'
        label = ' Nopeus on tällä hetkellä: ' + shown
        player.wait_for({'speed'}, until=lambda screen: screen.row(3).rstrip() == label)
        program.key('Escape')
        player.wait_for({'menu'})
        program.key('Down', 'Up', 'Return')
        player.wait_for({'levelstart'})
        program.key('space')
        # The first game: steer to an apple; then slow down, pause, and quit with E first and K later. A death on
        # the way takes the apple back, so everything from the apple on is done again.
        while True:
            player.eat_apple(120)
            try:
                player.play_ticks(3)
                program.keys.press('h')
                # Turns of its own, in case the apple lay straight ahead.
                for _ in range(2):
                    player.play_ticks(5)
                    player.turn()
                player.play_ticks(5)
                program.keys.press('p')
                player.wait_for({'paused'})
                time.sleep(0.3)
                program.keys.press('space')
                player.wait_for({'play'})
                player.play_ticks(10, seek=False)
                program.keys.press('Escape')
                player.wait_for({'prompt'})
                time.sleep(0.2)
                program.keys.press('e')
                player.wait_for({'play'})
                player.play_ticks(15, seek=False)
                program.keys.press('Escape')
                player.wait_for({'prompt'})
                if (player.screen.status()[1] or 0) < 1:
                    program.keys.press('e')  # died meanwhile? then the apple is gone: go on playing
                    continue
                program.keys.press('k')
                player.wait_for({'gameover'})
                break
            except Died:
                player.act(player.screen.state())
        time.sleep(0.3)
        program.keys.press('space')
        player.wait_for({'menu'}, dying_ends=False)
        # The second game, closed while its ticks run.
        program.key('Return')
        player.wait_for({'levelstart'})
        program.key('space')
        try:
            player.play_ticks(40)
        except Died:
            pass
        program.close_window()
        status = program.wait('closing the window')
    finally:
        program.finish()
    check(status == 0, 'closing the window: exit status %d: %s' % (status, program.errors()))
    check(program.errors() == '', 'the session wrote on stderr: ' + program.errors())
    lines = check_replay_matches(args.program, workdir, 'session.vks')
    # The recording holds what was played; the replay at the final quit prompt shows the apple eaten.
    for wanted in ('press "h"', 'press "p"', 'press "e"', 'press "k"', 'press "1"'):
        check(wanted in lines, 'the recording has no ' + wanted)
    played = lines[next(i for i, line in enumerate(lines) if line.startswith('ticks ')):]
    check(sum(line in ('press Left', 'press Up', 'press Down', 'press Right') for line in played) >= 2,
          'the recording has fewer than two turns in play')
    check(lines.count('press Esc') >= 3, 'the recording has fewer than three Esc keys')
    quit_line = lines.index('press "k"')
    replay(args.program, workdir, lines, 'replay-k', {quit_line: 'at-quit'})
    eaten = read_dump(os.path.join(workdir, 'at-quit')).status()[1]
    check(eaten is not None and eaten >= 1, 'the replay at the quit prompt shows %s apples eaten' % eaten)
    print('%s: %d lines, %d bytes; %d apple(s) at the quit' %
          ('speed 1' if fast else 'default speed', len(lines), os.path.getsize(os.path.join(workdir, 'session.vks')),
           eaten))


def case_cut_short(args, workdir, display, how):
    """A session ended by HOW (closing the window, SIGTERM, or SIGHUP as from a closed terminal) while ticks run,
    and while a game waits for a key."""
    for moment in ('ticking', 'waiting'):
        folder = os.path.join(workdir, moment)
        os.makedirs(folder)
        program, player = start_recording(args, folder, display)
        try:
            player.wait_for({'menu'})
            program.key('Return')
            player.wait_for({'levelstart'})
            program.key('space')
            player.play_ticks(8, seek=False)
            program.keys.press('Up')
            player.play_ticks(8, seek=False)
            program.keys.press('Right')
            player.play_ticks(10, seek=False)
            if moment == 'waiting' and how == 'close':  # at the game-over screen's wait for a key
                program.keys.press('Escape')
                player.wait_for({'prompt'})
                program.keys.press('k')
                player.wait_for({'gameover'})
                time.sleep(1)
            elif moment == 'waiting':  # at the quit prompt, which polls for a key
                program.keys.press('Escape')
                player.wait_for({'prompt'})
                time.sleep(1)
            if how == 'close':
                program.close_window()
            else:
                program.process.send_signal(signal.SIGTERM if how == 'SIGTERM' else signal.SIGHUP)
            status = program.wait(how)
        finally:
            program.finish()
        check(status == 0, '%s %s: exit status %d: %s' % (how, moment, status, program.errors()))
        lines = check_replay_matches(args.program, folder, 'session.vks')
        if moment == 'ticking':
            check(lines[-1].startswith('ticks '), 'a recording cut short while ticking ends with: ' + lines[-1])
        else:
            # It ends at the wait, and keeps how long the window showed it, for watching.
            held = re.fullmatch(r'wait (\d+\.\d+)', lines[-1])
            check(lines[-2] == 'idle' and held and float(held.group(1)) >= 0.9,
                  'a recording cut short while waiting for a key ends with: ' + ' / '.join(lines[-2:]))


def watch(args, workdir, display, name, script, during=None, locale=None):
    """Watches SCRIPT; DURING(program) acts on the window. Returns (status, seconds from start to end)."""
    path = os.path.join(workdir, name + '.vks')
    with open(path, 'w') as file:
        file.write(script)
    program = Program(args.program, ['--watch', path], workdir, display, name, locale)
    try:
        if during:
            during(program)
        status = program.wait('the showing', 90)
    finally:
        program.finish()
    return status, time.monotonic() - program.started


def case_watch(args, workdir, display):
    game = 'idle\npress Enter\nidle\npress Space\nclock 10:00:00.00 +3\n'
    can_shoot = shutil.which('import')
    # The title names the file; at the script's end, after about its ticks (60 at 30 ms) and its wait, the last
    # picture stays until a key.
    held = [os.path.join(workdir, shot) for shot in ('end-1.ppm', 'end-2.ppm')]
    timing = {}

    def to_the_end(program):
        named = 'Vinhakierukka - katsotaan ' + os.path.join(workdir, 'to-the-end-\u00e4.vks')
        check(program.title_comes(named, 5) and program.title() == named,
              'the title does not name the watched file: ' + program.title())
        check(program.title_comes('(loppu: mik\u00e4 tahansa n\u00e4pp\u00e4in sulkee)'), 'the title does not tell the end: ' + program.title())
        timing['end'] = time.monotonic() - program.started
        for still in held:
            if can_shoot:
                subprocess.run(['import', '-window', program.window, still], env=program.env)
            time.sleep(1)
        check(program.process.poll() is None, 'the window closed at the script\'s end without a key')
        program.key('x')
    # The file's name beyond ASCII, as a Finnish player's may be, named right even in the plain C locale.
    status, seconds = watch(args, workdir, display, 'to-the-end-\u00e4', game + 'ticks 60\nwait 1\n', to_the_end, 'C')
    check(status == 0, 'watching to the end: exit status %d' % status)
    check(timing['end'] >= 2.5, 'watching 60 ticks and a 1 s wait took only %.2f s' % timing['end'])
    check(timing['end'] < 30, 'watching 60 ticks and a 1 s wait took %.2f s' % timing['end'])
    if can_shoot:
        check(all(os.path.exists(s) for s in held) and same_files(*held), 'the last picture did not stay')
        brightest = subprocess.run(['convert', held[0], '-format', '%[fx:maxima]', 'info:'], capture_output=True,
                                   text=True).stdout.strip()
        check(brightest not in ('', '0'), 'the held last picture is black')

    # The close button also ends the held last picture.
    def close_at_end(program):
        check(program.title_comes('(loppu'), 'the title does not tell the end: ' + program.title())
        program.close_window()
    status, _ = watch(args, workdir, display, 'closed-at-end', game + 'ticks 5\n', close_at_end)
    check(status == 0, 'closing the held last picture: exit status %d' % status)

    # Esc ends a long showing early.
    def escape(program):
        time.sleep(1)
        program.key('Escape')
    status, seconds = watch(args, workdir, display, 'escape', game + 'ticks 10\nwait 120\n', escape)
    check(status == 0, 'Esc in the showing: exit status %d' % status)
    check(seconds < 60, 'Esc did not end the showing early (%.1f s)' % seconds)

    # Space pauses: the picture stands still, and the showing lasts the pause longer.
    stills = [os.path.join(workdir, shot) for shot in ('paused-1.ppm', 'paused-2.ppm')]  # PPM: no time stamps

    def pause(program):
        time.sleep(0.6)
        program.key('space')
        check(program.title_comes('(tauko: v\u00e4lily\u00f6nti jatkaa)', 5), 'the title does not say paused: ' + program.title())
        for still in stills:
            if can_shoot:
                subprocess.run(['import', '-window', program.window, still], env=program.env)
            time.sleep(1)
        time.sleep(0.8)
        program.key('space')
        check(program.title_comes('(loppu'), 'the showing did not go on to its end: ' + program.title())
        program.key('Escape')
    status, seconds = watch(args, workdir, display, 'pause', game + 'ticks 60\n', pause)
    check(status == 0, 'pausing the showing: exit status %d' % status)
    check(seconds >= 1.8 + 2.5, 'a showing of 60 ticks paused for about 3 s took only %.2f s' % seconds)
    if can_shoot:
        check(all(os.path.exists(s) for s in stills) and same_files(*stills), 'the paused picture changed')


def case_watch_link(args, workdir, display):
    """A script watched from its link ends on the same picture as from its file, and the title names the link."""
    if not shutil.which('import'):
        return SKIPPED
    import base64
    import zlib
    script = 'idle\npress Enter\nidle\npress Space\nclock 10:00:00.00 +3\nticks 30\npress Up\nticks 20\n'
    deflate = zlib.compressobj(9, zlib.DEFLATED, -15)
    raw = deflate.compress(script.encode()) + deflate.flush()
    link = 'https://example.invalid/vinhakierukka/#watch=' + base64.urlsafe_b64encode(raw).decode().rstrip('=')
    path = os.path.join(workdir, 'from-file.vks')
    with open(path, 'w') as file:
        file.write(script)
    shots = []
    for name, source in (('from-file', path), ('from-link', link)):
        program = Program(args.program, ['--watch', source], workdir, display, name)
        try:
            shown = 'Vinhakierukka - katsotaan ' + (path if source == path else 'link')
            check(program.title_comes(shown, 5), 'the title does not name what is watched: ' + program.title())
            check(program.title_comes('(loppu'), 'the showing did not come to its end: ' + program.title())
            shot = os.path.join(workdir, name + '.ppm')
            subprocess.run(['import', '-window', program.window, shot], env=program.env)
            shots.append(shot)
            program.key('x')
            check(program.wait('the showing', 30) == 0, name + ': the showing did not end with status 0')
        finally:
            program.finish()
    check(same_files(*shots), 'the link ended on another picture than the file')


def case_watch_early_end(args, workdir, display):
    """A script that waits before it first lets the program run ends cleanly from that wait, by each way out; its
    file's name, control characters and all, shows escaped in the title."""
    path = os.path.join(workdir, 'a\033]0;pwn\007b.vks')
    with open(path, 'w') as file:
        file.write('wait 5\nidle\n')
    shown = 'Vinhakierukka - katsotaan ' + os.path.join(workdir, 'a\\x1B]0;pwn\\x07b.vks')
    for way in ('Escape', 'close', 'SIGTERM'):
        program = Program(args.program, ['--watch', path], workdir, display, 'early-' + way)
        try:
            check(program.title_comes(shown, 5) and program.title() == shown,
                  'the title does not show the name escaped: %r' % program.title())
            ended = time.monotonic()
            if way == 'Escape':
                program.key('Escape')
            elif way == 'close':
                program.close_window()
            else:
                program.process.send_signal(signal.SIGTERM)
            status = program.wait(way, 10)
            ended = time.monotonic() - ended
        finally:
            program.finish()
        check(status == 0 and program.errors() == '', '%s in the first wait: exit status %d: %s' % (
            way, status, program.errors()))
        check(ended < 2, '%s in the first wait: the showing ended %.1f s later' % (way, ended))


def run_alone(program, args, display=None):
    env = sanitizer_environment()
    env.pop('WAYLAND_DISPLAY', None)
    if display:
        env['DISPLAY'] = display.name
    else:
        env.pop('DISPLAY', None)
    return subprocess.run([program] + args, env=env, capture_output=True, text=True, timeout=60)


def case_bad_files(args, workdir, display):
    not_a_folder = os.path.join(workdir, 'a-file')
    open(not_a_folder, 'w').close()
    bad_script = os.path.join(workdir, 'bad-line.vks')
    with open(bad_script, 'w') as file:
        file.write('idle\npress Enter\nfrobnicate 3\n')
    stuck_script = os.path.join(workdir, 'stuck.vks')
    with open(stuck_script, 'w') as file:
        file.write('idle\nticks 5\n')
    lonely_pipe = os.path.join(workdir, 'no-reader.fifo')
    os.mkfifo(lonely_pipe)
    # (arguments, the message's start, whether the window may open first)
    cases = [
        (['--record', '/nonexistent-folder/session.vks'],
         'vinhakierukka: cannot create the recording /nonexistent-folder/session.vks: No such file or directory',
         False),
        (['--record', not_a_folder + '/session.vks'], 'vinhakierukka: cannot create the recording ' + not_a_folder,
         False),
        (['--record', workdir], 'vinhakierukka: cannot create the recording ' + workdir + ': Is a directory', False),
        # Refused at once rather than waiting for ever for a reader.
        (['--record', lonely_pipe], 'vinhakierukka: cannot write the recording %s: the pipe has no reader' % lonely_pipe,
         False),
        (['--replace'], 'vinhakierukka: --replace goes with --record', False),
        (['--script', bad_script, '--replace'], 'vinhakierukka: --replace goes with --record', False),
        (['--watch', bad_script], None, False),
        (['--watch', stuck_script], None, True),
    ]
    for arguments, message, opens_window in cases:
        if message is None:  # the runner's own message, as --script gives it
            scripted = run_alone(args.program, ['--script', arguments[1]])
            check(scripted.returncode == 2, '--script %s: status %d' % (arguments[1], scripted.returncode))
            message = scripted.stderr.rstrip('\n')
            check(re.search(r'\.vks:\d+: ', message), '--script %s says: %s' % (arguments[1], message))
        # Refused before the window opens, so refused the same way with no display at all.
        displays = [display] if opens_window else [display, None]
        for where in displays:
            result = run_alone(args.program, arguments, where)
            label = ' '.join(arguments) + ('' if where else ' (no display)')
            check(result.returncode == 2, '%s: exit status %d, not 2: %s' % (label, result.returncode, result.stderr))
            # A bad command line is followed by the usage.
            said = result.stderr.split('\n', 1)
            check(said[0].startswith(message) and (said[1] == '' or said[1].startswith('usage: ')),
                  '%s: stderr is not the one line "%s": %s' % (label, message, result.stderr))


def case_existing_file(args, workdir, display):
    """An existing file is never lost to --record: refused without --replace, untouched when the window cannot
    open, replaced only once a session is under way."""
    existing = os.path.join(workdir, 'existing.vks')
    shutil.copy(os.path.join(HERE, '..', '..', 'docs', 'screenshot.vks'), existing)
    with open(existing, 'rb') as file:
        before = file.read()
    refusal = 'vinhakierukka: the recording %s exists already; give --replace to write over it\n' % existing
    for where in (display, None):
        result = run_alone(args.program, ['--record', existing], where)
        label = '--record over a file' + ('' if where else ' (no display)')
        check(result.returncode == 2 and result.stderr == refusal,
              '%s: exit status %d, stderr %r' % (label, result.returncode, result.stderr))
    result = run_alone(args.program, ['--record', existing, '--replace'])
    check(result.returncode == 1 and 'display' in result.stderr,
          '--record --replace with no display: exit status %d, stderr %r' % (result.returncode, result.stderr))
    new = os.path.join(workdir, 'new.vks')
    result = run_alone(args.program, ['--record', new])
    check(result.returncode == 1 and not os.path.exists(new),
          '--record into a new file with no display: exit status %d, the file %s' % (
              result.returncode, 'left behind' if os.path.exists(new) else 'not made'))
    with open(existing, 'rb') as file:
        check(file.read() == before, 'a failed --record changed the existing file')
    # With --replace and the window up, the session takes the file's place.
    program = Program(args.program, ['--record', existing, '--replace', '--peek', 'peek', '--dump-at-end', 'end'],
                      workdir, display, 'replace')
    player = Player(program, os.path.join(workdir, 'peek'))
    try:
        player.wait_for({'menu'})
        program.keys.press('Down')
        program.keys.press('Up')
        time.sleep(0.5)
        program.close_window()
        status = program.wait('closing the window')
    finally:
        program.finish()
    check(status == 0, '--replace: exit status %d: %s' % (status, program.errors()))
    lines = check_replay_matches(args.program, workdir, 'existing.vks')
    check(lines[0].startswith('# A session of vinhakierukka') and 'press Down' in lines,
          'the replaced file is not the session: %s' % ' / '.join(lines[:4]))


def case_broken_pipe(args, workdir, display):
    """A recording whose reader goes away (a pipe), or that has no room at all (/dev/full), stops with one line
    and the game goes on."""
    fifo = os.path.join(workdir, 'session.fifo')
    os.mkfifo(fifo)
    for target in (fifo, '/dev/full'):
        reader = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK) if target == fifo else None
        # Each run its own peek: the last run's dump, still there, would show its level start first.
        name = 'pipe' if reader else 'full'
        program = Program(args.program, ['--record', target, '--peek', 'peek-' + name, '--dump-at-end', 'end'],
                          workdir, display, name)
        player = Player(program, os.path.join(workdir, 'peek-' + name))
        try:
            player.wait_for({'menu'})
            if reader is not None:
                program.keys.press('Down')
                got = b''
                deadline = time.monotonic() + 20
                while b'press Down' not in got and time.monotonic() < deadline:
                    ready, _, _ = select.select([reader], [], [], 0.5)
                    got += os.read(reader, 65536) if ready else b''
                check(b'press Down' in got, 'the pipe got no recording: %r' % got)
                os.close(reader)  # the reader goes away
            # Back where it started, after writes enough to meet the gone reader.
            for name in ('Up', 'Down') * 4 + ('Up',) if reader is not None else ('Down', 'Up') * 4:
                program.keys.press(name)
            # The game goes on: to item 1 and into a game.
            player.wait_for({'menu'}, until=lambda screen: screen.lines[52 + 3][24] == '1')
            program.key('Return')
            player.wait_for({'levelstart'})
            program.close_window()
            status = program.wait('closing the window')
        finally:
            program.finish()
        reason = 'Broken pipe' if reader is not None else 'No space left on device'
        expected = 'vinhakierukka: the recording %s stopped: %s; the game goes on\n' % (target, reason)
        check(status == 0, '%s: exit status %d: %s' % (target, status, program.errors()))
        check(program.errors() == expected, '%s: stderr is not the one line %r: %r' % (
            target, expected, program.errors()))


def play_on(player, count):
    """Plays until COUNT ticks in a row went by in play, starting over after a death."""
    played = 0
    while played < count:
        try:
            player.play_ticks(min(10, count - played), seek=False)
            played += min(10, count - played)
        except Died:
            player.act(player.screen.state())
            played = 0


def case_two_recorders(args, workdir, display):
    """A second session on a recording that a first one writes is refused with one line, --replace or not; the
    first goes on and its recording replays."""
    program, player = start_recording(args, workdir, display)
    recording = os.path.join(workdir, 'session.vks')
    try:
        player.wait_for({'menu'})
        program.keys.press('Down')
        player.wait_for({'menu'}, until=lambda screen: screen.lines[52 + 4][24] == '1')
        refusal = 'vinhakierukka: the recording %s is being written by another session\n' % recording
        for extra in ([], ['--replace']):
            second = run_alone(args.program, ['--record', recording] + extra, display)
            check(second.returncode == 2 and second.stderr == refusal, '--record %s: exit status %d, stderr %r' % (
                ' '.join(['the same file'] + extra), second.returncode, second.stderr))
        program.keys.press('Up')
        player.wait_for({'menu'}, until=lambda screen: screen.lines[52 + 3][24] == '1')
        program.close_window()
        status = program.wait('closing the window')
    finally:
        program.finish()
    check(status == 0 and program.errors() == '', 'the first session: exit status %d: %s' % (status, program.errors()))
    lines = check_replay_matches(args.program, workdir, 'session.vks')
    check('press Down' in lines and 'press Up' in lines, 'the recording lacks its keys: ' + ' / '.join(lines))


def case_killed(args, workdir, display):
    """A session killed outright (SIGKILL: no close path runs) in play leaves a recording that replays to within a
    second of where it was: the replay, run on tick by tick, meets the last screen the session showed."""
    program, player = start_recording(args, workdir, display)
    try:
        player.wait_for({'menu'})
        program.key('Return')
        player.wait_for({'levelstart'})
        program.key('space')
        play_on(player, 150)
        program.process.kill()
        program.wait('SIGKILL')
    finally:
        program.finish()
    shown = read_dump(os.path.join(workdir, 'peek'))
    check(shown.state() == 'play', 'the session was killed on the %s screen, not in play' % shown.state())
    with open(os.path.join(workdir, 'session.vks')) as file:
        lines = file.read().splitlines()
    second = 34  # ticks at the default speed's 29.995 ms
    steps = []
    for step in range(second + 6):
        steps += ['dump step-%d' % step, 'ticks 1']
    path = os.path.join(workdir, 'onwards.vks')
    with open(path, 'w') as file:
        file.write('\n'.join(lines + steps) + '\n')
    subprocess.run([args.program, '--script', path], cwd=workdir, env=sanitizer_environment(), capture_output=True)
    met = None
    for step in range(second + 6):
        name = os.path.join(workdir, 'step-%d' % step)
        # The picture alone: a kill between the peek's two renames leaves its text a tick behind.
        if os.path.exists(name + '.pgm') and same_files(name + '.pgm', os.path.join(workdir, 'peek.pgm')):
            met = step
            break
    check(met is not None, 'the replay of the killed recording does not reach its last screen within %d ticks'
          % (second + 5))
    check(met <= second, 'the killed recording lost %d ticks, more than a second' % met)
    print('killed in play: the recording was %d tick(s) behind' % met)


def case_display_lost(args, workdir, display):
    """The X server dies under a recorded session in play: the session ends as SIGTERM ends it (the recording
    whole, its last screen dumped) with exit status 1 and one line."""
    program, player = start_recording(args, workdir, display)
    try:
        player.wait_for({'menu'})
        program.key('Return')
        player.wait_for({'levelstart'})
        program.key('space')
        play_on(player, 30)
        program.keys = None  # the test's own connection dies with the server: Xlib would end this script on it
        display.process.kill()
        status = program.wait('the X server\'s end', 10)
    finally:
        program.finish()
    said = program.errors()
    check(status == 1, 'a lost display: exit status %d: %s' % (status, said))
    check(said == 'vinhakierukka: the connection to the display %s was lost; the session ends\n' % display.name,
          'a lost display: stderr is not the one line: %r' % said)
    lines = check_replay_matches(args.program, workdir, 'session.vks')
    check(lines[-1].startswith('ticks '), 'the recording of a lost display ends with: ' + lines[-1])


def case_stalled_pipe(args, workdir, display):
    """A recording into a pipe whose reader keeps it open and takes nothing: the game plays on, and SIGTERM ends
    the session at once (a moment's wait for the reader, then one line)."""
    fifo = os.path.join(workdir, 'session.fifo')
    os.mkfifo(fifo)
    reader = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK)
    try:
        fcntl.fcntl(reader, fcntl.F_SETPIPE_SZ, 4096)  # the smallest pipe: filled in a few dozen keys
        program = Program(args.program, ['--record', fifo, '--peek', 'peek'], workdir, display, 'stalled')
        player = Player(program, os.path.join(workdir, 'peek'))
        try:
            player.wait_for({'menu'})
            for _ in range(15):
                for name in ('Down', 'Up') * 10:
                    program.keys.press(name)
                time.sleep(0.05)
            # The game still answers: to item 1 and into a game, whose ticks run.
            player.wait_for({'menu'}, until=lambda screen: screen.lines[52 + 3][24] == '1')
            program.key('Return')
            player.wait_for({'levelstart'})
            program.key('space')
            play_on(player, 20)
            ended = time.monotonic()
            program.process.send_signal(signal.SIGTERM)
            status = program.wait('SIGTERM', 10)
            ended = time.monotonic() - ended
        finally:
            program.finish()
    finally:
        os.close(reader)
    check(status == 0, 'SIGTERM with a stalled reader: exit status %d: %s' % (status, program.errors()))
    check(ended < 3, 'SIGTERM with a stalled reader: the session ended only %.1f s later' % ended)
    said = program.errors()
    check(re.fullmatch(r'vinhakierukka: the recording %s ends \d+ bytes short: its reader took nothing for a '
                       r'second\n' % re.escape(fifo), said), 'stderr is not the one line: %r' % said)


def case_disk_full(args, workdir, display):
    """The recording on a disk that fills up: it stops with one line, the game goes on, and what was written
    replays."""
    tiny = os.path.join(workdir, 'tiny')
    os.makedirs(tiny, exist_ok=True)
    if os.path.ismount(tiny):  # left by a run that was killed
        subprocess.run(['umount', tiny])
    if subprocess.run(['mount', '-t', 'tmpfs', '-o', 'size=4k', 'tmpfs', tiny], capture_output=True).returncode:
        print('record_test: cannot mount a small tmpfs (not root?); skipped')
        return SKIPPED
    try:
        recording = os.path.join(tiny, 'session.vks')
        program = Program(args.program, ['--record', recording, '--peek', 'peek', '--dump-at-end', 'end'],
                          workdir, display, 'session')
        player = Player(program, os.path.join(workdir, 'peek'))
        try:
            player.wait_for({'menu'})
            # Each menu move is three lines; a few hundred fill 4 KiB.
            deadline = time.monotonic() + 60
            while 'stopped' not in program.errors() and time.monotonic() < deadline:
                for name in ('Down', 'Up') * 10:
                    program.keys.press(name)
                time.sleep(0.05)
            check('stopped' in program.errors(), 'the recording did not stop on a full disk')
            # Back to item 1 (the background of row 4).
            player.wait_for({'menu'}, until=lambda screen: screen.lines[52 + 3][24] == '1')
            program.key('Return')
            player.wait_for({'levelstart'})
            program.key('space')
            player.play_ticks(20, seek=False)
            program.close_window()
            status = program.wait('closing the window')
        finally:
            program.finish()
        check(status == 0, 'closing the window: exit status %d: %s' % (status, program.errors()))
        expected = 'vinhakierukka: the recording %s stopped: No space left on device; the game goes on\n' % recording
        check(program.errors() == expected, 'stderr is not the one line "%s": %s' % (expected, program.errors()))
        kept = os.path.join(workdir, 'on-full-disk.vks')
        shutil.copy(recording, kept)
        with open(kept) as file:
            lines = file.read().splitlines()
        check(len(lines) > 100, 'the recording has only %d lines' % len(lines))
        # What was written is a script up to a whole line.
        replay(args.program, workdir, lines, 'replay')
    finally:
        subprocess.run(['umount', tiny])


def case_figures(args, workdir, display, minutes, fast):
    program, player = start_recording(args, workdir, display)
    try:
        player.wait_for({'menu'})
        if fast:
            program.key('Down', 'Down', 'Down', 'Down', 'Return', 'Return')
            program.type('1')
            program.key('Return', 'Escape')
            player.wait_for({'menu'}, until=lambda screen: screen.lines[52 + 3][24] == '1')
        program.key('Return')
        end = time.monotonic() + minutes * 60
        games = 1
        while time.monotonic() < end:
            state = player.refresh()
            if state == 'menu':
                games += 1
                program.keys.press('Return')
            else:
                player.act(state)
        program.close_window()
        status = program.wait('closing the window')
    finally:
        program.finish()
    check(status == 0, 'closing the window: exit status %d' % status)
    lines = check_replay_matches(args.program, workdir, 'session.vks')
    size = os.path.getsize(os.path.join(workdir, 'session.vks'))
    kinds = {}
    for line in lines:
        word = line.split(' ', 1)[0]
        kinds[word] = kinds.get(word, 0) + 1
    ticks = sum(int(line.split()[1]) for line in lines if line.startswith('ticks '))
    print('%.1f minutes, %d game(s), %d ticks: %d bytes, %d lines, %.0f lines a minute, %.0f bytes a minute' %
          (minutes, games, ticks, size, len(lines), len(lines) / minutes, size / minutes))
    print('  by command: ' + ', '.join('%s %d' % item for item in sorted(kinds.items())))
    print('  ten minutes at this rate: %.0f bytes, %.0f lines' % (size * 10 / minutes, len(lines) * 10 / minutes))


def main():
    if len(sys.argv) < 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2

    class Args:
        pass
    args = Args()
    case, args.program, workdir = sys.argv[1], os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3])
    shutil.rmtree(workdir, ignore_errors=True)
    os.makedirs(workdir, exist_ok=True)
    for tool in ('Xvfb', 'xdotool'):
        if not shutil.which(tool):
            print('record_test: needs ' + tool)
            return 1
    # The figures' minutes, and 'fast' for speed 1.
    minutes = float(sys.argv[4]) if case == 'figures' and len(sys.argv) > 4 else 2
    # Each case by its name: the function and what it takes beyond (args, workdir, display).
    cases = {
        'exact-default': (case_exact, False),
        'exact-speed1': (case_exact, True),
        'close-mid-game': (case_cut_short, 'close'),
        'sigterm-mid-game': (case_cut_short, 'SIGTERM'),
        'sighup-mid-game': (case_cut_short, 'SIGHUP'),
        'watch': (case_watch,),
        'watch-early-end': (case_watch_early_end,),
        'watch-link': (case_watch_link,),
        'bad-files': (case_bad_files,),
        'existing-file': (case_existing_file,),
        'broken-pipe': (case_broken_pipe,),
        'two-recorders': (case_two_recorders,),
        'killed': (case_killed,),
        'display-lost': (case_display_lost,),
        'stalled-pipe': (case_stalled_pipe,),
        'disk-full': (case_disk_full,),
        'figures': (case_figures, minutes, sys.argv[5:6] == ['fast']),
    }
    if case not in cases:
        print('record_test: unknown case ' + case, file=sys.stderr)
        return 2
    function, *extra = cases[case]
    display = VirtualDisplay(workdir)
    try:
        if function(args, workdir, display, *extra) == SKIPPED:
            return SKIPPED
    except Failure as failure:
        print('FAIL: %s (see %s)' % (failure, workdir))
        return 1
    finally:
        display.close()
    print('record test %s passed' % case)
    return 0


if __name__ == '__main__':
    sys.exit(main())
