#!/usr/bin/env python3
"""Generates the ranking window's sprites: its rows, the own-rank highlight, the nickname field and
its icons, a small leader icon per leader portrait, and the country flags the rows show.

    python3 tools/spritegen/online_sprites.py          # rewrites the files under assets/sprite/
    python3 tools/spritegen/online_sprites.py --check  # exit 1 when a committed file differs

Standard library only and deterministic. The leader icons are the lobby portraits' heads, so a
change to a portrait reaches its icon on the next run.
"""
import importlib.util
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
SPRITES = os.path.join(ROOT, "assets", "sprite")

_gen_spec = importlib.util.spec_from_file_location("gen_output", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "gen_output.py"))
gen_output = importlib.util.module_from_spec(_gen_spec)
_gen_spec.loader.exec_module(gen_output)

_spec = importlib.util.spec_from_file_location("lobby_sprites", os.path.join(HERE, "lobby_sprites.py"))
ls = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(ls)
INK = ls.INK
OUT = {}


def emit(path, w, h, comment, body, view=None):
    vb = view or f"0 0 {w} {h}"
    OUT[path] = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="{vb}">\n'
                 f"  <!-- {comment} -->\n" + "".join("  " + line + "\n" for line in body) + "</svg>\n")


def widgets():
    ls.OUT.clear()
    ls.panel("ui/row_rank.svg", 640, 104, "#F7F0D6", "#EADFBD", "Ranking row: light parchment strip.", r=14, shade=0.3)
    ls.panel("ui/field_input.svg", 470, 76, "#FFFBEA", "#F1E8CC", "Text field: pale card.", r=14, shade=0.2)
    OUT.update(ls.OUT)
    rr = ls.rr
    emit("ui/row_rank_self.svg", 640, 104, "Own rank: warm gold wash with a gold outline.", [
        f'<path d="{rr(6, 6, 628, 84, 14)}" fill="#FFC23D" opacity="0.35"/>',
        f'<path d="{rr(6, 6, 628, 84, 14)}" fill="none" stroke="#E08A00" stroke-width="5"/>',
    ])
    emit("ui/list_well.svg", 660, 600, "List well: a sunken, darker parchment field under the rows.", [
        f'<path d="{rr(2, 2, 656, 596, 16)}" fill="#DCCFA6"/>',
        f'<path d="{rr(2, 2, 656, 596, 16)}" fill="none" stroke="#B9A877" stroke-width="4"/>',
        f'<path d="M18 8 H642" stroke="#000000" stroke-width="6" opacity="0.12" stroke-linecap="round"/>',
    ])
    emit("ui/icon_edit.svg", 64, 64, "Pencil: edit the nickname.", [
        f'<path d="M14 50 L18 36 L42 12 L52 22 L28 46 Z" fill="#FFB43A" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>',
        f'<path d="M42 12 L52 22 L56 18 C58 16 58 13 56 11 L53 8 C51 6 48 6 46 8 Z" fill="#E8706A" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>',
        f'<path d="M14 50 L18 36 L28 46 Z" fill="#F3E2BC" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>',
        f'<path d="M22 40 L44 18" stroke="#FFFBEA" stroke-width="3" stroke-linecap="round" opacity="0.8"/>',
    ])
    emit("ui/icon_trophy.svg", 64, 64, "Trophy: the player's own standing.", [
        f'<path d="M18 10 H46 V26 C46 36 40 42 32 42 C24 42 18 36 18 26 Z" fill="#FFC23D" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>',
        f'<path d="M32 10 H46 V26 C46 36 40 42 32 42 Z" fill="#E39B1C"/>',
        f'<path d="M18 10 H46 V26 C46 36 40 42 32 42 C24 42 18 36 18 26 Z" fill="none" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>',
        f'<path d="M18 16 H10 C10 26 14 30 20 31 M46 16 H54 C54 26 50 30 44 31" fill="none" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>',
        f'<rect x="28" y="42" width="8" height="8" fill="#E39B1C" stroke="{INK}" stroke-width="4"/>',
        f'<rect x="18" y="50" width="28" height="8" rx="3" fill="#8A5A2B" stroke="{INK}" stroke-width="4"/>',
        f'<path d="M24 16 V26" stroke="#FFFBEA" stroke-width="3" stroke-linecap="round" opacity="0.8"/>',
    ])


def leader_icons():
    """Each portrait's head and shoulders, cropped square on a round olive backdrop."""
    ls.OUT.clear()
    ls.portraits()
    for path, text in sorted(ls.OUT.items()):
        m = re.match(r"leader/portrait_(\d+)\.svg$", path)
        if not m:
            continue
        lines = text.splitlines()
        body = [ln.strip() for ln in lines[2:-1]]
        backdrop = [f'<circle cx="140" cy="150" r="116" fill="#6E7A49"/>',
                    f'<path d="M24 150 A116 116 0 0 0 256 150 Z" fill="#5B6639"/>']
        frame = [f'<circle cx="140" cy="150" r="116" fill="none" stroke="{INK}" stroke-width="8"/>']
        emit(f"icon/leader/{m.group(1)}.svg", 64, 64, f"Leader {m.group(1)}: the portrait's head as a round icon.",
             backdrop + body + frame, view="20 30 240 240")


