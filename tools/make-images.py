#!/usr/bin/env python3
"""Draws Mirel's built-in pictures and writes them as XPM files.

    tools/make-images.py [--out app/images] [--sheet sheet.png]

Every picture is described by layers of signed-distance shapes, rendered with
4x4 samples per pixel. Transparent pixels get the mask colour (255,0,204); a
pixel counts as transparent when fewer than half of its samples are covered,
and covered pixels average only the covered samples, so no edge pixel is ever
mixed with the mask colour. Only Python's standard library is used.
"""

import argparse
import math
import os
import struct
import zlib

MASK = (255, 0, 204)

# name, width, height in the order the store declares them
TABLE = """
grey_bg 100 100; dark_bg 100 100; media_bg 315 46; slider_but 12 12;
doc_new 15 18; doc_new_active 15 18; doc_save 18 18; doc_save_active 18 18;
doc_save_as 21 20; doc_save_as_active 21 20; media_load 18 17; media_load_active 18 17;
doc_load 15 18; doc_load_active 15 18; copy_normal 27 27; copy_active 27 27;
cut_normal 27 27; cut_active 27 27; paste_normal 27 27; paste_active 27 27;
undo 18 14; undo_active 18 14; redo 18 14; redo_active 18 14;
sync 16 18; sync_active 16 18; setting 18 18; setting_active 18 18;
fullscreen 18 16; fullscreen_active 18 16; video_show 18 17; show_video_active 18 17;
seperator 2 19; spinbuttons 12 18; comboBut_normal 18 18; hideBar_right2 12 137;
hideBar_up2 150 14; hideBar_down2 147 12; rew 13 11; forw 13 11;
play 19 19; pause 19 19; next_arrow 13 16; prev_arrow 13 16;
plus 14 20; minus 14 20; hidePanelUp 7 5; hidePanelDown 7 5;
hidePanelUp_active 7 5; hidePanelDown_active 7 5; hidingPanelBar 3 4; arrow2_up 14 20;
arrow2_down 14 20; arrow2_up_right 14 20; arrow2_down_left 14 20; edit_01 22 22;
edit_02 22 22; media_logo1 32 32; play_logo 32 32; pause_logo 32 32;
ControlBarExpand 32 8; ControlBarReduce 32 8; zoom_in 23 22; zoom_out 23 22;
zoom_in_active 23 22; zoom_out_active 23 22; zoom_in_grey 23 22; zoom_out_grey 23 22;
zoom_in_grey_active 23 22; zoom_out_grey_active 23 22; sub_normal 27 27; sub_active 27 27;
sup_normal 27 27; sup_active 27 27; bold_normal 27 27; bold_active 27 27;
italic_normal 27 27; italic_active 27 27; underline_normal 27 27; underline_active 27 27;
button_normal 27 27; button_active 27 27; close_but 8 8; close_but_selected 8 8;
but_grey 7 21; but_orange 7 21; dialog_logo 67 68; lang_but_de 36 22;
lang_but_en 36 22; lang_but_fr 36 22; lang_but_es 36 22
"""

# The palette shared by all pictures.
INK = (52, 60, 70)          # outlines and dark glyphs
PAPER = (250, 250, 250)     # light glyph bodies
ORANGE = (250, 122, 32)
ORANGE_DARK = (178, 70, 6)
ORANGE_LIGHT = (252, 166, 45)
SLATE = (58, 82, 105)       # the busy ring's blue-grey
SLATE_LIGHT = (186, 210, 233)
GREY_MID = (128, 134, 140)
WHITE = (255, 255, 255)


# ---------------------------------------------------------------- shapes ----
# A shape is a function (x, y) -> signed distance in pixels (negative inside).

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def box(x0, y0, x1, y1, r=0.0):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r

    def d(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        out = math.hypot(max(qx, 0), max(qy, 0))
        return out + min(max(qx, qy), 0) - r
    return d


def seg(ax, ay, bx, by, w):
    """A stroke of half-width w between two points, round ends."""
    dx, dy = bx - ax, by - ay
    ll = dx * dx + dy * dy or 1e-9

    def d(x, y):
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / ll))
        return math.hypot(x - ax - t * dx, y - ay - t * dy) - w
    return d


def poly(*pts):
    n = len(pts)

    def d(x, y):
        best = 1e9
        inside = False
        for i in range(n):
            ax, ay = pts[i]
            bx, by = pts[(i + 1) % n]
            dx, dy = bx - ax, by - ay
            ll = dx * dx + dy * dy or 1e-9
            t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / ll))
            best = min(best, math.hypot(x - ax - t * dx, y - ay - t * dy))
            if (ay > y) != (by > y) and x < ax + (y - ay) * dx / (by - ay):
                inside = not inside
        return -best if inside else best
    return d


