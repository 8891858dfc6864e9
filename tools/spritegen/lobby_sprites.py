#!/usr/bin/env python3
"""Generates the lobby's sprites: panels and widgets, research icons and backgrounds, stat upgrade
icons and the leader portraits. Flat vector, thick dark outline, two-tone shading, warm palette.

    python3 tools/spritegen/lobby_sprites.py          # rewrites the files under assets/sprite/
    python3 tools/spritegen/lobby_sprites.py --check  # exit 1 when a committed file differs

Standard library only and deterministic: the same tables give the same files.
"""
import json
import math
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
SPRITES = os.path.join(ROOT, "assets", "sprite")
INK = "#1F2416"
OUT = {}


def emit(path, w, h, comment, body):
    OUT[path] = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
                 f"  <!-- {comment} -->\n" + "".join("  " + line + "\n" for line in body) + "</svg>\n")


def rr(x, y, w, h, r):
    return (f"M{x + r} {y} H{x + w - r} A{r} {r} 0 0 1 {x + w} {y + r} V{y + h - r} A{r} {r} 0 0 1 {x + w - r} {y + h} "
            f"H{x + r} A{r} {r} 0 0 1 {x} {y + h - r} V{y + r} A{r} {r} 0 0 1 {x + r} {y} Z")


def panel(path, w, h, top, low, comment, r=16, shade=0.22):
    """A rounded panel: drop shadow, body, lower tone, outline and a light inner border."""
    s = 6
    body = [
        f'<path d="{rr(s, s + 8, w - 2 * s, h - 2 * s - 8, r)}" fill="#000000" opacity="0.35"/>',
        f'<path d="{rr(s, s, w - 2 * s, h - 2 * s - 8, r)}" fill="{top}"/>',
        f'<path d="M{s} {h - s - 8 - (h - 2 * s - 8) * shade:.1f} H{w - s} V{h - s - 8 - r} A{r} {r} 0 0 1 {w - s - r} {h - s - 8} '
        f'H{s + r} A{r} {r} 0 0 1 {s} {h - s - 8 - r} Z" fill="{low}"/>',
        f'<path d="{rr(s, s, w - 2 * s, h - 2 * s - 8, r)}" fill="none" stroke="{INK}" stroke-width="4"/>',
        f'<path d="{rr(s + 7, s + 7, w - 2 * s - 14, h - 2 * s - 22, max(r - 6, 4))}" fill="none" stroke="#FFFBEA" '
        f'stroke-width="2" opacity="0.7"/>',
    ]
    emit(path, w, h, comment, body)


def pill(path, w, h, top, low, hi, comment):
    r = (h - 14) / 2
    body = [
        f'<path d="{rr(4, 10, w - 8, h - 14, r)}" fill="#000000" opacity="0.35"/>',
        f'<path d="{rr(4, 4, w - 8, h - 14, r)}" fill="{top}"/>',
        f'<path d="M4 {4 + (h - 14) / 2:.1f} H{w - 4} V{4 + (h - 14) / 2:.1f} A{r} {r} 0 0 1 {w - 4 - r} {h - 10} H{4 + r} '
        f'A{r} {r} 0 0 1 4 {4 + (h - 14) / 2:.1f} Z" fill="{low}"/>',
        f'<path d="{rr(4, 4, w - 8, h - 14, r)}" fill="none" stroke="{INK}" stroke-width="4"/>',
        f'<path d="M{4 + r} 11 H{w - 4 - r}" stroke="{hi}" stroke-width="3" stroke-linecap="round" opacity="0.9"/>',
    ]
    emit(path, w, h, comment, body)


# ---- Panels and widgets ---------------------------------------------------------------------

