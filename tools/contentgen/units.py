"""Soldier, camp and enemy sprites.

Every unit sprite faces right with its feet on the bottom edge. One world unit is PX canvas
pixels, so the outline has the same on-screen weight on a soldier, a tank and a camp.
Allies wear blue and khaki, zombies are sickly green with red eyes, camps are sandbags and canvas.
"""
import math
import random

from svgkit import Svg, OUTLINE, STROKE, shade, light, mix, blob, fmt, rbox

PX = 116.0  # canvas pixels per world unit

SKIN = "#f2c28e"
TUNIC = "#3f72c0"
TUNIC_DARK = "#2f5a9e"
KHAKI = "#cdb47e"
BOOT = "#5a3c28"
LEATHER = "#8a5a34"
WOOD = "#9a6a3c"
STEEL = "#b9c2c9"
IRON = "#7d868d"
BRONZE = "#d09a45"
GOLD = "#f2c440"
CANVAS = "#e2d3a8"
SAND = "#cbb07a"
OLIVE = "#6f7a3c"
FLAG = "#3f72c0"

Z_SKIN = "#93b548"
Z_EYE = "#ff2a1c"


class Frame:
    """A sprite of `w` x `h` world units; `human` and friends draw in a 128-pixel local frame placed
    with translate/scale so parts keep their proportions on every canvas."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.cw, self.ch = w * PX, h * PX
        self.s = Svg(round(self.cw), round(self.ch), (0, 0, round(self.cw, 2), round(self.ch, 2)))

    def local(self, x_feet, k=1.0, y_feet=None):
        """Open a 128-frame whose feet point (64, 122) sits at canvas (x_feet, y_feet)."""
        yf = self.ch - 4 if y_feet is None else y_feet
        self.s.open(f"translate({fmt(x_feet - 64 * k)} {fmt(yf - 122 * k)}) scale({fmt(k)})")

    def close(self):
        self.s.close()


# ---------------------------------------------------------------------------------------------
# weapons, drawn in the 128 frame with the front hand at (hx, hy)

def weapon(s, kind, hx, hy):
    if kind == "club":
        s.open(f"rotate(-35 {hx} {hy})")
        s.path(f"M{hx-3} {hy+6} L{hx-4} {hy-30} Q{hx} {hy-40} {hx+5} {hy-30} L{hx+3} {hy+6} Z", WOOD)
        s.close()
    elif kind == "spear":
        s.line([(hx - 22, hy + 16), (hx + 26, hy - 34)], OUTLINE, 8)
        s.line([(hx - 22, hy + 16), (hx + 26, hy - 34)], WOOD, 3.5)
        s.poly([(hx + 22, hy - 30), (hx + 38, hy - 46), (hx + 30, hy - 24)], STEEL)
    elif kind == "stone_axe":
        s.line([(hx - 4, hy + 10), (hx + 8, hy - 30)], OUTLINE, 8)
        s.line([(hx - 4, hy + 10), (hx + 8, hy - 30)], WOOD, 3.5)
        s.ppart([(hx + 2, hy - 36), (hx + 22, hy - 30), (hx + 18, hy - 18), (hx + 4, hy - 22)], "#9b9a92")
    elif kind == "javelin":
        s.line([(hx - 30, hy + 4), (hx + 30, hy - 22)], OUTLINE, 7)
        s.line([(hx - 30, hy + 4), (hx + 30, hy - 22)], "#c79a5a", 3)
        s.poly([(hx + 28, hy - 26), (hx + 42, hy - 28), (hx + 31, hy - 18)], STEEL)
    elif kind in ("bow", "longbow", "composite"):
        big = 1.35 if kind == "longbow" else 1.0
        col = "#7a4a26" if kind != "composite" else "#5e3a22"
        top, bot = hy - 30 * big, hy + 30 * big
        s.path(f"M{hx} {top} Q{hx+22*big} {hy} {hx} {bot}", None, OUTLINE, 8)
        s.path(f"M{hx} {top} Q{hx+22*big} {hy} {hx} {bot}", None, col, 4)
        s.line([(hx, top), (hx - 6, hy), (hx, bot)], "#efe6cf", 1.6)
    elif kind == "crossbow":
        s.rpart(hx - 14, hy - 4, 30, 7, WOOD, r=2, k=0.4, sw=3)
        s.path(f"M{hx+12} {hy-18} Q{hx+20} {hy} {hx+12} {hy+18}", None, OUTLINE, 7)
        s.path(f"M{hx+12} {hy-18} Q{hx+20} {hy} {hx+12} {hy+18}", None, IRON, 3)
    elif kind == "sword":
        s.open(f"rotate(-40 {hx} {hy})")
        s.ppart([(hx - 3, hy - 6), (hx + 3, hy - 6), (hx + 2.5, hy - 40), (hx, hy - 46), (hx - 2.5, hy - 40)], STEEL)
        s.rect(hx - 8, hy - 8, 16, 5, BRONZE, r=2, sw=3)
        s.close()
    elif kind == "bronze_sword":
        s.open(f"rotate(-40 {hx} {hy})")
        s.ppart([(hx - 3, hy - 6), (hx + 3, hy - 6), (hx + 4, hy - 30), (hx, hy - 40), (hx - 4, hy - 30)], BRONZE)
        s.close()
    elif kind == "halberd":
        s.line([(hx - 6, hy + 26), (hx + 8, hy - 48)], OUTLINE, 8)
        s.line([(hx - 6, hy + 26), (hx + 8, hy - 48)], WOOD, 3.5)
        s.ppart([(hx + 6, hy - 40), (hx + 22, hy - 44), (hx + 20, hy - 28), (hx + 4, hy - 30)], STEEL)
        s.poly([(hx + 7, hy - 46), (hx + 10, hy - 60), (hx + 11, hy - 45)], STEEL, sw=3)
    elif kind == "sling":
        s.line([(hx, hy), (hx + 10, hy - 26)], "#7a5a3a", 3)
        s.circle(hx + 11, hy - 28, 5, "#a19f96", sw=3)
    elif kind == "firepot":
        s.cpart(hx + 6, hy - 6, 9, "#a0522d", sw=3.5)
        s.path(f"M{hx+2} {hy-14} Q{hx+6} {hy-30} {hx+10} {hy-14} Z", "#ff9a2a", OUTLINE, 3)
        s.path(f"M{hx+4} {hy-15} Q{hx+6} {hy-23} {hx+8} {hy-15} Z", "#ffe066", None)
    elif kind == "musket":
        gun(s, hx, hy, 46, WOOD, IRON, bayonet=True)
    elif kind == "rifle":
        gun(s, hx, hy, 40, "#7a4f2e", "#4b5157")
    elif kind == "grenade_rifle":
        gun(s, hx, hy, 38, "#6b4a2e", "#4b5157")
        s.epart(hx + 36, hy - 2, 6, 5, "#5f6b3a", sw=3)
    elif kind == "revolver":
        s.rpart(hx - 2, hy - 6, 18, 6, "#3e4348", r=2, k=0.4, sw=3)
        s.rpart(hx - 3, hy - 4, 7, 12, "#6b4a2e", r=2, k=0.3, sw=3)
    elif kind == "mg":
        s.rpart(hx - 18, hy - 8, 34, 11, "#3e4348", r=3, k=0.4)
        s.rect(hx + 14, hy - 5, 22, 5, "#2f3338", r=1, sw=3)
        s.rpart(hx - 8, hy + 1, 10, 10, "#6b7a3a", r=2, k=0.3, sw=3)
        s.line([(hx + 4, hy + 3), (hx + 2, hy + 16)], OUTLINE, 3)


def gun(s, hx, hy, length, stock, metal, bayonet=False):
    s.rpart(hx - 18, hy - 2, 20, 9, stock, r=3, k=0.4, sw=3.5)
    s.rect(hx, hy - 3, length, 5, metal, r=1.5, sw=3)
    if bayonet:
        s.poly([(hx + length, hy - 3), (hx + length + 12, hy - 1), (hx + length, hy + 1)], STEEL, sw=2.5)


def shield(s, kind, x, y):
    if kind == "round":
        s.cpart(x, y, 16, "#b5653a")
        s.circle(x, y, 5, BRONZE, sw=3)
    elif kind == "hoplon":
        s.cpart(x, y, 18, BRONZE)
        s.circle(x, y, 9, FLAG, None)
    elif kind == "scutum":
        s.rpart(x - 11, y - 20, 22, 40, "#b83a2a", r=5)
        s.rect(x - 3, y - 5, 6, 10, GOLD, r=2, sw=2.5)
    elif kind == "kite":
        s.ppart([(x - 13, y - 18), (x + 13, y - 18), (x + 12, y + 4), (x, y + 22), (x - 12, y + 4)], "#eeeadd",
                [(x - 11, y + 3), (x + 11, y + 3), (x, y + 19)])
        s.rect(x - 2.5, y - 16, 5, 30, FLAG, sw=0, stroke=None)
    elif kind == "heater":
        s.ppart([(x - 14, y - 20), (x + 14, y - 20), (x + 13, y + 2), (x, y + 20), (x - 13, y + 2)], FLAG)


def hat(s, kind, cx, cy, r):
    """Headgear over a head of radius r centred at (cx, cy)."""
    top = cy - r
    if kind == "headband":
        s.rect(cx - r + 1, cy - 8, 2 * r - 2, 6, "#b5453a", r=2, sw=3)
    elif kind == "fur":
        s.path(f"M{cx-r-2} {cy} Q{cx-r} {top-6} {cx} {top-5} Q{cx+r} {top-6} {cx+r+2} {cy-2} "
               f"L{cx+r-4} {cy-6} L{cx-r+4} {cy-6} Z", "#8a6a4a")
    elif kind == "bronze_crest":
        s.path(f"M{cx-r-1} {cy+2} Q{cx-r} {top-4} {cx} {top-4} Q{cx+r} {top-4} {cx+r+1} {cy-2} L{cx+r-6} {cy-2} "
               f"L{cx-r+2} {cy+4} Z", BRONZE)
        s.path(f"M{cx-10} {top-2} Q{cx-2} {top-22} {cx+14} {top-10} Q{cx+4} {top-8} {cx-2} {top} Z", "#c0392b")
    elif kind == "legion":
        s.path(f"M{cx-r-2} {cy+4} Q{cx-r} {top-5} {cx} {top-5} Q{cx+r} {top-5} {cx+r+1} {cy-3} L{cx+r-6} {cy-3} "
               f"L{cx-r+4} {cy+6} Z", IRON)
        s.rect(cx - 3, top - 16, 6, 12, "#c0392b", r=2, sw=3)
    elif kind == "nasal":
        s.path(f"M{cx-r} {cy-2} Q{cx-r} {top-4} {cx} {top-6} Q{cx+r} {top-4} {cx+r} {cy-2} Z", IRON)
        s.rect(cx + r * 0.35, cy - 4, 4, 12, IRON, r=1, sw=2.5)
    elif kind == "greathelm":
        s.rpart(cx - r - 1, top - 3, 2 * r + 2, 2 * r + 2, STEEL, r=7, k=0.4)
        s.rect(cx + 2, cy - 3, r, 4, OUTLINE, stroke=None)
        s.path(f"M{cx-4} {top-3} Q{cx} {top-18} {cx+10} {top-16}", None, FLAG, 5)
    elif kind == "kettle":
        s.path(f"M{cx-r-6} {cy-3} L{cx+r+6} {cy-3} L{cx+r-2} {cy-7} Q{cx} {top-8} {cx-r+2} {cy-7} Z", IRON)
    elif kind == "tricorn":
        s.path(f"M{cx-r-6} {cy-6} Q{cx} {top-12} {cx+r+6} {cy-6} Q{cx} {cy-12} {cx-r-6} {cy-6} Z", "#2c3548")
        s.circle(cx + 6, cy - 10, 2.5, GOLD, None)
    elif kind == "morion":
        s.path(f"M{cx-r-6} {cy-4} Q{cx-r} {top-4} {cx} {top-8} Q{cx+r} {top-4} {cx+r+7} {cy-5} "
               f"Q{cx} {cy-9} {cx-r-6} {cy-4} Z", STEEL)
        s.path(f"M{cx-8} {top-4} Q{cx} {top-14} {cx+8} {top-4}", None, STEEL, 4)
    elif kind == "shako":
        s.rpart(cx - r + 3, top - 12, 2 * r - 6, 16, "#24314f", r=2, k=0.3)
        s.rect(cx - r + 1, cy - 7, 2 * r, 5, OUTLINE, stroke=None)
        s.circle(cx, top - 4, 3, GOLD, None)
    elif kind == "slouch":
        s.path(f"M{cx-r-8} {cy-5} Q{cx} {cy-12} {cx+r+8} {cy-7} L{cx+r-3} {cy-9} Q{cx} {top-9} {cx-r+3} {cy-9} Z",
               "#a88a55")
    elif kind == "kepi":
        s.path(f"M{cx-r+1} {cy-6} L{cx-r+4} {top-6} L{cx+r-2} {top-2} L{cx+r} {cy-6} Z", "#31487a")
        s.rect(cx, cy - 8, r + 4, 4, OUTLINE, r=2, stroke=None)
    elif kind == "brodie":
        s.path(f"M{cx-r-7} {cy-5} Q{cx} {top-12} {cx+r+7} {cy-5} Z", "#6b7a45")
    elif kind == "m1":
        s.path(f"M{cx-r-3} {cy+1} Q{cx-r} {top-7} {cx} {top-7} Q{cx+r} {top-7} {cx+r+3} {cy-2} Z", "#5f6e3e")
    elif kind == "visor":
        s.path(f"M{cx-r-2} {cy+2} Q{cx-r} {top-6} {cx} {top-6} Q{cx+r} {top-6} {cx+r+2} {cy} Z", "#4f5a66")
        s.rect(cx + 1, cy - 7, r + 1, 7, "#5ad0ff", r=3, sw=3)
    elif kind == "cap_tank":
        s.path(f"M{cx-r-1} {cy-1} Q{cx} {top-8} {cx+r+1} {cy-1} Z", "#4a3b2e")
        s.circle(cx + 6, cy - 9, 4, "#9fd8e8", sw=2.5)


def human(s, look, legs=True):
    """A soldier in the 128 frame, facing right: look keys tunic, pants, hat, weapon, shield,
    armor, cape, skin."""
    skin = look.get("skin", SKIN)
    tunic = look.get("tunic", TUNIC)
    pants = look.get("pants", KHAKI)
    boots = look.get("boots", BOOT)
    w = look.get("weapon")
    two_hand = w in ("spear", "musket", "rifle", "grenade_rifle", "mg", "halberd", "crossbow", "javelin")
    if look.get("cape"):
        s.path("M48 60 Q38 84 42 104 L62 100 L64 62 Z", look["cape"])
    # back arm
    if two_hand:
        s.rpart(52, 64, 30, 10, shade(tunic), r=5, k=0.3)
        s.cpart(84, 70, 6, skin, k=0.3, sw=3.5)
    else:
        s.rpart(44, 62, 11, 26, shade(tunic), r=5, k=0.3)
        s.cpart(49, 90, 6, skin, k=0.3, sw=3.5)
    if legs:
        s.rpart(51, 90, 12, 26, pants, r=4, k=0.35)
        s.rpart(65, 90, 12, 26, pants, r=4, k=0.35)
        s.rpart(48, 112, 16, 10, boots, r=4, k=0.3)
        s.rpart(64, 112, 18, 10, boots, r=4, k=0.3)
    # torso
    if look.get("skirt"):
        s.ppart([(46, 82), (82, 82), (86, 100), (42, 100)], look["skirt"], [(44, 92), (84, 92), (86, 100), (42, 100)])
    s.rpart(46, 58, 36, 36, tunic, r=9, k=0.4)
    arm = look.get("armor")
    if arm:
        s.path(rbox(49, 60, 30, 24, 8, 4), arm, OUTLINE, 3.5)
        s.rect(52, 74, 24, 8, shade(arm), r=3, stroke=None)
    s.rect(46, 84, 36, 6, look.get("belt", LEATHER), r=2, sw=3)
    if look.get("strap"):
        s.line([(50, 60), (78, 86)], look["strap"], 4)
    # head
    s.cpart(64, 42, 17, skin, k=0.35)
    s.circle(72, 41, 2.6, OUTLINE, None)
    s.path("M70 51 Q74 53 77 50", None, OUTLINE, 2.2)
    if look.get("beard"):
        s.path("M54 46 Q60 62 72 56 Q78 52 79 47 Q70 54 60 48 Z", look["beard"], OUTLINE, 2.5)
    if look.get("hat"):
        hat(s, look["hat"], 64, 42, 17)
    if look.get("shield_back"):
        shield(s, look["shield_back"], 54, 74)
    # front arm and weapon
    hx, hy = (80, 76) if not two_hand else (74, 74)
    if w:
        weapon(s, w, hx, hy)
    if two_hand:
        s.rpart(64, 62, 14, 10, tunic, r=5, k=0.3)
    else:
        s.rpart(70, 62, 11, 20, tunic, r=5, k=0.3)
    s.cpart(hx, hy, 6.5, skin, k=0.3, sw=3.5)
    if look.get("shield"):
        shield(s, look["shield"], 80, 80)


# ---------------------------------------------------------------------------------------------
# mounts and machines (each draws on a Frame in canvas pixels)

def wheel_svg(kind):
    """Wheel sprites, drawn separately so the battle code can turn them."""
    s = Svg(64, 64)
    if kind == "wood":
        s.cpart(32, 32, 27, WOOD, k=0.3)
        for a in range(0, 180, 45):
            r = math.radians(a)
            s.line([(32 - 22 * math.cos(r), 32 - 22 * math.sin(r)), (32 + 22 * math.cos(r), 32 + 22 * math.sin(r))],
                   OUTLINE, 4)
        s.circle(32, 32, 7, IRON, sw=3)
    elif kind == "iron":
        s.cpart(32, 32, 27, "#5b5e60", k=0.3)
        for a in range(0, 180, 60):
            r = math.radians(a)
            s.line([(32 - 20 * math.cos(r), 32 - 20 * math.sin(r)), (32 + 20 * math.cos(r), 32 + 20 * math.sin(r))],
                   OUTLINE, 4)
        s.circle(32, 32, 8, "#9aa0a4", sw=3)
    elif kind == "tyre":
        s.circle(32, 32, 27, "#2e2b2a")
        s.circle(32, 32, 15, "#8d9290", sw=3)
        s.rect(28, 10, 8, 8, "#46413e", r=2, stroke=None)
        s.rect(28, 46, 8, 8, "#46413e", r=2, stroke=None)
        s.circle(32, 32, 5, "#2e2b2a", None)
    elif kind == "road":
        s.circle(32, 32, 27, "#3a3a3a")
        s.circle(32, 32, 12, "#6b7a45", sw=3)
        s.line([(32, 14), (32, 20)], "#55504c", 5)
        s.line([(32, 44), (32, 50)], "#55504c", 5)
    return s.text()


def horse(f, x, y_feet, coat="#8a5a34", barding=None, k=1.0):
    s = f.s
    s.open(f"translate({fmt(x)} {fmt(y_feet)}) scale({fmt(k)})")
    # legs
    for lx in (-34, -22, 20, 32):
        s.rpart(lx, -38, 9, 36, shade(coat) if lx in (-22, 32) else coat, r=3, k=0.3)
        s.rect(lx - 1, -8, 11, 8, OUTLINE, r=2, stroke=None)
    s.path("M-44 -58 Q-58 -52 -56 -30 Q-50 -44 -42 -48 Z", "#3a2a1e")  # tail
    s.epart(0, -56, 46, 22, coat, k=0.4)
    if barding:
        s.path(rbox(-40, -66, 80, 24, 8, 10), barding, OUTLINE, 3.5)
        s.rect(-40, -50, 80, 6, GOLD, stroke=None)
    # neck and head
    s.ppart([(28, -70), (44, -100), (60, -96), (50, -64), (36, -50)], coat)
    s.rpart(44, -108, 34, 18, coat, r=8, k=0.4)
    s.path("M40 -104 L46 -118 L52 -104 Z", coat, OUTLINE, 3)
    s.path("M30 -66 Q38 -96 50 -106", None, "#3a2a1e", 7)
    s.circle(62, -102, 2.4, OUTLINE, None)
    s.close()


def elephant(f, x, y_feet):
    s = f.s
    s.open(f"translate({fmt(x)} {fmt(y_feet)})")
    col = "#9a9490"
    for lx in (-60, -36, 26, 50):
        s.rpart(lx, -70, 22, 68, shade(col) if lx in (-36, 50) else col, r=7, k=0.3)
    s.epart(-4, -104, 78, 50, col, k=0.38)
    s.path(rbox(-46, -160, 80, 40, 8, 4), "#b5453a", OUTLINE, STROKE)  # howdah cloth
    s.rect(-46, -132, 80, 8, GOLD, stroke=None)
    s.epart(66, -112, 34, 36, col, k=0.35)
    s.path("M90 -100 Q112 -70 98 -30 Q92 -24 88 -34 Q98 -70 80 -90 Z", col)  # trunk
    s.path("M84 -86 Q104 -84 104 -70", None, "#f4efe0", 6)  # tusk
    s.epart(48, -112, 18, 28, shade(col), k=0.2)  # ear
    s.circle(78, -122, 3, OUTLINE, None)
    s.close()


def chariot(f, x, y_feet):
    s = f.s
    s.open(f"translate({fmt(x)} {fmt(y_feet)})")
    s.path(rbox(-70, -70, 74, 40, 10, 4), "#b5653a", OUTLINE, STROKE)
    s.rect(-70, -44, 74, 10, shade("#b5653a"), stroke=None)
    s.line([(0, -40), (60, -48)], OUTLINE, 8)
    s.line([(0, -40), (60, -48)], WOOD, 4)
    s.close()


def shadow_svg():
    s = Svg(128, 32)
    s.ellipse(64, 16, 60, 14, "#000000", None, op=0.28)
    return s.text()


# ---------------------------------------------------------------------------------------------
# soldiers

FOOT = 1.1

SOLDIER_LOOK = {
    499: dict(hat="headband", weapon="club", tunic="#4a7cc4", pants="#b89a64", skin=SKIN, beard="#6b4a2e",
              skirt="#9a7a52"),
    500: dict(hat="fur", weapon="spear", pants="#b89a64", skirt="#9a7a52"),
    501: dict(hat="headband", weapon="stone_axe", beard="#4a3424", skirt="#9a7a52"),
    502: dict(hat="fur", weapon="javelin", skirt="#9a7a52"),
    508: dict(hat="headband", weapon="bow", strap=LEATHER, skirt="#9a7a52"),
    503: dict(hat="bronze_crest", weapon="bronze_sword", armor=BRONZE),
    504: dict(hat="bronze_crest", weapon="bronze_sword", shield="round", armor=BRONZE),
    512: dict(hat="headband", weapon="sling", strap=LEATHER),
    509: dict(hat="nasal", weapon="composite", strap=LEATHER),
    515: dict(hat="bronze_crest", weapon="spear", shield="hoplon", armor=BRONZE, cape="#b5453a"),
    514: dict(hat="legion", weapon="sword", shield="scutum", armor=IRON, skirt="#b5453a"),
    516: dict(hat="kettle", weapon="crossbow", armor=IRON),
    507: dict(hat="slouch", weapon="longbow", strap=LEATHER, pants="#8f9a5a"),
    527: dict(hat="nasal", weapon="firepot", strap=LEATHER),
    510: dict(hat="kettle", weapon="halberd", armor=STEEL),
    518: dict(hat="tricorn", weapon="musket", strap="#f0ead8"),
    520: dict(hat="slouch", weapon="revolver", tunic="#4f7fc8", strap=LEATHER),
    519: dict(hat="kepi", weapon="rifle", strap=LEATHER),
    521: dict(hat="brodie", weapon="mg", tunic="#46709e"),
    522: dict(hat="brodie", weapon="grenade_rifle", tunic="#46709e", strap=LEATHER),
}

RIDERS = {
    505: ("chariot", dict(hat="bronze_crest", weapon="spear", armor=BRONZE)),
    506: ("elephant", dict(hat="headband", weapon="spear")),
    517: ("horse", dict(hat="greathelm", weapon="spear", shield="kite", armor=STEEL, cape=FLAG)),
    511: ("horse", dict(hat="shako", weapon="sword", strap="#f0ead8", tunic="#3566b0")),
}

MACHINES = {
    513: "catapult", 528: "bombard", 529: "field_cannon", 530: "howitzer", 523: "armored_car",
    524: "tank", 526: "heavy_tank", 534: "rocket_truck", 525: "gatling_walker", 535: "missile_carrier",
    536: "ballistic",
}

# world size of each machine and the wheel sprite it turns
MACHINE_SIZE = {
    "catapult": (1.7, 1.5, "wood"), "bombard": (1.5, 1.1, "wood"), "field_cannon": (1.5, 1.2, "wood"),
    "howitzer": (1.6, 1.3, "iron"), "armored_car": (1.7, 1.3, "tyre"), "tank": (1.8, 1.3, "road"),
    "heavy_tank": (2.1, 1.5, "road"), "rocket_truck": (2.0, 1.6, "tyre"), "gatling_walker": (1.5, 1.7, None),
    "missile_carrier": (2.1, 1.6, "tyre"), "ballistic": (2.3, 1.9, "tyre"),
}
RIDER_SIZE = {"chariot": (1.9, 1.4, "wood"), "elephant": (2.0, 1.9, None), "horse": (1.5, 1.5, None)}


class UnitArt:
    """A drawn unit: the body SVG, its world size, where its shooting point and centre lie (world
    units from the feet, facing right), and the wheel positions if any."""

    def __init__(self, svg, size, shoot, center, wheels=None, wheel_kind=None, top=None):
        self.svg, self.size, self.shoot, self.center = svg, size, shoot, center
        self.wheels = wheels or []
        self.wheel_kind = wheel_kind
        self.top = top if top is not None else size[1] * 0.92


def to_world(f, x, y):
    """Canvas point to world offset from the feet point (bottom centre)."""
    return (round((x - f.cw / 2) / PX, 3), round((f.ch - y) / PX, 3))


def soldier(uid):
    if uid in SOLDIER_LOOK:
        f = Frame(FOOT, FOOT)
        f.local(f.cw / 2)
        human(f.s, SOLDIER_LOOK[uid])
        f.close()
        two = SOLDIER_LOOK[uid].get("weapon") in ("spear", "musket", "rifle", "grenade_rifle", "mg", "halberd",
                                                   "crossbow", "javelin")
        shoot = to_world(f, f.cw / 2 + (40 if two else 22), f.ch - 4 - 50)
        return UnitArt(f.s.text(), (FOOT, FOOT), shoot, to_world(f, f.cw / 2, f.ch - 60), top=0.95)
    if uid in RIDERS:
        kind, look = RIDERS[uid]
        w, h, wk = RIDER_SIZE[kind]
        f = Frame(w, h)
        wheels = []
        cx = f.cw / 2
        if kind == "horse":
            horse(f, cx - 6, f.ch - 4, coat="#f2efe6" if uid == 517 else "#7a4a2a",
                  barding=FLAG if uid == 517 else None)
            f.local(cx - 10, 0.82, f.ch - 4 - 52)
            human(f.s, look, legs=False)
            f.close()
            top = h * 0.95
        elif kind == "elephant":
            elephant(f, cx - 16, f.ch - 4)
            f.local(cx - 30, 0.72, f.ch - 4 - 122)
            human(f.s, look, legs=False)
            f.close()
            top = h * 0.97
        else:
            f.local(cx - 44, 0.85, f.ch - 4 - 30)
            human(f.s, look, legs=False)
            f.close()
            chariot(f, cx - 22, f.ch - 4)
            wheels = [to_world(f, cx - 56, f.ch - 4 - 30)]
            horse(f, cx + 36, f.ch - 4, coat="#7a4a2a", k=0.78)
            top = h * 0.9
        shoot = (0.35, h * 0.5)
        return UnitArt(f.s.text(), (w, h), shoot, (0, h * 0.45), wheels, "wood" if wheels else None, top=top)
    kind = MACHINES[uid]
    return machine(kind)


def machine(kind):
    w, h, wk = MACHINE_SIZE[kind]
    f = Frame(w, h)
    s = f.s
    cw, ch = f.cw, f.ch
    g = ch - 4  # ground line
    wheels = []
    shoot = (w * 0.45, h * 0.5)
    crew = dict(hat="brodie", tunic="#46709e")
    if kind == "catapult":
        s.path(rbox(20, g - 50, cw - 40, 22, 4, 4), WOOD, OUTLINE, STROKE)
        s.ppart([(cw * 0.55, g - 50), (cw * 0.62, g - 120), (cw * 0.7, g - 50)], WOOD)
        s.line([(cw * 0.3, g - 44), (cw * 0.75, g - 150)], OUTLINE, 11)
        s.line([(cw * 0.3, g - 44), (cw * 0.75, g - 150)], "#b5824c", 6)
        s.cpart(cw * 0.77, g - 156, 13, "#8d8a82")
        f.local(cw * 0.2, 0.75, g)
        human(s, dict(hat="nasal", weapon=None))
        f.close()
        wheels = [(cw * 0.28, g - 22), (cw * 0.72, g - 22)]
        shoot = to_world(f, cw * 0.77, g - 156)
    elif kind in ("bombard", "field_cannon", "howitzer"):
        f.local(cw * 0.22, 0.78, g)
        human(s, dict(hat="tricorn" if kind == "field_cannon" else ("kettle" if kind == "bombard" else "kepi")))
        f.close()
        metal = "#5e5a56" if kind == "bombard" else ("#c79a45" if kind == "field_cannon" else "#5f6e3e")
        ang = -8 if kind == "bombard" else (-14 if kind == "field_cannon" else -28)
        L = cw * (0.5 if kind == "bombard" else 0.58)
        px, py = cw * 0.42, g - 44
        s.line([(cw * 0.2, g - 10), (px, py)], OUTLINE, 12)
        s.line([(cw * 0.2, g - 10), (px, py)], WOOD, 7)
        s.open(f"rotate({ang} {fmt(px)} {fmt(py)})")
        thick = 30 if kind == "bombard" else 22
        s.rpart(px - 12, py - thick / 2, L, thick, metal, r=thick / 2.5, k=0.4)
        s.rect(px + L - 18, py - thick / 2 - 3, 10, thick + 6, shade(metal), r=3)
        s.close()
        a = math.radians(ang)
        shoot = to_world(f, px + (L - 10) * math.cos(a), py + (L - 10) * math.sin(a))
        wheels = [(cw * 0.45, g - 26)]
    elif kind == "armored_car":
        s.path(rbox(14, g - 78, cw - 28, 56, 14, 8), "#5f6e3e", OUTLINE, STROKE)
        s.rect(18, g - 42, cw - 36, 18, shade("#5f6e3e"), stroke=None)
        s.path(rbox(cw * 0.35, g - 110, cw * 0.32, 36, 12, 2), "#6b7a45", OUTLINE, STROKE)
        s.rect(cw * 0.62, g - 98, cw * 0.3, 9, "#3e4348", r=3, sw=3)
        s.rect(cw * 0.68, g - 70, 30, 14, "#9fd8e8", r=3, sw=3)
        s.circle(cw * 0.3, g - 56, 9, FLAG, sw=3)
        wheels = [(cw * 0.25, g - 22), (cw * 0.75, g - 22)]
        shoot = to_world(f, cw * 0.92, g - 94)
    elif kind in ("tank", "heavy_tank"):
        body = "#5f6e3e" if kind == "tank" else "#56603a"
        s.path(rbox(10, g - 46, cw - 20, 44, 22, 22), "#3a3836", OUTLINE, STROKE)
        s.path(rbox(20, g - 80, cw - 40, 40, 10, 4), body, OUTLINE, STROKE)
        s.rect(24, g - 58, cw - 48, 14, shade(body), stroke=None)
        tw = cw * (0.38 if kind == "tank" else 0.42)
        s.path(rbox(cw * 0.28, g - 118, tw, 42, 16, 4), light(body, 0.1), OUTLINE, STROKE)
        L = cw * (0.42 if kind == "tank" else 0.46)
        s.rect(cw * 0.28 + tw - 6, g - 104, L, 11 if kind == "tank" else 14, "#4b5157", r=3, sw=3.5)
        s.rect(cw * 0.28 + tw - 6 + L - 12, g - 107, 16, 17 if kind == "tank" else 20, "#3e4348", r=3, sw=3)
        s.circle(cw * 0.4, g - 100, 8, FLAG, sw=3)
        n = 3 if kind == "tank" else 4
        wheels = [(30 + (cw - 60) * i / (n - 1), g - 24) for i in range(n)]
        shoot = to_world(f, cw * 0.28 + tw + L + 4, g - 99)
    elif kind in ("rocket_truck", "missile_carrier", "ballistic"):
        body = "#5f6e3e"
        s.path(rbox(14, g - 64, cw - 28, 38, 6, 6), body, OUTLINE, STROKE)
        s.rect(18, g - 40, cw - 36, 12, shade(body), stroke=None)
        s.path(rbox(cw - 14 - cw * 0.24, g - 112, cw * 0.24, 52, 14, 2), "#6b7a45", OUTLINE, STROKE)
        s.rect(cw - 14 - cw * 0.16, g - 104, cw * 0.12, 18, "#9fd8e8", r=3, sw=3)
        if kind == "rocket_truck":
            s.open(f"rotate(-22 {fmt(cw * 0.2)} {fmt(g - 70)})")
            s.rpart(cw * 0.12, g - 120, cw * 0.5, 52, "#6b7a45", r=6, k=0.4)
            for i in range(3):
                for j in range(2):
                    s.circle(cw * 0.6 - 2, g - 108 + 16 * j + i * 0.5, 6, "#2f3338", sw=2.5)
            s.close()
            shoot = to_world(f, cw * 0.62, g - 150)
        elif kind == "missile_carrier":
            s.open(f"rotate(-18 {fmt(cw * 0.2)} {fmt(g - 70)})")
            s.rpart(cw * 0.1, g - 104, cw * 0.55, 28, "#56603a", r=6, k=0.4)
            s.path(f"M{fmt(cw*0.12)} {fmt(g-112)} L{fmt(cw*0.62)} {fmt(g-112)} L{fmt(cw*0.7)} {fmt(g-104)} "
                   f"L{fmt(cw*0.62)} {fmt(g-96)} L{fmt(cw*0.12)} {fmt(g-96)} Z", "#e8e4d8")
            s.rect(cw * 0.58, g - 112, 12, 16, "#c0392b", stroke=None)
            s.close()
            shoot = to_world(f, cw * 0.66, g - 140)
        else:
            s.open(f"rotate(-55 {fmt(cw * 0.3)} {fmt(g - 70)})")
            s.rpart(cw * 0.16, g - 100, cw * 0.58, 36, "#56603a", r=6, k=0.4)
            s.path(f"M{fmt(cw*0.18)} {fmt(g-94)} L{fmt(cw*0.66)} {fmt(g-94)} Q{fmt(cw*0.8)} {fmt(g-82)} "
                   f"{fmt(cw*0.66)} {fmt(g-70)} L{fmt(cw*0.18)} {fmt(g-70)} Z", "#f0ece0")
            s.rect(cw * 0.6, g - 94, 10, 24, "#c0392b", stroke=None)
            s.close()
            shoot = to_world(f, cw * 0.55, g - 210)
        n = 3 if kind != "rocket_truck" else 2
        wheels = [(30 + (cw - 60) * i / (n - 1), g - 22) for i in range(n)]
    elif kind == "gatling_walker":
        body = "#56603a"
        for lx, col in ((cw * 0.38, shade(body)), (cw * 0.55, body)):
            s.ppart([(lx - 8, g - 96), (lx + 10, g - 96), (lx + 16, g - 50), (lx + 6, g - 8), (lx - 10, g - 8),
                     (lx - 2, g - 50)], col)
            s.rpart(lx - 18, g - 14, 34, 12, "#3a3836", r=4, k=0.3)
        s.path(rbox(cw * 0.2, g - 160, cw * 0.6, 70, 18, 10), body, OUTLINE, STROKE)
        s.rect(cw * 0.22, g - 120, cw * 0.56, 26, shade(body), stroke=None)
        s.rect(cw * 0.52, g - 150, cw * 0.2, 22, "#9fd8e8", r=6, sw=3)
        s.rpart(cw * 0.62, g - 112, cw * 0.34, 24, "#3e4348", r=6, k=0.4)
        for j in range(3):
            s.rect(cw * 0.9, g - 108 + j * 7, cw * 0.1 - 4, 5, "#2f3338", r=2, sw=2)
        s.circle(cw * 0.32, g - 140, 9, FLAG, sw=3)
        shoot = to_world(f, cw - 6, g - 100)
    wheel_world = [to_world(f, x, y) for x, y in wheels]
    return UnitArt(s.text(), (w, h), shoot, (0, h * 0.4), wheel_world, wk if wheels else None, top=h * 0.9)


# ---------------------------------------------------------------------------------------------
# camps: sandbags, canvas and the era's structure, always with a blue flag

CAMP_STYLE = {
    1000: "cave", 1001: "palisade", 1010: "hillfort", 1002: "bronze", 1003: "castle", 1004: "fortress",
    1005: "cannon_fort", 1006: "star_fort", 1007: "coastal", 1008: "bunker", 1009: "missile",
}
CAMP_SIZE = (3.2, 3.0)


def sandbags(s, x0, x1, y, rows=2, col=SAND):
    """A wall of sandbags standing on y (their bottom) from x0 to x1."""
    bw, bh = 30, 15
    for r in range(rows):
        yy = y - bh * (r + 1) + 2 * r
        off = (bw / 2) * (r % 2)
        x = x0 + off
        while x + bw <= x1 + 2:
            s.rect(x, yy, bw, bh, col if (int(x) // bw + r) % 3 else shade(col, 0.9), r=7, sw=3.5)
            s.line([(x + 6, yy + bh - 5), (x + bw - 6, yy + bh - 5)], shade(col), 2.5)
            x += bw - 2


def tent(s, cx, g, w, h, col=CANVAS):
    s.ppart([(cx - w / 2, g), (cx, g - h), (cx + w / 2, g)], col, [(cx, g - h), (cx + w / 2, g), (cx + 4, g)])
    s.ppart([(cx - 8, g), (cx, g - h * 0.55), (cx + 8, g)], "#4a3424")


def flag(s, x, g, h, col=FLAG):
    s.line([(x, g), (x, g - h)], OUTLINE, 6)
    s.line([(x, g), (x, g - h)], "#d8d0c0", 2.5)
    s.path(f"M{fmt(x+2)} {fmt(g-h)} Q{fmt(x+22)} {fmt(g-h-6)} {fmt(x+40)} {fmt(g-h+4)} "
           f"L{fmt(x+38)} {fmt(g-h+26)} Q{fmt(x+20)} {fmt(g-h+18)} {fmt(x+2)} {fmt(g-h+22)} Z", col, OUTLINE, 3.5)
    s.circle(x + 20, g - h + 12, 4, GOLD, None)


def camp(uid):
    style = CAMP_STYLE[uid]
    w, h = CAMP_SIZE
    f = Frame(w, h)
    s = f.s
    cw, ch = f.cw, f.ch
    g = ch - 30  # the camp's front line; the feet point is the canvas bottom centre
    cx = cw / 2
    rng = random.Random(uid)
    shoot = (0.0, 1.4)
    # ground disc the camp stands on
    s.ellipse(cx, g + 6, cw * 0.46, 28, "#8a7448", None, op=0.55)
    if style == "cave":
        s.path(blob(cx, g - 80, 130, 11, rng, 0.12), "#7d776e", OUTLINE, STROKE)
        s.path(f"M{fmt(cx-130)} {fmt(g-40)} Q{fmt(cx)} {fmt(g-10)} {fmt(cx+130)} {fmt(g-40)} L{fmt(cx+120)} {fmt(g)} "
               f"L{fmt(cx-120)} {fmt(g)} Z", shade("#7d776e"), None)
        s.path(f"M{fmt(cx-46)} {fmt(g)} Q{fmt(cx-44)} {fmt(g-110)} {fmt(cx)} {fmt(g-112)} "
               f"Q{fmt(cx+44)} {fmt(g-110)} {fmt(cx+46)} {fmt(g)} Z", "#2e241c")
        s.path(f"M{fmt(cx-16)} {fmt(g)} Q{fmt(cx)} {fmt(g-40)} {fmt(cx+16)} {fmt(g)} Z", "#ff9a2a", OUTLINE, 3)
        s.path(f"M{fmt(cx-7)} {fmt(g)} Q{fmt(cx)} {fmt(g-22)} {fmt(cx+7)} {fmt(g)} Z", "#ffe066", None)
        tent(s, cx - 120, g + 10, 90, 80, "#b89a6a")
        sandbags(s, cx + 60, cx + 170, g + 14, 2)
        flag(s, cx + 24, g - 170, 60)
        shoot = (0.0, 1.2)
    elif style == "palisade":
        tent(s, cx - 40, g - 20, 120, 100)
        for i in range(-6, 7):
            x = cx + i * 24
            top = g - 120 - (i % 2) * 10
            s.ppart([(x - 11, g), (x - 11, top + 12), (x, top), (x + 11, top + 12), (x + 11, g)], WOOD,
                    [(x + 2, g), (x + 2, top + 8), (x + 11, top + 14), (x + 11, g)])
        s.line([(cx - 150, g - 70), (cx + 150, g - 70)], LEATHER, 5)
        sandbags(s, cx - 170, cx + 170, g + 14, 1)
        flag(s, cx + 10, g - 130, 80)
    elif style in ("hillfort", "bronze", "castle", "fortress"):
        stone = {"hillfort": "#a59b8a", "bronze": "#c8a56a", "castle": "#b3aca0", "fortress": "#9c958c"}[style]
        tall = {"hillfort": 110, "bronze": 130, "castle": 160, "fortress": 170}[style]
        s.path(rbox(cx - 150, g - tall * 0.7, 300, tall * 0.7, 6, 0), stone, OUTLINE, STROKE)
        s.rect(cx - 148, g - tall * 0.28, 296, tall * 0.28 - 2, shade(stone), stroke=None)
        for i in range(-5, 6):
            s.rect(cx + i * 27 - 10, g - tall * 0.7 - 16, 20, 18, stone, r=2, sw=3.5)
        for tx in ((cx - 120, cx + 120) if style != "hillfort" else ()):
            s.rpart(tx - 30, g - tall, 60, tall, light(stone, 0.08), r=4, k=0.35)
            for j in (-1, 0, 1):
                s.rect(tx + j * 20 - 7, g - tall - 14, 14, 16, light(stone, 0.08), r=2, sw=3.5)
            if style in ("castle", "fortress"):
                s.ppart([(tx - 36, g - tall - 12), (tx, g - tall - 64), (tx + 36, g - tall - 12)], "#3f72c0")
        s.path(f"M{fmt(cx-34)} {fmt(g)} L{fmt(cx-34)} {fmt(g-60)} Q{fmt(cx)} {fmt(g-96)} {fmt(cx+34)} {fmt(g-60)} "
               f"L{fmt(cx+34)} {fmt(g)} Z", "#5a3c28")
        for j in range(-2, 3):
            s.line([(cx + j * 13, g - 4), (cx + j * 13, g - 70 + abs(j) * 6)], OUTLINE, 2.5)
        sandbags(s, cx - 175, cx - 40, g + 14, 2)
        sandbags(s, cx + 40, cx + 175, g + 14, 2)
        tent(s, cx - 150, g + 12, 70, 60)
        flag(s, cx, g - tall * 0.7 - 14, 90)
        shoot = (0.0, tall * 0.7 / PX + 0.1)
    elif style in ("cannon_fort", "star_fort", "coastal"):
        stone = {"cannon_fort": "#a89c86", "star_fort": "#b8a98a", "coastal": "#8f969a"}[style]
        if style == "star_fort":
            s.ppart([(cx - 170, g), (cx - 120, g - 90), (cx - 60, g - 70), (cx, g - 120), (cx + 60, g - 70),
                     (cx + 120, g - 90), (cx + 170, g)], stone, [(cx - 160, g), (cx + 160, g), (cx, g - 40)])
        else:
            s.path(f"M{fmt(cx-165)} {fmt(g)} L{fmt(cx-140)} {fmt(g-100)} L{fmt(cx+140)} {fmt(g-100)} "
                   f"L{fmt(cx+165)} {fmt(g)} Z", stone, OUTLINE, STROKE)
            s.rect(cx - 160, g - 40, 320, 38, shade(stone), stroke=None)
        # cannons on the wall
        for tx in (-90, 0, 90):
            metal = "#3e4348" if style != "coastal" else "#4b5157"
            s.rpart(cx + tx - 6, g - 128, 62 if style == "coastal" else 50, 16, metal, r=7, k=0.4)
            s.cpart(cx + tx, g - 118, 12, WOOD, k=0.3)
        sandbags(s, cx - 175, cx + 175, g + 14, 2)
        tent(s, cx + 130, g - 96, 60, 56)
        flag(s, cx - 40, g - 116, 100)
        shoot = (0.4, 1.2)
    elif style == "bunker":
        con = "#9a9a92"
        s.path(f"M{fmt(cx-160)} {fmt(g)} L{fmt(cx-140)} {fmt(g-100)} Q{fmt(cx)} {fmt(g-150)} {fmt(cx+140)} {fmt(g-100)} "
               f"L{fmt(cx+160)} {fmt(g)} Z", con, OUTLINE, STROKE)
        s.path(f"M{fmt(cx-156)} {fmt(g-2)} L{fmt(cx-146)} {fmt(g-50)} L{fmt(cx+146)} {fmt(g-50)} L{fmt(cx+156)} {fmt(g-2)} Z",
               shade(con), None)
        s.rect(cx - 110, g - 98, 80, 20, "#2a2522", r=6, sw=3.5)
        s.rect(cx + 30, g - 98, 80, 20, "#2a2522", r=6, sw=3.5)
        s.rect(cx - 118, g - 92, 40, 7, "#3e4348", r=2, sw=2.5)
        s.rect(cx + 78, g - 92, 40, 7, "#3e4348", r=2, sw=2.5)
        sandbags(s, cx - 185, cx + 185, g + 14, 3, "#b9a36e")
        flag(s, cx, g - 138, 70)
        shoot = (0.0, 0.75)
    elif style == "missile":
        con = "#a3a69e"
        s.path(rbox(cx - 165, g - 80, 330, 80, 10, 0), con, OUTLINE, STROKE)
        s.rect(cx - 163, g - 34, 326, 32, shade(con), stroke=None)
        s.path(f"M{fmt(cx-60)} {fmt(g-80)} L{fmt(cx-60)} {fmt(g-210)} Q{fmt(cx-40)} {fmt(g-250)} {fmt(cx-20)} {fmt(g-210)} "
               f"L{fmt(cx-20)} {fmt(g-80)} Z", "#f0ece0")
        s.path(f"M{fmt(cx-60)} {fmt(g-210)} Q{fmt(cx-40)} {fmt(g-250)} {fmt(cx-20)} {fmt(g-210)} Z", "#c0392b")
        s.ppart([(cx - 70, g - 80), (cx - 60, g - 110), (cx - 60, g - 80)], "#c0392b")
        s.rect(cx + 10, g - 150, 110, 70, "#6b7a45", r=8)
        s.circle(cx + 65, g - 160, 30, "#d8dcd8")
        s.line([(cx + 65, g - 160), (cx + 90, g - 190)], OUTLINE, 5)
        sandbags(s, cx - 185, cx + 185, g + 14, 2, "#b9a36e")
        flag(s, cx - 120, g - 80, 80)
        shoot = (-0.35, 2.0)
    return UnitArt(s.text(), (w, h), shoot, (0, 0.8), top=h * 0.85)


# ---------------------------------------------------------------------------------------------
# zombies

TIER = [
    dict(cloth="#8a6a4a", skin="#93b548", extra="fur"),
    dict(cloth="#c9b98f", skin="#8fb34e", extra="bronze"),
    dict(cloth="#7b6a86", skin="#9bb04a", extra="boils"),
    dict(cloth="#55595e", skin="#86a84c", extra="iron"),
    dict(cloth="#4a3a55", skin="#7fb86a", extra="mutant"),
]
KINDS = ["walker", "runner", "crawler", "brute", "armored", "bloater", "spitter", "hound", "butcher", "colossus"]
ZSIZE = {"walker": (1.1, 1.1), "runner": (1.15, 1.1), "crawler": (1.2, 0.8), "brute": (1.45, 1.45),
         "armored": (1.15, 1.15), "bloater": (1.45, 1.4), "spitter": (1.1, 1.15), "hound": (1.25, 0.9),
         "butcher": (1.8, 1.8), "colossus": (2.6, 2.6)}


def zeyes(s, x, y, r=3.2):
    s.circle(x, y, r + 2.5, Z_EYE, None, op=0.35)
    s.circle(x, y, r, Z_EYE, OUTLINE, 1.8)
    s.circle(x + 0.8, y - 0.8, r * 0.35, "#ffe0c0", None)


def zhuman(s, t, kind, risen=False):
    """A zombie in the 128 frame facing right, hunched, arms reaching forward."""
    skin = t["skin"]
    cloth = t["cloth"]
    pants = shade(cloth, 0.8)
    if risen:
        cloth, pants = "#3c5f8e", "#a8976a"
    lean = {"walker": 10, "runner": 24, "armored": 8, "spitter": -6, "brute": 6, "butcher": 4,
            "colossus": 4, "bloater": 0}[kind]
    wide = {"brute": 1.35, "butcher": 1.3, "colossus": 1.4, "bloater": 1.0}.get(kind, 1.0)
    # legs
    if kind == "runner":
        s.rpart(44, 92, 12, 24, pants, r=4, k=0.35, stroke=OUTLINE)
        s.open("rotate(-28 72 92)")
        s.rpart(66, 90, 12, 28, pants, r=4, k=0.35)
        s.close()
        s.rpart(40, 112, 16, 10, "#4a3a2a", r=4)
        s.rpart(84, 108, 16, 10, "#4a3a2a", r=4)
    else:
        lw = 12 * wide
        s.rpart(64 - lw - 2, 90, lw, 26, pants, r=4, k=0.35)
        s.rpart(66, 92, lw, 24, pants, r=4, k=0.35)
        s.cpart(64 - lw / 2 - 2, 116, 7 * wide, skin, k=0.3, sw=3.5)
        s.cpart(66 + lw / 2 + 2, 116, 7 * wide, skin, k=0.3, sw=3.5)
    s.open(f"rotate({lean} 64 92)")
    tw = 34 * wide
    tx = 64 - tw / 2
    # back arm reaching forward, a little lower than the front one
    s.open("rotate(8 60 66)")
    s.rpart(60, 62, 40 * (1 + (wide - 1) * 0.5), 11 * wide, shade(skin), r=5, k=0.3)
    s.close()
    if kind == "bloater":
        s.epart(64, 76, 28, 26, mix(skin, "#d8d070", 0.3), k=0.4)
        for px, py in ((56, 70), (74, 82), (66, 92)):
            s.circle(px, py, 4, "#c8d060", OUTLINE, 2)
        s.path("M42 66 Q64 56 86 66 L84 74 L44 74 Z", cloth, OUTLINE, 3.5)
    else:
        s.rpart(tx, 58, tw, 36, cloth, r=8, k=0.4)
        s.path(f"M{fmt(tx+4)} 88 L{fmt(tx+10)} 98 L{fmt(tx+16)} 90 L{fmt(tx+24)} 99 L{fmt(tx+30)} 90 "
               f"L{fmt(tx+tw-2)} 96 L{fmt(tx+tw-2)} 86 Z", cloth, OUTLINE, 3)
        s.path(f"M{fmt(tx+10)} 66 L{fmt(tx+18)} 76 L{fmt(tx+12)} 82 Z", skin, None)  # tear
    ex = t["extra"]
    if kind == "armored" or ex == "iron":
        s.path(rbox(tx + 2, 60, tw - 4, 20, 8, 3), IRON if kind != "armored" else "#8a8f93", OUTLINE, 3.5)
    if ex == "bronze":
        s.rect(tx + 4, 84, tw - 8, 5, BRONZE, r=2, sw=2.5)
    if ex == "fur":
        s.path(f"M{fmt(tx)} 64 Q{fmt(tx+tw/2)} 54 {fmt(tx+tw)} 64 L{fmt(tx+tw-6)} 70 L{fmt(tx+6)} 70 Z", "#6b4a2e",
               OUTLINE, 3)
    if risen:
        s.rect(tx + 2, 84, tw - 4, 6, LEATHER, r=2, sw=3)
    # head, low and forward
    hr = 16 if kind not in ("brute", "colossus") else 13
    hx, hy = 70, 46 if kind != "spitter" else 42
    if kind == "spitter":
        s.epart(74, 58, 14, 11, "#c8e060", k=0.3)  # acid sac
    s.cpart(hx, hy, hr, skin, k=0.38)
    s.path(f"M{hx+4} {hy+9} L{hx+14} {hy+8} L{hx+12} {hy+12} L{hx+6} {hy+13} Z", "#5a1a14", OUTLINE, 2)
    zeyes(s, hx + 7, hy - 3)
    zeyes(s, hx - 2, hy - 3, 2.6)
    if ex == "boils":
        s.circle(hx - 8, hy + 4, 3.5, "#b08ac0", OUTLINE, 2)
        s.path(f"M{hx-hr-1} {hy+2} Q{hx-hr} {hy-hr-6} {hx+2} {hy-hr-4} L{hx-4} {hy-4} Z", cloth, OUTLINE, 3)
    if ex == "iron" or kind == "armored":
        s.path(f"M{hx-hr-2} {hy} Q{hx-hr} {hy-hr-6} {hx} {hy-hr-6} Q{hx+hr} {hy-hr-6} {hx+hr+1} {hy-6} Z",
               IRON if kind != "armored" else "#8a8f93")
    if ex == "mutant":
        s.path(f"M{hx-10} {hy-6} L{hx-4} {hy+2} L{hx-8} {hy+8}", None, "#ff4fd8", 2.2)
        s.path(f"M{tx+8} 70 L{tx+16} 78 L{tx+12} 86", None, "#ff4fd8", 2.2)
    if risen:
        s.path(f"M{hx-hr-2} {hy-2} Q{hx-hr} {hy-hr-8} {hx+2} {hy-hr-6} Q{hx+hr} {hy-hr-4} {hx+hr+2} {hy-6} "
               f"L{hx+6} {hy-10} Z", "#5f6e3e")
    # front arm reaching forward, drooping, with clawed fingers
    arm = 40 * (1 + (wide - 1) * 0.5)
    s.open("rotate(16 66 70)")
    s.rpart(66, 66, arm, 12 * wide, skin, r=6, k=0.3)
    hx3, hy3 = 66 + arm, 72
    for dy in (-4, 1, 6):
        s.line([(hx3, hy3 + dy * wide), (hx3 + 9 * wide, hy3 + dy * wide + 3)], "#2b1d16", 5)
        s.line([(hx3, hy3 + dy * wide), (hx3 + 8 * wide, hy3 + dy * wide + 3)], skin, 2.2)
    s.cpart(hx3, hy3, 7 * wide, skin, k=0.3, sw=3.5)
    s.close()
    if kind == "butcher":
        s.rpart(tx + 4, 70, tw - 8, 28, "#e8e0cc", r=4, k=0.3)  # apron
        s.path("M52 78 L58 90 L50 88 Z", "#8a1a14", None)
        hx2 = 66 + 42 * 1.15
        s.ppart([(hx2 - 4, 60), (hx2 + 22, 52), (hx2 + 26, 72), (hx2 - 2, 76)], STEEL)
        s.line([(hx2 - 2, 72), (hx2 - 2, 84)], WOOD, 6)
    if kind == "colossus":
        for bx, by in ((44, 56), (54, 50), (64, 48)):
            s.poly([(bx, by + 4), (bx + 4, by - 12), (bx + 8, by + 4)], "#efe6cf", OUTLINE, 2.5)
    s.close()


def zcrawler(s, t):
    skin, cloth = t["skin"], t["cloth"]
    s.rpart(30, 96, 14, 22, shade(skin), r=5, k=0.3)  # back leg folded
    s.epart(58, 96, 34, 16, cloth, k=0.45)
    s.rpart(72, 96, 11, 24, shade(skin), r=5, k=0.3)
    s.rpart(88, 92, 11, 28, skin, r=5, k=0.3)
    s.cpart(100, 92, 15, skin, k=0.38)
    zeyes(s, 107, 89)
    zeyes(s, 99, 89, 2.5)
    s.path("M104 100 L114 99 L111 104 L106 104 Z", "#5a1a14", OUTLINE, 2)
    if t["extra"] == "iron":
        s.path("M85 88 Q88 74 100 74 Q112 74 115 86 Z", IRON)


def zhound(s, t):
    skin = mix(t["skin"], "#6b5a3a", 0.35)
    for lx, col in ((32, shade(skin)), (44, skin), (84, shade(skin)), (96, skin)):
        s.rpart(lx, 88, 9, 32, col, r=3, k=0.3)
    s.path("M28 82 Q10 70 16 58", None, OUTLINE, 8)
    s.path("M28 82 Q10 70 16 58", None, skin, 4)
    s.epart(64, 82, 40, 17, skin, k=0.45)
    for rx in (52, 62, 72):
        s.line([(rx, 76), (rx + 4, 90)], shade(skin, 0.6), 2.5)
    s.ppart([(92, 76), (106, 58), (124, 62), (126, 78), (108, 86)], skin, [(108, 78), (126, 76), (124, 84), (108, 86)])
    s.path("M104 60 L106 46 L114 58 Z", skin, OUTLINE, 3)
    s.path("M110 78 L126 77 L124 82 L112 84 Z", "#f4efe0", OUTLINE, 2)
    zeyes(s, 114, 66, 3)


def enemy(eid):
    """Enemy ids: tier * 10 + kind; 499 the risen soldier; 2000, 2009, 2011 console rows."""
    if eid == 499:
        t, kind, risen = TIER[0], "walker", True
    elif eid == 2000:
        t, kind, risen = TIER[2], "crawler", False
    elif eid == 2009:
        t, kind, risen = TIER[3], "brute", False
    elif eid == 2011:
        t, kind, risen = TIER[2], "bloater", False
    else:
        t, kind, risen = TIER[eid // 10], KINDS[eid % 10], False
    w, h = ZSIZE[kind]
    f = Frame(w, h)
    cx = f.cw / 2
    k = {"brute": 1.3, "bloater": 1.25, "butcher": 1.6, "colossus": 2.3}.get(kind, 1.0)
    if kind == "crawler":
        f.local(cx, 1.0 * (w / 1.2))
        zcrawler(f.s, t)
        f.close()
        shoot = (0.35, 0.3)
    elif kind == "hound":
        f.local(cx - 2, 1.05)
        zhound(f.s, t)
        f.close()
        shoot = (0.5, 0.4)
    else:
        f.local(cx - 6 * k, k)
        zhuman(f.s, t, kind, risen)
        f.close()
        shoot = (0.35 * k, 0.62 * k)
    if kind == "spitter":
        shoot = (0.12, 0.6)
    return UnitArt(f.s.text(), (w, h), shoot, (0, h * 0.45), top=h * 0.95)


def icon(art):
    """A 64x64 icon: the unit's sprite, framed on its upper part."""
    w, h = art.size
    side = max(w, h) * PX
    vb_w = w * PX
    vb_h = h * PX
    # square crop centred horizontally, kept at the bottom so the feet show
    x0 = (vb_w - side) / 2
    y0 = vb_h - side
    body = art.svg.split(">", 1)[1].rsplit("</svg>", 1)[0]
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" '
            f'viewBox="{fmt(x0)} {fmt(y0)} {fmt(side)} {fmt(side)}">{body}</svg>\n')
