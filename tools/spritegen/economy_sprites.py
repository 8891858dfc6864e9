#!/usr/bin/env python3
"""Generates the sprites of the quest and shop windows: their cards, the quest icons (one motif per
kind of deed a quest counts) and the shop's bundle icons (gem heaps, idea lamps, packs and the two
free gifts). Flat vector, thick dark outline, two-tone shading, warm palette.

    python3 tools/spritegen/economy_sprites.py          # rewrites the files under assets/sprite/
    python3 tools/spritegen/economy_sprites.py --check  # exit 1 when a committed file differs

Standard library only and deterministic.
"""
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
SPRITES = os.path.join(ROOT, "assets", "sprite")
INK = "#1F2416"
OUT = {}

GEM = ("#5FE3F0", "#22A7C4")
IDEA = ("#FFE066", "#F2B429")
DIAMOND = ("#B58CFF", "#7A4FD8")


def emit(path, w, h, comment, body):
    OUT[path] = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
                 f"  <!-- {comment} -->\n" + "".join("  " + line + "\n" for line in body) + "</svg>\n")


def rr(x, y, w, h, r):
    return (f"M{x + r} {y} H{x + w - r} A{r} {r} 0 0 1 {x + w} {y + r} V{y + h - r} A{r} {r} 0 0 1 {x + w - r} {y + h} "
            f"H{x + r} A{r} {r} 0 0 1 {x} {y + h - r} V{y + r} A{r} {r} 0 0 1 {x + r} {y} Z")


def card(path, w, h, top, low, comment, r=16):
    s = 5
    bh = h - 2 * s - 6
    emit(path, w, h, comment, [
        f'<path d="{rr(s, s + 6, w - 2 * s, bh, r)}" fill="#000000" opacity="0.3"/>',
        f'<path d="{rr(s, s, w - 2 * s, bh, r)}" fill="{top}"/>',
        f'<path d="M{s} {s + bh * 0.72:.1f} H{w - s} V{s + bh - r} A{r} {r} 0 0 1 {w - s - r} {s + bh} '
        f'H{s + r} A{r} {r} 0 0 1 {s} {s + bh - r} Z" fill="{low}"/>',
        f'<path d="{rr(s, s, w - 2 * s, bh, r)}" fill="none" stroke="{INK}" stroke-width="4"/>',
        f'<path d="{rr(s + 6, s + 6, w - 2 * s - 12, bh - 12, r - 5)}" fill="none" stroke="#FFFBEA" '
        f'stroke-width="2" opacity="0.7"/>',
    ])


# --- motifs, each drawn on a 64x64 canvas and placed with a transform ------------------------

def gem(c=GEM):
    top, low = c
    return [f'<path d="M14 24 L22 12 H42 L50 24 L32 54 Z" fill="{top}"/>',
            f'<path d="M14 24 H50 L32 54 Z" fill="{low}"/>',
            '<path d="M22 12 L27 24 L32 12 M42 12 L37 24 L32 12 M27 24 L32 54 L37 24" fill="none" '
            'stroke="#FFFFFF" stroke-width="2" opacity="0.55"/>',
            f'<path d="M14 24 L22 12 H42 L50 24 L32 54 Z" fill="none" stroke="{INK}" stroke-width="3.5" '
            'stroke-linejoin="round"/>']


def bulb():
    top, low = IDEA
    return [f'<path d="M32 8 C18 8 12 19 12 27 C12 36 20 40 22 47 H42 C44 40 52 36 52 27 C52 19 46 8 32 8 Z" fill="{top}"/>',
            f'<path d="M13 31 C15 37 21 41 22 47 H42 C43 41 49 37 51 31 Z" fill="{low}"/>',
            '<path d="M22 20 C24 15 28 14 31 14" fill="none" stroke="#FFFFFF" stroke-width="3" stroke-linecap="round"/>',
            f'<path d="M32 8 C18 8 12 19 12 27 C12 36 20 40 22 47 H42 C44 40 52 36 52 27 C52 19 46 8 32 8 Z" '
            f'fill="none" stroke="{INK}" stroke-width="3.5"/>',
            f'<path d="{rr(22, 47, 20, 10, 3)}" fill="#9AA0A6" stroke="{INK}" stroke-width="3"/>']


