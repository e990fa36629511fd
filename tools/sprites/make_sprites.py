#!/usr/bin/env python3
# Draws the game's UI sprites (coin, glass crack, skulls, feature icons, progress bars, the
# pointing hand, the all-unlocked emoji, the settings gear, the lesson stickman and item) from
# signed distance shapes and writes them as PNGs into assets/sprites, and the browser build's
# home-screen icons. Standard library only.
"""Usage: make_sprites.py [OUTPUT_DIR [ICON_DIR]]   (default: assets/sprites, and the browser
build's home-screen icons in engine/platform/web/icons)"""

import math
import os
import random
import struct
import sys
import zlib


def write_png(path, width, height, pixels):
    """pixels: rows top to bottom, each a list of (r, g, b, a) floats in [0, 1]."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # no filter
        for r, g, b, a in row:
            raw += bytes(int(round(max(0.0, min(1.0, c)) * 255)) for c in (r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# Shapes are signed distances in pixels (negative inside), in y-down image coordinates.

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, half_width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - half_width


def rounded_rect(cx, cy, hw, hh, radius):
    def d(x, y):
        qx = abs(x - cx) - hw + radius
        qy = abs(y - cy) - hh + radius
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius
    return d


def segment(ax, ay, bx, by, radius):
    def d(x, y):
        px, py, dx, dy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * dx + py * dy) / (dx * dx + dy * dy or 1)))
        return math.hypot(px - dx * t, py - dy * t) - radius
    return d


def polygon(points):
    def d(x, y):
        best = float("inf")
        inside = False
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            dx, dy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy or 1)))
            best = min(best, math.hypot(x - ax - dx * t, y - ay - dy * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * dx / dy:
                inside = not inside
        return -best if inside else best
    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def subtract(shape, hole):
    return lambda x, y: max(shape(x, y), -hole(x, y))


def star_points(cx, cy, outer, inner, count=5, turn=-math.pi / 2):
    pts = []
    for i in range(count * 2):
        r = outer if i % 2 == 0 else inner
        a = turn + i * math.pi / count
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = [[(0.0, 0.0, 0.0, 0.0) for _ in range(width)] for _ in range(height)]

    def fill(self, shape, color, shade=None):
        """Composites the shape over the canvas; `shade(x, y)` may vary the colour (0..1 scale)."""
        for y in range(self.height):
            row = self.pixels[y]
            for x in range(self.width):
                d = shape(x + 0.5, y + 0.5)
                coverage = max(0.0, min(1.0, 0.5 - d))
                if coverage <= 0:
                    continue
                r, g, b, a = color
                if shade is not None:
                    k = shade(x + 0.5, y + 0.5)
                    r, g, b = min(1, r * k), min(1, g * k), min(1, b * k)
                a *= coverage
                br, bg, bb, ba = row[x]
                out_a = a + ba * (1 - a)
                if out_a <= 0:
                    continue
                row[x] = ((r * a + br * ba * (1 - a)) / out_a, (g * a + bg * ba * (1 - a)) / out_a,
                          (b * a + bb * ba * (1 - a)) / out_a, out_a)

    def save(self, path):
        write_png(path, self.width, self.height, self.pixels)


def vertical_shade(top, bottom, y0, y1):
    return lambda x, y: top + (bottom - top) * max(0.0, min(1.0, (y - y0) / (y1 - y0)))


# The coin is drawn in pale tones: the game tints it with its gold colour.
def coin():
    c = Canvas(128, 128)
    c.fill(circle(64, 66, 60), (0.55, 0.42, 0.2, 0.35))
    c.fill(circle(64, 64, 60), (0.92, 0.78, 0.55, 1))
    c.fill(circle(64, 62, 54), (1.0, 0.97, 0.86, 1), vertical_shade(1.0, 0.86, 8, 116))
    c.fill(ring(64, 62, 42, 3), (0.9, 0.78, 0.55, 1))
    c.fill(polygon(star_points(64, 63, 26, 11)), (0.95, 0.83, 0.6, 1))
    c.fill(segment(36, 30, 52, 22, 5), (1, 1, 1, 0.7))
    return c


def crack():
    c = Canvas(256, 128)
    rng = random.Random(7)
    cx, cy = 150, 58
    lines = []
    for i in range(9):
        angle = i * 2 * math.pi / 9 + rng.uniform(-0.25, 0.25)
        x, y = cx, cy
        length = rng.uniform(55, 120)
        steps = 5
        for s in range(steps):
            a = angle + rng.uniform(-0.35, 0.35)
            nx, ny = x + math.cos(a) * length / steps, y + math.sin(a) * length / steps * 0.7
            lines.append(segment(x, y, nx, ny, 1.6 - s * 0.2))
            if rng.random() < 0.35:
                b = a + rng.choice((-1, 1)) * rng.uniform(0.5, 1.0)
                lines.append(segment(nx, ny, nx + math.cos(b) * 18, ny + math.sin(b) * 12, 0.8))
            x, y = nx, ny
    for r in (14, 30):
        pts = []
        for i in range(10):
            a = i * 2 * math.pi / 10
            rr = r * rng.uniform(0.8, 1.2)
            pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr * 0.7))
        for i in range(10):
            ax, ay = pts[i]
            bx, by = pts[(i + 1) % 10]
            lines.append(segment(ax, ay, bx, by, 1.0))
    c.fill(union(*lines), (1, 1, 1, 0.95))
    c.fill(circle(cx, cy, 4), (1, 1, 1, 1))
    return c


def skull(horns):
    c = Canvas(128, 128)
    head = union(circle(64, 54, 40), rounded_rect(64, 88, 24, 16, 8))
    if horns:
        head = union(head, polygon([(30, 40), (10, 6), (44, 26)]), polygon([(98, 40), (118, 6), (84, 26)]))
    face = subtract(head, union(circle(48, 58, 11), circle(80, 58, 11),
                                polygon([(64, 70), (58, 82), (70, 82)])))
    teeth = union(*[segment(x, 94, x, 104, 1.6) for x in (54, 64, 74)])
    c.fill(circle(64, 58, 50), (0, 0, 0, 0.0))
    c.fill(subtract(face, teeth), (1, 1, 1, 1), vertical_shade(1.0, 0.88, 14, 104))
    if horns:
        c.fill(union(segment(22, 112, 106, 96, 5), segment(22, 96, 106, 112, 5)), (1, 1, 1, 1))
    return c


def feature_chain():
    c = Canvas(128, 128)
    links = [ring(44, 78, 20, 6), ring(84, 50, 20, 6)]
    c.fill(links[0], (0.55, 0.6, 0.68, 1), vertical_shade(1.15, 0.85, 50, 100))
    c.fill(links[1], (0.62, 0.67, 0.75, 1), vertical_shade(1.15, 0.85, 25, 75))
    c.fill(segment(50, 66, 70, 58, 6), (0.58, 0.63, 0.7, 1))
    return c


def feature_ice():
    c = Canvas(128, 128)
    arms = []
    for i in range(3):
        a = i * math.pi / 3
        dx, dy = math.cos(a) * 46, math.sin(a) * 46
        arms.append(segment(64 - dx, 64 - dy, 64 + dx, 64 + dy, 6))
        for sgn in (-1, 1):
            bx, by = 64 + sgn * dx * 0.6, 64 + sgn * dy * 0.6
            for turn in (-0.7, 0.7):
                b = a + (0 if sgn > 0 else math.pi) + turn
                arms.append(segment(bx, by, bx + math.cos(b) * 16, by + math.sin(b) * 16, 4))
    c.fill(union(*arms), (0.55, 0.85, 1.0, 1))
    c.fill(circle(64, 64, 9), (0.85, 0.97, 1.0, 1))
    return c


def feature_hidden():
    c = Canvas(128, 128)
    c.fill(circle(64, 64, 54), (0.45, 0.35, 0.7, 1), vertical_shade(1.2, 0.85, 10, 118))
    hook = union(subtract(ring(64, 48, 20, 7), polygon([(20, 50), (64, 50), (64, 110), (20, 110)])),
                 segment(64, 68, 64, 80, 7), segment(84, 48, 70, 66, 7))
    c.fill(hook, (1, 1, 1, 1))
    c.fill(circle(64, 98, 8), (1, 1, 1, 1))
    return c


def feature_lock():
    c = Canvas(128, 128)
    c.fill(subtract(ring(64, 50, 24, 7), rounded_rect(64, 80, 40, 20, 0)), (0.62, 0.66, 0.72, 1))
    c.fill(rounded_rect(64, 82, 38, 30, 8), (1.0, 0.78, 0.22, 1), vertical_shade(1.15, 0.8, 52, 112))
    c.fill(union(circle(64, 78, 8), segment(64, 80, 64, 96, 4)), (0.45, 0.3, 0.05, 1))
    return c


def feature_cover():
    c = Canvas(128, 128)
    c.fill(rounded_rect(64, 76, 48, 34, 10), (0.55, 0.42, 0.75, 1), vertical_shade(1.15, 0.8, 42, 110))
    c.fill(rounded_rect(64, 40, 54, 10, 5), (0.68, 0.55, 0.88, 1))
    c.fill(rounded_rect(64, 76, 10, 24, 4), (0.42, 0.3, 0.6, 1))
    return c


def feature_star():
    c = Canvas(128, 128)
    star = polygon(star_points(64, 68, 56, 24))
    c.fill(star, (1.0, 0.82, 0.2, 1), vertical_shade(1.15, 0.8, 12, 120))
    c.fill(polygon(star_points(64, 68, 30, 13)), (1.0, 0.93, 0.55, 1))
    return c


def grow(shape, amount):
    return lambda x, y: shape(x, y) - amount


def rotated(shape, cx, cy, degrees):
    a = math.radians(degrees)
    ca, sa = math.cos(a), math.sin(a)
    return lambda x, y: shape(cx + (x - cx) * ca + (y - cy) * sa, cy - (x - cx) * sa + (y - cy) * ca)


INK = (0.11, 0.13, 0.3, 1)


# A gloved hand pointing up and leaning a little; its fingertip ends at (38, 6) of the 128 x 128
# picture, which the game uses as the hand's pivot. Pressed, the finger bends a little and a
# ripple rings the tip.
def hand(pressed):
    c = Canvas(128, 128)
    tip = 22 if pressed else 14
    finger = segment(52, tip, 52, 64, 11)
    palm = rounded_rect(68, 86, 27, 24, 15)
    folded = union(segment(74, 60, 74, 70, 10), segment(90, 64, 90, 74, 9.5), segment(103, 71, 103, 80, 8))
    thumb = segment(42, 84, 28, 68, 9)
    body = union(finger, palm, folded, thumb)
    cuff = rounded_rect(74, 115, 25, 9, 4)
    lean = lambda shape: rotated(shape, 64, 80, -12)
    if pressed:
        c.fill(lean(grow(ring(52, tip - 6, 17, 2.5), 1.5)), (0.11, 0.13, 0.3, 0.5))
        c.fill(lean(ring(52, tip - 6, 17, 2.5)), (0.6, 0.85, 1, 1))
    c.fill(lean(grow(union(body, cuff), 5)), INK)
    c.fill(lean(cuff), (0.36, 0.62, 0.98, 1), vertical_shade(1.1, 0.85, 106, 124))
    c.fill(lean(body), (1, 1, 1, 1), vertical_shade(1.0, 0.84, 10, 112))
    creases = union(segment(63, 66, 63, 74, 1.4), segment(82, 69, 82, 78, 1.4), segment(96, 75, 96, 83, 1.3),
                    segment(44, 47, 58, 47, 1.2))
    c.fill(lean(creases), (0.6, 0.64, 0.78, 1))
    c.fill(lean(segment(48, tip + 4, 48, tip + 22, 2.5)), (1, 1, 1, 0.8))
    return c


# Shown on the win screen once every feature is unlocked: a beaming face with star eyes.
def emoji():
    c = Canvas(128, 128)
    c.fill(circle(64, 66, 58), (0.85, 0.55, 0.1, 0.35))
    c.fill(circle(64, 62, 56), (1.0, 0.82, 0.2, 1), vertical_shade(1.12, 0.82, 8, 118))
    c.fill(polygon(star_points(42, 52, 16, 7)), (0.95, 0.35, 0.2, 1))
    c.fill(polygon(star_points(86, 52, 16, 7)), (0.95, 0.35, 0.2, 1))
    mouth = subtract(circle(64, 72, 32), rounded_rect(64, 52, 40, 20, 0))
    inside = lambda shape: (lambda x, y: max(mouth(x, y) + 3, shape(x, y)))
    c.fill(mouth, INK)
    c.fill(inside(rounded_rect(64, 78, 40, 6, 0)), (1, 1, 1, 1))
    c.fill(inside(circle(64, 108, 16)), (0.95, 0.45, 0.5, 1))
    c.fill(segment(34, 28, 48, 20, 5), (1, 1, 1, 0.6))
    return c


def bar(color):
    c = Canvas(256, 32)
    c.fill(rounded_rect(128, 16, 126, 14, 14), color, vertical_shade(1.08, 0.85, 2, 30))
    c.fill(rounded_rect(128, 9, 116, 3, 3), (1, 1, 1, 0.35))
    return c


def gear():
    c = Canvas(128, 128)
    teeth = []
    for i in range(8):
        a = i * math.pi / 4
        pts = []
        for r, half in ((36, 0.26), (56, 0.17), (56, -0.17), (36, -0.26)):
            pts.append((64 + r * math.cos(a + half), 64 + r * math.sin(a + half)))
        teeth.append(polygon(pts))
    body = subtract(union(circle(64, 64, 42), *teeth), circle(64, 64, 17))
    c.fill(body, (1, 1, 1, 1))
    return c


# Lesson pictures are drawn white with a dark ink line: the game tints the white with the colour
# taught, and the line stays dark on any colour.
INK = (0.1, 0.11, 0.2, 1)


def lesson_stickman():
    c = Canvas(128, 160)
    def figure(grow):
        return union(circle(64, 34, 21 + grow),
                     rounded_rect(64, 82, 22 + grow, 34 + grow, 20 + grow),
                     segment(44, 66, 24, 100, 8 + grow), segment(84, 66, 104, 100, 8 + grow),
                     segment(54, 112, 48, 148, 9 + grow), segment(74, 112, 80, 148, 9 + grow))
    c.fill(figure(5), INK)
    c.fill(figure(0), (1, 1, 1, 1), vertical_shade(1.0, 0.85, 12, 150))
    c.fill(segment(52, 24, 60, 20, 3), (1, 1, 1, 0.8))
    return c


def lesson_item():
    c = Canvas(128, 128)
    c.fill(union(circle(64, 72, 47), segment(64, 26, 70, 8, 7)), INK)
    c.fill(circle(64, 72, 42), (1, 1, 1, 1), vertical_shade(1.0, 0.82, 30, 114))
    c.fill(segment(66, 27, 70, 13, 3), (1, 1, 1, 1))
    c.fill(segment(44, 52, 52, 44, 5), (1, 1, 1, 0.9))
    return c


def scaled(shape, k):
    """The shape drawn k times as large (its distances scale too, so edges stay one pixel soft)."""
    return lambda x, y: shape(x / k, y / k) * k


def hex_colour(text):
    return tuple(int(text[i:i + 2], 16) / 255.0 for i in (1, 3, 5)) + (1.0,)


# The home-screen icon: a red stickman holding its three items under a shelf of coloured items, on
# the game's night blue. Designed on a 512 grid. A maskable icon fills its square (the launcher
# cuts its own shape) and keeps the picture inside the middle 80 %; the plain one is a rounded tile.
def app_icon(size, maskable):
    c = Canvas(size, size)
    k = size / 512.0
    fit = 0.8 if maskable else 1.0
    def at(shape):
        # Shrinks the picture about the centre into the safe zone.
        return scaled(lambda x, y: shape(256 + (x - 256) / fit, 256 + (y - 256) / fit) * fit, k)
    back = hex_colour("#2b3655")
    if maskable:
        c.fill(lambda x, y: -1.0, back)
    else:
        c.fill(scaled(rounded_rect(256, 256, 240, 240, 96), k), back, vertical_shade(1.15, 0.85, 0, size))
    red, orange, yellow, green = (hex_colour(h) for h in ("#DA4F3A", "#F18F04", "#FBEC28", "#55C860"))
    # The shelf and its items.
    c.fill(at(rounded_rect(256, 178, 170, 14, 7)), (0.62, 0.42, 0.26, 1))
    for i, colour in enumerate((orange, yellow, green, orange, yellow)):
        cx = 136 + i * 60
        c.fill(at(circle(cx, 136, 27)), INK)
        c.fill(at(circle(cx, 136, 22)), colour, vertical_shade(1.1, 0.8, 110, 160))
    # The stickman, arms up, a red item in each hand.
    figure = union(circle(256, 268, 34), rounded_rect(256, 350, 34, 56, 30),
                   segment(226, 322, 182, 266, 13), segment(286, 322, 330, 266, 13),
                   segment(240, 400, 228, 452, 15), segment(272, 400, 284, 452, 15))
    c.fill(at(grow(figure, 8)), INK)
    c.fill(at(figure), red, vertical_shade(1.15, 0.85, 230, 460))
    for cx, cy in ((176, 246), (336, 246)):
        c.fill(at(circle(cx, cy, 24)), INK)
        c.fill(at(circle(cx, cy, 19)), red, vertical_shade(1.2, 0.85, cy - 20, cy + 20))
    return c


ICONS = {
    "icon-192": lambda: app_icon(192, False),
    "icon-512": lambda: app_icon(512, False),
    "icon-maskable-512": lambda: app_icon(512, True),
}


SPRITES = {
    "coin": coin,
    "crack": crack,
    "skull": lambda: skull(False),
    "skull2": lambda: skull(True),
    "feature_chain": feature_chain,
    "feature_ice": feature_ice,
    "feature_hidden": feature_hidden,
    "feature_lock": feature_lock,
    "feature_cover": feature_cover,
    "feature_star": feature_star,
    "bar_white": lambda: bar((1, 1, 1, 1)),
    "bar_green": lambda: bar((0.33, 0.82, 0.4, 1)),
    "hand": lambda: hand(False),
    "hand_press": lambda: hand(True),
    "emoji": emoji,
    "gear": gear,
    "lesson_stickman": lesson_stickman,
    "lesson_item": lesson_item,
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    repo = os.path.normpath(os.path.join(here, "..", ".."))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(repo, "assets", "sprites")
    icons = sys.argv[2] if len(sys.argv) > 2 else os.path.join(repo, "engine", "platform", "web", "icons")
    for folder, drawings in ((out, SPRITES), (icons, ICONS)):
        os.makedirs(folder, exist_ok=True)
        for name, make in drawings.items():
            make().save(os.path.join(folder, name + ".png"))
            print(os.path.join(folder, name + ".png"))


if __name__ == "__main__":
    main()
