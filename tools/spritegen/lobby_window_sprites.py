#!/usr/bin/env python3
"""Generates the sprites of the lobby's other windows (leader info, research overview and tree,
speed-up dialog, collection book, maps card and list): their widgets, a miniature of every battle
map drawn from that map's own template and art, and the greyed icons of units not yet owned.
Flat vector, thick dark outline, two-tone shading, warm palette.

    python3 tools/spritegen/lobby_window_sprites.py          # rewrites the files under assets/sprite/
    python3 tools/spritegen/lobby_window_sprites.py --check  # exit 1 when a committed file differs

Standard library only and deterministic: the same templates give the same files.
"""
import json
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
SPRITES = os.path.join(ROOT, "assets", "sprite")
MAPS = os.path.join(ROOT, "assets", "prefab", "map")
INK = "#1F2416"
OUT = {}


def emit(path, w, h, comment, body, viewbox=None):
    vb = viewbox or f"0 0 {w} {h}"
    OUT[path] = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="{vb}">\n'
                 f"  <!-- {comment} -->\n" + "".join("  " + line + "\n" for line in body) + "</svg>\n")


def rr(x, y, w, h, r):
    return (f"M{x + r} {y} H{x + w - r} A{r} {r} 0 0 1 {x + w} {y + r} V{y + h - r} A{r} {r} 0 0 1 {x + w - r} {y + h} "
            f"H{x + r} A{r} {r} 0 0 1 {x} {y + h - r} V{y + r} A{r} {r} 0 0 1 {x + r} {y} Z")


def card(path, w, h, top, low, comment, r=14, shade=0.25, rim="#FFFBEA"):
    """A rounded card: drop shadow, body, lower tone, outline and a light inner border."""
    s = 5
    bh = h - 2 * s - 6
    body = [
        f'<path d="{rr(s, s + 6, w - 2 * s, bh, r)}" fill="#000000" opacity="0.3"/>',
        f'<path d="{rr(s, s, w - 2 * s, bh, r)}" fill="{top}"/>',
        f'<path d="M{s} {s + bh * (1 - shade):.1f} H{w - s} V{s + bh - r} A{r} {r} 0 0 1 {w - s - r} {s + bh} '
        f'H{s + r} A{r} {r} 0 0 1 {s} {s + bh - r} Z" fill="{low}"/>',
        f'<path d="{rr(s, s, w - 2 * s, bh, r)}" fill="none" stroke="{INK}" stroke-width="4"/>',
        f'<path d="{rr(s + 6, s + 6, w - 2 * s - 12, bh - 12, max(r - 5, 3))}" fill="none" stroke="{rim}" '
        f'stroke-width="2" opacity="0.7"/>',
    ]
    emit(path, w, h, comment, body)


def button(path, w, h, top, low, hi, comment, r=22):
    s = 4
    bh = h - 14
    body = [
        f'<path d="{rr(s, 10, w - 2 * s, bh, r)}" fill="#000000" opacity="0.35"/>',
        f'<path d="{rr(s, s, w - 2 * s, bh, r)}" fill="{top}"/>',
        f'<path d="M{s} {s + bh / 2:.1f} H{w - s} V{s + bh - r} A{r} {r} 0 0 1 {w - s - r} {s + bh} H{s + r} '
        f'A{r} {r} 0 0 1 {s} {s + bh - r} Z" fill="{low}"/>',
        f'<path d="{rr(s, s, w - 2 * s, bh, r)}" fill="none" stroke="{INK}" stroke-width="4"/>',
        f'<path d="M{s + r} 11 H{w - s - r}" stroke="{hi}" stroke-width="3" stroke-linecap="round" opacity="0.9"/>',
    ]
    emit(path, w, h, comment, body)


def round_button(path, top, low, hi, comment):
    emit(path, 96, 96, comment, [
        '<circle cx="48" cy="52" r="42" fill="#000000" opacity="0.3"/>',
        f'<circle cx="48" cy="46" r="42" fill="{top}"/>',
        f'<path d="M6 50 A42 42 0 0 0 90 50 Z" fill="{low}"/>',
        f'<circle cx="48" cy="46" r="42" fill="none" stroke="{INK}" stroke-width="4"/>',
        f'<path d="M24 26 A30 30 0 0 1 48 14" fill="none" stroke="{hi}" stroke-width="4" stroke-linecap="round"/>',
    ])


