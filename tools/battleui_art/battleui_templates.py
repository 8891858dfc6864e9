#!/usr/bin/env python3
"""Writes the battle HUD's and battle windows' UI templates (prefab/ui/*.json) for the 720x1280
portrait canvas. Run from the repository root: python3 tools/battleui_art/battleui_templates.py
"""
import json
import os

OUT = os.path.join(os.path.dirname(__file__), '..', '..', 'assets', 'prefab', 'ui')
CREAM = '#FFF4E0'
INK = '#2E3320'
GOLD = '#FFD24A'


def R(amin, amax, pivot, pos, size):
    return {'anchor_min': amin, 'anchor_max': amax, 'pivot': pivot, 'pos': pos, 'size': size}


def at(ax, ay, pos, size, pivot=None):
    return R([ax, ay], [ax, ay], pivot or [ax, ay], pos, size)


def center(pos, size):
    return at(0.5, 0.5, pos, size)


FILL = {'fill': True}


def N(name, rect=None, comps=None, children=None, active=True, tag=None):
    n = {'name': name}
    if not active:
        n['active'] = False
    if tag:
        n['tag'] = tag
    if rect is not None:
        n['rect'] = rect
    if comps:
        n['components'] = comps
    if children:
        n['children'] = children
    return n


def img(sprite=None, color=None, ray=False, **kw):
    c = {'type': 'Image'}
    if sprite:
        c['sprite'] = sprite
    if color:
        c['color'] = color
    if not ray:
        c['raycast_target'] = False
    c.update(kw)
    return c


def lab(size=28, color=CREAM, align='middle_center', bold=False, text=None, wrap=False, **kw):
    c = {'type': 'Label', 'size': size, 'color': color, 'alignment': align, 'wrap': wrap, 'raycast_target': False}
    if bold:
        c['bold'] = True
    if text is not None:
        c['text'] = text
    c.update(kw)
    return c


BTN = {'type': 'Button'}


def window_anim(target='layout'):
    return {'type': 'Animator', 'default_state': '', 'unscaled_time': True, 'states': {
        'show': {'tweens': [
            {'property': 'scale', 'target': target, 'from': [0.9, 0.9], 'to': [1, 1], 'duration': 0.2, 'ease': 'out_back'},
            {'property': 'alpha', 'target': target, 'from': 0, 'to': 1, 'duration': 0.12}]},
        'hide': {'tweens': [
            {'property': 'scale', 'target': target, 'from': [1, 1], 'to': [0.92, 0.92], 'duration': 0.18, 'ease': 'in_quad'},
            {'property': 'alpha', 'target': target, 'from': 1, 'to': 0, 'duration': 0.18}]}}}


def save(name, tree):
    with open(os.path.join(OUT, name + '.json'), 'w') as f:
        json.dump(tree, f, indent=1, ensure_ascii=False)
        f.write('\n')


# ---- HUD ------------------------------------------------------------------------------------
def chip(name, icon, x, tag=None, extra=None):
    kids = [N('icon', at(0, 0.5, [6, 0], [52, 52], [0, 0.5]), [img(icon, preserve_aspect=True)]),
            N('t', R([0, 0], [1, 1], [0.5, 0.5], [28, 2], [-64, 0]), [lab(30, '#FFFFFF', 'middle_center', True)])]
    if extra:
        kids += extra
    return N(name, at(0, 0.5, [x, -4], [156, 60], [0, 0.5]), [img('ui/battle/chip')], kids, tag=tag)


coin_bar = [N('progress', at(0.5, 0, [26, 2], [96, 10], [0.5, 0]), [img('ui/battle/coin_trough')],
              [N('bar', FILL, [img('ui/battle/coin_fill', fill_method='horizontal', fill_amount=0)])])]