def arc(cx, cy, r, w, a0, a1):
    """A stroke along a circle from angle a0 to a1 (degrees, clockwise from
    the right, y pointing down), round ends."""
    def ang(a):
        return math.radians(a)
    e0 = (cx + r * math.cos(ang(a0)), cy + r * math.sin(ang(a0)))
    e1 = (cx + r * math.cos(ang(a1)), cy + r * math.sin(ang(a1)))
    span = 360 if a1 - a0 >= 360 else (a1 - a0) % 360

    def d(x, y):
        a = math.degrees(math.atan2(y - cy, x - cx))
        if (a - a0) % 360 <= span:
            return abs(math.hypot(x - cx, y - cy) - r) - w
        return min(math.hypot(x - e0[0], y - e0[1]),
                   math.hypot(x - e1[0], y - e1[1])) - w
    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def cut(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def meet(a, b):
    return lambda x, y: max(a(x, y), b(x, y))


def moved(s, dx, dy):
    return lambda x, y: s(x - dx, y - dy)


def mirrored(s, width):
    return lambda x, y: s(width - x, y)


def flipped(s, height):
    return lambda x, y: s(x, height - y)


# ---------------------------------------------------------------- paints ----

def vgrad(y0, c0, y1, c1):
    def p(x, y):
        t = max(0.0, min(1.0, (y - y0) / ((y1 - y0) or 1)))
        return tuple(a + (b - a) * t for a, b in zip(c0, c1))
    return p


def hgrad(x0, c0, x1, c1):
    g = vgrad(x0, c0, x1, c1)
    return lambda x, y: g(y, x)


def paint_at(paint, x, y):
    return paint(x, y) if callable(paint) else paint


class Layer:
    def __init__(self, shape, fill, line=None, width=1.0):
        self.shape, self.fill, self.line, self.width = shape, fill, line, width

    def sample(self, x, y):
        d = self.shape(x, y)
        if d < 0 and (self.line is None or d < -self.width):
            return paint_at(self.fill, x, y)
        if self.line is not None and d < 0:
            return paint_at(self.line, x, y)
        return None


def render(w, h, layers, samples=4):
    """Pixels as rows of colours or None (transparent)."""
    rows = []
    for j in range(h):
        row = []
        for i in range(w):
            acc = [0.0, 0.0, 0.0]
            hit = 0
            for sy in range(samples):
                for sx in range(samples):
                    x = i + (sx + 0.5) / samples
                    y = j + (sy + 0.5) / samples
                    for layer in reversed(layers):
                        c = layer.sample(x, y)
                        if c is not None:
                            acc[0] += c[0]
                            acc[1] += c[1]
                            acc[2] += c[2]
                            hit += 1
                            break
            if hit * 2 < samples * samples:
                row.append(None)
            else:
                row.append(tuple(min(255, int(round(a / hit))) for a in acc))
        rows.append(row)
    return rows


# ---------------------------------------------------------- icon styles ----
# Tool icons: a light glyph with a dark outline (readable on light and dark
# backgrounds); the active look is orange with a dark orange outline.

def glyph(shape, active, fill=None):
    if fill is None:
        fill = vgrad(0, ORANGE_LIGHT, 20, ORANGE) if active else PAPER
    return Layer(shape, fill, ORANGE_DARK if active else INK, 1.0)


def detail(shape, active):
    return Layer(shape, ORANGE_DARK if active else INK)


def face27(active, radius=3.6):
    """The rounded face of the format bar's 27 x 27 buttons."""
    if active:
        return [Layer(box(0, 0, 27, 27, radius), vgrad(1, ORANGE_LIGHT, 26, (236, 94, 9)),
                      ORANGE_DARK, 1.0)]
    return [Layer(box(0, 0, 27, 27, radius), vgrad(1, (252, 252, 252), 26, (214, 218, 222)),
                  (150, 156, 162), 1.0)]


def on_face(active, shapes, radius=3.6):
    ink = WHITE if active else INK
    return face27(active, radius) + [Layer(s, ink) for s in shapes]


# --------------------------------------------------------------- letters ----

def letter_b(x, y, h, w):
    """A bold B whose box starts at (x, y), h high."""
    s = 1.3
    mid = y + h * 0.47
    return union(seg(x + s, y + s, x + s, y + h - s, s),
                 seg(x + s, y + s, x + w * 0.55, y + s, s),
                 seg(x + s, mid, x + w * 0.6, mid, s),
                 seg(x + s, y + h - s, x + w * 0.6, y + h - s, s),
                 arc(x + w * 0.55, (y + s + mid) / 2, (mid - y - s) / 2, s, -90, 90),
                 arc(x + w * 0.6, (mid + y + h - s) / 2, (y + h - s - mid) / 2, s, -90, 90))


def letter_i(x, y, h):
    s = 1.1
    slant = h * 0.25
    return union(seg(x + slant, y + s, x, y + h - s, s),
                 seg(x + slant - 2.5, y + s, x + slant + 2.5, y + s, 0.9),
                 seg(x - 2.5, y + h - s, x + 2.5, y + h - s, 0.9))


def letter_u(x, y, h, w):
    s = 1.2
    r = w / 2 - s
    return union(seg(x + s, y, x + s, y + h - r - s, s),
                 seg(x + w - s, y, x + w - s, y + h - r - s, s),
                 arc(x + w / 2, y + h - r - s, r, s, 0, 180))


def letter_x(x, y, h, w, s=1.2):
    return union(seg(x + s, y + s, x + w - s, y + h - s, s),
                 seg(x + w - s, y + s, x + s, y + h - s, s))


def digit_2(x, y, h, s=0.75):
    w = h * 0.62
    r = w / 2 - s
    return union(arc(x + w / 2, y + r + s, r, s, 180, 30),
                 seg(x + w / 2 + r * 0.86, y + r + s + r * 0.5, x + s, y + h - s, s),
                 seg(x + s, y + h - s, x + w - s, y + h - s, s))


# ------------------------------------------------------------- pictures ----

def grey_bg(w, h):
    # a faint woven grain on the dialogs' grey (207,207,207); tiles seamlessly
    rows = []
    for j in range(h):
        row = []
        for i in range(w):
            if (i + j) % 4 == 0 and j % 2 == 0:
                row.append((201, 201, 201))
            elif (i - j) % 4 == 0 and j % 2 == 1:
                row.append((212, 212, 212))
            else:
                row.append((207, 207, 207))
        rows.append(row)
    return rows


def dark_bg(w, h):
    # dark slate with a fine, seamless grain of a few shades
    rows = []
    for j in range(h):
        row = []
        for i in range(w):
            n = ((i * 7919 + j * 104729 + (i * j) % 97 * 31) * 2654435761) >> 7 & 0xFFFF
            k = n % 11 - 5
            row.append((60 + k // 2, 67 + k // 2, 76 + k // 2))
        rows.append(row)
    return rows


def media_bg(w, h):
    return render(w, h, [
        Layer(box(0, 0, w, h, 4.0), vgrad(0, (84, 94, 106), h, (38, 43, 50)), (28, 32, 38), 1.0),
        Layer(box(2, 1, w - 2, 2), (110, 120, 132)),
    ], samples=2)


def slider_but(w, h):
    return render(w, h, [
        Layer(circle(6, 6, 5.8), vgrad(1, WHITE, 11, (196, 202, 208)), INK, 1.0),
        Layer(circle(6, 6, 1.6), ORANGE),
    ])


def page(w, h, fold=4.0):
    x0, y0, x1, y1 = 1.5, 1.5, w - 1.5, h - 1.5
    return (poly((x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)),
            poly((x1 - fold, y0), (x1 - fold, y0 + fold), (x1, y0 + fold)))


def doc_new(w, h, active):
    body, corner = page(w, h)
    return render(w, h, [glyph(body, active), detail(corner, active),
                         detail(union(seg(7.5, 8, 7.5, 14, 0.8), seg(4.5, 11, 10.5, 11, 0.8)), active)])


def doc_load(w, h, active):
    body, corner = page(w, h)
    lines = union(*[seg(4, y, 11 if y > 6 else 8.5, y, 0.55) for y in (6.5, 9, 11.5, 14)])
    return render(w, h, [glyph(body, active), detail(corner, active), detail(lines, active)])


def floppy(ox, oy, s):
    """A floppy disk of size s at (ox, oy): body, shutter, label."""
    body = poly((ox, oy), (ox + s - 3, oy), (ox + s, oy + 3), (ox + s, oy + s), (ox, oy + s))
    shutter = box(ox + 3, oy, ox + s - 4.5, oy + s * 0.36)
    label = box(ox + 2.6, oy + s * 0.55, ox + s - 2.6, oy + s - 0.01, 0.5)
    return body, shutter, label


def doc_save(w, h, active):
    body, shutter, label = floppy(1.5, 1.5, 15)
    return render(w, h, [glyph(body, active), detail(shutter, active),
                         Layer(label, PAPER if not active else (255, 236, 214)),
                         detail(box(10.0, 2.6, 11.6, 6.0), active)])


def pencil(x0, y0, x1, y1, wdt):
    """A pencil from its tip (x0, y0) to its end (x1, y1)."""
    dx, dy = x1 - x0, y1 - y0
    ln = math.hypot(dx, dy)
    ux, uy = dx / ln, dy / ln
    nx, ny = -uy * wdt, ux * wdt
    tip = 3.2
    bx, by = x0 + ux * tip, y0 + uy * tip
    shaft = poly((bx + nx, by + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (bx - nx, by - ny))
    point = poly((x0, y0), (bx + nx, by + ny), (bx - nx, by - ny))
    return shaft, point


def doc_save_as(w, h, active):
    body, shutter, label = floppy(1.5, 1.5, 14)
    shaft, point = pencil(11.5, 17.5, 19.2, 9.8, 1.9)
    return render(w, h, [glyph(body, active), detail(shutter, active),
                         Layer(label, PAPER if not active else (255, 236, 214)),
                         glyph(shaft, active, ORANGE if not active else PAPER),
                         glyph(point, active, (240, 214, 170))])


def media_load(w, h, active):
    folder = union(box(1.5, 3.5, 16.5, 15.5, 1.0), box(1.5, 1.5, 7.5, 5.0, 1.0))
    note = union(circle(7.0, 12.0, 2.0), seg(8.6, 12, 8.6, 6.3, 0.7), seg(8.6, 6.3, 12.2, 7.4, 0.8))
    note2 = circle(11.4, 11.2, 1.7)
    return render(w, h, [glyph(folder, active), detail(union(note, note2, seg(13.0, 11, 13.0, 7.6, 0.7)), active)])


def copy_icon(active):
    back = box(7.5, 6.5, 16.5, 18.5, 0.8)
    front = box(11.5, 10.5, 20.5, 21.5, 0.8)
    ink = WHITE if active else INK
    fill = (250, 150, 60) if active else (246, 248, 250)
    return face27(active) + [Layer(back, fill, ink, 1.2), Layer(front, fill, ink, 1.2)]


def cut_icon(active):
    ink = WHITE if active else INK
    blades = union(seg(10.5, 4.5, 15.2, 15.5, 1.0), seg(16.5, 4.5, 11.8, 15.5, 1.0))
    rings = union(arc(10.0, 19.0, 3.0, 1.1, 0, 360), arc(17.0, 19.0, 3.0, 1.1, 0, 360))
    return face27(active) + [Layer(blades, ink), Layer(rings, ink)]


def paste_icon(active):
    ink = WHITE if active else INK
    fill = (250, 150, 60) if active else (246, 248, 250)
    board = box(7.5, 6.5, 19.5, 21.5, 1.0)
    clip = box(10.5, 4.5, 16.5, 8.5, 1.0)
    sheet = box(11.5, 11.5, 20.5, 22.5, 0.6)
    return face27(active) + [Layer(board, (214, 170, 120) if not active else (255, 200, 140), ink, 1.2),
                             Layer(clip, ink),
                             Layer(sheet, fill, ink, 1.1)]


def undo_shape():
    # a curved arrow turning back to the left
    stem = arc(9.5, 11.0, 6.0, 1.3, 200, 360)
    stem2 = seg(15.5, 11.0, 15.5, 12.0, 1.3)
    head = poly((0.8, 7.0), (7.6, 1.5), (7.6, 12.0))
    return union(stem, stem2, moved(head, -0.2, 0.5))


def undo(w, h, active, mirror=False):
    s = undo_shape()
    if mirror:
        s = mirrored(s, w)
    return render(w, h, [glyph(s, active)])


def sync(w, h, active):
    top = arc(8, 9, 5.3, 1.2, 200, 340)
    bottom = arc(8, 9, 5.3, 1.2, 20, 160)
    head1 = poly((10.8, 2.0), (15.4, 5.4), (10.4, 7.6))
    head2 = poly((5.2, 16.0), (0.6, 12.6), (5.6, 10.4))
    return render(w, h, [glyph(union(top, head1), active), glyph(union(bottom, head2), active)])


def setting(w, h, active):
    teeth = [seg(9 + 5.6 * math.cos(math.radians(a)), 9 + 5.6 * math.sin(math.radians(a)),
                 9 + 7.2 * math.cos(math.radians(a)), 9 + 7.2 * math.sin(math.radians(a)), 1.2)
             for a in range(0, 360, 45)]
    gear = cut(union(circle(9, 9, 5.6), *teeth), circle(9, 9, 2.3))
    return render(w, h, [glyph(gear, active)])


def fullscreen(w, h, active):
    def corner(x, y, sx, sy):
        return union(seg(x, y, x + 4.5 * sx, y, 0.9), seg(x, y, x, y + 4.0 * sy, 0.9))
    frame = union(corner(2.0, 2.0, 1, 1), corner(16.0, 2.0, -1, 1),
                  corner(2.0, 14.0, 1, -1), corner(16.0, 14.0, -1, -1))
    screen = box(6.0, 5.5, 12.0, 10.5, 0.5)
    return render(w, h, [glyph(frame, active), glyph(screen, active)])


def video_show(w, h, active):
    screen = box(1.5, 1.5, 16.5, 12.5, 1.2)
    stand = union(seg(9, 12.5, 9, 14.5, 0.8), seg(5.5, 15.0, 12.5, 15.0, 0.9))
    tri = poly((7.2, 4.5), (12.0, 7.0), (7.2, 9.5))
    return render(w, h, [glyph(screen, active), glyph(stand, active), detail(tri, active)])


def seperator(w, h):
    rows = []
    for j in range(h):
        end = j in (0, h - 1)
        rows.append([(96, 100, 106) if not end else (150, 154, 158), (236, 238, 240) if not end else (150, 154, 158)])
    return rows


def spinbuttons(w, h):
    face = lambda y0, y1: Layer(box(0, y0, 12, y1, 1.9), vgrad(y0, (252, 252, 252), y1, (214, 218, 222)),
                                (150, 156, 162), 1.0)
    return render(w, h, [face(0, 9), face(9, 18),
                         Layer(poly((3.0, 6.2), (6.0, 2.8), (9.0, 6.2)), INK),
                         Layer(poly((3.0, 11.8), (6.0, 15.2), (9.0, 11.8)), INK)])


def combo_but(w, h):
    return render(w, h, [Layer(box(0, 0, 18, 18, 3.4), vgrad(0, (252, 252, 252), 18, (214, 218, 222)),
                               (150, 156, 162), 1.0),
                         Layer(poly((5.0, 7.2), (13.0, 7.2), (9.0, 11.8)), INK)])


def bar_handle(w, h, arrow, horizontal):
    """An edge bar's handle: a soft ridge with grip dots and an arrow."""
    if horizontal:
        fill = vgrad(0, (236, 238, 240), h, (188, 194, 200))
        cx, cy = w / 2, h / 2
    else:
        fill = hgrad(0, (236, 238, 240), w, (188, 194, 200))
        cx, cy = w / 2, h / 2
    layers = [Layer(box(0, 0, w, h), fill, (140, 146, 152), 1.0)]
    for k in (-1, 1):
        for n in range(3):
            off = k * (14 + 5 * n)
            px, py = (cx + off, cy) if horizontal else (cx, cy + off)
            layers.append(Layer(circle(px, py, 1.0), (110, 116, 124)))
    a = 3.5
    tri = {
        "up": poly((cx - a, cy + a * 0.55), (cx, cy - a * 0.6), (cx + a, cy + a * 0.55)),
        "down": poly((cx - a, cy - a * 0.55), (cx, cy + a * 0.6), (cx + a, cy - a * 0.55)),
        "right": poly((cx - a * 0.55, cy - a), (cx + a * 0.6, cy), (cx - a * 0.55, cy + a)),
    }[arrow]
    layers.append(Layer(tri, INK))
    return render(w, h, layers, samples=2)


def rew(w, h, active, mirror=False):
    t1 = poly((6.5, 1.0), (6.5, 10.0), (1.0, 5.5))
    t2 = poly((12.0, 1.0), (12.0, 10.0), (6.5, 5.5))
    s = union(t1, t2)
    if mirror:
        s = mirrored(s, w)
    return render(w, h, [glyph(s, active)])


def play(w, h, active):
    return render(w, h, [glyph(poly((5.0, 2.5), (16.0, 9.5), (5.0, 16.5)), active)])


def pause(w, h, active):
    return render(w, h, [glyph(union(box(4.0, 2.5, 8.0, 16.5, 0.6), box(11.0, 2.5, 15.0, 16.5, 0.6)), active)])


def chevron(w, h, left):
    s = union(seg(4.0, 2.5, 9.5, 8.0, 1.6), seg(9.5, 8.0, 4.0, 13.5, 1.6))
    if left:
        s = mirrored(s, w)
    return render(w, h, [glyph(s, False, SLATE)])


def plus(w, h, minus_only=False):
    s = seg(2.5, 10, 11.5, 10, 1.2)
    if not minus_only:
        s = union(s, seg(7, 5.5, 7, 14.5, 1.2))
    return render(w, h, [glyph(s, False, SLATE)])


def hide_panel(w, h, up, active):
    tri = poly((0.2, 4.8), (3.5, 0.2), (6.8, 4.8)) if up else poly((0.2, 0.2), (3.5, 4.8), (6.8, 0.2))
    return render(w, h, [Layer(tri, ORANGE if active else (92, 98, 106))])


def hiding_panel_bar(w, h):
    d, l = (110, 116, 124), (240, 242, 244)
    return [[d, d, None], [d, l, None], [None, l, l], [None, d, l]]


def arrow2(w, h, kind):
    if kind in ("up", "down"):
        s = union(seg(7, 4.5, 7, 16, 1.3), poly((2.0, 8.0), (7, 2.0), (12.0, 8.0)))
        if kind == "down":
            s = flipped(s, h)
    else:
        s = union(seg(3.5, 15.5, 10.0, 8.5, 1.3), poly((6.0, 5.0), (12.0, 4.0), (11.0, 10.5)))
        if kind == "down_left":
            s = flipped(mirrored(s, w), h)
    return render(w, h, [glyph(s, False, SLATE)])


def edit(w, h, active):
    shaft, point = pencil(5.0, 17.0, 15.0, 7.0, 1.6)
    return render(w, h, [glyph(shaft, active, ORANGE if not active else PAPER),
                         glyph(point, active, (240, 214, 170))])


def round_logo(w, h, symbol):
    bg = (40, 45, 52)
    layers = [Layer(box(0, 0, w, h), bg),
              Layer(circle(16, 16, 14.5), vgrad(2, (92, 122, 150), 30, (44, 64, 84)), (24, 30, 36), 1.0)]
    if symbol == "note":
        note = union(circle(12.5, 20.5, 3.0), seg(15.0, 20.5, 15.0, 9.0, 1.0),
                     circle(20.0, 18.5, 3.0), seg(22.5, 18.5, 22.5, 7.5, 1.0),
                     seg(15.0, 9.5, 22.5, 7.5, 1.5))
        layers.append(Layer(note, WHITE))
    elif symbol == "play":
        layers.append(Layer(poly((12.5, 9.5), (22.5, 16.0), (12.5, 22.5)), WHITE))
    else:
        layers.append(Layer(union(box(11.0, 10.0, 14.5, 22.0, 0.6), box(17.5, 10.0, 21.0, 22.0, 0.6)), WHITE))
    return render(w, h, layers)


def control_bar(w, h, expand):
    layers = [Layer(box(0, 0, w, h), vgrad(0, (84, 94, 106), h, (48, 54, 62)))]
    c = poly((12.0, 5.8), (16.0, 2.0), (20.0, 5.8)) if expand else poly((12.0, 2.2), (16.0, 6.0), (20.0, 2.2))
    layers.append(Layer(c, SLATE_LIGHT))
    return render(w, h, layers)


def zoom(w, h, plus_sign, active, grey):
    lens = circle(9.0, 9.0, 6.3)
    handle = seg(13.8, 13.8, 20.0, 19.8, 2.0)
    if grey:
        body = vgrad(0, (236, 236, 236), 16, (204, 204, 204)) if not active else vgrad(0, ORANGE_LIGHT, 16, ORANGE)
        line = (112, 116, 120) if not active else ORANGE_DARK
    else:
        body = PAPER if not active else vgrad(0, ORANGE_LIGHT, 16, ORANGE)
        line = INK if not active else ORANGE_DARK
    sign = seg(6.0, 9.0, 12.0, 9.0, 0.9)
    if plus_sign:
        sign = union(sign, seg(9.0, 6.0, 9.0, 12.0, 0.9))
    return render(w, h, [Layer(handle, line), Layer(lens, body, line, 1.3), Layer(sign, line)])


def script_icon(active, sup):
    x = letter_x(6.5, 8.0, 11.5, 9.5)
    two = digit_2(17.0, 4.5 if sup else 15.0, 7.5)
    return on_face(active, [x, two])


def but_face(w, h, orange):
    if orange:
        fill, line = vgrad(1, ORANGE_LIGHT, 20, (236, 94, 9)), ORANGE_DARK
    else:
        fill, line = vgrad(1, (252, 252, 252), 20, (218, 222, 226)), (150, 156, 162)
    # the corners are softened towards white, the colour the buttons stand on
    rows = render(w, h, [Layer(box(0, 0, w, h), WHITE), Layer(box(0, 0, w, h, 2.0), fill, line, 1.0)])
    return rows


def close_but(w, h, selected):
    c = ORANGE if selected else (92, 98, 106)
    return render(w, h, [Layer(union(seg(1.3, 1.3, 6.7, 6.7, 0.9), seg(6.7, 1.3, 1.3, 6.7, 0.9)), c)])


def dialog_logo(w, h):
    layers = [Layer(box(0.5, 0.5, w - 0.5, h - 0.5, 12.0), vgrad(0, (96, 126, 154), h, (40, 58, 78)),
                    (28, 40, 54), 1.2)]
    heights = [6, 11, 18, 27, 20, 32, 24, 14, 22, 12, 7]
    for k, ht in enumerate(heights):
        x = 12.5 + k * 4.2
        layers.append(Layer(seg(x, 34 - ht / 2, x, 34 + ht / 2, 1.35), (236, 242, 248)))
    layers.append(Layer(seg(37.0, 12.5, 37.0, 56.0, 1.0), ORANGE))
    layers.append(Layer(poly((33.0, 11.0), (41.0, 11.0), (37.0, 16.0)), ORANGE))
    layers.append(Layer(box(12, 57.5, 55, 58.7), (120, 150, 178)))
    return render(w, h, layers, samples=4)


def flag(w, h, country):
    layers = []
    if country == "de":
        layers += [Layer(box(0, 0, w, h), (255, 206, 0)), Layer(box(0, 0, w, 14.67), (221, 0, 0)),
                   Layer(box(0, 0, w, 7.33), (20, 20, 20))]
    elif country == "fr":
        layers += [Layer(box(0, 0, w, h), (239, 65, 53)), Layer(box(0, 0, 24, h), WHITE),
                   Layer(box(0, 0, 12, h), (0, 85, 164))]
    elif country == "es":
        layers += [Layer(box(0, 0, w, h), (198, 11, 30)), Layer(box(0, 5.5, w, 16.5), (255, 196, 0))]
    else:
        blue, red = (1, 33, 105), (200, 16, 46)
        d1, d2 = ((0, 0), (w, h)), ((w, 0), (0, h))
        layers += [Layer(box(0, 0, w, h), blue),
                   Layer(union(seg(*d1[0], *d1[1], 2.6), seg(*d2[0], *d2[1], 2.6)), WHITE),
                   Layer(union(seg(*d1[0], *d1[1], 0.9), seg(*d2[0], *d2[1], 0.9)), red),
                   Layer(union(box(w / 2 - 3.5, 0, w / 2 + 3.5, h), box(0, h / 2 - 3.5, w, h / 2 + 3.5)), WHITE),
                   Layer(union(box(w / 2 - 2.0, 0, w / 2 + 2.0, h), box(0, h / 2 - 2.0, w, h / 2 + 2.0)), red)]
    # a thin frame keeps light flags apart from light backgrounds
    frame = cut(box(0, 0, w, h), box(1, 1, w - 1, h - 1))
    layers.append(Layer(frame, (90, 90, 90)))
    return render(w, h, layers)


def picture(name, w, h):
    active = name.endswith("_active") or name.endswith("_selected")
    base = name.replace("_active", "").replace("_selected", "")
    simple = {
        "grey_bg": lambda: grey_bg(w, h),
        "dark_bg": lambda: dark_bg(w, h),
        "media_bg": lambda: media_bg(w, h),
        "slider_but": lambda: slider_but(w, h),
        "seperator": lambda: seperator(w, h),
        "spinbuttons": lambda: spinbuttons(w, h),
        "comboBut_normal": lambda: combo_but(w, h),
        "hideBar_right2": lambda: bar_handle(w, h, "right", False),
        "hideBar_up2": lambda: bar_handle(w, h, "up", True),
        "hideBar_down2": lambda: bar_handle(w, h, "down", True),
        "next_arrow": lambda: chevron(w, h, False),
        "prev_arrow": lambda: chevron(w, h, True),
        "plus": lambda: plus(w, h),
        "minus": lambda: plus(w, h, True),
        "hidingPanelBar": lambda: hiding_panel_bar(w, h),
        "arrow2_up": lambda: arrow2(w, h, "up"),
        "arrow2_down": lambda: arrow2(w, h, "down"),
        "arrow2_up_right": lambda: arrow2(w, h, "up_right"),
        "arrow2_down_left": lambda: arrow2(w, h, "down_left"),
        "edit_01": lambda: edit(w, h, False),
        "edit_02": lambda: edit(w, h, True),
        "media_logo1": lambda: round_logo(w, h, "note"),
        "play_logo": lambda: round_logo(w, h, "play"),
        "pause_logo": lambda: round_logo(w, h, "pause"),
        "ControlBarExpand": lambda: control_bar(w, h, True),
        "ControlBarReduce": lambda: control_bar(w, h, False),
        "but_grey": lambda: but_face(w, h, False),
        "but_orange": lambda: but_face(w, h, True),
        "dialog_logo": lambda: dialog_logo(w, h),
    }
    if name in simple:
        return simple[name]()
    if name.startswith("lang_but_"):
        return flag(w, h, name[-2:])
    if name.startswith("hidePanel"):
        return hide_panel(w, h, "Up" in name, active)
    if base.startswith("zoom_"):
        return zoom(w, h, "_in" in base, active, "grey" in base)
    part = base.split("_")[0]
    by_part = {
        "doc": None, "media": lambda: media_load(w, h, active),
        "copy": lambda: render(w, h, copy_icon(active)),
        "cut": lambda: render(w, h, cut_icon(active)),
        "paste": lambda: render(w, h, paste_icon(active)),
        "undo": lambda: undo(w, h, active),
        "redo": lambda: undo(w, h, active, True),
        "sync": lambda: sync(w, h, active),
        "setting": lambda: setting(w, h, active),
        "fullscreen": lambda: fullscreen(w, h, active),
        "video": lambda: video_show(w, h, active),
        "show": lambda: video_show(w, h, True),
        "rew": lambda: rew(w, h, active),
        "forw": lambda: rew(w, h, active, True),
        "play": lambda: play(w, h, active),
        "pause": lambda: pause(w, h, active),
        "sub": lambda: render(w, h, script_icon(active, False)),
        "sup": lambda: render(w, h, script_icon(active, True)),
        "bold": lambda: render(w, h, on_face(active, [letter_b(9.0, 7.0, 13.0, 9.0)])),
        "italic": lambda: render(w, h, on_face(active, [letter_i(12.0, 7.0, 13.0)])),
        "underline": lambda: render(w, h, on_face(active, [letter_u(8.5, 6.5, 11.5, 10.0),
                                                          seg(7.5, 20.5, 19.5, 20.5, 0.8)])),
        "button": lambda: render(w, h, face27(active, 5.4)),
        "close": lambda: close_but(w, h, active),
    }
    if base.startswith("doc_"):
        if base.startswith("doc_new"):
            return doc_new(w, h, active)
        if base.startswith("doc_load"):
            return doc_load(w, h, active)
        if base.startswith("doc_save_as"):
            return doc_save_as(w, h, active)
        return doc_save(w, h, active)
    return by_part[part]()


# --------------------------------------------------------------- writers ----

CHARS = (".+@#$%&*=-;>,')!~{]^/(_:<[}|1234567890abcdefghijklmnopqrstuvwxyz"
         "ABCDEFGHIJKLMNOPQRSTUVWXYZ`")


def xpm(name, rows):
    w, h = len(rows[0]), len(rows)
    colours = []
    index = {}
    for row in rows:
        for c in row:
            c = MASK if c is None else c
            if c not in index:
                index[c] = len(colours)
                colours.append(c)
    symbols = " " + CHARS
    cpp = 1 if len(colours) <= len(symbols) else 2

    def code(k):
        if cpp == 1:
            return symbols[k]
        return symbols[k // len(symbols)] + symbols[k % len(symbols)]
    out = ["/* XPM */", "static const char* const %s_xpm[] = {" % name,
           '"%d %d %d %d",' % (w, h, len(colours), cpp)]
    for k, c in enumerate(colours):
        out.append('"%s c #%02X%02X%02X",' % (code(k), c[0], c[1], c[2]))
    for j, row in enumerate(rows):
        line = "".join(code(index[MASK if c is None else c]) for c in row)
        out.append('"%s"%s' % (line, "," if j < h - 1 else ""))
    out.append("};")
    return "\n".join(out) + "\n"


def fix_colours(rows):
    """Nudges any drawn pixel that happens to equal the mask colour."""
    return [[(c[0], c[1], c[2] + 1) if c == MASK else c for c in row] for row in rows]


def png(path, rows):
    h, w = len(rows), len(rows[0])
    raw = b"".join(b"\0" + bytes(v for c in row for v in c) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def sheet(pictures, path, scale=3, ground=(207, 207, 207)):
    """All pictures side by side on a plain ground, enlarged."""
    cell_w, pad, width = 0, 6, 1400
    x = y = pad
    line_h = 0
    spots = []
    for name, rows in pictures:
        w, h = len(rows[0]) * scale, len(rows) * scale
        if x + w + pad > width:
            x, y, line_h = pad, y + line_h + pad, 0
        spots.append((x, y, rows))
        x += w + pad
        line_h = max(line_h, h)
    height = y + line_h + pad
    canvas = [[ground] * width for j in range(height)]
    for sx, sy, rows in spots:
        for j, row in enumerate(rows):
            for i, c in enumerate(row):
                if c is None:
                    continue
                for dy in range(scale):
                    for dx in range(scale):
                        canvas[sy + j * scale + dy][sx + i * scale + dx] = c
    del cell_w
    png(path, canvas)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "app", "images"))
    ap.add_argument("--sheet")
    ap.add_argument("--only")
    args = ap.parse_args()
    entries = [e.split() for e in TABLE.replace("\n", " ").split(";") if e.strip()]
    os.makedirs(args.out, exist_ok=True)
    done = []
    for name, w, h in entries:
        if args.only and name not in args.only.split(","):
            continue
        rows = fix_colours(picture(name, int(w), int(h)))
        assert len(rows) == int(h) and all(len(r) == int(w) for r in rows), name
        with open(os.path.join(args.out, name + ".xpm"), "w") as f:
            f.write(xpm(name, rows))
        done.append((name, rows))
    if args.sheet:
        sheet(done, args.sheet)
        sheet(done, args.sheet.replace(".png", "-dark.png"), ground=(60, 67, 76))


if __name__ == "__main__":
    main()
