#!/usr/bin/env python3
"""Joins PNG icons into one Windows .ico file, each picture kept as PNG.

    make_ico.py OUT.ico ICON.png...
"""
import struct
import sys


def size_of(png):
    if png[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit("make_ico.py: not a PNG file")
    return struct.unpack(">II", png[16:24])


def main():
    out, inputs = sys.argv[1], sys.argv[2:]
    pictures = []
    for path in inputs:
        with open(path, "rb") as file:
            pictures.append(file.read())
    offset = 6 + 16 * len(pictures)
    header = struct.pack("<HHH", 0, 1, len(pictures))
    entries = b""
    for png in pictures:
        width, height = size_of(png)
        if width > 256 or height > 256:
            raise SystemExit("make_ico.py: an icon is at most 256 pixels a side")
        entries += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(png), offset)
        offset += len(png)
    with open(out, "wb") as file:
        file.write(header + entries + b"".join(pictures))


if __name__ == "__main__":
    main()
