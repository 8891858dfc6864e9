"""Map art: ground tiles and patches, road stamps, water, and standing props.

Each prop has a world size, a pivot at its feet and, when it stands in the way, a blocker
footprint (an ellipse around its feet) that the map cuts out of the walkable area.
"""
import math
import random

from svgkit import Svg, OUTLINE, shade, light, mix, blob, fmt, rbox
from units import PX, WOOD, IRON, STEEL, BRONZE, GOLD


class Prop:
    def __init__(self, svg, size, block=None, pivot_y=0.06):
        self.svg = svg
        self.size = size          # world units
        self.block = block        # (rx, ry) of the footprint ellipse, or None
        self.pivot_y = pivot_y    # the feet, as a fraction of the height from the bottom


def cv(w, h):
    cw, ch = round(w * PX, 2), round(h * PX, 2)
    return Svg(round(cw), round(ch), (0, 0, cw, ch)), cw, ch


def ground_tile(base, speck, seed):
    """A 4 x 4 world-unit tile of the base colour with a few flat specks; tiles repeat seamlessly
    because no speck crosses the edge."""
    s = Svg(128, 128)
    s.rect(0, 0, 128, 128, base, stroke=None)
    rng = random.Random(seed)
    for _ in range(6):
        x, y = rng.uniform(14, 114), rng.uniform(14, 114)
        r = rng.uniform(4, 10)
        s.ellipse(x, y, r * 1.6, r, speck, None, op=0.22)
    return s.text()


def patch(col, seed, edge=None):
    """A soft-edged ground patch, twice as wide as tall."""
    s = Svg(256, 128)
    rng = random.Random(seed)
    s.open("translate(128 64) scale(1.7 0.9)")
    s.path(blob(0, 0, 66, 12, rng, 0.26), col, edge, 2 if edge else 0)
    s.close()
    return s.text()


def road_stamp(col):
    s = Svg(128, 80)
    s.ellipse(64, 40, 62, 38, col, None)
    return s.text()


def water(col, seed):
    s = Svg(256, 128)
    rng = random.Random(seed)
    s.open("translate(128 64) scale(1.75 0.9)")
    s.path(blob(0, 0, 68, 12, rng, 0.14), shade(col, 0.7), None)
    s.path(blob(0, -3, 62, 12, rng, 0.12), col, None)
    s.path("M-40 -8 Q-30 -14 -20 -8 M20 10 Q30 4 40 10", None, light(col, 0.4), 3)
    s.close()
    return s.text()


# -- standing props ------------------------------------------------------------------------------

def rock(col, seed, w=1.0, h=0.8):
    s, cw, ch = cv(w, h)
    rng = random.Random(seed)
    g = ch - 4
    pts = [(4, g), (cw * 0.12, g - ch * rng.uniform(0.45, 0.6)), (cw * 0.35, g - ch * rng.uniform(0.8, 0.92)),
           (cw * 0.62, g - ch * rng.uniform(0.75, 0.9)), (cw * 0.86, g - ch * rng.uniform(0.45, 0.6)),
           (cw - 4, g)]
    s.ppart(pts, col, [(cw * 0.5, g), (cw * 0.62, pts[3][1] + 8), (cw * 0.86, pts[4][1] + 6), (cw - 7, g - 2)])
    s.path(f"M{fmt(cw*0.3)} {fmt(g-ch*0.5)} L{fmt(cw*0.42)} {fmt(g-ch*0.62)}", None, light(col, 0.3), 3)
    return Prop(s.text(), (w, h), (w * 0.42, h * 0.22))


def bush(col, seed, w=0.9, h=0.7, berries=None):
    s, cw, ch = cv(w, h)
    rng = random.Random(seed)
    for i, (x, y, r) in enumerate(((0.3, 0.6, 0.3), (0.7, 0.6, 0.28), (0.5, 0.42, 0.34))):
        s.path(blob(cw * x, ch * y, ch * r, 9, rng, 0.12), col if i < 2 else light(col, 0.08), OUTLINE, 4)
    s.path(blob(cw * 0.5, ch * 0.6, ch * 0.18, 7, rng, 0.2), shade(col), None)
    if berries:
        for _ in range(4):
            s.circle(rng.uniform(cw * 0.25, cw * 0.75), rng.uniform(ch * 0.3, ch * 0.7), 4, berries, OUTLINE, 2)
    return Prop(s.text(), (w, h), None)