resource = N('resource', R([0, 1], [1, 1], [0.5, 1], [0, 0], [0, 112]), [img('ui/battle/hud_topbar', ray=True)], [
    chip('gem', 'ui/icon_gem_large', 10, tag='hud_gem'),
    chip('coin', 'ui/battle/icon_coin', 174, tag='hud_coin', extra=coin_bar),
    chip('population', 'ui/battle/icon_population', 338),
    chip('diamond', 'ui/icon_diamond_large', 174, tag='hud_diamond'),
    chip('idea', 'ui/icon_idea_large', 338, tag='hud_idea'),
    chip('timeTicket', 'ui/icon_timeTicket_large', 502),
    N('btn_setting', at(1, 0.5, [-10, -4], [84, 84], [1, 0.5]), [img('ui/battle/btn_round_small', ray=True), BTN],
      [N('icon', center([0, 1], [52, 52]), [img('ui/battle/icon_setting', preserve_aspect=True)])]),
], tag='resourcebar')

menu_items = ['btn_shop:icon_shop', 'btn_quest:icon_quest', 'btn_rank:icon_rank', 'btn_fund:icon_fund',
              'btn_pass:icon_pass', 'btn_bank:icon_bank', 'btn_collection:icon_collection',
              'btn_attendance:icon_attendance']
menu_kids = []
for i, item in enumerate(menu_items):
    name, icon = item.split(':')
    kids = [N('icon', center([0, 2], [56, 56]), [img('ui/battle/' + icon, preserve_aspect=True)])]
    if name == 'btn_rank':
        kids.append(N('textbox', at(0.5, 1, [0, 8], [150, 56], [0.5, 0]), [img('ui/battle/chip')],
                      [N('t', FILL, [lab(22)])], active=False))
    if name == 'btn_attendance':
        kids.append(N('t', at(0.5, 0, [0, 4], [80, 34], [0.5, 0]), [lab(22, '#FFFFFF', bold=True)]))
        kids.append(N('badgeNew', at(1, 1, [6, 6], [36, 36], [1, 1]), [img('ui/battle/badge_new')], active=False))
    if name in ('btn_quest', 'btn_fund', 'btn_pass', 'btn_bank'):
        kids.append(N('badgeNew', at(1, 1, [6, 6], [36, 36], [1, 1]), [img('ui/battle/badge_new')], active=False))
    menu_kids.append(N(name, at(0, 0, [10 + i * 88, 18], [84, 84], [0, 0]),
                       [img('ui/battle/menu_btn', ray=True), BTN], kids))
menu_kids.append(N('btn_nextday', at(1, 1, [0, 0], [10, 10], [1, 1]), [BTN], active=False))
menu_kids.append(N('btn_5m', at(1, 1, [0, 0], [10, 10], [1, 1]), [BTN], active=False))
menu = N('menu', FILL, None, menu_kids)


def round_btn(name, icon, x, y, size=116, badge=False):
    kids = [N('icon', center([0, 2], [int(size * 0.55), int(size * 0.55)]), [img(icon, preserve_aspect=True)])]
    return N(name, at(0.5, 0, [x, y], [size, size], [0.5, 0]), [img('ui/battle/btn_round' if size > 90 else 'ui/battle/btn_round_small', ray=True), BTN], kids)


def card_btn(name, icon, x, sprite, extra=None):
    kids = [N('icon', at(0.5, 1, [0, -10], [70, 70], [0.5, 1]), [img(icon, preserve_aspect=True)]),
            N('t', R([0, 0], [1, 0], [0.5, 0], [0, 11], [-16, 46]), [lab(27, '#FFFFFF', bold=True)]),
            N('badgeNew', at(1, 1, [8, 10], [44, 44], [1, 1]), [img('ui/battle/badge_new')], active=False)]
    if extra:
        kids += extra
    return N(name, at(0.5, 0, [x, 18], [220, 136], [0.5, 0]), [img(sprite, ray=True), BTN], kids)