def flask(top="#7EE08A", low="#3FAE5A"):
    return ['<path d="M26 8 H38 V24 L52 50 C54 54 51 58 47 58 H17 C13 58 10 54 12 50 L26 24 Z" fill="#EAF6FF"/>',
            f'<path d="M18 38 H46 L52 50 C54 54 51 58 47 58 H17 C13 58 10 54 12 50 Z" fill="{top}"/>',
            f'<path d="M13 50 H51 C52 55 50 58 47 58 H17 C14 58 12 55 13 50 Z" fill="{low}"/>',
            '<circle cx="28" cy="46" r="3" fill="#FFFFFF" opacity="0.8"/>',
            f'<path d="M26 8 H38 V24 L52 50 C54 54 51 58 47 58 H17 C13 58 10 54 12 50 L26 24 Z" fill="none" '
            f'stroke="{INK}" stroke-width="3.5" stroke-linejoin="round"/>',
            f'<path d="M23 8 H41" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>']


def zombie():
    return ['<path d="M14 30 C14 16 22 8 32 8 C42 8 50 16 50 30 C50 44 44 56 32 56 C20 56 14 44 14 30 Z" fill="#8CCB5E"/>',
            '<path d="M15 36 C17 48 23 56 32 56 C41 56 47 48 49 36 Z" fill="#5E9E3A"/>',
            '<circle cx="24" cy="28" r="5" fill="#E0312B"/>', '<circle cx="40" cy="28" r="5" fill="#E0312B"/>',
            '<path d="M22 44 L26 41 L30 45 L34 41 L38 45 L42 42" fill="none" stroke="#1F2416" stroke-width="3"/>',
            f'<path d="M14 30 C14 16 22 8 32 8 C42 8 50 16 50 30 C50 44 44 56 32 56 C20 56 14 44 14 30 Z" fill="none" '
            f'stroke="{INK}" stroke-width="3.5"/>']


def flag(top="#E5533D", low="#B8381F"):
    return [f'<path d="M18 10 H48 L40 22 L48 34 H18 Z" fill="{top}"/>',
            f'<path d="M18 22 H40 L48 34 H18 Z" fill="{low}"/>',
            f'<path d="M18 10 H48 L40 22 L48 34 H18 Z" fill="none" stroke="{INK}" stroke-width="3.5" stroke-linejoin="round"/>',
            f'<path d="{rr(13, 6, 6, 52, 3)}" fill="#8A5A33" stroke="{INK}" stroke-width="3"/>',
            f'<path d="{rr(8, 54, 20, 6, 3)}" fill="#6B6F5A" stroke="{INK}" stroke-width="3"/>']


def bag():
    return ['<path d="M24 22 C24 12 40 12 40 22" fill="none" stroke="#1F2416" stroke-width="4"/>',
            '<path d="M12 22 H52 L48 56 H16 Z" fill="#E39B4B"/>',
            '<path d="M13 40 H51 L48 56 H16 Z" fill="#B86F2A"/>',
            f'<path d="M12 22 H52 L48 56 H16 Z" fill="none" stroke="{INK}" stroke-width="3.5" stroke-linejoin="round"/>',
            '<circle cx="32" cy="36" r="6" fill="#FFD24A" stroke="#1F2416" stroke-width="3"/>']


def helmet():
    return ['<path d="M10 40 C10 22 20 12 32 12 C44 12 54 22 54 40 Z" fill="#A8A06A"/>',
            '<path d="M10 40 C10 33 12 28 14 26 H50 C52 28 54 33 54 40 Z" fill="#7E7748"/>',
            f'<path d="M10 40 C10 22 20 12 32 12 C44 12 54 22 54 40 Z" fill="none" stroke="{INK}" stroke-width="3.5"/>',
            f'<path d="{rr(6, 38, 52, 10, 5)}" fill="#5B6B8C" stroke="{INK}" stroke-width="3.5"/>',
            '<path d="M22 20 C25 17 28 16 31 16" fill="none" stroke="#FFFFFF" stroke-width="3" opacity="0.7"/>']


def swords():
    blade = "#D9DEE3"
    return [f'<path d="M12 10 L16 8 L46 40 L42 44 Z" fill="{blade}" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>',
            f'<path d="M52 10 L48 8 L18 40 L22 44 Z" fill="{blade}" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>',
            f'<path d="M36 46 L46 36 M28 46 L18 36" stroke="#8A5A33" stroke-width="6" stroke-linecap="round"/>',
            f'<path d="M44 44 L52 52 M20 44 L12 52" stroke="{INK}" stroke-width="7" stroke-linecap="round"/>',
            f'<path d="M44 44 L52 52 M20 44 L12 52" stroke="#B86F2A" stroke-width="3.5" stroke-linecap="round"/>']