def widgets():
    card("ui/card_entry.svg", 650, 196, "#FBF4DC", "#F0E4BE", "Entry card: light parchment.")
    card("ui/card_stat.svg", 318, 104, "#FBF4DC", "#F0E4BE", "Stat card.", r=12)
    emit("ui/card_stat_lock.svg", 318, 104, "Veil over a stat not unlocked yet.", [
        f'<path d="{rr(5, 5, 308, 92, 12)}" fill="#2C2A22" opacity="0.45"/>'])
    card("ui/card_map.svg", 316, 290, "#FBF4DC", "#F0E4BE", "Map card of the maps list.")
    card("ui/card_map_lobby.svg", 660, 300, "#EFE6C6", "#E0D3AA", "The lobby's map card.", r=16)
    emit("ui/slot_icon.svg", 200, 200, "Sunken frame for an icon or a map picture.", [
        f'<path d="{rr(4, 4, 192, 192, 14)}" fill="#5B5138"/>',
        f'<path d="{rr(4, 4, 192, 192, 14)}" fill="none" stroke="{INK}" stroke-width="4"/>',
        f'<path d="{rr(10, 10, 180, 180, 10)}" fill="none" stroke="#3E3726" stroke-width="3"/>',
    ])
    emit("ui/selector.svg", 330, 304, "Selection ring: a warm orange frame.", [
        f'<path d="{rr(6, 6, 318, 292, 18)}" fill="none" stroke="{INK}" stroke-width="14"/>',
        f'<path d="{rr(6, 6, 318, 292, 18)}" fill="none" stroke="#F29A2E" stroke-width="8"/>',
        f'<path d="{rr(6, 6, 318, 292, 18)}" fill="none" stroke="#FFD27A" stroke-width="2"/>',
    ])
    emit("ui/badge_clear.svg", 130, 60, "Cleared ribbon: green with a white check.", [
        f'<path d="M8 12 H122 L112 32 L122 52 H8 L18 32 Z" fill="#000000" opacity="0.3" transform="translate(0 4)"/>',
        f'<path d="M8 8 H122 L112 28 L122 48 H8 L18 28 Z" fill="#6DB33F"/>',
        f'<path d="M13 28 H117 L122 48 H8 Z" fill="#58982F"/>',
        f'<path d="M8 8 H122 L112 28 L122 48 H8 L18 28 Z" fill="none" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>',
        f'<path d="M48 28 L60 39 L82 17" fill="none" stroke="{INK}" stroke-width="10" stroke-linecap="round" stroke-linejoin="round"/>',
        f'<path d="M48 28 L60 39 L82 17" fill="none" stroke="#FFFFFF" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>',
    ])
    emit("ui/bar_back.svg", 610, 30, "Progress groove.", [
        f'<path d="{rr(3, 3, 604, 24, 12)}" fill="#4A4232" stroke="{INK}" stroke-width="3"/>'])
    emit("ui/bar_fill.svg", 600, 22, "Progress fill: green in two tones.", [
        f'<path d="{rr(1, 1, 598, 20, 10)}" fill="#7CC04A"/>',
        f'<path d="M1 12 H599 V11 A10 10 0 0 1 589 21 H11 A10 10 0 0 1 1 11 Z" fill="#5E9C33"/>',
        f'<path d="M12 5 H588" stroke="#CDEFA8" stroke-width="2" stroke-linecap="round"/>',
    ])
    button("ui/btn_orange_tall.svg", 150, 132, "#F29A2E", "#D9801C", "#FFD9A0", "Tall orange button for a reward.")
    button("ui/btn_done_tall.svg", 150, 132, "#8F9482", "#767B6A", "#D8DCCD", "A reward taken: steel grey.")
    button("ui/btn_tree_node.svg", 300, 96, "#7C9BC4", "#6283AE", "#C6D8EE", "A research beside the centre of the tree.")
    emit("ui/btn_dis.svg", 300, 110, "Veil over a step that cannot be used now.", [
        f'<path d="{rr(4, 4, 292, 96, 22)}" fill="#3A3A34" opacity="0.6"/>'])
    round_button("ui/btn_round_red.svg", "#D9573B", "#B8432B", "#F6B7A4", "Round button, red, for closing.")
    round_button("ui/btn_round_grey.svg", "#8F9482", "#767B6A", "#D8DCCD", "Round button, grey.")
    emit("ui/counter_back.svg", 150, 56, "Dark pill behind a currency counter.", [
        f'<path d="{rr(3, 3, 144, 50, 25)}" fill="#2F3424" stroke="{INK}" stroke-width="3"/>',
        f'<path d="M20 10 H130" stroke="#5B634A" stroke-width="2" stroke-linecap="round"/>'])
    button("ui/tab.svg", 300, 96, "#8C7A4A", "#76663C", "#C9B888", "Tab, not chosen: brown.")
    button("ui/tab_on.svg", 300, 96, "#F29A2E", "#D9801C", "#FFD9A0", "Tab, chosen: orange.")
    button("ui/tag_open.svg", 150, 70, "#4C86C6", "#3C6FA8", "#B8D6F4", "Tag of a research open for research.", r=16)
    button("ui/tag_locked.svg", 150, 70, "#8F9482", "#767B6A", "#D8DCCD", "Tag of a locked research.", r=16)
    emit("ui/stamp_done.svg", 110, 110, "Done stamp: a green seal with a check.", [
        '<circle cx="55" cy="59" r="46" fill="#000000" opacity="0.25"/>',
        '<circle cx="55" cy="55" r="46" fill="#6DB33F"/>',
        '<path d="M9 58 A46 46 0 0 0 101 58 Z" fill="#58982F"/>',
        f'<circle cx="55" cy="55" r="46" fill="none" stroke="{INK}" stroke-width="4"/>',
        '<circle cx="55" cy="55" r="36" fill="none" stroke="#C6EBA0" stroke-width="3" stroke-dasharray="6 5"/>',
        f'<path d="M34 56 L49 70 L77 40" fill="none" stroke="{INK}" stroke-width="13" stroke-linecap="round" stroke-linejoin="round"/>',
        '<path d="M34 56 L49 70 L77 40" fill="none" stroke="#FFFFFF" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>',
    ])
    emit("ui/icon_lock_round.svg", 112, 112, "A round lock mark over a research not reachable yet.", [
        '<circle cx="56" cy="56" r="52" fill="#2C2A22" opacity="0.55"/>',
        f'<g transform="translate(24 22)">'
        f'<path d="M20 28 V20 C20 12 26 7 32 7 C38 7 44 12 44 20 V28" fill="none" stroke="{INK}" stroke-width="10"/>'
        '<path d="M20 28 V20 C20 12 26 7 32 7 C38 7 44 12 44 20 V28" fill="none" stroke="#B7BDAE" stroke-width="4"/>'
        f'<rect x="12" y="26" width="40" height="32" rx="6" fill="#8F9482" stroke="{INK}" stroke-width="3.5"/>'
        '<rect x="12" y="44" width="40" height="14" rx="6" fill="#767B6A"/>'
        f'<rect x="12" y="26" width="40" height="32" rx="6" fill="none" stroke="{INK}" stroke-width="3.5"/>'
        f'<circle cx="32" cy="39" r="5" fill="#F2C94C" stroke="{INK}" stroke-width="2"/></g>',
    ])
    emit("ui/icon_tree.svg", 70, 70, "Tree of researches: three linked nodes.", [
        f'<path d="M35 18 L16 52 M35 18 L54 52" fill="none" stroke="{INK}" stroke-width="9" stroke-linecap="round"/>',
        '<path d="M35 18 L16 52 M35 18 L54 52" fill="none" stroke="#FFF4E0" stroke-width="4" stroke-linecap="round"/>',
        f'<circle cx="35" cy="16" r="11" fill="#F2C94C" stroke="{INK}" stroke-width="3.5"/>',
        f'<circle cx="16" cy="54" r="10" fill="#7CC04A" stroke="{INK}" stroke-width="3.5"/>',
        f'<circle cx="54" cy="54" r="10" fill="#4C86C6" stroke="{INK}" stroke-width="3.5"/>',
    ])
    emit("ui/icon_setting.svg", 64, 64, "Cog for the settings.", [
        f'<path d="M29 4 H35 L37 12 L44 15 L51 10 L55 14 L50 21 L53 28 L61 30 V36 L53 38 L50 45 L55 52 L51 56 '
        f'L44 51 L37 54 L35 62 H29 L27 54 L20 51 L13 56 L9 52 L14 45 L11 38 L3 36 V30 L11 28 L14 21 L9 14 L13 10 '
        f'L20 15 L27 12 Z" fill="#D8DCCD" stroke="{INK}" stroke-width="3.5" stroke-linejoin="round"/>',
        f'<circle cx="32" cy="33" r="9" fill="#5B5138" stroke="{INK}" stroke-width="3"/>',
    ])
    for name, d, comment in (("arrow_up", "M35 6 L64 40 H46 V58 H24 V40 H6 Z", "Arrow up to the researches needed."),
                             ("arrow_down", "M35 58 L64 24 H46 V6 H24 V24 H6 Z", "Arrow down to the researches opened.")):
        emit(f"ui/{name}.svg", 70, 64, comment, [
            f'<path d="{d}" fill="#F2C94C" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'])
    emit("ui/badge_new.svg", 32, 32, "New-reward badge: a red dot with a light rim.", [
        '<circle cx="16" cy="17" r="13" fill="#000000" opacity="0.3"/>',
        f'<circle cx="16" cy="15" r="13" fill="#E0452B" stroke="{INK}" stroke-width="3"/>',
        '<circle cx="12" cy="11" r="4" fill="#FFB8A8"/>',
    ])
    emit("ui/band.svg", 660, 236, "Band behind a row of neighbouring researches.", [
        f'<path d="{rr(4, 4, 652, 228, 16)}" fill="#D9CBA0" stroke="{INK}" stroke-width="3" opacity="0.9"/>'])


