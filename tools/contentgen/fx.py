"""Bullet, effect and marker sprites. Bullets and muzzle flashes point along -x."""
import math
import random

from svgkit import Svg, OUTLINE, shade, light, blob, fmt
from units import PX, STEEL, WOOD, IRON, BRONZE, GOLD, FLAG


def canvas(w, h):
    """An SVG sized to `w` x `h` world units at the unit scale."""
    cw, ch = round(w * PX, 2), round(h * PX, 2)
    return Svg(round(cw), round(ch), (0, 0, cw, ch)), cw, ch


def star(cx, cy, r0, r1, n, rot=0.0, squash=1.0):
    pts = []
    for i in range(2 * n):
        a = rot + math.pi * i / n
        r = r1 if i % 2 == 0 else r0
        pts.append((cx + math.cos(a) * r, cy + math.sin(a) * r * squash))
    return pts


# -- bullets -----------------------------------------------------------------------------------

def bullet_svg(kind):
    if kind in ("arrow", "bolt", "javelin"):
        L = {"arrow": 0.62, "bolt": 0.42, "javelin": 0.85}[kind]
        s, cw, ch = canvas(L, 0.16)
        y = ch / 2
        shaft = {"arrow": "#c79a5a", "bolt": WOOD, "javelin": "#b5824c"}[kind]
        s.line([(10, y), (cw - 6, y)], OUTLINE, 7)
        s.line([(10, y), (cw - 6, y)], shaft, 3)
        s.poly([(2, y), (16, y - 7), (13, y), (16, y + 7)], STEEL, sw=2.5)
        if kind != "javelin":
            s.poly([(cw - 18, y), (cw - 4, y - 8), (cw - 2, y), (cw - 4, y + 8)], "#f0ead8", sw=2.5)
        return s.text()
    if kind in ("stone", "boulder", "cannonball", "acid", "grenade"):
        d = {"stone": 0.2, "boulder": 0.38, "cannonball": 0.24, "acid": 0.26, "grenade": 0.2}[kind]
        s, cw, ch = canvas(d * 1.3 if kind == "acid" else d, d)
        col = {"stone": "#a19f96", "boulder": "#8d8a82", "cannonball": "#3e4348", "acid": "#b6e04a",
               "grenade": "#5f6b3a"}[kind]
        r = ch / 2 - 2
        if kind == "acid":
            s.path(f"M{fmt(ch/2)} 3 Q{fmt(cw)} {fmt(ch/2)} {fmt(ch/2)} {fmt(ch-3)} "
                   f"Q1 {fmt(ch/2)} {fmt(ch/2)} 3 Z", col)
            s.circle(ch / 2 - 3, ch / 2 - 3, r * 0.3, light(col, 0.6), None)
        else:
            s.cpart(ch / 2, ch / 2, r, col, k=0.4, sw=2.5)
            s.circle(ch / 2 - r * 0.35, ch / 2 - r * 0.35, r * 0.25, light(col, 0.5), None)
        return s.text()
    if kind == "firepot":
        s, cw, ch = canvas(0.3, 0.26)
        s.path(f"M{fmt(cw*0.45)} {fmt(ch*0.2)} Q{fmt(cw*0.98)} {fmt(ch*0.2)} {fmt(cw*0.98)} {fmt(ch*0.5)} "
               f"Q{fmt(cw*0.98)} {fmt(ch*0.8)} {fmt(cw*0.45)} {fmt(ch*0.8)} Z", "#ff9a2a")
        s.cpart(cw * 0.4, ch / 2, ch / 2 - 4, "#a0522d", k=0.4)
        return s.text()
    if kind == "shell":
        s, cw, ch = canvas(0.34, 0.14)
        y = ch / 2
        s.path(f"M4 {fmt(y)} Q8 3 {fmt(cw*0.4)} 3 L{fmt(cw-4)} 3 L{fmt(cw-4)} {fmt(ch-3)} "
               f"L{fmt(cw*0.4)} {fmt(ch-3)} Q8 {fmt(ch-3)} 4 {fmt(y)} Z", "#c8a04a")
        s.rect(cw * 0.55, 4, 5, ch - 8, "#8a6a2a", stroke=None)
        return s.text()
    if kind == "tracer":
        s, cw, ch = canvas(0.36, 0.08)
        y = ch / 2
        s.path(f"M2 {fmt(y)} L10 2 L{fmt(cw-2)} {fmt(y)} L10 {fmt(ch-2)} Z", "#ffe066", "#b5651d", 2)
        return s.text()
    if kind in ("rocket", "missile", "ballistic"):
        L, d = {"rocket": (0.55, 0.16), "missile": (0.62, 0.18), "ballistic": (0.9, 0.26)}[kind]
        s, cw, ch = canvas(L, d * 1.6)
        y = ch / 2
        r = d * PX / 2
        body = {"rocket": "#6b7a45", "missile": "#e8e4d8", "ballistic": "#f0ece0"}[kind]
        tip = {"rocket": "#c0392b", "missile": "#c0392b", "ballistic": "#3e4348"}[kind]
        # flame behind, then fins, body and tip
        s.poly([(cw - 14, y - r * 0.6), (cw - 1, y), (cw - 14, y + r * 0.6)], "#ff9a2a", "#b5651d", 2)
        s.poly([(cw - 30, y - r), (cw - 16, y - r * 1.9), (cw - 12, y - r), ], shade(body), sw=3)
        s.poly([(cw - 30, y + r), (cw - 16, y + r * 1.9), (cw - 12, y + r), ], shade(body), sw=3)
        s.rect(r * 1.2, y - r, cw - 14 - r * 1.2, 2 * r, body, r=3)
        s.rect(r * 1.2 + 2, y + r * 0.1, cw - 18 - r * 1.2, r * 0.8, shade(body), stroke=None)
        s.path(f"M{fmt(r*1.2+2)} {fmt(y-r)} Q{fmt(2)} {fmt(y)} {fmt(r*1.2+2)} {fmt(y+r)} Z", tip)
        return s.text()
    raise KeyError(kind)


