#!/usr/bin/env python3
"""Finishes the page's folder after the build: draws the app icons, writes the offline copy's
file list and version into sw.js, and keeps a .gz beside every large file for the server.
    scripts/web-site.py SITE_FOLDER
"""
import gzip
import hashlib
import math
import os
import struct
import sys
import zlib


def png(path, size):
    """The icon: a dark green field, a stone wall across the lower half, a red sky stripe."""
    rows = []
    for y in range(size):
        row = bytearray([0])
        v = y / size
        for x in range(size):
            u = x / size
            r, g, b = 27, 42, 27
            if 0.18 < v < 0.26:
                r, g, b = 170, 40, 30
            if v > 0.55:
                # Stones: rows of bricks with mortar lines.
                course = int((v - 0.55) / 0.1)
                shift = 0.5 if course % 2 else 0.0
                bu = (u * 5 + shift) % 1.0
                bv = ((v - 0.55) / 0.1) % 1.0
                mortar = bu < 0.06 or bv < 0.1
                r, g, b = (60, 60, 55) if mortar else (150, 145, 130)
            # Round corners (the launcher masks them anyway).
            dx = max(0.1 - u, 0, u - 0.9)
            dy = max(0.1 - v, 0, v - 0.9)
            a = 0 if math.hypot(dx, dy) > 0.1 else 255
            row += bytes([r, g, b, a])
        rows.append(bytes(row))
    raw = b"".join(rows)

    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def main():
    site = sys.argv[1]
    for size in (192, 512):
        path = os.path.join(site, "icon-%d.png" % size)
        if not os.path.exists(path):
            png(path, size)
    names = sorted(n for n in os.listdir(site)
                   if not n.endswith(".gz") and n != "sw.js" and os.path.isfile(os.path.join(site, n)))
    digest = hashlib.sha256()
    for n in names:
        with open(os.path.join(site, n), "rb") as f:
            digest.update(n.encode() + b"\0" + f.read())
    files = ", ".join("'%s'" % n for n in ["./"] + names)
    sw_path = os.path.join(site, "sw.js")
    with open(sw_path) as f:
        sw = f.read()
    sw = sw.replace("@VERSION@", digest.hexdigest()[:16]).replace("@FILES@", files)
    with open(sw_path, "w") as f:
        f.write(sw)
    for n in names + ["sw.js"]:
        path = os.path.join(site, n)
        if n.endswith(".png") or os.path.getsize(path) < 1024:
            continue
        with open(path, "rb") as f, open(path + ".gz", "wb") as raw:
            with gzip.GzipFile(filename="", mode="wb", fileobj=raw, compresslevel=9, mtime=0) as out:
                out.write(f.read())


if __name__ == "__main__":
    main()