# ---- Map miniatures ----------------------------------------------------------------------------

VIEW = (-15.0, 15.0, -10.0, 10.0)  # the part of the battlefield a miniature shows, in world units
PROP_SCALE = 1.8
SKIP_GROUPS = {"decals", "pos", "pos_home", "nav", "water_fx"}
SVG_INNER = re.compile(r"<svg[^>]*>(.*)</svg>", re.S)
VIEWBOX = re.compile(r'viewBox="([-\d.]+) ([-\d.]+) ([\d.]+) ([\d.]+)"')
COMMENT = re.compile(r"<!--.*?-->", re.S)
_cache = {}


def sprite_svg(path):
    if path not in _cache:
        try:
            with open(os.path.join(SPRITES, path + ".svg")) as f:
                text = f.read()
        except OSError:
            _cache[path] = None
            return None
        vb = VIEWBOX.search(text)
        inner = SVG_INNER.search(text)
        _cache[path] = (tuple(float(v) for v in vb.groups()), COMMENT.sub("", inner.group(1)).strip()) if vb and inner else None
    return _cache[path]


def placed_sprites(node, x=0.0, y=0.0, group=None, out=None):
    """Every SpriteRenderer below `node` with its world position, in template order."""
    if out is None:
        out = []
    pos = node.get("transform", {}).get("pos", [0, 0])
    x, y = x + pos[0], y + pos[1]
    for c in node.get("components", []):
        if c.get("type") == "SpriteRenderer" and group not in SKIP_GROUPS:
            out.append((node.get("sorting_order", 0), len(out), c, x, y))
    for ch in node.get("children", []):
        placed_sprites(ch, x, y, group or ch.get("name"), out)
    return out