def widgets():
    emit("ui/lobby_bg.svg", 720, 1280, "Lobby backdrop: a camp at dusk, tents and sandbags on dark olive ground.", [
        '<rect x="0" y="0" width="720" height="1280" fill="#3A4430"/>',
        '<rect x="0" y="0" width="720" height="300" fill="#4A5638"/>',
        '<rect x="0" y="300" width="720" height="160" fill="#56613F"/>',
        '<circle cx="560" cy="250" r="110" fill="#E8C77A" opacity="0.35"/>',
        '<path d="M0 430 C140 380 260 400 380 420 C500 440 600 390 720 400 V1280 H0 Z" fill="#3F4A2C"/>',
        '<path d="M0 430 C140 380 260 400 380 420 C500 440 600 390 720 400 V440 C600 430 500 480 380 460 '
        'C260 440 140 420 0 470 Z" fill="#4B5733"/>',
        f'<path d="M40 420 L120 330 L200 420 Z" fill="#B9A46A" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>',
        '<path d="M120 330 L200 420 H120 Z" fill="#A18C55"/>',
        f'<path d="M40 420 L120 330 L200 420 Z" fill="none" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>',
        f'<path d="M520 410 L590 340 L660 410 Z" fill="#B9A46A" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>',
        '<path d="M590 340 L660 410 H590 Z" fill="#A18C55"/>',
        f'<path d="M520 410 L590 340 L660 410 Z" fill="none" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>',
    ] + [
        f'<ellipse cx="{x}" cy="{y}" rx="34" ry="16" fill="#8C7A4A" stroke="{INK}" stroke-width="3"/>'
        for x, y in [(60, 1240), (124, 1246), (188, 1240), (252, 1246), (316, 1240), (380, 1246), (444, 1240),
                     (508, 1246), (572, 1240), (636, 1246), (700, 1240)]
    ] + ['<rect x="0" y="1254" width="720" height="26" fill="#2C3420"/>'])

    panel("ui/panel_leader.svg", 680, 540, "#EFE6C6", "#E0D3AA", "Leader panel: parchment card with a light inner border.")
    panel("ui/panel_window.svg", 680, 1120, "#EFE6C6", "#E0D3AA", "Window panel: parchment sheet for lists.", shade=0.08)
    panel("ui/panel_popup.svg", 600, 620, "#EFE6C6", "#E0D3AA", "Popup panel: parchment card.", shade=0.16)
    panel("ui/panel_map.svg", 680, 120, "#5F6C3A", "#4E5A30", "Map card strip: olive field.", r=16, shade=0.4)
    panel("ui/row_tech.svg", 640, 160, "#F7F0D6", "#EADFBD", "Research list row: light parchment strip.", r=14, shade=0.3)
    panel("ui/row_upgrade.svg", 640, 136, "#F7F0D6", "#EADFBD", "Stat upgrade row: light parchment strip.", r=14, shade=0.3)
    panel("ui/slot_tech.svg", 216, 300, "#EFE6C6", "#E0D3AA", "Research slot card.", r=16, shade=0.25)
    panel("ui/portrait_frame.svg", 280, 330, "#6E7A49", "#5B6639", "Portrait frame: olive backdrop.", r=16, shade=0.3)
    panel("ui/tip_box.svg", 420, 120, "#FFF7DC", "#F1E6C2", "Tip box.", r=14, shade=0.2)
    panel("ui/speech_bubble.svg", 300, 150, "#FFFBEA", "#F1E8CC", "Speech bubble body.", r=22, shade=0.2)

    pill("ui/btn_green_large.svg", 320, 112, "#6DB33F", "#58982F", "#C6EBA0", "Large pill button, green for go.")
    pill("ui/btn_orange_large.svg", 320, 112, "#F08A24", "#D6721A", "#FFD29A", "Large pill button, orange for buy.")
    pill("ui/btn_blue.svg", 240, 96, "#4C86C6", "#3C6FA8", "#B8D6F4", "Pill button, blue for a window.")

    # Bars: a dark groove and the fills.
    emit("ui/bar_bg.svg", 300, 36, "Bar groove.", [
        f'<path d="{rr(2, 2, 296, 32, 16)}" fill="#3A3F2C" stroke="{INK}" stroke-width="4"/>'])
    emit("ui/bar_exp.svg", 300, 36, "Experience fill: green in two tones.", [
        f'<path d="{rr(2, 2, 296, 32, 16)}" fill="#8DCB4E"/>',
        f'<path d="M2 20 H298 V18 A16 16 0 0 1 282 34 H18 A16 16 0 0 1 2 18 Z" fill="#6FAE36"/>',
        '<path d="M18 9 H282" stroke="#DDF5B8" stroke-width="3" stroke-linecap="round" opacity="0.9"/>'])
    emit("ui/bar_idea.svg", 300, 36, "Idea-piece fill: lamp yellow in two tones.", [
        f'<path d="{rr(2, 2, 296, 32, 16)}" fill="#F7D445"/>',
        f'<path d="M2 20 H298 V18 A16 16 0 0 1 282 34 H18 A16 16 0 0 1 2 18 Z" fill="#E3B92C"/>',
        '<path d="M18 9 H282" stroke="#FFF6C8" stroke-width="3" stroke-linecap="round" opacity="0.9"/>'])
    emit("ui/bar_research.svg", 300, 36, "Research progress fill: cyan in two tones.", [
        f'<path d="{rr(2, 2, 296, 32, 16)}" fill="#49C3DB"/>',
        f'<path d="M2 20 H298 V18 A16 16 0 0 1 282 34 H18 A16 16 0 0 1 2 18 Z" fill="#2FA2BC"/>',
        '<path d="M18 9 H282" stroke="#D8F7FF" stroke-width="3" stroke-linecap="round" opacity="0.9"/>'])

    emit("ui/badge_level.svg", 96, 96, "Level badge: a khaki shield with a blue rim.", [
        f'<path d="M48 6 L86 18 V48 C86 70 68 84 48 92 C28 84 10 70 10 48 V18 Z" fill="#4C86C6" stroke="{INK}" '
        'stroke-width="4" stroke-linejoin="round"/>',
        '<path d="M48 16 L76 25 V48 C76 64 63 75 48 81 C33 75 20 64 20 48 V25 Z" fill="#C9B27A"/>',
        '<path d="M48 16 L76 25 V48 C76 64 63 75 48 81 Z" fill="#B49C63"/>'])
    for name, d, comment in [("arrow_left", "M40 12 L16 32 L40 52", "Paging arrow, previous."),
                             ("arrow_right", "M24 12 L48 32 L24 52", "Paging arrow, next.")]:
        emit(f"ui/btn_{name}.svg", 64, 64, comment, [
            f'<circle cx="32" cy="34" r="28" fill="#000000" opacity="0.3"/>',
            f'<circle cx="32" cy="31" r="28" fill="#F08A24" stroke="{INK}" stroke-width="4"/>',
            f'<path d="M4 34 A28 28 0 0 0 60 34 Z" fill="#D6721A"/>',
            f'<circle cx="32" cy="31" r="28" fill="none" stroke="{INK}" stroke-width="4"/>',
            f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="12" stroke-linecap="round" stroke-linejoin="round"/>',
            f'<path d="{d}" fill="none" stroke="#FFFBEA" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>'])
    emit("ui/btn_round.svg", 96, 96, "Round button, blue.", [
        '<circle cx="48" cy="52" r="42" fill="#000000" opacity="0.3"/>',
        f'<circle cx="48" cy="46" r="42" fill="#4C86C6" stroke="{INK}" stroke-width="4"/>',
        '<path d="M6 50 A42 42 0 0 0 90 50 Z" fill="#3C6FA8"/>',
        f'<circle cx="48" cy="46" r="42" fill="none" stroke="{INK}" stroke-width="4"/>',
        '<path d="M24 26 A30 30 0 0 1 48 14" fill="none" stroke="#B8D6F4" stroke-width="4" stroke-linecap="round"/>'])
    emit("ui/icon_info.svg", 64, 64, "Info mark.", [
        f'<circle cx="32" cy="14" r="7" fill="#FFFBEA" stroke="{INK}" stroke-width="3"/>',
        f'<path d="M24 26 H38 V50 H44 V58 H20 V50 H26 V34 H24 Z" fill="#FFFBEA" stroke="{INK}" stroke-width="3" '
        'stroke-linejoin="round"/>'])
    emit("ui/icon_research.svg", 64, 64, "Research flask with a bubbling lamp-yellow brew.", [
        f'<path d="M24 6 H40 V22 L56 52 C58 57 55 60 50 60 H14 C9 60 6 57 8 52 L24 22 Z" fill="#E9F4F2" stroke="{INK}" '
        'stroke-width="3.5" stroke-linejoin="round"/>',
        '<path d="M16 40 H48 L54 52 C55 55 53 57 50 57 H14 C11 57 9 55 10 52 Z" fill="#F7D445"/>',
        '<path d="M32 40 H48 L54 52 C55 55 53 57 50 57 H32 Z" fill="#E3B92C"/>',
        f'<path d="M24 6 H40 V22 L56 52 C58 57 55 60 50 60 H14 C9 60 6 57 8 52 L24 22 Z" fill="none" stroke="{INK}" '
        'stroke-width="3.5" stroke-linejoin="round"/>',
        f'<circle cx="26" cy="48" r="3" fill="#FFF6C8" stroke="{INK}" stroke-width="1.5"/>',
        f'<circle cx="36" cy="30" r="2.5" fill="#E9F4F2" stroke="{INK}" stroke-width="1.5"/>'])
    emit("ui/icon_lock.svg", 64, 64, "Padlock: steel body with a gold keyhole.", [
        f'<path d="M20 28 V20 C20 12 26 7 32 7 C38 7 44 12 44 20 V28" fill="none" stroke="{INK}" stroke-width="10"/>',
        '<path d="M20 28 V20 C20 12 26 7 32 7 C38 7 44 12 44 20 V28" fill="none" stroke="#B7BDAE" stroke-width="4"/>',
        f'<rect x="12" y="26" width="40" height="32" rx="6" fill="#8F9482" stroke="{INK}" stroke-width="3.5"/>',
        '<rect x="12" y="44" width="40" height="14" rx="6" fill="#767B6A"/>',
        f'<rect x="12" y="26" width="40" height="32" rx="6" fill="none" stroke="{INK}" stroke-width="3.5"/>',
        f'<circle cx="32" cy="39" r="5" fill="#F2C94C" stroke="{INK}" stroke-width="2"/>',
        f'<rect x="30" y="42" width="4" height="9" fill="#F2C94C" stroke="{INK}" stroke-width="1.5"/>'])
    emit("ui/icon_plus.svg", 64, 64, "Plus sign for an empty slot.", [
        f'<path d="M32 12 V52 M12 32 H52" stroke="{INK}" stroke-width="14" stroke-linecap="round"/>',
        '<path d="M32 12 V52 M12 32 H52" stroke="#CDBE8E" stroke-width="7" stroke-linecap="round"/>'])
    emit("ui/icon_clock.svg", 64, 64, "Clock face.", [
        f'<circle cx="32" cy="32" r="26" fill="#FFFBEA" stroke="{INK}" stroke-width="4"/>',
        '<path d="M8 34 A24 24 0 0 0 56 34 Z" fill="#EFE3C0"/>',
        f'<circle cx="32" cy="32" r="26" fill="none" stroke="{INK}" stroke-width="4"/>',
        f'<path d="M32 16 V32 L43 39" fill="none" stroke="{INK}" stroke-width="4" stroke-linecap="round" stroke-linejoin="round"/>'])
    emit("ui/icon_arrow.svg", 64, 64, "Arrow between a stat level and the next.", [
        f'<path d="M10 32 H46 M34 18 L50 32 L34 46" fill="none" stroke="{INK}" stroke-width="11" stroke-linecap="round" '
        'stroke-linejoin="round"/>',
        '<path d="M10 32 H46 M34 18 L50 32 L34 46" fill="none" stroke="#6DB33F" stroke-width="5" stroke-linecap="round" '
        'stroke-linejoin="round"/>'])
    emit("ui/box64_trans.svg", 64, 64, "Nothing: a transparent square.", ['<rect width="64" height="64" fill="none"/>'])
    emit("ui/dim.svg", 8, 8, "Window dim.", ['<rect width="8" height="8" fill="#11140C" opacity="0.62"/>'])
    emit("ui/lock_overlay.svg", 680, 540, "Lock veil over a leader not owned.", [
        f'<path d="{rr(6, 6, 668, 520, 16)}" fill="#1F2416" opacity="0.55"/>'])

    # Currency icons for buy buttons and finished slots.
    gem = ['<path d="M18 10 H46 L58 24 L32 56 L6 24 Z" fill="#3FC7E0" stroke="#1F2416" stroke-width="3.5" stroke-linejoin="round"/>',
           '<path d="M32 56 L58 24 L46 10 H32 Z" fill="#2BA3BE"/>',
           '<path d="M6 24 H58 M18 10 L24 24 L32 56 L40 24 L46 10" fill="none" stroke="#1F2416" stroke-width="2.5" stroke-linejoin="round"/>',
           '<path d="M18 10 H46 L58 24 L32 56 L6 24 Z" fill="none" stroke="#1F2416" stroke-width="3.5" stroke-linejoin="round"/>']
    idea = ['<path d="M32 6 C45 6 53 15 53 27 C53 36 47 41 43 46 L42 50 H22 L21 46 C17 41 11 36 11 27 C11 15 19 6 32 6 Z" fill="#F7D445" stroke="#1F2416" stroke-width="3.5" stroke-linejoin="round"/>',
            '<path d="M32 6 C45 6 53 15 53 27 C53 36 47 41 43 46 L42 50 H32 Z" fill="#E3B92C"/>',
            '<path d="M32 6 C45 6 53 15 53 27 C53 36 47 41 43 46 L42 50 H22 L21 46 C17 41 11 36 11 27 C11 15 19 6 32 6 Z" fill="none" stroke="#1F2416" stroke-width="3.5" stroke-linejoin="round"/>',
            '<rect x="21" y="50" width="22" height="9" rx="3" fill="#8F9482" stroke="#1F2416" stroke-width="3"/>']
    dia = ['<path d="M32 4 L56 26 L32 60 L8 26 Z" fill="#A46BE0" stroke="#1F2416" stroke-width="3.5" stroke-linejoin="round"/>',
           '<path d="M32 4 L56 26 L32 60 Z" fill="#8550C2"/>',
           '<path d="M8 26 H56 M32 4 V60" fill="none" stroke="#1F2416" stroke-width="2.5"/>',
           '<path d="M32 4 L56 26 L32 60 L8 26 Z" fill="none" stroke="#1F2416" stroke-width="3.5" stroke-linejoin="round"/>']
    for name, art in [("gem", gem), ("idea", idea), ("diamond", dia)]:
        emit(f"ui/icon_{name}.svg", 64, 64, f"{name.capitalize()} icon.", art)
        emit(f"ui/icon_{name}_techSlot.svg", 128, 128, f"{name.capitalize()} on a glow, for a finished research slot.",
             ['<circle cx="64" cy="64" r="56" fill="#FFF3B8" opacity="0.55"/>',
              '<g transform="translate(16 16) scale(1.5)">'] + art + ['</g>'])