speed_items = []
for i, t in enumerate(['0.75x', '1x', '1.25x', '1.5x', '2x']):
    speed_items.append(N(f'item_{i}', at(0, 0.5, [i * 104, 0], [96, 56], [0, 0.5]), [img('ui/battle/speed_btn', ray=True), BTN], [
        N('selector', FILL, [img('ui/battle/speed_selected')], active=False),
        N('t', FILL, [lab(24, '#FFFFFF', bold=True, text=t)])]))
speed_items.append(N('t_time', FILL, [lab(24)], active=False))

option_rows = []
for i, (name, icon) in enumerate([('backhome', None), ('selection', None), ('touchToMove', 'ui/battle/icon_play')]):
    kids = [N('iconCheck', at(0, 0.5, [16, 0], [64, 64], [0, 0.5]), [img('ui/battle/icon_check_box')],
              [N('selector', FILL, [img('ui/battle/icon_check')], active=False)]),
            N('t', R([0, 0], [1, 1], [0, 0.5], [96, 0], [-110, 0]), [lab(26, '#FFFFFF', 'middle_left', wrap=True)])]
    if icon:
        kids.append(N('icon', at(0, 0.5, [100, 0], [48, 48], [0, 0.5]), [img('ui/battle/icon_produce_unit', preserve_aspect=True)]))
        kids.append(N('arrow', at(0, 0.5, [156, 0], [40, 40], [0, 0.5]), [img('ui/battle/icon_arrow_right', preserve_aspect=True)]))
        kids.append(N('pin', at(0, 0.5, [204, 0], [48, 48], [0, 0.5]), [img('ui/battle/icon_backHome', color=[0.62, 0.83, 0.35, 1], preserve_aspect=True)]))
    option_rows.append(N(name, R([0, 1], [1, 1], [0.5, 1], [0, -20 - i * 92], [-32, 84]), [img(color=[0, 0, 0, 0.0001], ray=True), BTN], kids))

battle = N('battle', FILL, None, [
    N('bar_bg', R([0, 0], [1, 0], [0.5, 0], [0, -8], [16, 318]), [img('ui/battle/bottombar', ray=True)]),
    N('progress_wave', at(0.5, 1, [0, -122], [690, 84], [0.5, 1]), None, [
        N('icon', at(0, 0.5, [0, 0], [76, 76], [0, 0.5]), [img('ui/battle/icon_skull', preserve_aspect=True)]),
        N('t_level', at(0, 0.5, [0, -20], [76, 46], [0, 0.5]), [lab(30, '#FFFFFF', bold=True)]),
        N('layout', R([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]), None, [
            N('bg', at(0, 0.5, [84, 0], [380, 48], [0, 0.5]), [img('ui/battle/progress_bg')]),
            N('bar', at(0, 0.5, [84, 0], [380, 48], [0, 0.5]), [img('ui/battle/progress_fill', fill_method='horizontal', fill_amount=0)]),
            N('btn_nextWave', at(1, 0.5, [0, 0], [210, 80], [1, 0.5]), [img('ui/battle/next_wave', ray=True), BTN], [
                N('t', R([0, 1], [1, 1], [0.5, 1], [0, -6], [-16, 32]), [lab(22, '#FFFFFF', bold=True)]),
                N('price', R([0, 0], [1, 0], [0.5, 0], [0, 8], [-16, 36]), None, [
                    N('icon', at(0.5, 0.5, [-30, 0], [32, 32]), [img('ui/icon_gem_large', preserve_aspect=True)]),
                    N('t', at(0.5, 0.5, [24, 0], [80, 36]), [lab(28, '#FFFFFF', 'middle_left', True)])])],
              active=False)])]),
    N('time', at(0.5, 1, [-252, -218], [512, 56], [0, 1]), None, [
        N('times', FILL, None, speed_items),
        N('btn_ad', FILL, [BTN], active=False)]),
    round_btn('btn_selectAll', 'ui/battle/icon_selectAll', -276, 176),
    round_btn('btn_holdAll', 'ui/icon_hold', -144, 176),
    round_btn('btn_backHome', 'ui/battle/icon_backHome', -12, 176),
    round_btn('btn_sell', 'ui/battle/icon_sell', 120, 176),
    round_btn('btn_option', 'ui/battle/icon_menu', 280, 192, size=84),
    card_btn('btn_produce_unit', 'ui/battle/icon_produce_unit', -232, 'ui/battle/card_orange'),
    card_btn('btn_produce_camp', 'ui/battle/icon_produce_camp', 0, 'ui/battle/card_orange'),
    card_btn('btn_upgrade', 'ui/battle/icon_upgrade', 232, 'ui/battle/card_blue',
             extra=[N('pos_limitY', at(0.5, 1, [0, 150], [10, 10]))]),
    N('option', at(1, 0, [-14, 300], [460, 300], [1, 0]), [img('ui/battle/option_panel', ray=True)], option_rows, active=False),
])