def miniature(map_id, template):
    w, h, scale = 360, 240, 12.0
    x0, x1, y0, y1 = VIEW
    parts = placed_sprites(template)
    grounds = [p for p in parts if "/ground" in p[2].get("sprite", "")]
    base = "#6B7A3A"
    if grounds:
        g = sprite_svg(grounds[0][2]["sprite"])
        m = re.search(r'fill="(#[0-9a-fA-F]{6})"', g[1]) if g else None
        base = m.group(1) if m else base
    body = [f'<rect x="0" y="0" width="{w}" height="{h}" fill="{base}"/>']
    props = []
    for order, idx, comp, x, y in sorted(parts, key=lambda p: (p[0], p[1])):
        sprite = comp.get("sprite", "")
        if "/ground" in sprite:
            continue
        size = comp.get("size", [1, 1])
        pivot = comp.get("pivot", [0.5, 0.5])
        is_prop = "/patch" not in sprite and "/road" not in sprite and "/water" not in sprite and "/shore" not in sprite
        if is_prop:
            # Props stand out larger than life, so a small picture still tells the maps apart.
            size = [size[0] * PROP_SCALE, size[1] * PROP_SCALE]
        if x + size[0] < x0 or x - size[0] > x1 or y + size[1] < y0 or y - size[1] > y1:
            continue
        art = sprite_svg(sprite)
        if not art:
            continue
        (vx, vy, vw, vh), inner = art
        left = (x - size[0] * pivot[0] - x0) * scale
        top = (y1 - (y + size[1] * (1 - pivot[1]))) * scale
        sx, sy = size[0] * scale / vw, size[1] * scale / vh
        flip = comp.get("flip_x", False)
        if flip:
            t = f"translate({left + size[0] * scale:.1f} {top:.1f}) scale({-sx:.4f} {sy:.4f}) translate({-vx} {-vy})"
        else:
            t = f"translate({left:.1f} {top:.1f}) scale({sx:.4f} {sy:.4f}) translate({-vx} {-vy})"
        entry = f'<g transform="{t}">{inner}</g>'
        (props if is_prop else body).append((y, entry) if is_prop else entry)
    # Props drawn back to front; a miniature keeps every fourth so the picture stays light.
    props.sort(key=lambda p: -p[0])
    body += [e for i, (_, e) in enumerate(props) if i % 4 == map_id % 4 or len(props) <= 24]
    body += [f'<path d="{rr(2, 2, w - 4, h - 4, 10)}" fill="none" stroke="{INK}" stroke-width="4"/>']
    return w, h, body