# ---- Research icons -------------------------------------------------------------------------

BACKGROUNDS = {"color_resource": ("#49C3DB", "#2FA2BC"), "color_base": ("#C9A864", "#B08E4C"),
               "color_unit": ("#6F9FD8", "#5584BE"), "color_research": ("#A77FD6", "#8C64BC"),
               "color_default": ("#9FBF6A", "#86A653")}

SYMBOLS = {
    # kind: (fill, shade, path drawn in a 128 box)
    "ap": ("#D9D9D0", "#B5B5AA", "M84 20 L104 24 L100 44 L52 92 L60 100 L52 108 L44 100 L32 112 L24 104 L36 92 L28 84 L36 76 L44 84 Z"),
    "hp": ("#E2544A", "#C43E36", "M64 108 L24 68 C10 54 14 30 34 26 C48 23 58 32 64 42 C70 32 80 23 94 26 C114 30 118 54 104 68 Z"),
    "hp_regeneration": ("#6DB33F", "#58982F", "M54 20 H74 V54 H108 V74 H74 V108 H54 V74 H20 V54 H54 Z"),
    "dp": ("#8FA3B8", "#75899E", "M64 16 L104 30 V60 C104 86 86 102 64 112 C42 102 24 86 24 60 V30 Z"),
    "dp_rate": ("#8FA3B8", "#75899E", "M64 16 L104 30 V60 C104 86 86 102 64 112 C42 102 24 86 24 60 V30 Z M52 64 L62 74 L80 50"),
    "ap_speed": ("#F2C94C", "#D9AE2E", "M72 12 L32 70 H60 L52 116 L96 54 H66 Z"),
    "move_speed": ("#C98B4A", "#AC7235", "M36 92 C36 70 50 56 70 52 L92 48 C104 46 110 56 104 66 L96 80 C90 92 80 98 66 98 Z M20 58 H44 M14 74 H36"),
    "sight": ("#FFFBEA", "#E5DCBF", "M14 64 C30 38 48 28 64 28 C80 28 98 38 114 64 C98 90 80 100 64 100 C48 100 30 90 14 64 Z"),
    "hit_rate": ("#E2544A", "#C43E36", "M64 14 A50 50 0 1 1 63.9 14 Z M64 34 A30 30 0 1 0 64.1 34 Z"),
    "ap_range": ("#B88A5A", "#9C7043", "M32 20 C80 28 104 64 96 108 L88 106 C94 70 74 40 30 30 Z M30 30 L96 104"),
    "critical_rate": ("#F08A24", "#D6721A", "M64 10 L76 48 L116 48 L84 72 L96 110 L64 86 L32 110 L44 72 L12 48 L52 48 Z"),
    "critical_damage": ("#E2544A", "#C43E36", "M64 10 L76 48 L116 48 L84 72 L96 110 L64 86 L32 110 L44 72 L12 48 L52 48 Z"),
    "splash_range": ("#F08A24", "#D6721A", "M64 12 L74 40 L104 28 L90 56 L118 66 L88 76 L100 106 L70 90 L60 118 L52 88 L22 100 L36 72 L10 60 L38 50 L28 22 L54 38 Z"),
    "research_speed": ("#A77FD6", "#8C64BC", "M64 16 A48 48 0 1 1 63.9 16 Z"),
    "extra_resource": ("#F2C94C", "#D9AE2E", "M64 18 A46 46 0 1 1 63.9 18 Z"),
    "extra_resource_rate": ("#F2C94C", "#D9AE2E", "M64 18 A46 46 0 1 1 63.9 18 Z"),
    "dodge_rate": ("#D9E6EF", "#B9C9D6", "M20 84 C34 46 64 30 108 30 C84 40 70 54 64 72 C76 66 90 66 104 70 C80 80 56 92 20 84 Z"),
    "gem": ("#3FC7E0", "#2BA3BE", "M36 28 H92 L112 52 L64 108 L16 52 Z"),
    "idea": ("#F7D445", "#E3B92C", "M64 14 C88 14 102 32 102 52 C102 68 90 78 84 88 L82 96 H46 L44 88 C38 78 26 68 26 52 C26 32 40 14 64 14 Z"),
    "diamond": ("#A46BE0", "#8550C2", "M64 10 L108 54 L64 118 L20 54 Z"),
    "unit": ("#4C86C6", "#3C6FA8", "M30 70 C30 40 46 22 64 22 C82 22 98 40 98 70 H112 V80 H16 V70 Z"),
    "base": ("#C9B27A", "#B49C63", "M14 98 L64 26 L114 98 Z"),
}