hud = N('hud', FILL, None, [battle, menu, resource, N('pos_limitY', at(0.5, 1, [0, -280], [10, 10]))], active=False)
save('hud', hud)

hud_ingame_fx = N('fxDmg', FILL, [img('ui/battle/fx_dmg', color=[1, 1, 1, 0]),
                                  {'type': 'Animator', 'default_state': '', 'states': {'hit': {'tweens': [
                                      {'property': 'alpha', 'from': 1, 'to': 0, 'duration': 0.45, 'ease': 'out_quad'}]}}}])
save('hud_fxDmg', hud_ingame_fx)

# ---- production windows --------------------------------------------------------------------
def item():
    kids = [
        N('sprite', at(0.5, 1, [0, -10], [176, 136], [0.5, 1]), [img('ui/battle/item_slot', ray=True), BTN], [
            N('bg', FILL, [img(color=[1, 1, 1, 0])]),
            N('icon', center([0, 0], [118, 118]), [img('icon/unit/499', preserve_aspect=True)]),
            N('info', at(1, 1, [-4, -4], [40, 40], [1, 1]), [img('ui/battle/icon_info')]),
            N('lock', FILL, [img(color=[0.1, 0.1, 0.08, 0.45])],
              [N('icon', center([0, 0], [64, 64]), [img('ui/battle/icon_lock', preserve_aspect=True)])], active=False)]),
        # A long name takes two lines between the picture and the price.
        N('name', at(0.5, 1, [0, -147], [200, 50], [0.5, 1]), None, [N('t_name', FILL, [lab(17, INK, bold=True, wrap=True)])]),
        N('population', at(0, 1, [20, -16], [84, 34], [0, 1]), [img('ui/battle/chip')], [
            N('icon_pop', at(0, 0.5, [2, 0], [30, 30], [0, 0.5]), [img('ui/battle/icon_population', preserve_aspect=True)]),
            N('t', R([0, 0], [1, 1], [0.5, 0.5], [14, 1], [-30, 0]), [lab(22, '#FFFFFF', 'middle_center', True)]),
            # A camp's coin bonus: a second chip under the first, so a long name keeps the row.
            N('coin', at(0, 1, [0, -38], [84, 34], [0, 1]), [img('ui/battle/chip')], [
                N('icon', at(0, 0.5, [4, 0], [26, 26], [0, 0.5]), [img('ui/battle/icon_coin', preserve_aspect=True)]),
                N('t', R([0, 0], [1, 1], [0.5, 0.5], [14, 1], [-30, 0]), [lab(22, '#FFFFFF', 'middle_center', True)])],
              active=False)]),
        N('price', at(0.5, 0, [0, 12], [176, 60], [0.5, 0]), [img('ui/battle/price_pill')], [
            N('icon', at(0, 0.5, [14, 0], [38, 38], [0, 0.5]), [img('ui/battle/icon_coin', preserve_aspect=True)]),
            N('icon_ad', at(0, 0.5, [14, 0], [38, 38], [0, 0.5]), [img('ui/battle/icon_play', preserve_aspect=True)], active=False),
            N('t', R([0, 0], [1, 1], [0.5, 0.5], [18, 2], [-50, 0]), [lab(22, '#FFFFFF', bold=True)])]),
    ]
    return N('item', at(0, 1, [0, 0], [204, 268], [0, 1]), [img('ui/battle/item_card', ray=True), BTN], kids)