def arrow_up():
    return ['<path d="M32 6 L56 32 H42 V58 H22 V32 H8 Z" fill="#7BD152"/>',
            '<path d="M22 40 H42 V58 H22 Z" fill="#4E9E2E"/>',
            f'<path d="M32 6 L56 32 H42 V58 H22 V32 H8 Z" fill="none" stroke="{INK}" stroke-width="3.5" stroke-linejoin="round"/>']


def hourglass(sand="#F2B429"):
    return [f'<path d="M16 10 H48 C48 24 36 28 36 32 C36 36 48 40 48 54 H16 C16 40 28 36 28 32 C28 28 16 24 16 10 Z" fill="#EAF6FF"/>',
            f'<path d="M22 20 H42 C40 25 34 28 32 30 C30 28 24 25 22 20 Z M19 52 C20 44 28 40 32 38 C36 40 44 44 45 52 Z" fill="{sand}"/>',
            f'<path d="M16 10 H48 C48 24 36 28 36 32 C36 36 48 40 48 54 H16 C16 40 28 36 28 32 C28 28 16 24 16 10 Z" '
            f'fill="none" stroke="{INK}" stroke-width="3.5" stroke-linejoin="round"/>',
            f'<path d="{rr(10, 4, 44, 7, 3)}" fill="#8A5A33" stroke="{INK}" stroke-width="3"/>',
            f'<path d="{rr(10, 53, 44, 7, 3)}" fill="#8A5A33" stroke="{INK}" stroke-width="3"/>']


def calendar(mark="#E5533D"):
    return [f'<path d="{rr(8, 12, 48, 46, 8)}" fill="#FFFBEA"/>',
            f'<path d="M8 20 C8 15 12 12 16 12 H48 C52 12 56 15 56 20 V26 H8 Z" fill="{mark}"/>',
            '<path d="M16 34 H24 M28 34 H36 M40 34 H48 M16 44 H24 M28 44 H36" stroke="#B8A57A" stroke-width="4" stroke-linecap="round"/>',
            f'<path d="M39 41 L43 46 L50 38" fill="none" stroke="#3FAE5A" stroke-width="4" stroke-linecap="round"/>',
            f'<path d="{rr(8, 12, 48, 46, 8)}" fill="none" stroke="{INK}" stroke-width="3.5"/>',
            f'<path d="M20 6 V16 M44 6 V16" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>']


def scroll():
    return ['<path d="M14 12 H46 C50 12 52 16 52 20 V52 H18 C14 52 12 48 12 44 V16 C12 14 13 12 14 12 Z" fill="#F4E2B0"/>',
            '<path d="M12 40 H52 V52 H18 C14 52 12 48 12 44 Z" fill="#E2C98A"/>',
            '<path d="M20 22 L23 26 L28 19 M20 34 L23 38 L28 31" fill="none" stroke="#3FAE5A" stroke-width="3.5" stroke-linecap="round"/>',
            '<path d="M32 23 H44 M32 35 H44 M20 46 H44" stroke="#8A6F45" stroke-width="3.5" stroke-linecap="round"/>',
            f'<path d="M14 12 H46 C50 12 52 16 52 20 V52 H18 C14 52 12 48 12 44 V16 C12 14 13 12 14 12 Z" fill="none" '
            f'stroke="{INK}" stroke-width="3.5" stroke-linejoin="round"/>']


def gift(ribbon="#E5533D", box="#5FB7E8", low="#2F86C4"):
    return [f'<path d="{rr(10, 26, 44, 32, 5)}" fill="{box}"/>',
            f'<path d="M10 44 H54 V53 C54 56 52 58 49 58 H15 C12 58 10 56 10 53 Z" fill="{low}"/>',
            f'<path d="{rr(10, 26, 44, 32, 5)}" fill="none" stroke="{INK}" stroke-width="3.5"/>',
            f'<path d="{rr(6, 18, 52, 12, 4)}" fill="{box}" stroke="{INK}" stroke-width="3.5"/>',
            f'<path d="M28 18 H36 V58 H28 Z" fill="{ribbon}" stroke="{INK}" stroke-width="3"/>',
            f'<path d="M32 18 C24 6 14 10 20 18 Z M32 18 C40 6 50 10 44 18 Z" fill="{ribbon}" stroke="{INK}" stroke-width="3"/>']