def tree(kind, col, seed, scale=1.0):
    w, h = (1.4 * scale, 2.0 * scale)
    s, cw, ch = cv(w, h)
    rng = random.Random(seed)
    g = ch - 6
    trunk = "#7a5232" if kind != "dead" else "#6b5a4a"
    if kind == "palm":
        s.path(f"M{fmt(cw*0.5-7)} {fmt(g)} Q{fmt(cw*0.4)} {fmt(ch*0.5)} {fmt(cw*0.55)} {fmt(ch*0.2)} L{fmt(cw*0.6)} "
               f"{fmt(ch*0.22)} Q{fmt(cw*0.5)} {fmt(ch*0.5)} {fmt(cw*0.5+7)} {fmt(g)} Z", "#a87a4a")
        for a in (-160, -120, -60, -20, 20, 200):
            r = math.radians(a)
            x2, y2 = cw * 0.57 + math.cos(r) * cw * 0.45, ch * 0.2 + math.sin(r) * ch * 0.2 + 14
            s.path(f"M{fmt(cw*0.57)} {fmt(ch*0.2)} Q{fmt((cw*0.57+x2)/2)} {fmt(min(y2, ch*0.2)-18)} {fmt(x2)} {fmt(y2)} "
                   f"Q{fmt((cw*0.57+x2)/2)} {fmt(min(y2, ch*0.2)-2)} {fmt(cw*0.57)} {fmt(ch*0.2+8)} Z", col)
        return Prop(s.text(), (w, h), (0.18 * scale, 0.1 * scale), 0.04)
    s.rpart(cw * 0.5 - 9, ch * 0.5, 18, g - ch * 0.5, trunk, r=5, k=0.3)
    if kind == "pine":
        for i, (y0, y1, ww) in enumerate(((0.62, 0.34, 0.48), (0.46, 0.18, 0.4), (0.3, 0.03, 0.3))):
            s.ppart([(cw * (0.5 - ww), ch * y0), (cw * 0.5, ch * y1), (cw * (0.5 + ww), ch * y0)],
                    col, [(cw * 0.5, ch * y1), (cw * (0.5 + ww), ch * y0), (cw * 0.5, ch * y0)])
    elif kind == "dead":
        for a, L in ((-60, 0.3), (-120, 0.28), (-90, 0.38)):
            r = math.radians(a)
            s.line([(cw * 0.5, ch * 0.52), (cw * 0.5 + math.cos(r) * cw * L, ch * 0.52 + math.sin(r) * ch * L)],
                   OUTLINE, 9)
            s.line([(cw * 0.5, ch * 0.52), (cw * 0.5 + math.cos(r) * cw * L, ch * 0.52 + math.sin(r) * ch * L)],
                   trunk, 4)
    else:
        lobes = ((0.32, 0.42, 0.24), (0.68, 0.42, 0.24), (0.5, 0.26, 0.3)) if kind == "round" else \
            ((0.3, 0.44, 0.2), (0.7, 0.4, 0.2), (0.5, 0.3, 0.22), (0.42, 0.5, 0.18))
        for i, (x, y, r) in enumerate(lobes):
            s.path(blob(cw * x, ch * y, cw * r, 10, rng, 0.1), col if i % 2 == 0 else light(col, 0.06), OUTLINE, 4)
        s.path(blob(cw * 0.56, ch * 0.46, cw * 0.16, 8, rng, 0.15), shade(col), None)
        if kind == "olive":
            for _ in range(5):
                s.circle(rng.uniform(cw * 0.25, cw * 0.75), rng.uniform(ch * 0.2, ch * 0.5), 3.5, "#4a5a2a", None)
    return Prop(s.text(), (w, h), (0.2 * scale, 0.12 * scale), 0.03)