BULLET_KIND = {
    502: "javelin", 508: "arrow", 509: "arrow", 507: "arrow", 516: "bolt",
    1000: "arrow", 1001: "arrow", 1010: "arrow", 1002: "arrow", 1003: "arrow", 1004: "arrow",
    512: "stone", 527: "firepot", 513: "boulder",
    528: "cannonball", 529: "cannonball", 530: "shell", 524: "shell", 526: "shell",
    1005: "cannonball", 1006: "cannonball", 1007: "shell",
    518: "tracer", 519: "tracer", 520: "tracer", 521: "tracer", 523: "tracer", 525: "tracer", 1008: "tracer",
    522: "grenade", 534: "rocket", 536: "ballistic", 1009: "rocket", 535: "missile",
    6: "acid", 16: "acid", 26: "acid", 36: "acid", 46: "acid",
}
BULLET_SIZE = {"arrow": (0.62, 0.16), "bolt": (0.42, 0.16), "javelin": (0.85, 0.16), "stone": (0.2, 0.2),
               "boulder": (0.38, 0.38), "cannonball": (0.24, 0.24), "acid": (0.34, 0.26), "grenade": (0.2, 0.2),
               "firepot": (0.3, 0.26), "shell": (0.34, 0.14), "tracer": (0.36, 0.08),
               "rocket": (0.55, 0.26), "missile": (0.62, 0.29), "ballistic": (0.9, 0.42)}


# -- effects -----------------------------------------------------------------------------------