# Soldiers and camps share the card; a camp shows its coin chip.
save('produce_item', item())


def produce_window(key, kind, fold_name):
    grid = {'type': 'GridLayoutGroup', 'cell_size': [204, 268], 'spacing': [14, 16], 'constraint': 'fixed_column_count',
            'constraint_count': 3, 'child_alignment': 'upper_center'}
    fit = {'type': 'ContentSizeFitter', 'vertical_fit': 'preferred'}
    # The sections are placed by the window's code as its items come and go.
    section = N(kind, R([0, 1], [1, 1], [0.5, 1], [0, 0], [0, 360]), None, [
        N('items', R([0, 1], [1, 1], [0.5, 1], [0, 0], [0, 284]), [grid]),
        N(fold_name, at(0.5, 1, [0, -292], [300, 64], [0.5, 1]), [img('ui/btn_grey', ray=True), BTN], [
            N('icon', center([0, 0], [44, 44]), [img('ui/battle/icon_fold', preserve_aspect=True)])]),
        N('item', at(0, 1, [0, 0], [204, 268]), None, active=False)])
    locked = N(kind + '_locked', R([0, 1], [1, 1], [0.5, 1], [0, -372], [0, 284]), [grid], active=False)
    content = N('content', R([0, 1], [1, 1], [0.5, 1], [0, 0], [0, 360]), None, [section, locked])
    layout = N('layout', R([0.5, 0], [0.5, 0], [0.5, 0], [0, 140], [690, 980]), [img('ui/battle/window', ray=True), {'type': 'CanvasGroup'}], [
        N('head', at(0.5, 1, [0, 30], [560, 96], [0.5, 1]), [img('ui/battle/window_head')]),
        N('t_title', at(0.5, 1, [0, 30], [520, 90], [0.5, 1]), [lab(40, '#FFFFFF', bold=True)]),
        # Two lines of hint, then the list.
        N('t_desc', R([0, 1], [1, 1], [0.5, 1], [0, -72], [-60, 74]), [lab(24, INK, wrap=True)]),
        N('scrollView', R([0, 0], [1, 1], [0.5, 0.5], [0, -10], [-40, -284]), [{'type': 'ScrollRect', 'horizontal': False}], [
            N('viewport', FILL, [{'type': 'Mask'}, img(color=[1, 1, 1, 0.01], ray=True)], [content])]),
        N('btn_close', at(0.5, 0, [0, 22], [300, 92], [0.5, 0]), [img('ui/btn_grey', ray=True), BTN]),
        N('close', at(0.5, 0, [0, 22], [300, 92], [0.5, 0]), None, [N('t', FILL, [lab(32, '#FFFFFF', bold=True)])]),
    ])
    return N(key, FILL, [img(color=[0.07, 0.08, 0.05, 0.55], ray=True), window_anim()], [layout], active=False)


save('produce_unit', produce_window('produce_unit', 'unit', 'btn_fold_unit'))
save('produce_camp', produce_window('produce_camp', 'base', 'btn_fold_base'))

