#!/usr/bin/env python3
"""Draws the program's icon and writes it as a Windows .ico file (16, 32 and 48 pixels, 32-bit
colour with alpha): a rounded square in a blue to sea green gradient holding a white gear, the
tool's sign, with a maroon hub."""
import math
import struct
import sys


def blend(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def pixel(size, x, y):
    """The colour (r, g, b, a) at the centre of pixel (x, y), counted from the top left."""
    u = (x + 0.5) / size
    v = (y + 0.5) / size
    radius = 0.18
    dx = max(radius - u, 0, u - (1 - radius))
    dy = max(radius - v, 0, v - (1 - radius))
    if dx * dx + dy * dy > radius * radius:
        return (0, 0, 0, 0)
    colour = blend((12, 40, 110), (40, 160, 150), v)
    cx, cy = u - 0.5, v - 0.5
    distance = math.hypot(cx, cy)
    angle = math.atan2(cy, cx)
    teeth = 0.30 + (0.05 if math.cos(angle * 8) > 0.3 else 0)
    if distance < 0.11:
        return (128, 0, 0, 255)
    if distance < teeth and distance > 0.14:
        return (255, 255, 255, 255)
    return colour + (255,)


def image(size):
    rows = []
    for y in reversed(range(size)):  # bottom-up
        row = b"".join(
            struct.pack("BBBB", b, g, r, a) for r, g, b, a in (pixel(size, x, y) for x in range(size))
        )
        rows.append(row)
    mask_row = b"\0" * (((size + 31) // 32) * 4)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    return header + b"".join(rows) + mask_row * size


def main():
    sizes = (16, 32, 48)
    images = [image(size) for size in sizes]
    offset = 6 + 16 * len(sizes)
    out = struct.pack("<HHH", 0, 1, len(sizes))
    for size, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(images)
    with open(sys.argv[1], "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