def clock():
    return ['<circle cx="32" cy="32" r="24" fill="#FFFBEA"/>',
            '<path d="M10 38 A24 24 0 0 0 54 38 Z" fill="#E8DDBF"/>',
            f'<circle cx="32" cy="32" r="24" fill="none" stroke="{INK}" stroke-width="4"/>',
            f'<path d="M32 18 V32 L42 38" fill="none" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>']


def at(parts, x=0, y=0, s=1.0):
    return [f'<g transform="translate({x} {y}) scale({s})">'] + ["  " + p for p in parts] + ["</g>"]


def disc(top, low):
    """The round plate every quest icon stands on, tinted by the kind of deed."""
    return [f'<circle cx="64" cy="66" r="58" fill="#000000" opacity="0.25"/>',
            f'<circle cx="64" cy="62" r="58" fill="{top}"/>',
            f'<path d="M6 66 A58 58 0 0 0 122 66 Z" fill="{low}"/>',
            f'<circle cx="64" cy="62" r="58" fill="none" stroke="{INK}" stroke-width="4"/>',
            '<circle cx="64" cy="62" r="51" fill="none" stroke="#FFFBEA" stroke-width="2" opacity="0.6"/>']


PLATES = {"research": ("#CFE8F7", "#A9D2EC"), "battle": ("#F2C9B8", "#E3A58D"), "shop": ("#F7E3B5", "#EDCB83"),
          "growth": ("#D3EDC1", "#AED996"), "daily": ("#F6D8E6", "#EBB3CC"), "age": ("#EFE2C4", "#DCC99B")}

# Quest id → (plate, motif, comment). Quest 37 draws quest 6's icon.
QUESTS = {
    0: ("research", flask(), "Any research completed."),
    1: ("research", scroll(), "Reserved."),
    2: ("battle", zombie(), "Zombies defeated."),
    3: ("battle", flag("#F2B429", "#C98A14"), "A battle held past its second wave."),
    4: ("battle", flag(), "Reserved."),
    5: ("shop", bag(), "A shop purchase."),
    6: ("daily", scroll(), "The quest list opened."),
    7: ("research", helmet(), "A soldier researched."),
    8: ("battle", swords(), "A battle started."),
    9: ("research", flask("#7FC8F8", "#3A8FCC"), "Researches completed."),
    10: ("growth", arrow_up(), "A leader stat upgraded."),
    11: ("battle", zombie(), "Many zombies defeated."),
    12: ("age", hourglass("#C98A5A"), "The bronze age reached."),
    13: ("age", hourglass("#E0B84A"), "The common era reached."),
    14: ("age", hourglass("#9DB7C9"), "The middle ages reached."),
    15: ("age", hourglass("#D9A25A"), "The age of gunpowder reached."),
    16: ("age", hourglass("#8FA0B0"), "The modern age reached."),
    17: ("age", hourglass("#7FD3E8"), "The future reached."),
    18: ("shop", bag(), "Purchases in the shop."),
    19: ("daily", calendar("#E5533D"), "Visits on 3 more days."),
    20: ("daily", calendar("#F2B429"), "Visits on 7 more days."),
    21: ("daily", calendar("#3FAE5A"), "Visits on 14 more days."),
    22: ("daily", calendar("#7A4FD8"), "Visits on 30 more days."),
    23: ("battle", flag("#3FAE5A", "#2B8040"), "A map cleared for the first time."),
    24: ("growth", arrow_up(), "Leader stats upgraded."),
    25: ("battle", zombie(), "Zombies defeated."),
}
RESEARCH_TINTS = [("#FFB38A", "#E0784A"), ("#F7D36B", "#D9A82E"), ("#A8E07E", "#6EB84A"), ("#7FD3E8", "#3FA3C4"),
                  ("#B9A4F2", "#8166D6"), ("#F29FC0", "#D6668F"), ("#FFE066", "#F2B429"), ("#9FE3C8", "#54B891"),
                  ("#FFC07A", "#E08A2E"), ("#C7D0D8", "#8E9AA6"), ("#FF9A8A", "#D95E4A")]
for i, q in enumerate(range(26, 37)):
    QUESTS[q] = ("research", flask(*RESEARCH_TINTS[i]), "A named research completed.")


