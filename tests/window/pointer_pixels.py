#!/usr/bin/env python3
"""Prints how many pixels of the mouse pointer's present image can be seen (0 when it is hidden), as the X
server's XFIXES extension tells it.

   pointer_pixels.py        (the display from DISPLAY)"""
import ctypes
import ctypes.util
import sys


class CursorImage(ctypes.Structure):
    _fields_ = [('x', ctypes.c_short), ('y', ctypes.c_short), ('width', ctypes.c_ushort),
                ('height', ctypes.c_ushort), ('xhot', ctypes.c_ushort), ('yhot', ctypes.c_ushort),
                ('cursor_serial', ctypes.c_ulong), ('pixels', ctypes.POINTER(ctypes.c_ulong)),
                ('atom', ctypes.c_ulong), ('name', ctypes.c_char_p)]


def main():
    x = ctypes.CDLL(ctypes.util.find_library('X11') or 'libX11.so.6')
    fixes = ctypes.CDLL(ctypes.util.find_library('Xfixes') or 'libXfixes.so.3')
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XFree.argtypes = [ctypes.c_void_p]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    fixes.XFixesGetCursorImage.restype = ctypes.POINTER(CursorImage)
    fixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
    display = x.XOpenDisplay(None)
    if not display:
        sys.exit('pointer_pixels: cannot open the display')
    image = fixes.XFixesGetCursorImage(display)
    if not image:
        sys.exit('pointer_pixels: the X server tells no pointer image')
    cursor = image.contents
    # Each pixel is ARGB in the low 32 bits of a long; one with any alpha shows.
    seen = sum(1 for i in range(cursor.width * cursor.height) if (cursor.pixels[i] >> 24) & 0xFF)
    x.XFree(image)
    x.XCloseDisplay(display)
    print(seen)


if __name__ == '__main__':
    main()
