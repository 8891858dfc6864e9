#!/usr/bin/env python3
"""Writes the ranking window's templates (assets/prefab/ui/rank.json and rank_item.json) for the
720x1280 portrait canvas, in the lobby windows' style.

    python3 tools/online_templates.py          # rewrites the files
    python3 tools/online_templates.py --check  # exit 1 when a committed file differs
"""
import importlib.util
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, ".."))
OUT = os.path.join(ROOT, "assets", "prefab", "ui")

_gen_spec = importlib.util.spec_from_file_location("gen_output", os.path.join(os.path.dirname(os.path.abspath(__file__)), "gen_output.py"))
gen_output = importlib.util.module_from_spec(_gen_spec)
_gen_spec.loader.exec_module(gen_output)

_spec = importlib.util.spec_from_file_location("lobby_templates", os.path.join(HERE, "lobby_templates.py"))
lt = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(lt)
node, rect, label, image, top, top_stretch, BUTTON = lt.node, lt.rect, lt.label, lt.image, lt.top, lt.top_stretch, lt.BUTTON
INK, INK_SOFT = lt.INK, lt.INK_SOFT

# The nickname field takes this many characters (Rank_nickname::kMaxLength).
NICK_LIMIT = 12
ROW_H = 104


def left(x, y, size, pivot=(0, 0.5)):
    """A rect hung from the parent's left middle."""
    return rect(anchor_min=[0, 0.5], anchor_max=[0, 0.5], pivot=list(pivot), pos=[x, y], size=size)


def right(x, y, size):
    return rect(anchor_min=[1, 0.5], anchor_max=[1, 0.5], pivot=[1, 0.5], pos=[x, y], size=size)


def rank_item():
    return node("item", rect(size=[640, ROW_H]), [image("ui/row_rank")], [
        node("selector", rect(fill=True), [image("ui/row_rank_self")], active=False),
        node("rank", left(10, 0, [92, 80]), None, [
            node("t", rect(fill=True), [label(34, INK, bold=True, wrap=False)])]),
        node("name", rect(anchor_min=[0, 0], anchor_max=[1, 1], pivot=[0, 0.5], pos=[104, 0], size=[-290, 0]), None, [
            node("icon", left(0, 0, [80, 80]), [image("icon/leader/0", preserve=True)]),
            node("t_name", rect(anchor_min=[0, 0.5], anchor_max=[1, 0.5], pivot=[0, 0], pos=[92, -2], size=[-140, 44]),
                 [label(28, INK, "middle_left", bold=True, wrap=False, text="")]),
            node("icon_country", rect(anchor_min=[1, 0.5], anchor_max=[1, 0.5], pivot=[1, 0], pos=[0, 2], size=[44, 32]),
                 [image("icon/flag/US", preserve=True)], active=False),
            node("t_desc", rect(anchor_min=[0, 0.5], anchor_max=[1, 0.5], pivot=[0, 1], pos=[92, -2], size=[-92, 36]),
                 [label(21, INK_SOFT, "middle_left", wrap=False)]),
        ]),
        node("score", right(-16, 0, [170, 84]), None, [
            node("t", rect(anchor_min=[0, 0.5], anchor_max=[1, 0.5], pivot=[0.5, 0], pos=[0, -6], size=[0, 44]),
                 [label(32, "#8A3B12", "middle_right", bold=True, wrap=False)]),
            node("t_label", rect(anchor_min=[0, 0.5], anchor_max=[1, 0.5], pivot=[0.5, 1], pos=[0, -6], size=[0, 28]),
                 [label(19, INK_SOFT, "middle_right", wrap=False)]),
        ]),
    ])


def nickname_field():
    return node("nickname", top(-200, [470, 76]),
                [image("ui/field_input", raycast=True),
                 {"type": "InputField", "character_limit": NICK_LIMIT, "text_label": "Text", "placeholder": "Placeholder"}], [
        node("icon", left(14, 0, [44, 44]), [image("ui/icon_edit", preserve=True)]),
        node("Placeholder", rect(fill=True, pos=[26, 0], size=[-96, -12]),
             [label(28, "#7A7058", "middle_left", wrap=False, text="")]),
        node("Text", rect(fill=True, pos=[26, 0], size=[-96, -12]),
             [label(28, INK, "middle_left", bold=True, wrap=False, text="")]),
    ])


def rank_window():
    scroll = lt.scroll("scrollView", rect(anchor_min=[0, 0], anchor_max=[1, 1], pivot=[0.5, 0.5], pos=[0, -102], size=[-30, -600]),
                       content_children=[{"include": "prefab/ui/rank_item", "name": "item", "active": False}], content_components=lt.vlist(8, 6))
    children = [
        node("t_title", top(-28, [520, 64]), [label(42, INK, bold=True, wrap=False)]),
        node("t_noty", top(-94, [620, 40]), [label(22, INK_SOFT)]),
        nickname_field(),
        node("me", top(-140 - 150, [640, 96]), [image("ui/row_rank_self")], [
            node("icon", left(20, 0, [60, 60]), [image("ui/icon_trophy", preserve=True)]),
        ]),
        node("t_rank", top(-140 - 150, [240, 96], x=-150), [label(40, "#8A3B12", "middle_center", bold=True, wrap=False)]),
        node("t_score", top(-140 - 150, [330, 96], x=140), [label(30, INK, "middle_right", bold=True, wrap=False)]),
        node("well", rect(anchor_min=[0, 0], anchor_max=[1, 1], pivot=[0.5, 0.5], pos=[0, -102], size=[-20, -590]),
             [image("ui/list_well")]),
        scroll,
        node("t_empty", rect(pos=[0, -60], size=[600, 80]), [label(28, INK_SOFT)], active=False),
        node("t_desc", rect(anchor_min=[0.5, 0], anchor_max=[0.5, 0], pivot=[0.5, 0], pos=[0, 148], size=[600, 40]),
             [label(24, INK_SOFT, wrap=False)]),
    ] + lt.bottom_close(30)
    return lt.window("rank", 1180, children, panel_y=-20)


def main():
    files = {}
    for name, tree in {"rank": rank_window(), "rank_item": rank_item()}.items():
        lt.hang_fitted(tree)
        files[os.path.join(OUT, name + ".json")] = json.dumps(tree, indent=1, ensure_ascii=False,
                                                              separators=(",", ":")) + "\n"
    return gen_output.write_or_check(files, ROOT)

if __name__ == "__main__":
    sys.exit(main())