def stripes(colors, vertical=False):
    n = len(colors)
    out = []
    for i, c in enumerate(colors):
        if vertical:
            out.append(f'<rect x="{6 + 52 * i / n:.2f}" y="14" width="{52 / n + 0.5:.2f}" height="36" fill="{c}"/>')
        else:
            out.append(f'<rect x="6" y="{14 + 36 * i / n:.2f}" width="52" height="{36 / n + 0.5:.2f}" fill="{c}"/>')
    return out


def star(cx, cy, r, color):
    import math
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rad = r if i % 2 == 0 else r * 0.42
        pts.append(f"{cx + rad * math.cos(a):.2f},{cy + rad * math.sin(a):.2f}")
    return f'<polygon points="{" ".join(pts)}" fill="{color}"/>'


# The countries of the game's languages, and a few more that play it.
FLAGS = {
    "US": stripes(["#B22234", "#FFFFFF"] * 3 + ["#B22234"]) + ['<rect x="6" y="14" width="24" height="19" fill="#3C3B6E"/>'],
    "GB": ['<rect x="6" y="14" width="52" height="36" fill="#012169"/>',
           '<path d="M6 14 L58 50 M58 14 L6 50" stroke="#FFFFFF" stroke-width="7"/>',
           '<path d="M6 14 L58 50 M58 14 L6 50" stroke="#C8102E" stroke-width="3"/>',
           '<path d="M32 14 V50 M6 32 H58" stroke="#FFFFFF" stroke-width="11"/>',
           '<path d="M32 14 V50 M6 32 H58" stroke="#C8102E" stroke-width="6"/>'],
    "KR": ['<rect x="6" y="14" width="52" height="36" fill="#FFFFFF"/>',
           '<path d="M23 32 A9 9 0 0 1 41 32 Z" fill="#CD2E3A"/>', '<path d="M23 32 A9 9 0 0 0 41 32 Z" fill="#0047A0"/>',
           '<path d="M11 20 L16 24 M12 44 L17 40 M53 20 L48 24 M52 44 L47 40" stroke="#000000" stroke-width="3"/>'],
    "JP": ['<rect x="6" y="14" width="52" height="36" fill="#FFFFFF"/>', '<circle cx="32" cy="32" r="10" fill="#BC002D"/>'],
    "DE": stripes(["#000000", "#DD0000", "#FFCE00"]),
    "FR": stripes(["#0055A4", "#FFFFFF", "#EF4135"], vertical=True),
    "IT": stripes(["#009246", "#FFFFFF", "#CE2B37"], vertical=True),
    "ES": stripes(["#AA151B", "#F1BF00", "#F1BF00", "#AA151B"]),
    "RU": stripes(["#FFFFFF", "#0039A6", "#D52B1E"]),
    "PL": stripes(["#FFFFFF", "#DC143C"]),
    "PT": ['<rect x="6" y="14" width="52" height="36" fill="#FF0000"/>', '<rect x="6" y="14" width="21" height="36" fill="#006600"/>',
           '<circle cx="27" cy="32" r="7" fill="#FFCC00" stroke="#000000" stroke-width="1"/>'],
    "BR": ['<rect x="6" y="14" width="52" height="36" fill="#009C3B"/>', '<polygon points="32,17 55,32 32,47 9,32" fill="#FFDF00"/>',
           '<circle cx="32" cy="32" r="8" fill="#002776"/>'],
    "HK": ['<rect x="6" y="14" width="52" height="36" fill="#DE2910"/>', star(32, 32, 9, "#FFFFFF")],
    "CN": ['<rect x="6" y="14" width="52" height="36" fill="#DE2910"/>', star(16, 23, 6, "#FFDE00")],
    "CA": ['<rect x="6" y="14" width="52" height="36" fill="#FFFFFF"/>', '<rect x="6" y="14" width="13" height="36" fill="#D52B1E"/>',
           '<rect x="45" y="14" width="13" height="36" fill="#D52B1E"/>', star(32, 32, 8, "#D52B1E")],
    "MX": stripes(["#006847", "#FFFFFF", "#CE1126"], vertical=True) + ['<circle cx="32" cy="32" r="4" fill="#8C6A2B"/>'],
    "AU": ['<rect x="6" y="14" width="52" height="36" fill="#012169"/>', star(44, 34, 6, "#FFFFFF"), star(18, 42, 5, "#FFFFFF")],
    "IN": stripes(["#FF9933", "#FFFFFF", "#138808"]) + ['<circle cx="32" cy="32" r="4" fill="none" stroke="#000080" stroke-width="1.5"/>'],
    "TW": ['<rect x="6" y="14" width="52" height="36" fill="#FE0000"/>', '<rect x="6" y="14" width="26" height="18" fill="#000095"/>',
           '<circle cx="19" cy="23" r="5" fill="#FFFFFF"/>'],
}


def flags():
    for code, body in FLAGS.items():
        shade = ['<rect x="6" y="14" width="52" height="36" fill="none" stroke="#1F2416" stroke-width="3" rx="3"/>',
                 '<rect x="6" y="38" width="52" height="12" fill="#000000" opacity="0.10"/>']
        emit(f"icon/flag/{code}.svg", 64, 64, f"Flag {code}.", body + shade)


def main():
    widgets()
    leader_icons()
    flags()
    return gen_output.write_or_check({os.path.join(SPRITES, p): text for p, text in OUT.items()}, ROOT)

if __name__ == "__main__":
    sys.exit(main())