# ---- upgrade window ------------------------------------------------------------------------
upgrade_row = N('item', at(0, 1, [0, 0], [630, 132]), [img('ui/battle/upgrade_row', ray=True), BTN], [
    N('sprite', at(0, 0.5, [14, 0], [104, 104], [0, 0.5]), None, [N('icon', FILL, [img('icon/upgrade_item/0', preserve_aspect=True)])]),
    N('name', R([0, 1], [1, 1], [0, 1], [130, -14], [-330, 44]), None, [N('t_name', FILL, [lab(28, INK, 'middle_left', True)])]),
    N('stat', R([0, 0], [1, 0], [0, 0], [130, 16], [-330, 50]), None, [
        N('t_before', at(0, 0.5, [0, 0], [120, 50], [0, 0.5]), [lab(30, INK, 'middle_center', True)]),
        N('>', at(0, 0.5, [124, 0], [40, 36], [0, 0.5]), [img('ui/battle/icon_arrow_right', preserve_aspect=True)]),
        N('t_after', at(0, 0.5, [170, 0], [120, 50], [0, 0.5]), [lab(30, '#3E7A1E', 'middle_center', True)])]),
    N('price', at(1, 0.5, [-14, 0], [176, 60], [1, 0.5]), [img('ui/battle/price_pill')], [
        N('icon', at(0, 0.5, [14, 0], [38, 38], [0, 0.5]), [img('ui/battle/icon_coin', preserve_aspect=True)]),
        N('t', R([0, 0], [1, 1], [0.5, 0.5], [18, 2], [-50, 0]), [lab(28, '#FFFFFF', bold=True)])])])
save('upgrade_item', upgrade_row)

up_content = N('content', R([0, 1], [1, 1], [0.5, 1], [0, 0], [0, 0]),
               [{'type': 'VerticalLayoutGroup', 'spacing': 12, 'child_alignment': 'upper_center', 'padding': {'left': 0, 'right': 0, 'top': 4, 'bottom': 8}},
                {'type': 'ContentSizeFitter', 'vertical_fit': 'preferred'}],
               [N('item', at(0, 1, [0, 0], [630, 132]), None, active=False)])
upgrade = N('upgrade', FILL, [img(color=[0.07, 0.08, 0.05, 0.55], ray=True), window_anim()], [
    N('layout', R([0.5, 0], [0.5, 0], [0.5, 0], [0, 140], [690, 980]), [img('ui/battle/window', ray=True), {'type': 'CanvasGroup'}], [
        N('head', at(0.5, 1, [0, 30], [560, 96], [0.5, 1]), [img('ui/battle/window_head')]),
        N('t_title', at(0.5, 1, [0, 30], [520, 90], [0.5, 1]), [lab(40, '#FFFFFF', bold=True)]),
        # Two lines of hint, then the list.
        N('t_desc', R([0, 1], [1, 1], [0.5, 1], [0, -72], [-60, 74]), [lab(24, INK, wrap=True)]),
        N('scrollView', R([0, 0], [1, 1], [0.5, 0.5], [0, -10], [-40, -284]), [{'type': 'ScrollRect', 'horizontal': False}], [
            N('viewport', FILL, [{'type': 'Mask'}, img(color=[1, 1, 1, 0.01], ray=True)], [up_content])]),
        N('btn_close', at(0.5, 0, [0, 22], [300, 92], [0.5, 0]), [img('ui/btn_grey', ray=True), BTN]),
        N('close', at(0.5, 0, [0, 22], [300, 92], [0.5, 0]), None, [N('t', FILL, [lab(32, '#FFFFFF', bold=True)])]),
    ])], active=False)
save('upgrade', upgrade)

# ---- result window -------------------------------------------------------------------------
def banner(name, sprite):
    return N(name, at(0.5, 1, [0, 40], [580, 150], [0.5, 1]), [img(sprite)],
             [N('t', R([0, 0], [1, 1], [0.5, 0.5], [0, 4], [-40, -20]), [lab(56, '#FFFFFF', bold=True)])], active=False)