def maps():
    for map_id in range(30):
        path = os.path.join(MAPS, f"{map_id}.json")
        if not os.path.exists(path):
            continue
        with open(path) as f:
            template = json.load(f)
        w, h, body = miniature(map_id, template)
        emit(f"icon/thumb_map/{map_id}.svg", w, h, f"Map {map_id + 1} seen from above, drawn from its battle template.", body)
        emit(f"icon/map/{map_id}.svg", 300, 200, f"Map {map_id + 1} for the maps list.", body, viewbox=f"0 0 {w} {h}")


# ---- Units not yet owned -----------------------------------------------------------------------

HEX = re.compile(r"#([0-9a-fA-F]{6})\b")


def grey(match):
    v = match.group(1)
    r, g, b = int(v[0:2], 16), int(v[2:4], 16), int(v[4:6], 16)
    l = int(0.3 * r + 0.59 * g + 0.11 * b)
    l = int(l * 0.55 + 150 * 0.45)  # washed out toward a mid grey, so the outline still reads
    return "#%02x%02x%02x" % (l, l, l)


def greyed_units():
    folder = os.path.join(SPRITES, "icon", "unit")
    if not os.path.isdir(folder):
        return
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".svg") or name.endswith("_dis.svg"):
            continue
        with open(os.path.join(folder, name)) as f:
            text = f.read()
        OUT["icon/unit/" + name[:-4] + "_dis.svg"] = HEX.sub(grey, text)


def main():
    widgets()
    maps()
    greyed_units()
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