def house(wall, roof, seed, w=2.2, h=2.0, flat=False, windows="#3a2a20"):
    s, cw, ch = cv(w, h)
    g = ch - 4
    top = ch * 0.45
    s.rpart(cw * 0.1, top, cw * 0.8, g - top, wall, r=3, k=0.35)
    if flat:
        s.rect(cw * 0.06, top - 14, cw * 0.88, 16, roof, r=2)
    else:
        s.ppart([(cw * 0.02, top + 8), (cw * 0.5, ch * 0.08), (cw * 0.98, top + 8)], roof,
                [(cw * 0.5, ch * 0.08), (cw * 0.98, top + 8), (cw * 0.5, top + 8)])
    s.rect(cw * 0.42, g - (g - top) * 0.55, cw * 0.16, (g - top) * 0.55, "#5a3c28", r=3)
    for x in (0.2, 0.66):
        s.rect(cw * x, top + (g - top) * 0.2, cw * 0.14, (g - top) * 0.22, windows, r=2, sw=3)
    return Prop(s.text(), (w, h), (w * 0.44, h * 0.16), 0.02)


def column(col, broken=False, w=0.6, h=1.9):
    s, cw, ch = cv(w, h)
    g = ch - 4
    top = ch * (0.45 if broken else 0.1)
    s.rect(4, g - 16, cw - 8, 16, col, r=2)
    s.rpart(cw * 0.2, top + 10, cw * 0.6, g - 16 - top - 10, col, r=2, k=0.3)
    for x in (0.35, 0.5, 0.65):
        s.line([(cw * x, top + 16), (cw * x, g - 20)], shade(col), 3)
    if broken:
        s.poly([(cw * 0.2, top + 12), (cw * 0.4, top), (cw * 0.6, top + 10), (cw * 0.8, top + 4), (cw * 0.8, top + 14),
                (cw * 0.2, top + 14)], col)
    else:
        s.rect(2, top, cw - 4, 14, col, r=2)
    return Prop(s.text(), (w, h), (w * 0.38, h * 0.08), 0.02)