def info_row(name, icon, y, value_names):
    kids = [N('icon', at(0, 0.5, [16, 0], [52, 52], [0, 0.5]), [img(icon, preserve_aspect=True)]),
            # Two lines for a long caption, clear of the values in the row's right half.
            N('t_title', R([0, 0], [0.5, 1], [0, 0.5], [80, 0], [-96, -8]), [lab(22, INK, 'middle_left', True, wrap=True)])]
    kids += value_names
    return N(name, at(0.5, 1, [0, y], [560, 84], [0.5, 1]), [img('ui/battle/result_row')], kids)


val = lambda name: N(name, R([0.5, 0], [1, 1], [1, 0.5], [-20, 0], [-20, 0]), [lab(34, INK, 'middle_right', True)])
resource_vals = [
    N('icon_gold', at(0.5, 0.5, [10, 0], [40, 40]), [img('ui/battle/icon_coin', preserve_aspect=True)]),
    N('t_goldValue', at(0.5, 0.5, [86, 0], [100, 50]), [lab(32, INK, 'middle_left', True)]),
    N('icon_gem', at(1, 0.5, [-120, 0], [40, 40]), [img('ui/icon_gem_large', preserve_aspect=True)]),
    N('t_gemValue', at(1, 0.5, [-18, 0], [80, 50], [1, 0.5]), [lab(32, INK, 'middle_right', True)])]
clear_vals = [N('icon_gem', at(1, 0.5, [-120, 0], [40, 40]), [img('ui/icon_gem_large', preserve_aspect=True)]),
              N('t_gemValue', at(1, 0.5, [-18, 0], [80, 50], [1, 0.5]), [lab(32, '#2BA3BE', 'middle_right', True)])]
result = N('result', FILL, [img(color=[0.05, 0.06, 0.04, 0.7], ray=True), window_anim()], [
    N('layout', center([0, -10], [640, 1000]), [img('ui/battle/result_panel', ray=True), {'type': 'CanvasGroup'}], [
        banner('title_clear', 'ui/battle/banner_clear'),
        banner('title_fail', 'ui/battle/banner_fail'),
        banner('title_newRecord', 'ui/battle/banner_record'),
        N('t_desc', at(0.5, 1, [0, -120], [560, 40]), [lab(26, INK)]),
        N('t_wave', at(0.5, 1, [40, -140], [300, 130], [0.5, 1]), [lab(88, '#9C4A3C', 'middle_left', True)], [
            N('t_wave_desc', at(0, 0.5, [-20, 0], [220, 60], [1, 0.5]), [lab(40, INK, 'middle_right', True)])]),
        N('info', FILL, None, [
            # The clear bonus row comes last: a battle lost hides it without leaving a gap.
            info_row('resource', 'ui/battle/icon_coin', -280, resource_vals),
            info_row('kill', 'ui/battle/icon_kill', -376, [val('t_value')]),
            info_row('playtime', 'ui/battle/icon_clock', -472, [val('t_value')]),
            info_row('exp', 'ui/battle/icon_exp', -568, [val('t_value')]),
            info_row('resource_clear', 'ui/icon_gem_large', -664, clear_vals),
            N('btn_close', at(0.5, 0, [0, 40], [320, 100], [0.5, 0]), [img('ui/btn_green', ray=True), BTN]),
            N('close', at(0.5, 0, [0, 40], [320, 100], [0.5, 0]), None, [N('t', FILL, [lab(36, '#FFFFFF', bold=True)])])]),
        N('btns', FILL, None, [
            # Between the close button and the last row, clear of both.
            N('btn_moreGem', at(0.5, 0, [0, 148], [440, 96], [0.5, 0]), [img('ui/btn_orange', ray=True), BTN], [
                N('icon', at(0, 0.5, [24, 0], [56, 56], [0, 0.5]), [img('ui/battle/icon_play', preserve_aspect=True)], active=False),
                N('gem', at(0, 0.5, [30, 0], [52, 52], [0, 0.5]), [img('ui/icon_gem_large', preserve_aspect=True)]),
                N('t', R([0, 0], [1, 1], [0.5, 0.5], [26, 2], [-100, -16]), [lab(24, '#FFFFFF', bold=True, wrap=True)])], active=False)])])], active=False)