def symbol(kind, value_seed):
    fill, shade, d = SYMBOLS.get(kind, ("#C9B27A", "#B49C63", "M64 20 L108 64 L64 108 L20 64 Z"))
    # Two tones without clipping: the shade tone below, the light tone a little smaller and up-left over it.
    out = [f'<path d="{d}" fill="{shade}" fill-rule="evenodd"/>',
           f'<path d="{d}" fill="{fill}" fill-rule="evenodd" transform="translate(61 59) scale(0.86) translate(-64 -64)"/>',
           f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>']
    # A small mark so researches of one kind tell apart: one to three dots, by the research's value.
    dots = 1 + value_seed % 3
    for i in range(dots):
        out.append(f'<circle cx="{100 - i * 16}" cy="110" r="6" fill="#FFFBEA" stroke="{INK}" stroke-width="3"/>')
    return out


def research_icons():
    for name, (top, low) in BACKGROUNDS.items():
        emit(f"icon/tech/{name}.svg", 128, 128, f"Research icon background ({name}).", [
            f'<path d="{rr(4, 4, 120, 120, 18)}" fill="{top}"/>',
            f'<path d="M4 74 H124 V106 A18 18 0 0 1 106 124 H22 A18 18 0 0 1 4 106 Z" fill="{low}"/>',
            f'<path d="{rr(4, 4, 120, 120, 18)}" fill="none" stroke="{INK}" stroke-width="4"/>',
            f'<path d="{rr(11, 11, 106, 106, 12)}" fill="none" stroke="#FFFBEA" stroke-width="2" opacity="0.6"/>'])
    tables = json.load(open(os.path.join(ROOT, "assets", "tables", "8390_strs.json"), encoding="utf-8"))
    for row in tables["research"]:
        kind, _, value = str(row.get("effect", "")).partition(".")
        seed = int(row["id"])
        emit(f"icon/tech/{row['id']}.svg", 128, 128, f"Research {row['id']}: {kind}.", symbol(kind, seed))
    return tables


def upgrade_icons(tables):
    for row in tables["upgrade_item"]:
        kind = row["key"]
        art = symbol(kind, int(row["id"]))
        frame = [f'<path d="{rr(4, 4, 120, 120, 18)}" fill="#EFE3C0" stroke="{INK}" stroke-width="4"/>',
                 '<g transform="translate(14 14) scale(0.78)">'] + art + ['</g>']
        emit(f"icon/upgrade_item/{row['id']}.svg", 128, 128, f"Stat upgrade {row['id']}: {kind}.", frame)
        grey = [f'<path d="{rr(4, 4, 120, 120, 18)}" fill="#A9A99C" stroke="{INK}" stroke-width="4"/>',
                '<g transform="translate(14 14) scale(0.78)" opacity="0.45">'] + art + ['</g>']
        emit(f"icon/upgrade_item/{row['id']}_dis.svg", 128, 128, f"Stat upgrade {row['id']} out of reach.", grey)


# ---- Leader portraits -----------------------------------------------------------------------

LEADERS = {
    # id: (skin, skin shade, hair, uniform, uniform shade, cap, accent)
    0: ("#E9B98F", "#D39E74", "#5A3B22", "#7E8C55", "#687544", "#6E7A49", "#C9B27A"),
    1: ("#D9A073", "#BF875C", "#2B2118", "#4C86C6", "#3C6FA8", "#355F91", "#F2C94C"),
    2: ("#F0C9A4", "#D8AE88", "#B8702F", "#C9B27A", "#B49C63", "#8C7A4A", "#E2544A"),
    3: ("#B97F55", "#9F6841", "#1B1410", "#5F6C3A", "#4E5A30", "#3F4A2C", "#D9D9D0"),
    4: ("#EFC29C", "#D6A67F", "#D8D1C2", "#8A3B3B", "#722E2E", "#5E2424", "#F2C94C"),
    5: ("#E3AE84", "#C99469", "#3A2A1E", "#3E5C7A", "#314B64", "#263B50", "#A46BE0"),
}


def portraits():
    for lid, (skin, skin2, hair, cloth, cloth2, cap, accent) in LEADERS.items():
        body = [
            f'<path d="M40 300 C44 232 76 204 140 204 C204 204 236 232 240 300 Z" fill="{cloth}" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>',
            f'<path d="M140 204 C204 204 236 232 240 300 H140 Z" fill="{cloth2}"/>',
            f'<path d="M40 300 C44 232 76 204 140 204 C204 204 236 232 240 300 Z" fill="none" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>',
            f'<path d="M112 206 L140 250 L168 206" fill="#EFE6C6" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>',
            f'<rect x="70" y="236" width="34" height="14" rx="4" fill="{accent}" stroke="{INK}" stroke-width="4"/>',
            f'<rect x="176" y="236" width="34" height="14" rx="4" fill="{accent}" stroke="{INK}" stroke-width="4"/>',
            f'<rect x="118" y="180" width="44" height="34" fill="{skin2}" stroke="{INK}" stroke-width="5"/>',
            f'<ellipse cx="140" cy="132" rx="58" ry="64" fill="{skin}" stroke="{INK}" stroke-width="6"/>',
            f'<path d="M140 68 C172 68 198 96 198 132 C198 168 172 196 140 196 Z" fill="{skin2}" opacity="0.55"/>',
            f'<ellipse cx="140" cy="132" rx="58" ry="64" fill="none" stroke="{INK}" stroke-width="6"/>',
            f'<ellipse cx="118" cy="134" rx="7" ry="9" fill="{INK}"/>',
            f'<ellipse cx="162" cy="134" rx="7" ry="9" fill="{INK}"/>',
            f'<path d="M104 116 L128 112 M152 112 L176 116" stroke="{hair}" stroke-width="7" stroke-linecap="round"/>',
            f'<path d="M124 168 C134 176 146 176 156 168" fill="none" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>',
        ]
        if lid in (1, 3, 5):
            body.append(f'<path d="M108 158 C118 150 162 150 172 158 C164 166 116 166 108 158 Z" fill="{hair}" stroke="{INK}" stroke-width="4"/>')
        if lid == 2:
            body.append(f'<path d="M82 110 C70 150 76 190 92 206 L100 150 Z" fill="{hair}" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>')
            body.append(f'<path d="M198 110 C210 150 204 190 188 206 L180 150 Z" fill="{hair}" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>')
        # Headgear: a peaked cap, a beret, a helmet, by leader.
        if lid in (0, 3):
            body += [f'<path d="M78 100 C80 54 108 36 140 36 C172 36 200 54 202 100 Z" fill="{cap}" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>',
                     f'<path d="M70 100 H210 C206 112 74 112 70 100 Z" fill="{cloth2}" stroke="{INK}" stroke-width="5"/>',
                     f'<circle cx="140" cy="70" r="10" fill="{accent}" stroke="{INK}" stroke-width="4"/>']
        elif lid in (1, 4):
            body += [f'<path d="M76 96 C70 60 110 40 150 42 C196 44 214 70 200 96 C170 88 110 88 76 96 Z" fill="{cap}" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>',
                     f'<path d="M150 42 C196 44 214 70 200 96 C184 92 166 90 150 90 Z" fill="{cloth2}" opacity="0.5"/>',
                     f'<path d="M110 74 L122 60 L134 74 L122 88 Z" fill="{accent}" stroke="{INK}" stroke-width="4"/>']
        else:
            body += [f'<path d="M74 108 C72 58 104 34 140 34 C176 34 208 58 206 108 Z" fill="{cap}" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>',
                     f'<path d="M140 34 C176 34 208 58 206 108 H140 Z" fill="{cloth2}" opacity="0.6"/>',
                     f'<path d="M64 108 H216" stroke="{INK}" stroke-width="8" stroke-linecap="round"/>',
                     f'<path d="M100 56 C112 46 126 42 140 42" fill="none" stroke="#FFFBEA" stroke-width="4" stroke-linecap="round" opacity="0.7"/>']
        emit(f"leader/portrait_{lid}.svg", 280, 300, f"Leader {lid}: head and shoulders in field uniform.", body)


def templates():
    """One portrait template per leader: an image of its portrait, with a button to tap."""
    out = {}
    for lid in LEADERS:
        node = {"name": "character", "rect": {"fill": True, "size": [-20, -24], "pos": [0, -6]},
                "components": [{"type": "Image", "sprite": f"leader/portrait_{lid}", "preserve_aspect": True},
                               {"type": "Button"}]}
        out[os.path.join(ROOT, "assets", "prefab", "leader", f"{lid}.json")] = json.dumps(node, indent=2) + "\n"
    return out


def main():
    widgets()
    tables = research_icons()
    upgrade_icons(tables)
    portraits()
    files = {os.path.join(SPRITES, p): text for p, text in OUT.items()}
    files.update(templates())
    check = "--check" in sys.argv[1:]
    differ = []
    for path, text in sorted(files.items()):
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old == text:
            continue
        differ.append(os.path.relpath(path, ROOT))
        if not check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    if check and differ:
        print("out of date:\n  " + "\n  ".join(differ))
        return 1
    print(f"{len(files)} files, {len(differ)} {'differ' if check else 'written'}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