def quests():
    for qid, (plate, motif, comment) in QUESTS.items():
        emit(f"icon/quest/{qid}.svg", 128, 128, "Quest icon: " + comment, disc(*PLATES[plate]) + at(motif, 24, 22, 1.25))


def heap(n, motif):
    """n motifs heaped from the back row to the front, bigger heaps wider and taller."""
    spots = {1: [(32, 30, 1.0)],
             2: [(16, 34, 0.85), (48, 34, 0.85)],
             3: [(32, 14, 0.8), (12, 40, 0.8), (52, 40, 0.8)],
             4: [(18, 14, 0.75), (46, 14, 0.75), (8, 42, 0.8), (56, 42, 0.8)],
             5: [(32, 8, 0.7), (8, 26, 0.75), (56, 26, 0.75), (20, 48, 0.8), (44, 48, 0.8)],
             6: [(20, 6, 0.7), (44, 6, 0.7), (4, 30, 0.75), (32, 28, 0.75), (60, 30, 0.75), (32, 52, 0.8)]}[n]
    out = []
    for (x, y, s) in spots:
        out += at(motif, x + 32 - 32 * s, y + 14 - 32 * s + 18, s)
    return out


def shop_icon(path, comment, parts):
    emit(path, 128, 128, comment, ['<ellipse cx="64" cy="112" rx="50" ry="10" fill="#000000" opacity="0.22"/>'] + parts)


def shops():
    for i in range(6):
        shop_icon(f"icon/shop/{i}.svg", f"Shop bundle: a heap of gems ({i + 1} of 6 sizes).", heap(i + 1, gem()))
    for i, n in enumerate([1, 2, 4, 6]):
        shop_icon(f"icon/shop/{6 + i}.svg", f"Shop bundle: ideas ({i + 1} of 4 sizes).", heap(n, bulb()))
    shop_icon("icon/shop/10.svg", "Shop bundle: a flash of ideas bought with diamonds.",
              at(bulb(), 20, 22, 1.35) + at(gem(DIAMOND), 66, 60, 0.8))
    shop_icon("icon/shop/11.svg", "Shop bundle: many ideas bought with diamonds.",
              heap(3, bulb()) + at(gem(DIAMOND), 76, 66, 0.7))
    for i, (ng, ni) in enumerate([(2, 1), (3, 2), (4, 3)]):
        parts = []
        for k in range(ng):
            parts += at(gem(), 6 + k * 18, 56 - (k % 2) * 10, 0.7)
        for k in range(ni):
            parts += at(bulb(), 60 + k * 14, 20 + (k % 2) * 12, 0.72)
        shop_icon(f"icon/shop/{12 + i}.svg", f"Shop pack: gems and ideas ({i + 1} of 3 sizes).", parts)
    shop_icon("icon/shop/18.svg", "Free gift every hour: a blue box with a clock.",
              at(gift(), 14, 28, 1.3) + at(clock(), 74, 8, 0.75))
    shop_icon("icon/shop/19.svg", "Free gift every three hours: a golden box with a clock.",
              at(gift("#7A4FD8", "#FFD24A", "#E0A82E"), 14, 28, 1.3) + at(clock(), 74, 8, 0.75))


def widgets():
    card("ui/card_quest.svg", 650, 150, "#FBF4DC", "#F0E4BE", "Quest row card: light parchment.")
    card("ui/card_shop.svg", 318, 340, "#FBF4DC", "#F0E4BE", "Shop row card: light parchment.")
    emit("ui/bar_quest_back.svg", 300, 30, "Quest progress trough.", [
        f'<path d="{rr(2, 2, 296, 26, 13)}" fill="#5B5138" stroke="{INK}" stroke-width="3"/>'])
    emit("ui/bar_quest_fill.svg", 300, 30, "Quest progress fill: lamp yellow.", [
        f'<path d="{rr(2, 2, 296, 26, 13)}" fill="#F2B429"/>',
        f'<path d="{rr(8, 6, 284, 8, 4)}" fill="#FFE98A"/>'])


def main():
    widgets()
    quests()
    shops()
    check = "--check" in sys.argv
    stale = []
    for rel, text in sorted(OUT.items()):
        full = os.path.join(SPRITES, rel)
        old = None
        if os.path.exists(full):
            with open(full) as f:
                old = f.read()
        if old == text:
            continue
        if check:
            stale.append(rel)
            continue
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)
    if check and stale:
        print("out of date:", " ".join(stale))
        sys.exit(1)


if __name__ == "__main__":
    main()
