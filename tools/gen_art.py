#!/usr/bin/env python3
"""Draws the packaged placeholder art: skill icons, league icons and character avatars.

Run from the repository root: python3 tools/gen_art.py. Writes 128x128 RGBA PNGs under
assets/. Only the standard library is used (zlib for the PNG stream).
"""
import math
import os
import struct
import zlib

SIZE = 128
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")


# ---- canvas ---------------------------------------------------------------------------
class Canvas:
    def __init__(self, size=SIZE):
        self.size = size
        self.px = [[(0.0, 0.0, 0.0, 0.0) for _ in range(size)] for _ in range(size)]

    def paint(self, sdf, colour, bbox=None):
        """Alpha-blends `colour` (r, g, b, a in 0..1) where the signed distance is < 0."""
        x0, y0, x1, y1 = bbox if bbox else (0, 0, self.size, self.size)
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        x1, y1 = min(self.size, int(x1) + 1), min(self.size, int(y1) + 1)
        for y in range(y0, y1):
            row = self.px[y]
            for x in range(x0, x1):
                d = sdf(x + 0.5, y + 0.5)
                cov = min(1.0, max(0.0, 0.5 - d))
                if cov <= 0.0:
                    continue
                a = colour[3] * cov
                r, g, b, da = row[x]
                out_a = a + da * (1 - a)
                if out_a <= 0:
                    continue
                row[x] = (
                    (colour[0] * a + r * da * (1 - a)) / out_a,
                    (colour[1] * a + g * da * (1 - a)) / out_a,
                    (colour[2] * a + b * da * (1 - a)) / out_a,
                    out_a,
                )

    def vertical_gradient(self, sdf, top, bottom):
        for y in range(self.size):
            t = y / (self.size - 1)
            c = tuple(top[i] * (1 - t) + bottom[i] * t for i in range(4))
            self.paint(sdf, c, (0, y, self.size, y))

    def save(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        raw = bytearray()
        for row in self.px:
            raw.append(0)
            for r, g, b, a in row:
                raw.extend(int(round(min(1, max(0, v)) * 255)) for v in (r, g, b, a))

        def chunk(tag, data):
            body = tag + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        png = b"\x89PNG\r\n\x1a\n"
        png += chunk(b"IHDR", struct.pack(">IIBBBBB", self.size, self.size, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
        png += chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(png)


# ---- signed distance shapes (pixels) -----------------------------------------------------
def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, w):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - w / 2


def segment(ax, ay, bx, by, w):
    def f(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - ax - t * dx, y - ay - t * dy) - w / 2
    return f


def rounded_box(cx, cy, hw, hh, r):
    def f(x, y):
        qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return f


def polygon(points):
    def f(x, y):
        inside = False
        best = 1e9
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                inside = not inside
            best = min(best, segment(ax, ay, bx, by, 0)(x, y))
        return -best if inside else best
    return f


def union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def star(cx, cy, r_out, r_in, points, rot=-math.pi / 2):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = rot + i * math.pi / points
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(pts)


def rgb(h, a=1.0):
    h = h.lstrip("#")
    return (int(h[0:2], 16) / 255, int(h[2:4], 16) / 255, int(h[4:6], 16) / 255, a)


# ---- skill icons ----------------------------------------------------------------------
RARITY_BG = {1: ("#5b6b82", "#2e3a4c"), 2: ("#7a4fd0", "#3a2370"), 3: ("#f2b531", "#a4520f")}
WHITE = rgb("#ffffff")
OUTLINE = rgb("#1b1b24")


def skill_base(rarity):
    c = Canvas()
    frame = rounded_box(64, 64, 62, 62, 18)
    c.paint(frame, OUTLINE)
    top, bottom = RARITY_BG[rarity]
    c.vertical_gradient(rounded_box(64, 64, 57, 57, 14), rgb(top), rgb(bottom))
    return c


def fireball(c):
    c.paint(polygon([(30, 98), (58, 52), (84, 80)]), rgb("#ff7a1a"))
    c.paint(circle(74, 54, 28), rgb("#ff5a14"))
    c.paint(circle(78, 50, 17), rgb("#ffc23a"))
    c.paint(circle(81, 47, 8), rgb("#fff3b0"))


def shockwave(c):
    for r, a in ((18, 1.0), (32, 0.8), (46, 0.55)):
        arc = subtract(ring(64, 96, r, 7), rounded_box(64, 112, 64, 16, 0))
        c.paint(arc, (0.75, 0.92, 1.0, a))
    c.paint(rounded_box(64, 100, 50, 4, 2), rgb("#d9e7ff"))


def boomerang(c):
    c.paint(segment(36, 40, 64, 84, 16), rgb("#c8893d"))
    c.paint(segment(64, 84, 96, 44, 16), rgb("#c8893d"))
    c.paint(segment(36, 40, 64, 84, 6), rgb("#f1c27d"))
    for i in range(3):
        c.paint(ring(64, 62, 40 + i * 6, 2), (1, 1, 1, 0.25))


def rock(c):
    c.paint(polygon([(34, 80), (42, 46), (70, 34), (94, 50), (98, 82), (70, 98), (44, 96)]),
            rgb("#8a8f99"))
    c.paint(polygon([(48, 56), (70, 44), (86, 56), (70, 62)]), rgb("#b8bcc4"))
    c.paint(segment(60, 76, 80, 86, 3), rgb("#5a5f69"))


def whirlwind(c):
    for i, (cx, r) in enumerate(((64, 36), (60, 28), (66, 21), (61, 14), (64, 8))):
        y = 34 + i * 15
        c.paint(subtract(ring(cx, y, r, 6), rounded_box(cx, y - r, r + 4, 4, 0)),
                rgb("#dff6ff"))


def meteor(c):
    c.paint(polygon([(22, 22), (40, 18), (84, 66), (66, 84), (18, 40)]), (1, 0.55, 0.15, 0.7))
    c.paint(circle(80, 80, 24), rgb("#5a3a2a"))
    c.paint(circle(74, 74, 8), rgb("#3a2418"))
    c.paint(circle(88, 86, 5), rgb("#3a2418"))
    c.paint(ring(80, 80, 24, 4), rgb("#ff8a2a"))


def thunder(c):
    c.paint(polygon([(70, 14), (36, 70), (60, 70), (48, 114), (94, 52), (68, 52), (84, 14)]),
            rgb("#ffe14a"))
    c.paint(polygon([(72, 22), (48, 64), (64, 64), (58, 92), (82, 58), (62, 58), (78, 22)]),
            rgb("#fff8c8"))


def dragon_dash(c):
    for i, a in enumerate((0.45, 0.7, 1.0)):
        x = 34 + i * 20
        c.paint(polygon([(x, 36), (x + 26, 64), (x, 92), (x + 10, 64)]), (0.95, 0.2, 0.15, a))
    c.paint(circle(98, 64, 7), rgb("#ffd36b"))


def ice_spike(c):
    for x, h in ((40, 46), (64, 70), (88, 52)):
        c.paint(polygon([(x - 14, 104), (x, 104 - h), (x + 14, 104)]), rgb("#8ee6ff"))
        c.paint(polygon([(x - 4, 104), (x, 104 - h + 8), (x + 6, 104)]), rgb("#e6fbff"))
    c.paint(rounded_box(64, 106, 48, 4, 2), rgb("#bdeeff"))


def bomb(c):
    c.paint(circle(60, 72, 30), rgb("#23232b"))
    c.paint(circle(50, 62, 8), rgb("#5b5b6b"))
    c.paint(rounded_box(80, 44, 7, 6, 2), rgb("#55555f"))
    c.paint(segment(84, 40, 96, 26, 4), rgb("#c79a5a"))
    c.paint(star(98, 24, 12, 5, 6), rgb("#ffd23a"))


def uppercut(c):
    c.paint(polygon([(64, 12), (90, 40), (74, 40), (74, 56), (54, 56), (54, 40), (38, 40)]),
            rgb("#ffe07a"))
    c.paint(rounded_box(64, 82, 22, 20, 10), rgb("#ff5a4a"))
    c.paint(rounded_box(64, 106, 14, 8, 3), rgb("#d8d8e0"))
    for x in (52, 64, 76):
        c.paint(segment(x, 70, x, 78, 3), rgb("#b0302a"))


def shuriken(c):
    for cx, cy, r in ((44, 44, 20), (84, 60, 24), (56, 90, 17)):
        c.paint(star(cx, cy, r, r * 0.32, 4, rot=0.3), rgb("#d0d6e0"))
        c.paint(circle(cx, cy, r * 0.18), rgb("#3a3f4a"))


def black_hole(c):
    c.paint(circle(64, 64, 44), (0.55, 0.25, 0.95, 0.35))
    c.paint(ring(64, 64, 34, 8), rgb("#b47cff"))
    c.paint(ring(64, 64, 22, 4), rgb("#e0c8ff"))
    c.paint(circle(64, 64, 17), rgb("#07040d"))


def boxing_glove(c):
    c.paint(segment(20, 78, 50, 70, 6), rgb("#c0c0c8"))
    c.paint(rounded_box(76, 62, 30, 26, 20), rgb("#e0262c"))
    c.paint(circle(58, 48, 12), rgb("#ff4a4f"))
    c.paint(rounded_box(46, 70, 8, 14, 4), rgb("#f5f5f5"))


SKILLS = {
    1001: (1, fireball), 1002: (1, shockwave), 1003: (1, boomerang), 1004: (1, rock),
    1005: (2, whirlwind), 1006: (3, meteor), 1007: (3, thunder), 1008: (3, dragon_dash),
    1009: (2, ice_spike), 1010: (2, bomb), 1011: (2, uppercut), 1012: (1, shuriken),
    1013: (3, black_hole), 1014: (2, boxing_glove),
}


# ---- league icons ---------------------------------------------------------------------
LEAGUES = [  # (light, dark) per league 1..10
    ("#b07a45", "#6b4423"), ("#9aa3ad", "#4f5760"), ("#e3e8ee", "#8e99a6"),
    ("#ffd54a", "#b8860b"), ("#7fe0d0", "#2f8f86"), ("#8fd8ff", "#2b7fd0"),
    ("#c57bff", "#6a2bb0"), ("#ff6b6b", "#a31d2b"), ("#ffa24a", "#c2410c"),
    ("#ffe9a8", "#1c1c28"),
]


def shield_shape(scale=1.0):
    s = scale
    pts = [(64 - 46 * s, 20 + (1 - s) * 40), (64 + 46 * s, 20 + (1 - s) * 40),
           (64 + 42 * s, 70), (64, 112 - (1 - s) * 30), (64 - 42 * s, 70)]
    return polygon(pts)


def league_icon(n):
    light, dark = LEAGUES[n - 1]
    c = Canvas()
    c.paint(shield_shape(1.04), OUTLINE)
    c.vertical_gradient(shield_shape(0.94), rgb(light), rgb(dark))
    if n == 1:  # wood grain
        for y in (40, 56, 72):
            c.paint(segment(36, y, 92, y + 4, 3), (0.35, 0.2, 0.1, 0.6))
    if n == 10:  # immortal: a golden rim on black
        c.paint(subtract(shield_shape(0.94), shield_shape(0.82)), rgb("#ffcf4a"))
    # emblem: grows grander with the league
    if n <= 3:
        c.paint(circle(64, 58, 14), (1, 1, 1, 0.85))
    elif n <= 5:
        c.paint(polygon([(64, 40), (80, 58), (64, 76), (48, 58)]), (1, 1, 1, 0.9))
    elif n == 6:
        c.paint(polygon([(48, 50), (56, 40), (72, 40), (80, 50), (64, 78)]), rgb("#e8fbff"))
        c.paint(polygon([(56, 50), (64, 42), (72, 50), (64, 70)]), rgb("#ffffff"))
    elif n <= 8:
        c.paint(star(64, 58, 20, 8, 5), (1, 1, 1, 0.95))
        if n == 8:
            c.paint(star(64, 58, 10, 4, 5), rgb(dark))
    else:  # crown
        c.paint(polygon([(42, 72), (42, 46), (53, 58), (64, 40), (75, 58), (86, 46), (86, 72)]),
                rgb("#ffe066") if n == 9 else rgb("#ffcf4a"))
    # one pip per league number, in two rows of up to five
    for i in range(n):
        row, col = divmod(i, 5)
        count = min(5, n - row * 5)
        x = 64 + (col - (count - 1) / 2) * 11
        y = 86 + row * 10
        c.paint(circle(x, y, 3.6), (1, 1, 1, 0.95))
    return c


# ---- character avatars ----------------------------------------------------------------
def stick_figure(c, body, head_square=False, band=None):
    if head_square:
        c.paint(rounded_box(64, 38, 16, 15, 4), body)
        c.paint(circle(58, 36, 3), rgb("#ff3030"))
        c.paint(circle(70, 36, 3), rgb("#ff3030"))
    else:
        c.paint(circle(64, 38, 16), body)
    if band:
        c.paint(rounded_box(64, 34, 17, 4, 1), band)
        c.paint(segment(80, 34, 94, 28, 4), band)
    c.paint(segment(64, 54, 64, 86, 7), body)
    c.paint(segment(64, 62, 42, 76, 6), body)
    c.paint(segment(64, 62, 88, 50, 6), body)
    c.paint(segment(64, 86, 48, 112, 6), body)
    c.paint(segment(64, 86, 82, 112, 6), body)


CHARACTERS = {
    "stickman": (("#f4f4f8", "#b8bcc8"), rgb("#1b1b24"), dict()),
    "ninja": (("#3b3f58", "#151724"), rgb("#0b0b10"), dict(band=rgb("#e0262c"))),
    "robot": (("#8fd8ff", "#2b7fd0"), rgb("#d8dde6"), dict(head_square=True)),
}


def avatar(bg, body, extras, variant):
    c = Canvas()
    top, bottom = bg
    if variant == 2:
        top, bottom = bottom, top
    c.paint(circle(64, 64, 62), OUTLINE)
    c.vertical_gradient(circle(64, 64, 58), rgb(top), rgb(bottom))
    stick_figure(c, body, **extras)
    return c


def main():
    for sid, (rarity, draw) in SKILLS.items():
        c = skill_base(rarity)
        draw(c)
        c.save(os.path.join(ROOT, "Skills", "Icon", "skill_%d.png" % sid))
    for n in range(1, 11):
        league_icon(n).save(os.path.join(ROOT, "League Icons", "rank%02d.png" % n))
    for name, (bg, body, extras) in CHARACTERS.items():
        avatar(bg, body, extras, 1).save(os.path.join(ROOT, "Characters", "Icon", name + ".png"))
        avatar(bg, body, extras, 2).save(
            os.path.join(ROOT, "Characters", "Icon", name + "_2.png"))


if __name__ == "__main__":
    main()
