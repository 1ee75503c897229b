#!/usr/bin/env python3
"""Presses and releases one physical key by its X keycode, whatever the keyboard layout makes of it, as the
keyboard itself does (XTest). With --of KEYSYM, prints the keycode of KEYSYM in the layout now in force.

   press_keycode.py KEYCODE | --of KEYSYM        (the display from DISPLAY)"""
import ctypes
import ctypes.util
import sys

x = ctypes.CDLL(ctypes.util.find_library('X11') or 'libX11.so.6')
xtst = ctypes.CDLL(ctypes.util.find_library('Xtst') or 'libXtst.so.6')
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XStringToKeysym.restype = ctypes.c_ulong
x.XStringToKeysym.argtypes = [ctypes.c_char_p]
x.XKeysymToKeycode.restype = ctypes.c_ubyte
x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]


def main():
    display = x.XOpenDisplay(None)
    if not display:
        sys.exit('press_keycode.py: cannot open the display')
    if len(sys.argv) == 3 and sys.argv[1] == '--of':
        print(x.XKeysymToKeycode(display, x.XStringToKeysym(sys.argv[2].encode())))
    elif len(sys.argv) == 2:
        keycode = int(sys.argv[1])
        xtst.XTestFakeKeyEvent(display, keycode, 1, 0)
        xtst.XTestFakeKeyEvent(display, keycode, 0, 0)
    else:
        sys.exit(__doc__)
    x.XFlush(display)
    x.XCloseDisplay(display)


main()
