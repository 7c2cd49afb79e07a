#!/usr/bin/env python3
"""Converts an X window dump (xwd, ZPixmap of 24 or 32 bits per pixel) to PNG, with nothing but the
standard library: the window e2e run takes its pictures from the X server this way. With --pixel X Y
it prints the colour of that pixel (top-left origin) as "R G B" instead.
    xwd2png.py IN.xwd OUT.png
    xwd2png.py IN.xwd --pixel X Y"""
import struct
import sys
import zlib


def read_xwd(data):
    fields = struct.unpack(">25I", data[:100])
    header_size, version, pixmap_format, depth, width, height = fields[0:6]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    red_mask, green_mask, blue_mask = fields[14:17]
    ncolors = fields[19]
    if version != 7 or pixmap_format != 2 or bits_per_pixel not in (24, 32):
        raise ValueError("only 24/32-bit ZPixmap dumps are supported")
    offset = header_size + ncolors * 12
    step = bits_per_pixel // 8
    order = "<" if byte_order == 0 else ">"

    def shift(mask):
        return (mask & -mask).bit_length() - 1

    shifts = [shift(m) for m in (red_mask, green_mask, blue_mask)]
    rows = []
    for y in range(height):
        line = data[offset + y * bytes_per_line: offset + y * bytes_per_line + width * step]
        out = bytearray(b"\x00")  # PNG filter: none
        for x in range(0, width * step, step):
            chunk = line[x:x + step] + (b"\x00" if step == 3 else b"")
            pixel = struct.unpack(order + "I", chunk)[0]
            out += bytes(((pixel >> s) & 0xFF for s in shifts))
        rows.append(bytes(out))
    return width, height, b"".join(rows)


def write_png(path, width, height, raw):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        out.write(chunk(b"IEND", b""))


def main():
    if len(sys.argv) == 5 and sys.argv[2] == "--pixel":
        with open(sys.argv[1], "rb") as f:
            width, height, raw = read_xwd(f.read())
        x, y = int(sys.argv[3]), int(sys.argv[4])
        if not (0 <= x < width and 0 <= y < height):
            sys.exit("the pixel lies outside the picture")
        at = y * (width * 3 + 1) + 1 + x * 3
        print(raw[at], raw[at + 1], raw[at + 2])
        return
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    with open(sys.argv[1], "rb") as f:
        width, height, raw = read_xwd(f.read())
    write_png(sys.argv[2], width, height, raw)


if __name__ == "__main__":
    main()
