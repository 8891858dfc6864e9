#!/usr/bin/env python3
"""Draws the battle HUD's and battle windows' sprites (panels at their drawn sizes, buttons, icons).

Flat vector with a thick dark outline, two-tone shading and a light inner border; no text.
Run from the repository root: python3 tools/battleui_art/battleui_art.py
"""
import os

OUT = os.path.join(os.path.dirname(__file__), '..', '..', 'assets', 'sprite')
INK = '#1F2416'


def write(path, w, h, body, note):
    full = os.path.join(OUT, path + '.svg')
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, 'w') as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n')
        f.write(f'  <!-- {note} -->\n')
        f.write(body)
        f.write('</svg>\n')


def rr(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    return (f'M{x + r} {y} H{x + w - r} A{r} {r} 0 0 1 {x + w} {y + r} V{y + h - r} '
            f'A{r} {r} 0 0 1 {x + w - r} {y + h} H{x + r} A{r} {r} 0 0 1 {x} {y + h - r} V{y + r} '
            f'A{r} {r} 0 0 1 {x + r} {y} Z')


def panel(path, w, h, top, low, note, r=16, shade=0.22, border='#FFFBEA', shadow=True):
    """A rounded panel: drop shadow, body, lower shade, dark outline, light inner border."""
    s = 4
    body = ''
    if shadow:
        body += f'  <path d="{rr(s + 2, s + 8, w - 2 * s - 4, h - 2 * s - 6, r)}" fill="#000000" opacity="0.35"/>\n'
    bh = h - 2 * s - 6
    body += f'  <path d="{rr(s, s, w - 2 * s, bh, r)}" fill="{top}"/>\n'
    cut = s + bh * (1 - shade)
    body += (f'  <path d="M{s} {cut} H{w - s} V{s + bh - r} A{r} {r} 0 0 1 {w - s - r} {s + bh} H{s + r} '
             f'A{r} {r} 0 0 1 {s} {s + bh - r} Z" fill="{low}"/>\n')
    body += f'  <path d="{rr(s, s, w - 2 * s, bh, r)}" fill="none" stroke="{INK}" stroke-width="4"/>\n'
    if border:
        body += (f'  <path d="{rr(s + 7, s + 7, w - 2 * s - 14, bh - 14, max(r - 6, 2))}" fill="none" '
                 f'stroke="{border}" stroke-width="2" opacity="0.8"/>\n')
    write(path, w, h, body, note)


def circle_btn(path, d, top, low, note):
    c = d / 2
    r = c - 6
    body = (f'  <circle cx="{c + 1}" cy="{c + 4}" r="{r}" fill="#000000" opacity="0.35"/>\n'
            f'  <circle cx="{c}" cy="{c - 1}" r="{r}" fill="{top}"/>\n'
            f'  <path d="M{c - r} {c} A{r} {r} 0 0 0 {c + r} {c} Z" fill="{low}" transform="translate(0 -1)"/>\n'
            f'  <circle cx="{c}" cy="{c - 1}" r="{r}" fill="none" stroke="{INK}" stroke-width="4"/>\n'
            f'  <circle cx="{c}" cy="{c - 1}" r="{r - 7}" fill="none" stroke="#FFFBEA" stroke-width="2" opacity="0.55"/>\n')
    write(path, d, d, body, note)


def icon(path, body, note, size=64):
    write(path, size, size, body, note)


def P(d, fill, sw=3.5, extra=''):
    return f'  <path d="{d}" fill="{fill}" stroke="{INK}" stroke-width="{sw}" stroke-linejoin="round" stroke-linecap="round"{extra}/>\n'


def C(cx, cy, r, fill, sw=3.5):
    return f'  <circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill}" stroke="{INK}" stroke-width="{sw}"/>\n'


def L(d, color, w):
    return f'  <path d="{d}" fill="none" stroke="{color}" stroke-width="{w}" stroke-linecap="round" stroke-linejoin="round"/>\n'


def white_glyph(d, w=7):
    """A light glyph with a dark outline, drawn on buttons and tinted by the code."""
    return L(d, INK, w + 6) + L(d, '#FFFFFF', w)


# ---- panels and bars -------------------------------------------------------------------------
panel('ui/battle/hud_topbar', 720, 112, '#3C4230', '#30362A', 'HUD top bar: dark olive', r=0, shade=0.3,
      border=None, shadow=False)
panel('ui/battle/chip', 200, 64, '#2A2F22', '#23281C', 'Resource chip: dark pill', r=30, shade=0.35,
      border='#8C957A', shadow=False)
panel('ui/battle/bottombar', 720, 300, '#3C4230', '#30362A', 'Battle bar backdrop', r=28, shade=0.25,
      border='#6F7859')
panel('ui/battle/card_orange', 220, 136, '#F0A23A', '#D9862A', 'Production button: orange for buy', r=24)
panel('ui/battle/card_blue', 220, 136, '#5B8FD1', '#4776B3', 'Upgrade button: ally blue', r=24)
panel('ui/battle/progress_bg', 440, 48, '#2A2F22', '#23281C', 'Wave progress trough', r=22, shade=0.4,
      border='#6F7859', shadow=False)
panel('ui/battle/progress_fill', 440, 48, '#9BD35A', '#7DB63F', 'Wave progress fill', r=22, shade=0.4,
      border='#D8F5B0', shadow=False)
panel('ui/battle/coin_fill', 160, 14, '#F6C945', '#E0A92A', 'Coin maker progress', r=6, shade=0.4,
      border=None, shadow=False)
panel('ui/battle/coin_trough', 160, 14, '#15180F', '#15180F', 'Coin maker trough', r=6, shade=0.4,
      border=None, shadow=False)
panel('ui/battle/window', 690, 980, '#EFE6C6', '#E0D3AA', 'Battle window: parchment', r=18, shade=0.08)
panel('ui/battle/window_head', 560, 96, '#6D8A4A', '#58722F', 'Window title ribbon', r=24)
panel('ui/battle/item_card', 204, 268, '#FFF7DC', '#EDE0B8', 'Production item card', r=16, shade=0.3)
panel('ui/battle/item_slot', 168, 150, '#C9D7B0', '#B4C599', 'Item picture slot', r=14, shade=0.3,
      border='#EEF5DF', shadow=False)
panel('ui/battle/price_pill', 176, 60, '#F0A23A', '#D9862A', 'Price pill: orange', r=28, shade=0.4)
panel('ui/battle/price_pill_grey', 176, 60, '#A7A79C', '#8E8E83', 'Price pill: grey', r=28, shade=0.4)
panel('ui/battle/upgrade_row', 640, 132, '#FFF7DC', '#EDE0B8', 'Upgrade row', r=16, shade=0.3)
panel('ui/battle/option_panel', 460, 300, '#2F3527', '#272C20', 'Option panel', r=20, shade=0.15, border='#8C957A')
panel('ui/battle/speed_btn', 96, 56, '#2A2F22', '#23281C', 'Speed button', r=20, shade=0.35, border='#6F7859',
      shadow=False)
panel('ui/battle/speed_selected', 96, 56, '#F6C945', '#E0A92A', 'Speed in use', r=20, shade=0.35,
      border='#FFF0B8', shadow=False)
panel('ui/battle/result_panel', 640, 1000, '#EFE6C6', '#E0D3AA', 'Result panel', r=22, shade=0.1)
panel('ui/battle/result_row', 560, 84, '#E4D8B0', '#D8CAA0', 'Result row', r=14, shade=0.3, border='#FBF4DE',
      shadow=False)
panel('ui/battle/info_panel', 620, 980, '#EFE6C6', '#E0D3AA', 'Unit info panel', r=20, shade=0.1)
panel('ui/battle/stat_row', 540, 62, '#E4D8B0', '#D8CAA0', 'Stat row', r=12, shade=0.3, border='#FBF4DE', shadow=False)
panel('ui/battle/banner_clear', 580, 150, '#F6C945', '#E0A92A', 'Clear ribbon: gold', r=40)
panel('ui/battle/wave_banner', 600, 190, '#9C4A3C', '#7F3A2F', 'Wave banner: rust ribbon', r=40)
panel('ui/battle/banner_fail', 580, 150, '#9C4A3C', '#833A2E', 'Defeat ribbon: rust', r=40)
panel('ui/battle/banner_record', 580, 150, '#5B8FD1', '#4776B3', 'Record ribbon: blue', r=40)
panel('ui/battle/next_wave', 210, 80, '#F0A23A', '#D9862A', 'Next-wave button: orange', r=36, shade=0.4)
panel('ui/battle/menu_btn', 100, 100, '#4A5A7A', '#3C4A66', 'Lobby menu button: slate blue', r=24, shade=0.35)

circle_btn('ui/battle/btn_round', 116, '#4A5A7A', '#3C4A66', 'Command button: slate blue')
circle_btn('ui/battle/btn_round_small', 84, '#4A5A7A', '#3C4A66', 'Small round button')

# The hit flash: a red frame that fades towards the middle.
body = ''
for i, (inset, op) in enumerate([(0, 0.55), (26, 0.35), (52, 0.2), (80, 0.1)]):
    body += f'  <path d="{rr(inset, inset, 720 - 2 * inset, 1280 - 2 * inset, 60 + inset)}" fill="none" stroke="#D8261B" stroke-width="30" opacity="{op}"/>\n'
write('ui/battle/fx_dmg', 720, 1280, body, 'Hit flash: red edge')

# ---- icons ---------------------------------------------------------------------------------
icon('ui/battle/icon_coin', C(32, 34, 24, '#E0A92A') + C(32, 31, 24, '#F6C945') +
     f'  <circle cx="32" cy="31" r="15" fill="none" stroke="#B8860B" stroke-width="3"/>\n' +
     L('M24 22 L28 18', '#FFF6C8', 3), 'Coin: gold')
icon('ui/battle/icon_population', P('M14 54 Q14 36 32 36 Q50 36 50 54 Z', '#C9B27A') +
     C(32, 24, 11, '#E8C9A0') + P('M19 22 Q20 8 32 8 Q44 8 45 22 Z', '#5B8FD1'), 'Population: a soldier')
icon('ui/battle/icon_setting', P('M32 6 L37 14 L46 11 L47 20 L56 24 L51 32 L56 40 L47 44 L46 53 L37 50 L32 58 L27 50 '
                                 'L18 53 L17 44 L8 40 L13 32 L8 24 L17 20 L18 11 L27 14 Z', '#D9DCCB') +
     C(32, 32, 9, '#3C4230'), 'Gear')
icon('ui/battle/icon_hold', white_glyph('M20 18 V46 M44 18 V46', 9), 'Hold: pause bars')
icon('ui/battle/icon_play', P('M22 14 L50 32 L22 50 Z', '#FFFFFF', 5), 'Play: go on')
icon('ui/battle/icon_selectAll', white_glyph('M12 20 V12 H20 M44 12 H52 V20 M52 44 V52 H44 M20 52 H12 V44', 6) +
     C(25, 32, 7, '#FFFFFF', 3) + C(39, 32, 7, '#FFFFFF', 3), 'Select all: frame with two heads')
icon('ui/battle/icon_backHome', P('M10 32 L32 12 L54 32 H46 V52 H18 V32 Z', '#FFFFFF', 4) +
     P('M28 52 V40 H36 V52 Z', '#3C4A66', 3), 'Back home: house')
icon('ui/battle/icon_sell', C(28, 36, 18, '#FFFFFF') + f'  <circle cx="28" cy="36" r="10" fill="none" stroke="{INK}" stroke-width="3"/>\n' +
     white_glyph('M48 30 V10 M40 18 L48 10 L56 18', 5), 'Sell: coin with an arrow')
icon('ui/battle/icon_menu', white_glyph('M14 20 H50 M14 32 H50 M14 44 H50', 6), 'Menu: three bars')
icon('ui/battle/icon_menu_hide', white_glyph('M16 40 L32 24 L48 40', 7), 'Menu open: chevron')
icon('ui/battle/icon_produce_unit', P('M12 58 Q12 38 32 38 Q52 38 52 58 Z', '#C9B27A') + C(32, 27, 12, '#E8C9A0') +
     P('M17 25 Q18 8 32 8 Q46 8 47 25 Z', '#5B8FD1') + L('M15 25 H49', INK, 3.5), 'Soldier head')
icon('ui/battle/icon_produce_camp', P('M6 54 L32 10 L58 54 Z', '#D8C89A') + P('M32 10 L58 54 H32 Z', '#BFAE7C') +
     P('M26 54 L32 38 L38 54 Z', '#5A4A2A') + P('M4 54 H60 V60 H4 Z', '#8C7A4E'), 'Camp: canvas tent on sandbags')
icon('ui/battle/icon_upgrade', P('M32 6 L54 30 H42 V56 H22 V30 H10 Z', '#9BD35A') + L('M22 30 H42', '#7DB63F', 4),
     'Upgrade: green arrow')
icon('ui/battle/icon_lock', P('M18 28 V20 Q18 8 32 8 Q46 8 46 20 V28', 'none', 6) + P('M12 28 H52 V56 H12 Z', '#C9A23A') +
     C(32, 40, 5, INK, 1) + L('M32 42 V48', INK, 4), 'Padlock')
icon('ui/battle/icon_fold', white_glyph('M24 16 L40 32 L24 48', 7), 'Fold chevron')
icon('ui/battle/icon_skull', P('M12 30 Q12 8 32 8 Q52 8 52 30 Q52 40 44 44 V54 H20 V44 Q12 40 12 30 Z', '#9BC46A') +
     C(24, 30, 6, '#D8261B', 3) + C(40, 30, 6, '#D8261B', 3) + L('M28 48 V54 M36 48 V54', INK, 3), 'Zombie head')
icon('ui/battle/icon_check_box', P('M10 10 H54 V54 H10 Z', '#FFF7DC', 4), 'Check box')
icon('ui/battle/icon_check', white_glyph('M14 32 L27 45 L52 16', 8), 'Check mark')
icon('ui/battle/icon_info', C(32, 32, 24, '#5B8FD1') + L('M32 28 V46', '#FFFFFF', 7) + C(32, 18, 4, '#FFFFFF', 0),
     'Info badge')
icon('ui/battle/badge_new', C(32, 32, 22, '#D8261B') + L('M32 20 V34', '#FFFFFF', 7) + C(32, 43, 3.5, '#FFFFFF', 0),
     'New badge: red dot', 64)
icon('ui/battle/icon_close_x', C(32, 32, 26, '#9C4A3C') + L('M22 22 L42 42 M42 22 L22 42', '#FFFBEA', 7),
     'Close: cross on rust')
icon('ui/battle/icon_clock', C(32, 32, 24, '#FFF7DC') + L('M32 16 V32 L42 38', INK, 5), 'Clock')
icon('ui/battle/icon_exp', P('M32 6 L39 24 L58 24 L43 36 L49 56 L32 44 L15 56 L21 36 L6 24 L25 24 Z', '#F6C945'),
     'Experience star')
icon('ui/battle/icon_kill', P('M12 30 Q12 8 32 8 Q52 8 52 30 Q52 40 44 44 V54 H20 V44 Q12 40 12 30 Z', '#D9DCCB') +
     C(24, 30, 6, INK, 1) + C(40, 30, 6, INK, 1), 'Kills: skull')
icon('ui/battle/icon_arrow_right', P('M8 24 H36 V12 L58 32 L36 52 V40 H8 Z', '#9BD35A'), 'Level arrow')

# Lobby menu icons.
icon('ui/battle/icon_shop', P('M10 24 H54 L50 56 H14 Z', '#F0A23A') + P('M22 24 Q22 8 32 8 Q42 8 42 24', 'none', 4), 'Shop bag')
icon('ui/battle/icon_quest', P('M14 8 H44 L52 16 V56 H14 Z', '#FFF7DC') + L('M22 24 H44 M22 34 H44 M22 44 H36', INK, 3.5), 'Quest scroll')
icon('ui/battle/icon_rank', P('M18 8 H46 V26 Q46 40 32 40 Q18 40 18 26 Z', '#F6C945') + P('M26 40 H38 V48 H26 Z', '#E0A92A') +
     P('M18 48 H46 V56 H18 Z', '#8C7A4E'), 'Trophy')
icon('ui/battle/icon_fund', P('M8 56 H56', 'none', 4) + P('M12 44 H22 V56 H12 Z', '#9BD35A') + P('M27 32 H37 V56 H27 Z', '#9BD35A') +
     P('M42 16 H52 V56 H42 Z', '#9BD35A'), 'Fund: rising bars')
icon('ui/battle/icon_pass', P('M8 18 H56 V28 Q50 32 56 36 V46 H8 V36 Q14 32 8 28 Z', '#8F6BD6') + L('M24 18 V46', '#FFFBEA', 3),
     'Pass ticket: violet')
icon('ui/battle/icon_bank', P('M6 24 L32 8 L58 24 Z', '#D9DCCB') + P('M12 26 H20 V48 H12 Z', '#D9DCCB') + P('M28 26 H36 V48 H28 Z', '#D9DCCB') +
     P('M44 26 H52 V48 H44 Z', '#D9DCCB') + P('M6 50 H58 V58 H6 Z', '#3FC7E0'), 'Bank: columns over gems')
icon('ui/battle/icon_collection', P('M8 12 H30 Q32 12 32 16 V56 Q30 52 8 52 Z', '#5B8FD1') +
     P('M56 12 H34 Q32 12 32 16 V56 Q34 52 56 52 Z', '#4776B3'), 'Collection book')
icon('ui/battle/icon_attendance', P('M8 14 H56 V56 H8 Z', '#FFF7DC') + P('M8 14 H56 V26 H8 Z', '#D8261B') +
     L('M20 8 V18 M44 8 V18', INK, 4), 'Calendar')


# The hold, play and menu icons the HUD's code swaps in by their own names.
for name in ('icon_hold', 'icon_play', 'icon_menu', 'icon_menu_hide'):
    with open(os.path.join(OUT, 'ui/battle', name + '.svg')) as f:
        text = f.read()
    with open(os.path.join(OUT, 'ui', name + '.svg'), 'w') as f:
        f.write(text)