def simple(kind, col, seed):
    """The small props: barrels, crates, bones, fire, tents and the like."""
    rng = random.Random(seed)
    if kind == "barrel":
        s, cw, ch = cv(0.5, 0.6)
        s.rpart(6, 6, cw - 12, ch - 10, col, r=10, k=0.4)
        for y in (0.3, 0.7):
            s.line([(6, ch * y), (cw - 6, ch * y)], "#4b4f52", 4)
        return Prop(s.text(), (0.5, 0.6), (0.22, 0.12))
    if kind == "crate":
        s, cw, ch = cv(0.6, 0.6)
        s.rpart(4, 6, cw - 8, ch - 10, col, r=3, k=0.35)
        s.line([(8, 10), (cw - 8, ch - 8)], shade(col, 0.7), 4)
        s.line([(cw - 8, 10), (8, ch - 8)], shade(col, 0.7), 4)
        return Prop(s.text(), (0.6, 0.6), (0.28, 0.14))
    if kind == "bones":
        s, cw, ch = cv(0.7, 0.35)
        for (x0, y0, x1, y1) in ((10, ch - 10, cw - 14, ch - 22), (20, ch - 24, cw - 20, ch - 8)):
            s.line([(x0, y0), (x1, y1)], OUTLINE, 9)
            s.line([(x0, y0), (x1, y1)], "#efe6cf", 5)
        s.cpart(cw * 0.7, ch * 0.45, 11, "#efe6cf", k=0.3, sw=3)
        s.circle(cw * 0.7 + 4, ch * 0.43, 2.5, OUTLINE, None)
        return Prop(s.text(), (0.7, 0.35), None)
    if kind == "tusk":
        s, cw, ch = cv(1.2, 0.9)
        s.path(f"M10 {fmt(ch-6)} Q{fmt(cw*0.2)} 6 {fmt(cw*0.7)} 14 Q{fmt(cw*0.35)} 26 {fmt(cw*0.32)} {fmt(ch-6)} Z",
               "#efe6cf")
        s.path(f"M{fmt(cw*0.5)} {fmt(ch-6)} Q{fmt(cw*0.6)} 20 {fmt(cw-8)} 24 Q{fmt(cw*0.7)} 36 {fmt(cw*0.7)} {fmt(ch-6)} Z",
               "#e2d8c0")
        return Prop(s.text(), (1.2, 0.9), (0.4, 0.14))
    if kind == "fire":
        s, cw, ch = cv(0.6, 0.6)
        for x0, x1 in ((8, cw - 10), (cw - 8, 10)):
            s.line([(x0, ch - 8), (x1, ch - 18)], OUTLINE, 10)
            s.line([(x0, ch - 8), (x1, ch - 18)], WOOD, 5)
        s.path(f"M{fmt(cw*0.28)} {fmt(ch-14)} Q{fmt(cw*0.3)} {fmt(ch*0.3)} {fmt(cw*0.5)} 6 Q{fmt(cw*0.7)} {fmt(ch*0.3)} "
               f"{fmt(cw*0.72)} {fmt(ch-14)} Z", "#ff8a1e")
        s.path(f"M{fmt(cw*0.4)} {fmt(ch-14)} Q{fmt(cw*0.5)} {fmt(ch*0.4)} {fmt(cw*0.6)} {fmt(ch-14)} Z", "#ffe066", None)
        return Prop(s.text(), (0.6, 0.6), (0.22, 0.12))
    if kind == "tent":
        s, cw, ch = cv(1.4, 1.1)
        g = ch - 4
        s.ppart([(6, g), (cw * 0.45, 8), (cw - 6, g)], col, [(cw * 0.45, 8), (cw - 6, g), (cw * 0.5, g)])
        s.ppart([(cw * 0.36, g), (cw * 0.45, ch * 0.4), (cw * 0.54, g)], "#4a3424")
        return Prop(s.text(), (1.4, 1.1), (0.6, 0.2))
    if kind == "stalagmite":
        s, cw, ch = cv(0.6, 1.3)
        s.ppart([(4, ch - 4), (cw * 0.45, 6), (cw - 4, ch - 4)], col, [(cw * 0.45, 6), (cw - 4, ch - 4), (cw * 0.5, ch - 4)])
        return Prop(s.text(), (0.6, 1.3), (0.24, 0.12))
    if kind == "reeds":
        s, cw, ch = cv(0.7, 0.9)
        for i in range(7):
            x = 10 + i * (cw - 20) / 6
            top = rng.uniform(6, ch * 0.4)
            s.line([(x, ch - 4), (x + rng.uniform(-6, 6), top)], OUTLINE, 6)
            s.line([(x, ch - 4), (x + rng.uniform(-4, 4), top + 2)], col, 3)
            if i % 2:
                s.rect(x - 3, top, 7, 16, "#7a5232", r=3, sw=2.5)
        return Prop(s.text(), (0.7, 0.9), None)
    if kind == "cactus":
        s, cw, ch = cv(0.7, 1.2)
        s.rpart(cw * 0.38, 10, cw * 0.24, ch - 14, col, r=12, k=0.3)
        s.rpart(cw * 0.1, ch * 0.35, cw * 0.2, ch * 0.3, col, r=10, k=0.3)
        s.rpart(cw * 0.68, ch * 0.25, cw * 0.2, ch * 0.3, col, r=10, k=0.3)
        return Prop(s.text(), (0.7, 1.2), (0.18, 0.1))
    if kind == "stone_standing":
        s, cw, ch = cv(0.7, 1.5)
        s.ppart([(8, ch - 4), (14, 20), (cw * 0.5, 6), (cw - 12, 18), (cw - 6, ch - 4)], col,
                [(cw * 0.55, ch - 4), (cw * 0.6, 14), (cw - 12, 18), (cw - 6, ch - 4)])
        return Prop(s.text(), (0.7, 1.5), (0.28, 0.12))
    if kind == "grave":
        s, cw, ch = cv(0.5, 0.6)
        s.path(rbox(8, 10, cw - 16, ch - 14, 20, 2), col, OUTLINE, 4)
        s.line([(cw / 2, 20), (cw / 2, 42)], shade(col, 0.6), 4)
        s.line([(cw / 2 - 9, 28), (cw / 2 + 9, 28)], shade(col, 0.6), 4)
        return Prop(s.text(), (0.5, 0.6), (0.2, 0.1))
    if kind == "cart":
        s, cw, ch = cv(1.2, 0.8)
        s.rpart(10, 14, cw - 40, ch * 0.45, WOOD, r=4, k=0.35)
        s.line([(cw - 34, ch * 0.5), (cw - 4, ch * 0.56)], OUTLINE, 7)
        s.cpart(cw * 0.4, ch - 20, 17, "#7a5232", k=0.3)
        s.circle(cw * 0.4, ch - 20, 5, IRON, sw=3)
        return Prop(s.text(), (1.2, 0.8), (0.45, 0.16))
    if kind == "sandbag_pile":
        s, cw, ch = cv(1.0, 0.5)
        for i, (x, y) in enumerate(((6, ch - 26), (36, ch - 26), (66, ch - 26), (20, ch - 44), (50, ch - 44))):
            s.rect(x, y, 40, 22, col, r=9, sw=3.5)
        return Prop(s.text(), (1.0, 0.5), (0.42, 0.16))
    if kind == "wire":
        s, cw, ch = cv(1.2, 0.5)
        for x in (10, cw - 14):
            s.line([(x, ch - 4), (x + 4, 10)], OUTLINE, 7)
            s.line([(x, ch - 4), (x + 4, 10)], WOOD, 3)
        for i in range(7):
            s.ellipse(20 + i * (cw - 40) / 6, ch * 0.45, 12, 14, None, "#5a5550", 2.5)
        return Prop(s.text(), (1.2, 0.5), (0.5, 0.12))
    if kind == "car":
        s, cw, ch = cv(1.8, 1.0)
        g = ch - 18
        s.path(rbox(8, ch * 0.42, cw - 16, g - ch * 0.42, 14, 8), col, OUTLINE, 4)
        s.path(rbox(cw * 0.25, ch * 0.12, cw * 0.45, ch * 0.34, 16, 2), light(col, 0.1), OUTLINE, 4)
        s.rect(cw * 0.3, ch * 0.18, cw * 0.16, ch * 0.2, "#3a4a55", r=3, sw=3)
        s.rect(cw * 0.5, ch * 0.18, cw * 0.16, ch * 0.2, "#3a4a55", r=3, sw=3)
        for x in (0.24, 0.76):
            s.circle(cw * x, g, 17, "#2e2b2a")
            s.circle(cw * x, g, 6, "#8d9290", None)
        return Prop(s.text(), (1.8, 1.0), (0.8, 0.2))
    if kind == "lamp":
        s, cw, ch = cv(0.5, 1.9)
        s.line([(cw / 2, ch - 6), (cw / 2, 20)], OUTLINE, 9)
        s.line([(cw / 2, ch - 6), (cw / 2, 20)], "#4b5157", 4)
        s.rect(cw / 2 - 16, 12, 32, 14, "#4b5157", r=4, sw=3)
        s.ellipse(cw / 2, 30, 12, 6, col, None, op=0.9)
        return Prop(s.text(), (0.5, 1.9), (0.1, 0.06), 0.02)
    if kind == "neon":
        s, cw, ch = cv(1.1, 1.8)
        s.line([(cw * 0.3, ch - 6), (cw * 0.3, ch * 0.5)], OUTLINE, 8)
        s.line([(cw * 0.7, ch - 6), (cw * 0.7, ch * 0.5)], OUTLINE, 8)
        s.rect(6, 8, cw - 12, ch * 0.45, "#231a2e", r=8)
        s.rect(16, 18, cw - 32, ch * 0.45 - 20, None, r=6, stroke=col, sw=5)
        s.circle(cw * 0.35, ch * 0.25, 9, None, light(col, 0.3), 4)
        s.poly([(cw * 0.55, ch * 0.16), (cw * 0.72, ch * 0.25), (cw * 0.55, ch * 0.34)], None, light(col, 0.3), 4)
        return Prop(s.text(), (1.1, 1.8), (0.4, 0.1), 0.02)
    if kind == "barrier":
        s, cw, ch = cv(1.2, 0.6)
        s.rpart(6, 10, cw - 12, ch * 0.5, "#f0ece0", r=4, k=0.3)
        for i in range(4):
            x = 14 + i * 34
            s.poly([(x, 12), (x + 16, 12), (x + 4, ch * 0.5 + 8), (x - 12, ch * 0.5 + 8)], col, None)
        s.rect(16, ch * 0.5 + 10, 10, ch * 0.5 - 14, "#4b5157", sw=3)
        s.rect(cw - 26, ch * 0.5 + 10, 10, ch * 0.5 - 14, "#4b5157", sw=3)
        return Prop(s.text(), (1.2, 0.6), (0.55, 0.12))
    if kind == "container":
        s, cw, ch = cv(2.4, 1.3)
        s.rpart(6, 10, cw - 12, ch - 14, col, r=3, k=0.35)
        for i in range(1, 10):
            s.line([(6 + i * (cw - 12) / 10, 16), (6 + i * (cw - 12) / 10, ch - 10)], shade(col, 0.8), 3)
        return Prop(s.text(), (2.4, 1.3), (1.1, 0.22))
    if kind == "chimney":
        s, cw, ch = cv(1.6, 2.8)
        g = ch - 4
        s.rpart(6, ch * 0.5, cw - 12, g - ch * 0.5, col, r=3, k=0.35)
        s.poly([(6, ch * 0.5), (cw * 0.33, ch * 0.4), (cw * 0.33, ch * 0.5), (cw * 0.66, ch * 0.4), (cw * 0.66, ch * 0.5),
                (cw - 6, ch * 0.4), (cw - 6, ch * 0.5)], shade(col))
        s.rpart(cw * 0.62, 20, cw * 0.2, ch * 0.42, "#8a4a3a", r=3, k=0.3)
        s.path(blob(cw * 0.72, 16, 18, 7, rng, 0.2), "#8d877c", "#3e3a34", 3, op=0.85)
        for x in (0.15, 0.4):
            s.rect(cw * x, ch * 0.62, cw * 0.16, ch * 0.12, "#ffd26a", r=2, sw=3)
        return Prop(s.text(), (1.6, 2.8), (0.72, 0.22), 0.02)
    if kind == "coal":
        s, cw, ch = cv(1.2, 0.7)
        s.path(f"M6 {fmt(ch-4)} Q{fmt(cw*0.3)} 10 {fmt(cw*0.5)} 8 Q{fmt(cw*0.7)} 10 {fmt(cw-6)} {fmt(ch-4)} Z", "#2f2d2c")
        for _ in range(6):
            s.circle(rng.uniform(cw * 0.25, cw * 0.75), rng.uniform(ch * 0.35, ch * 0.8), 4, "#55524f", None)
        return Prop(s.text(), (1.2, 0.7), (0.5, 0.14))
    if kind == "rubble":
        s, cw, ch = cv(1.3, 0.8)
        for _ in range(6):
            x, y = rng.uniform(20, cw - 20), rng.uniform(ch * 0.4, ch - 14)
            s.ppart([(x - 18, y + 12), (x - 10, y - 10), (x + 14, y - 8), (x + 18, y + 12)], col)
        s.line([(cw * 0.3, ch * 0.3), (cw * 0.5, 6)], "#6b5a4a", 6)
        return Prop(s.text(), (1.3, 0.8), (0.55, 0.16))
    if kind == "ruin":
        s, cw, ch = cv(2.2, 2.0)
        g = ch - 4
        s.ppart([(cw * 0.08, g), (cw * 0.08, ch * 0.3), (cw * 0.25, ch * 0.36), (cw * 0.35, ch * 0.2), (cw * 0.5, ch * 0.46),
                 (cw * 0.7, ch * 0.4), (cw * 0.8, ch * 0.55), (cw * 0.92, ch * 0.5), (cw * 0.92, g)], col,
                [(cw * 0.08, g), (cw * 0.08, ch * 0.75), (cw * 0.92, ch * 0.75), (cw * 0.92, g)])
        for x in (0.18, 0.55):
            s.rect(cw * x, ch * 0.56, cw * 0.16, ch * 0.16, "#2a2522", r=2, sw=3)
        return Prop(s.text(), (2.2, 2.0), (0.95, 0.18), 0.02)
    if kind == "crystal":
        s, cw, ch = cv(0.9, 1.2)
        for x, hgt, wd in ((0.3, 0.6, 0.14), (0.55, 0.92, 0.16), (0.75, 0.5, 0.12)):
            px = cw * x
            top = ch - 4 - (ch - 8) * hgt
            s.ppart([(px - cw * wd, ch - 4), (px - cw * wd, top + 14), (px, top), (px + cw * wd, top + 14),
                     (px + cw * wd, ch - 4)], col, [(px, top), (px + cw * wd, top + 14), (px + cw * wd, ch - 4), (px, ch - 4)])
        return Prop(s.text(), (0.9, 1.2), (0.36, 0.12))
    if kind == "antenna":
        s, cw, ch = cv(1.0, 2.2)
        s.line([(cw * 0.5, ch - 6), (cw * 0.5, ch * 0.35)], OUTLINE, 10)
        s.line([(cw * 0.5, ch - 6), (cw * 0.5, ch * 0.35)], "#9aa0a4", 5)
        s.path(f"M{fmt(cw*0.08)} {fmt(ch*0.2)} Q{fmt(cw*0.5)} {fmt(ch*0.5)} {fmt(cw*0.92)} {fmt(ch*0.2)} Z", "#d8dcd8")
        s.line([(cw * 0.5, ch * 0.33), (cw * 0.5, ch * 0.08)], OUTLINE, 4)
        s.circle(cw * 0.5, ch * 0.07, 6, col, None)
        return Prop(s.text(), (1.0, 2.2), (0.2, 0.08), 0.02)
    if kind == "wall_segment":
        s, cw, ch = cv(3.0, 1.6)
        g = ch - 4
        s.rpart(4, ch * 0.25, cw - 8, g - ch * 0.25, col, r=2, k=0.35)
        for i in range(9):
            s.rect(8 + i * (cw - 16) / 9, ch * 0.25 - 16, (cw - 16) / 9 - 8, 18, col, r=2, sw=3.5)
        return Prop(s.text(), (3.0, 1.6), (1.4, 0.2), 0.02)
    if kind == "gabion":
        s, cw, ch = cv(0.8, 0.8)
        s.rpart(6, 10, cw - 12, ch - 14, col, r=14, k=0.35)
        for i in range(1, 4):
            s.line([(6 + i * (cw - 12) / 4, 14), (6 + i * (cw - 12) / 4, ch - 8)], "#6b5238", 3)
        return Prop(s.text(), (0.8, 0.8), (0.34, 0.16))
    if kind == "water_tower":
        s, cw, ch = cv(1.3, 2.4)
        for x0, x1 in ((0.2, 0.3), (0.8, 0.7)):
            s.line([(cw * x0, ch - 6), (cw * x1, ch * 0.45)], OUTLINE, 8)
            s.line([(cw * x0, ch - 6), (cw * x1, ch * 0.45)], WOOD, 3.5)
        s.rpart(cw * 0.15, ch * 0.15, cw * 0.7, ch * 0.32, col, r=10, k=0.35)
        s.ppart([(cw * 0.1, ch * 0.16), (cw * 0.5, 6), (cw * 0.9, ch * 0.16)], shade(col))
        return Prop(s.text(), (1.3, 2.4), (0.45, 0.12), 0.02)
    if kind == "pipe":
        s, cw, ch = cv(2.0, 0.7)
        s.rpart(6, ch * 0.2, cw - 12, ch * 0.5, col, r=16, k=0.4)
        for x in (0.2, 0.8):
            s.rect(cw * x - 8, ch * 0.14, 16, ch * 0.62, shade(col), r=3)
        return Prop(s.text(), (2.0, 0.7), (0.95, 0.14))
    if kind == "statue":
        s, cw, ch = cv(0.8, 1.9)
        s.rect(6, ch - 34, cw - 12, 30, col, r=2)
        s.rpart(cw * 0.32, ch * 0.32, cw * 0.36, ch * 0.5, col, r=8, k=0.3)
        s.cpart(cw / 2, ch * 0.24, 14, col, k=0.3)
        s.line([(cw * 0.66, ch * 0.36), (cw * 0.86, ch * 0.12)], OUTLINE, 8)
        s.line([(cw * 0.66, ch * 0.36), (cw * 0.86, ch * 0.12)], col, 4)
        return Prop(s.text(), (0.8, 1.9), (0.34, 0.1), 0.02)
    if kind == "boat":
        s, cw, ch = cv(2.2, 1.6)
        g = ch - 6
        s.path(f"M6 {fmt(g-40)} L{fmt(cw-6)} {fmt(g-40)} Q{fmt(cw-30)} {fmt(g)} {fmt(cw*0.5)} {fmt(g)} "
               f"Q30 {fmt(g)} 6 {fmt(g-40)} Z", WOOD)
        s.line([(cw * 0.5, g - 40), (cw * 0.5, 10)], OUTLINE, 7)
        s.ppart([(cw * 0.52, 14), (cw * 0.9, g - 52), (cw * 0.52, g - 52)], "#efe6cf")
        return Prop(s.text(), (2.2, 1.6), None, 0.02)
    if kind == "tuft":
        s, cw, ch = cv(0.4, 0.3)
        for i in range(5):
            x = 6 + i * (cw - 12) / 4
            s.line([(cw / 2, ch - 4), (x, rng.uniform(4, ch * 0.4))], col, 3.5)
        return Prop(s.text(), (0.4, 0.3), None)
    if kind == "flowers":
        s, cw, ch = cv(0.5, 0.3)
        for _ in range(4):
            x, y = rng.uniform(8, cw - 8), rng.uniform(8, ch - 8)
            s.circle(x, y, 5, col, OUTLINE, 2)
            s.circle(x, y, 1.8, "#ffe066", None)
        return Prop(s.text(), (0.5, 0.3), None)
    if kind == "pebbles":
        s, cw, ch = cv(0.6, 0.3)
        for _ in range(4):
            s.ellipse(rng.uniform(10, cw - 10), rng.uniform(10, ch - 8), rng.uniform(5, 9), rng.uniform(3, 6), col,
                      OUTLINE, 2.5)
        return Prop(s.text(), (0.6, 0.3), None)
    if kind == "rail":
        s, cw, ch = cv(1.0, 0.5)
        for i in range(4):
            s.rect(8 + i * 22, 4, 14, ch - 8, "#6b4a2e", r=2, stroke=None)
        for y in (0.3, 0.7):
            s.rect(0, ch * y - 3, cw, 6, "#8d9290", stroke=None)
        return Prop(s.text(), (1.0, 0.5), None)
    if kind == "crack":
        s, cw, ch = cv(0.8, 0.4)
        s.line([(6, ch * 0.5), (cw * 0.3, ch * 0.3), (cw * 0.5, ch * 0.6), (cw * 0.75, ch * 0.35), (cw - 6, ch * 0.5)],
               col, 3)
        return Prop(s.text(), (0.8, 0.4), None)
    if kind == "hazard":
        s, cw, ch = cv(0.9, 0.4)
        s.rect(4, 4, cw - 8, ch - 8, "#f2c440", r=3, sw=3)
        for i in range(5):
            x = 10 + i * 20
            s.poly([(x, 6), (x + 10, 6), (x, ch - 6), (x - 10, ch - 6)], "#2b1d16", None)
        return Prop(s.text(), (0.9, 0.4), None)
    if kind == "plate":
        s, cw, ch = cv(1.0, 0.6)
        s.rect(4, 4, cw - 8, ch - 8, col, r=3, stroke=shade(col, 0.6), sw=3)
        for x, y in ((12, 12), (cw - 12, 12), (12, ch - 12), (cw - 12, ch - 12)):
            s.circle(x, y, 3, shade(col, 0.6), None)
        return Prop(s.text(), (1.0, 0.6), None)
    raise KeyError(kind)
