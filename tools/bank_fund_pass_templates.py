#!/usr/bin/env python3
"""Writes the templates of the gem bank, its keypad, the fund track (window and row) and the daily
pass (assets/prefab/ui/) for the 720x1280 portrait canvas, in the lobby windows' style.

    python3 tools/bank_fund_pass_templates.py          # rewrites the files
    python3 tools/bank_fund_pass_templates.py --check  # exit 1 when a committed file differs
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lobby_templates import (BUTTON, INK, INK_SOFT, OUT, close_corner, hang_fitted, header, image, label,  # noqa: E402
                             node, pill, rect, top)

ORANGE = "#B8481F"
WHITE = "#FFFFFF"
FILES = {}


def bottom(x, y, size):
    return rect(anchor_min=[0.5, 0], anchor_max=[0.5, 0], pivot=[0.5, 0], pos=[x, y], size=size)


def caption(size=30, color=WHITE):
    return node("t", rect(fill=True, pos=[0, 3], size=[-20, -14]), [label(size, color, bold=True, wrap=False)])


def plain_window(name, panel_h, children, panel_y=0):
    """A dimmed full-screen window with its panel "layout" and a round close button of its own."""
    tree = node(name, rect(fill=True), [image(color=[0.07, 0.08, 0.05, 0.62], raycast=True),
                                        {"type": "Animator", "default_state": "show", "unscaled_time": True, "states": {
                                            "show": {"tweens": [
                                                {"property": "scale", "target": "layout", "from": [0.92, 0.92],
                                                 "to": [1, 1], "duration": 0.18, "ease": "out_back"}]}}}],
                active=False, children=[
                    node("layout", rect(size=[690, panel_h], pos=[0, panel_y]),
                         [image("ui/panel_window"), {"type": "CanvasGroup"}], children)])
    corner = close_corner("btn_close")
    corner["rect"]["pos"] = [310, panel_h / 2 + panel_y - 34]
    corner["rect"]["anchor_min"] = corner["rect"]["anchor_max"] = [0.5, 0.5]
    tree["children"].append(corner)
    return tree


def emit(name, tree):
    hang_fitted(tree)
    FILES[name] = json.dumps(tree, indent=1, ensure_ascii=False, separators=(",", ":")) + "\n"


# --- gem bank --------------------------------------------------------------------------------

def bar(name, r, fill_sprite="ui/bar_fill"):
    """A filled progress bar: a trough and the fill image named `name` over it."""
    return [node(name + "_back", r, [image("ui/bar_back")]),
            node(name, dict(r, size=[r["size"][0] - 8, r["size"][1] - 8]),
                 [image(fill_sprite, fill_amount=0, fill_method="horizontal")])]


def term_card(day):
    btn_r = bottom(0, 18, [270, 100])
    return node("day_" + str(day), rect(size=[318, 400], pos=[-165 if day in (1, 5) else 165, 0]),
                [image("ui/bank/card_term")], [
        node("icon", top(-18, [70, 70]), [image("ui/bank/icon_vault", preserve=True)]),
        node("t_title", top(-92, [296, 40]), [label(26, INK, bold=True, wrap=False)]),
        node("t_returnRate", top(-134, [296, 72]), [label(48, ORANGE, bold=True, wrap=False)]),
        node("t_desc", top(-206, [284, 64]), [label(20, INK_SOFT)]),
        node("deposit", top(-136, [284, 64]), [image("ui/bank/chip_amount")], [
            node("icon", rect(anchor_min=[0, 0.5], anchor_max=[0, 0.5], pivot=[0, 0.5], pos=[18, 0], size=[44, 44]),
                 [image("ui/icon_gem_large", preserve=True)]),
            node("t_amount", rect(anchor_min=[0, 0], anchor_max=[1, 1], pivot=[0, 0.5], pos=[70, 0], size=[-86, 0]),
                 [label(34, INK, "middle_left", bold=True, wrap=False)])]),
        node("btn_deposit", btn_r, [image("ui/btn_green", raycast=True), BUTTON],
             [node("layout", rect(fill=True), None, [caption(30)])]),
        node("btn_leftTime", btn_r, [image("ui/btn_blue", raycast=True), BUTTON], [
            node("layout", rect(fill=True), None, [
                node("t", rect(anchor_min=[0, 0.5], anchor_max=[1, 1], pos=[0, -2], size=[-20, -6]),
                     [label(26, WHITE, bold=True, wrap=False)]),
                *bar("progress_bar", bottom(0, 18, [220, 24]))])]),
        node("btn_reward", btn_r, [image("ui/btn_orange", raycast=True), BUTTON], [
            node("layout", rect(fill=True), None, [node("reward", rect(fill=True), None, [caption(32)])])]),
        node("dis", rect(fill=True), [image("ui/bank/card_dis", raycast=True)], [
            node("mark", rect(anchor_min=[1, 1], anchor_max=[1, 1], pivot=[1, 1], pos=[-14, -14], size=[64, 64]),
                 [image("ui/icon_lock", preserve=True)])]),
    ])


def info_row(name, y):
    return node(name, top(y, [620, 58]), [image("ui/bank/row_info")], [
        node("t_title", rect(anchor_min=[0, 0], anchor_max=[0.55, 1], pivot=[0, 0.5], pos=[22, 0], size=[-22, 0]),
             [label(24, INK_SOFT, "middle_left", bold=True, wrap=False)]),
        node("t_value" if name in ("days", "return_rate") else "value",
             rect(anchor_min=[0.55, 0], anchor_max=[1, 1], pivot=[1, 0.5], pos=[-22, 0], size=[-22, 0]),
             [label(28, INK, "middle_right", bold=True, wrap=False)] if name in ("days", "return_rate") else None,
             None if name in ("days", "return_rate") else
             [node("t", rect(fill=True), [label(28, INK, "middle_right", bold=True, wrap=False)])]),
    ])


def bank():
    rows = node("items", rect(fill=True), None, [
        node("row_0", top(-168, [650, 400]), None, [term_card(1), term_card(3)]),
        node("row_1", top(-584, [650, 400]), None, [term_card(5), term_card(7)]),
    ])
    amount = lambda name, x, with_input: node(name, rect(pos=[x, 40], size=[300, 80]), [image("ui/bank/chip_amount")], [
        node("icon", rect(anchor_min=[0, 0.5], anchor_max=[0, 0.5], pivot=[0, 0.5], pos=[14, 0], size=[50, 50]),
             [image("ui/icon_gem_large", preserve=True)]),
        node("t", rect(anchor_min=[0, 0], anchor_max=[1, 1], pivot=[0, 0.5], pos=[72, 0],
                       size=[-160 if with_input else -86, 0]),
             [label(40, INK, "middle_left", bold=True, wrap=False)])])
    info = node("info", top(0, [650, 210]), None, [
        node("t_desc_deposit", rect(pos=[-160, 94], size=[300, 36]), [label(24, INK_SOFT, bold=True, wrap=False)]),
        node("t_desc_receive", rect(pos=[160, 94], size=[300, 36]), [label(24, INK_SOFT, bold=True, wrap=False)]),
        amount("deposit", -160, True),
        amount("receive", 160, False),
        node("btn_input", rect(pos=[-52, 40], size=[80, 72]), [image("ui/btn_round_grey", raycast=True), BUTTON],
             [node("icon", rect(size=[46, 46]), [image("ui/bank/icon_keypad", preserve=True)])]),
        node("arrow", rect(pos=[0, 40], size=[22, 40]), [image("ui/bank/icon_arrow_small", preserve=True)]),
    ])
    slider = node("slider", rect(size=[400, 64]), [image(color=[0, 0, 0, 0], raycast=True),
                                                   {"type": "Slider", "min": 100, "max": 2000, "value": 100,
                                                    "whole_numbers": True, "fill_rect": "track/fill",
                                                    "handle_rect": "track/handle"}], [
        node("track", rect(anchor_min=[0, 0.5], anchor_max=[1, 0.5], size=[-40, 24]), [image("ui/bank/slider_track")], [
            node("fill", rect(anchor_min=[0, 0], anchor_max=[0, 1], size=[0, 0]), [image("ui/bank/slider_fill")]),
            node("handle", rect(anchor_min=[0, 0.5], anchor_max=[0, 0.5], size=[60, 60]),
                 [image("ui/bank/slider_handle", preserve=True)])])])
    hold = lambda name, icon, x: node(name, rect(pos=[x, 0], size=[100, 100]),
                                      [image("ui/btn_round", raycast=True), BUTTON],
                                      [node("icon", rect(pos=[0, 2], size=[54, 54]), [image(icon, preserve=True)])])
    control = node("control", top(-220, [650, 120]), None, [
        hold("btn_decrease", "ui/bank/icon_minus", -270), slider, hold("btn_increase", "ui/icon_plus", 270)])
    left_time = node("leftTime", top(-500, [650, 300]), [image("ui/bank/row_info")], [
        node("icon", top(-22, [72, 72]), [image("ui/icon_clock", preserve=True)]),
        node("time", top(-100, [620, 120]), None, [
            node("t_desc", top(0, [600, 40]), [label(26, INK_SOFT, bold=True, wrap=False)]),
            node("t", top(-44, [600, 70]), [label(52, ORANGE, bold=True, wrap=False)])]),
        node("progress", top(-236, [560, 40]), None, [
            node("bg", rect(fill=True), [image("ui/bar_back")], [
                node("bar", rect(fill=True, size=[-10, -10]), [image("ui/bar_fill", fill_amount=0,
                                                                     fill_method="horizontal")])])]),
    ])
    detail = node("detail", rect(fill=True), None, [
        node("t_title", top(-168, [600, 50]), [label(34, INK, bold=True, wrap=False)]),
        info_row("days", -230), info_row("return_rate", -294),
        info_row("min", -358), info_row("max", -422),
        info_row("deposit", -358), info_row("receive", -422),
        node("setting", top(-500, [650, 360]), None, [info, control]),
        left_time,
    ])
    slot = lambda name, x, sprite, w=210: pill(name, bottom(x, 28, [w, 100]), sprite, 28)
    btns = node("btns", rect(fill=True), None, [
        slot("btn_close", 0, "ui/btn_grey", 280),
        slot("btn_back", -225, "ui/btn_grey"),
        slot("btn_gem", 0, "ui/btn_blue"),
        slot("btn_confirm_deposit", 225, "ui/btn_green"),
        slot("btn_cancel_deposit", 225, "ui/btn_orange"),
    ])
    children = header() + [
        rows, detail,
        node("t_noty", rect(anchor_min=[0, 0], anchor_max=[1, 0], pivot=[0.5, 0], pos=[0, 144], size=[-60, 44]),
             [label(22, INK_SOFT)]),
        btns,
    ]
    emit("bank", plain_window("bank", 1180, children, panel_y=-10))


def icon_pill(name, r, sprite, icon):
    return node(name, r, [image(sprite, raycast=True), BUTTON],
                [node("icon", rect(pos=[0, 3], size=[52, 52]), [image(icon, preserve=True)])])


def keypad():
    keys = []
    order = ["1", "2", "3", "4", "5", "6", "7", "8", "9", "del", "0"]
    for i, k in enumerate(order):
        col, row = i % 3, i // 3
        kids = ([node("icon", rect(size=[56, 56]), [image("ui/bank/icon_del", preserve=True)])] if k == "del"
                else [node("t", rect(fill=True, pos=[0, 3]), [label(44, INK, bold=True, wrap=False, text=k)])])
        keys.append(node(k, rect(pos=[(col - 1) * 170, 150 - row * 110], size=[160, 100]),
                         [image("ui/bank/key", raycast=True), BUTTON], kids))
    children = [
        node("t_desc", top(-40, [560, 70]), [label(26, INK_SOFT)]),
        node("num", top(-118, [480, 100]), [image("ui/bank/chip_amount")], [
            node("icon", rect(anchor_min=[0, 0.5], anchor_max=[0, 0.5], pivot=[0, 0.5], pos=[20, 0], size=[60, 60]),
                 [image("ui/icon_gem_large", preserve=True)]),
            node("t", rect(fill=True, pos=[30, 0], size=[-100, 0]), [label(56, INK, bold=True, wrap=False)])]),
        node("keys", rect(pos=[0, -60], size=[520, 440]), None, keys),
        node("btns", rect(fill=True), None, [
            icon_pill("btn_close", bottom(-150, 28, [260, 100]), "ui/btn_grey", "ui/icon_close"),
            icon_pill("btn_submit", bottom(150, 28, [260, 100]), "ui/btn_green", "ui/icon_ok"),
        ]),
    ]
    tree = plain_window("keypad", 900, children)
    emit("keypad", tree)


# --- fund track ------------------------------------------------------------------------------

ROW_W = 210
LANE_Y = {"round": -10, "fund": -84, "free": -254, "require": -424}


def reward(name, icon, y):
    return node(name, top(y, [180, 64]), None, [
        node("icon", rect(anchor_min=[0, 0.5], anchor_max=[0, 0.5], pivot=[0, 0.5], pos=[8, 0], size=[52, 52]),
             [image(icon, preserve=True)]),
        node("t", rect(anchor_min=[0, 0], anchor_max=[1, 1], pivot=[0, 0.5], pos=[64, 0], size=[-70, 0]),
             [label(30, INK, "middle_left", bold=True, wrap=False)])])


def lane(name, y, kids):
    return node(name, top(y, [ROW_W - 10, 160]), [image("ui/fund/lane_" + name)], kids + [
        node("dis", rect(fill=True), [image("ui/fund/lane_dis")]),
        node("complete", rect(fill=True), [image("ui/fund/lane_dis")],
             [node("icon", rect(size=[84, 84]), [image("ui/stamp_done", preserve=True)])]),
    ])


def fund_item():
    return node("item", rect(size=[ROW_W, 600]), None, [
        node("round", top(LANE_Y["round"], [ROW_W - 10, 64]), [image("ui/fund/round_tag")],
             [node("t", rect(fill=True, pos=[0, 2]), [label(30, WHITE, bold=True, wrap=False)])]),
        lane("pay", LANE_Y["fund"], [reward("reward_gem", "ui/icon_gem_large", -22),
                                     reward("reward_idea", "ui/icon_idea_large", -86)]),
        lane("free", LANE_Y["free"], [reward("reward_gem", "ui/icon_gem_large", -48)]),
        node("usage", top(LANE_Y["require"], [ROW_W - 10, 150]), None, [
            node("t", top(-6, [ROW_W - 10, 40]), [label(24, INK, bold=True, wrap=False)]),
            node("btn_get", top(-30, [180, 96]), [image("ui/btn_orange", raycast=True), BUTTON], [
                caption(28),
                node("complete", rect(fill=True), [image("ui/btn_done_tall")],
                     [node("icon", rect(size=[56, 56]), [image("ui/icon_ok", preserve=True)])])])]),
    ])


def fund():
    emit("fund_item", fund_item())
    captions = node("label", rect(anchor_min=[0, 0], anchor_max=[0, 1], pivot=[0, 0.5], pos=[0, 0], size=[150, 0]), None, [
        node(name, top(y, [144, {"round": 64, "require": 150}.get(name, 160)]),
             [image("ui/fund/caption")], [node("t", rect(fill=True, size=[-12, -8]), [label(22, WHITE, bold=True)])])
        for name, y in LANE_Y.items()])
    content = node("content", rect(anchor_min=[0, 0], anchor_max=[0, 1], pivot=[0, 0.5], size=[0, 0]), [
        {"type": "HorizontalLayoutGroup", "spacing": 12, "padding": {"left": 0, "right": 6, "top": 0, "bottom": 0},
         "child_alignment": "upper_left", "control_child_width": False, "control_child_height": False,
         "child_force_expand_width": False, "child_force_expand_height": False},
        {"type": "ContentSizeFitter", "horizontal_fit": "preferred"}], [dict(fund_item(), active=False)])
    scroll = node("scrollView", rect(anchor_min=[0, 0.5], anchor_max=[1, 0.5], pos=[0, -40], size=[-30, 600]),
                  [image(color=[0, 0, 0, 0], raycast=True),
                   {"type": "ScrollRect", "horizontal": True, "vertical": False, "content": "viewport/content"}], [
        captions,
        node("viewport", rect(anchor_min=[0, 0], anchor_max=[1, 1], pivot=[0, 0.5], pos=[156, 0], size=[-156, 0]),
             [{"type": "Mask"}, image(color=[1, 1, 1, 0.01], raycast=True)], [content]),
    ])
    children = header() + [
        node("icon", top(-172, [64, 64]), [image("ui/battle/icon_fund", preserve=True)]),
        scroll,
        close_corner("btn_close"),
    ]
    tree = node("fund", rect(fill=True), [image(color=[0.07, 0.08, 0.05, 0.62], raycast=True),
                                          {"type": "Animator", "default_state": "show", "unscaled_time": True, "states": {
                                              "show": {"tweens": [
                                                  {"property": "scale", "target": "layout", "from": [0.9, 0.9], "to": [1, 1],
                                                   "duration": 0.2, "ease": "out_back"},
                                                  {"property": "alpha", "target": "layout", "from": 0, "to": 1,
                                                   "duration": 0.14}]},
                                              "hide": {"tweens": [
                                                  {"property": "alpha", "target": "layout", "from": 1, "to": 0,
                                                   "duration": 0.18}]}}}],
                active=False, children=[node("layout", rect(size=[690, 1000]), [image("ui/panel_window"),
                                                                                {"type": "CanvasGroup"}], children)])
    emit("fund", tree)


# --- daily pass ------------------------------------------------------------------------------

def pass_lane(name, x, rewards):
    return node(name, rect(pos=[x, 0], size=[300, 470]), [image("ui/pass/lane_" + name)], [
        node("t_title", top(-20, [270, 50]), [label(32, WHITE, bold=True, wrap=False)]),
        *rewards,
        node("btn_get", bottom(0, 20, [240, 100]), [image("ui/btn_green" if name == "free" else "ui/btn_orange",
                                                          raycast=True), BUTTON], [
            caption(30),
            node("complete", rect(fill=True), [image("ui/btn_done_tall")],
                 [node("icon", rect(size=[56, 56]), [image("ui/icon_ok", preserve=True)])])]),
    ])


def pass_reward(name, icon, y):
    return node(name, top(y, [240, 90]), [image("ui/slot_reward")], [
        node("icon", rect(anchor_min=[0, 0.5], anchor_max=[0, 0.5], pivot=[0, 0.5], pos=[14, 0], size=[66, 66]),
             [image(icon, preserve=True)]),
        node("t", rect(anchor_min=[0, 0], anchor_max=[1, 1], pivot=[0, 0.5], pos=[90, 0], size=[-100, 0]),
             [label(38, INK, "middle_left", bold=True, wrap=False)])])


def daily_pass():
    info = node("info", rect(pos=[0, -40], size=[650, 470]), None, [
        pass_lane("free", -162, [pass_reward("reward_gem", "ui/icon_gem_large", -110)]),
        pass_lane("pay", 162, [pass_reward("reward_gem", "ui/icon_gem_large", -96),
                               pass_reward("reward_ticket", "ui/icon_timeTicket_large", -196)]),
    ])
    children = [
        node("icon", top(-24, [110, 110]), [image("ui/battle/icon_pass", preserve=True)]),
        node("t_desc", top(-138, [600, 70]), [label(23, INK_SOFT)]),
        info,
        node("btns", rect(fill=True), None, [pill("btn_close", bottom(0, 28, [280, 100]), "ui/btn_grey")]),
    ]
    emit("dialog_pass", plain_window("dialog_pass", 860, children))


def main():
    bank()
    keypad()
    fund()
    daily_pass()
    check = "--check" in sys.argv
    stale = []
    for name, text in sorted(FILES.items()):
        path = os.path.join(OUT, name + ".json")
        old = open(path).read() if os.path.exists(path) else None
        if old == text:
            continue
        if check:
            stale.append(name)
            continue
        with open(path, "w") as f:
            f.write(text)
    if stale:
        print("out of date:", " ".join(stale))
        sys.exit(1)


if __name__ == "__main__":
    main()