def fx_sprites():
    """name -> SVG text for every effect sprite (paths fx/<name>)."""
    out = {}
    rng = random.Random(7)

    s = Svg(128, 32)
    s.ellipse(64, 16, 60, 13, "#1a1408", None, op=0.32)
    out["shadow"] = s.text()

    s = Svg(128, 48)
    s.ellipse(64, 24, 58, 19, None, "#1c2a10", 9, op=0.5)
    s.ellipse(64, 24, 58, 19, None, "#8cf06a", 5)
    out["selector"] = s.text()

    s = Svg(64, 64)
    s.poly(star(32, 32, 27, 27, 4, math.pi / 8), "#d8402a")
    s.poly(star(32, 32, 19, 19, 4, math.pi / 8), None, "#f4efe0", 3)
    s.rect(20, 28, 24, 8, "#f4efe0", r=2, stroke=None)
    out["hold"] = s.text()

    # blood: a splat and a drop
    s = Svg(128, 80)
    s.path(blob(64, 44, 30, 9, rng, 0.35), "#a3161a", "#4a0a0c", 3)
    for _ in range(6):
        x, y = rng.uniform(14, 114), rng.uniform(14, 70)
        s.circle(x, y, rng.uniform(4, 8), "#b81c20", "#4a0a0c", 2)
    out["blood"] = s.text()
    s = Svg(32, 32)
    s.circle(16, 16, 11, "#c0201f", "#4a0a0c", 3)
    out["blood_drop"] = s.text()

    # explosion burst, smoke puff, spark, debris and dust
    s = Svg(128, 128)
    s.poly(star(64, 64, 34, 60, 9, 0.2), "#ff8a1e", "#6a2a10", 4)
    s.poly(star(64, 64, 22, 40, 9, 0.5), "#ffd23a", None)
    s.circle(64, 64, 16, "#fff6c8", None)
    out["explosion"] = s.text()
    s = Svg(64, 64)
    s.path(blob(32, 32, 24, 8, rng, 0.18), "#8d877c", "#3e3a34", 3, op=0.9)
    s.path(blob(26, 26, 10, 6, rng, 0.2), "#b3ada2", None, op=0.9)
    out["smoke"] = s.text()
    s = Svg(32, 32)
    s.poly(star(16, 16, 5, 14, 4), "#ffe066", "#b5651d", 2)
    out["spark"] = s.text()
    s = Svg(32, 32)
    s.poly([(6, 20), (14, 6), (26, 12), (22, 26)], "#6b5238", OUTLINE, 3)
    out["debris"] = s.text()
    s = Svg(64, 64)
    s.path(blob(32, 34, 22, 8, rng, 0.2), "#b59a6a", "#5a4630", 3, op=0.85)
    out["dust"] = s.text()
    s = Svg(128, 64)
    s.path(blob(64, 40, 44, 11, rng, 0.3), "#6b5238", "#33261a", 3)
    s.path(blob(64, 38, 26, 9, rng, 0.3), "#4a3828", None)
    out["crater"] = s.text()

    # muzzle flashes (point along -x, the root of the flash on the right edge)
    for name, w, h, n in (("musket_flash", 96, 48, 5), ("gun_flash", 80, 40, 5), ("machinegun_flash", 96, 44, 6),
                          ("cannon_flash", 128, 72, 7)):
        s = Svg(w, h)
        pts = []
        for i in range(2 * n + 1):
            t = i / (2 * n)
            a = math.pi / 2 + math.pi * t
            r = (w - 6) if i % 2 == 0 else (w * 0.45)
            if i in (0, 2 * n):
                r = h * 0.3
            pts.append((w - 2 + math.cos(a) * r * 0.95, h / 2 + math.sin(a) * (h / 2 - 3)))
        s.poly(pts, "#ffb02e", "#8a3a10", 3)
        s.ellipse(w * 0.72, h / 2, w * 0.26, h * 0.22, "#fff1a8", None)
        if name in ("musket_flash", "cannon_flash"):
            s.path(blob(w * 0.3, h * 0.35, h * 0.22, 7, rng, 0.2), "#cfc8ba", "#5a544c", 2.5, op=0.85)
        out[name] = s.text()

    # casings
    s = Svg(32, 16)
    s.rect(4, 4, 22, 9, "#e0b040", r=3, sw=2.5)
    out["casing"] = s.text()

    # pointers, spawn ring, virus mist
    s = Svg(128, 64)
    s.ellipse(64, 32, 56, 24, None, "#1c2a10", 10, op=0.5)
    s.ellipse(64, 32, 56, 24, None, "#8cf06a", 6)
    s.ellipse(64, 32, 20, 9, "#8cf06a", "#1c2a10", 3)
    out["pointer"] = s.text()
    s = Svg(128, 64)
    for a, b in (((34, 8), (94, 56)), ((94, 8), (34, 56))):
        s.line([a, b], "#3a0c08", 18)
        s.line([a, b], "#ff4a3a", 10)
    out["pointer_x"] = s.text()
    s = Svg(128, 64)
    s.ellipse(64, 32, 58, 26, None, "#eaffd8", 8, op=0.9)
    s.ellipse(64, 32, 44, 19, None, "#8cf06a", 5, op=0.8)
    out["spawn_ring"] = s.text()
    s = Svg(64, 64)
    s.path(blob(32, 32, 26, 8, rng, 0.22), "#8ad04a", "#2f4a14", 3, op=0.7)
    s.path(blob(28, 28, 11, 6, rng, 0.2), "#c8f08a", None, op=0.7)
    out["mist"] = s.text()

    # drops: coin gold, gem cyan
    s = Svg(64, 64)
    s.cpart(32, 32, 26, GOLD, k=0.35)
    s.circle(32, 32, 16, None, "#b5821c", 4)
    s.rect(28, 20, 8, 24, "#ffe680", r=3, stroke=None)
    out["coin"] = s.text()
    s = Svg(64, 64)
    s.ppart([(32, 6), (56, 24), (32, 58), (8, 24)], "#3fd8e8", [(8, 24), (56, 24), (32, 58)])
    s.poly([(32, 6), (44, 24), (32, 24)], "#c8f8ff", None)
    out["gem"] = s.text()

    # map markers (hidden in play)
    s = Svg(64, 64)
    s.circle(32, 32, 26, "#c0392b", sw=4)
    s.poly([(20, 32), (40, 18), (40, 46)], "#f4efe0", None)
    out["marker_spawn"] = s.text()
    s = Svg(64, 64)
    s.circle(32, 32, 26, FLAG, sw=4)
    s.line([(26, 48), (26, 14)], "#f4efe0", 4)
    s.poly([(28, 14), (46, 20), (28, 28)], "#f4efe0", None)
    out["marker_home"] = s.text()

    # bars and the speech bubble (UI)
    s = Svg(64, 12)
    s.rect(1.5, 1.5, 61, 9, "#2b1d16", r=4, stroke=None)
    out["bar_bg"] = s.text()
    s = Svg(170, 26)
    s.rect(2, 2, 166, 22, "#1e140f", r=8, stroke="#fbf6e8", sw=3)
    out["bar_bg_camp"] = s.text()
    for name, col in (("bar_hp", "#5ad04a"), ("bar_hp_enemy", "#e0402a"), ("bar_cool", "#ffd23a")):
        s = Svg(64, 12)
        s.rect(3, 3, 58, 6, col, r=3, stroke=None)
        out[name] = s.text()
    s = Svg(128, 64)
    s.path("M16 6 L112 6 Q124 6 124 18 L124 38 Q124 50 112 50 L72 50 L60 62 L58 50 L16 50 "
           "Q4 50 4 38 L4 18 Q4 6 16 6 Z", "#fbf6e8", OUTLINE, 4)
    out["speech"] = s.text()
    return out