save('result', result)

# ---- unit info -----------------------------------------------------------------------------
stats = ['hp', 'ap', 'dp', 'ap_speed', 'move_speed', 'sight', 'splash', 'knockback']
rows = []
for i, s in enumerate(stats):
    rows.append(N(s, at(0.5, 1, [0, -262 - i * 66], [540, 62], [0.5, 1]), [img('ui/battle/stat_row')], [
        N('t_title', R([0, 0], [0.6, 1], [0, 0.5], [24, 0], [-24, 0]), [lab(28, INK, 'middle_left')]),
        N('t_value', R([0.6, 0], [1, 1], [1, 0.5], [-24, 0], [-24, 0]), [lab(30, INK, 'middle_right', True)])]))
info = N('dialog_unitInfo', FILL, [img(color=[0.05, 0.06, 0.04, 0.65], ray=True)], [
    N('layout', center([0, 0], [620, 980]), [img('ui/battle/info_panel', ray=True)], [
        N('icon', at(0.5, 1, [0, -28], [168, 150], [0.5, 1]), [img('ui/battle/item_slot')],
          [N('sprite', center([0, 0], [130, 130]), [img('icon/unit/499', preserve_aspect=True)])]),
        N('t_name', at(0.5, 1, [0, -186], [560, 60], [0.5, 1]), [lab(40, INK, bold=True)]),
        *rows,
        N('desc', at(0.5, 1, [0, -794], [540, 60], [0.5, 1]), None, [N('t_title', FILL, [lab(24, '#9C4A3C', wrap=True)])], active=False),
        N('btns', R([0, 0], [1, 0], [0.5, 0], [0, 26], [0, 100]), None, [
            N('btn_close', center([0, 0], [300, 96]), [img('ui/btn_grey', ray=True), BTN], [N('t', FILL, [lab(32, '#FFFFFF', bold=True)])])])])],
    active=False)
save('dialog_unitInfo', info)

# ---- wave banner ---------------------------------------------------------------------------
# Drawn over the battlefield at each wave's start; taps pass through it to the battle.
wave = N('wave', FILL, [{'type': 'Animator', 'default_state': '', 'states': {
    'show': {'tweens': [
        {'property': 'scale', 'target': 'layout', 'from': [0.6, 0.6], 'to': [1, 1], 'duration': 0.25, 'ease': 'out_back'},
        {'property': 'alpha', 'target': 'layout', 'from': 0, 'to': 1, 'duration': 0.2},
        {'property': 'alpha', 'target': 'layout', 'from': 1, 'to': 0, 'duration': 0.35, 'delay': 1.6}]}}}], [
    N('layout', center([0, 250], [600, 190]), [{'type': 'CanvasGroup', 'blocks_raycasts': False}], [
        N('panel', FILL, [img('ui/battle/wave_banner')], [
            N('t_title', at(0.5, 1, [0, -22], [540, 84], [0.5, 1]), [lab(64, '#FFFFFF', bold=True)]),
            N('t_desc', at(0.5, 0, [0, 30], [540, 48], [0.5, 0]), [lab(28, CREAM)])])])], active=False)
save('wave', wave)

# ---- stage-start fade ----------------------------------------------------------------------
# The battle is built behind it; it takes the taps meant for the lobby until the battle begins.
black = N('black', FILL, [img(color=[0.03, 0.035, 0.025, 1], ray=True), {'type': 'CanvasGroup'},
                          {'type': 'Animator', 'default_state': '', 'states': {
                              'fade': {'tweens': [
                                  {'property': 'alpha', 'from': 0, 'to': 1, 'duration': 0.3},
                                  {'property': 'alpha', 'from': 1, 'to': 0, 'duration': 0.6, 'delay': 1.7}]}}}],
          active=False)
save('black', black)
