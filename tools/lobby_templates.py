#!/usr/bin/env python3
"""Writes the lobby's window templates (assets/prefab/ui/) for the 720x1280 portrait canvas.

The collection book gets one entry per soldier and camp of the unit table, the maps list one button
per map; the other windows are fixed layouts. Run from the repository root after a table change:
    python3 tools/lobby_templates.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(ROOT, "assets", "prefab", "ui")
STRS = os.path.join(ROOT, "assets", "tables", "8390_strs.json")

INK = "#2E3320"       # body text on parchment
INK_SOFT = "#5B5138"
CREAM = "#FFF4E0"
DIM = [0.07, 0.08, 0.05, 0.62]
MAX_REQUIRE = 8


def rect(**kw):
    r = {}
    for k in ("anchor_min", "anchor_max", "pivot", "pos", "size"):
        if k in kw:
            r[k] = kw[k]
    if kw.get("fill"):
        r["fill"] = True
    return r


def top(pos_y, size, x=0):
    """A rect hung from the parent's top centre."""
    return rect(anchor_min=[0.5, 1], anchor_max=[0.5, 1], pivot=[0.5, 1], pos=[x, pos_y], size=size)


def top_stretch(pos_y, height, inset=0):
    return rect(anchor_min=[0, 1], anchor_max=[1, 1], pivot=[0.5, 1], pos=[0, pos_y], size=[-inset, height])


def node(name, r=None, components=None, children=None, active=True):
    n = {"name": name}
    if not active:
        n["active"] = False
    if r is not None:
        n["rect"] = r
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def label(size, color=INK, align="middle_center", bold=False, wrap=True, text=None):
    c = {"type": "Label", "size": size, "color": color, "alignment": align, "wrap": wrap, "raycast_target": False}
    if bold:
        c["bold"] = True
    if text is not None:
        c["text"] = text
    return c


def image(sprite=None, color=None, raycast=False, preserve=False, **extra):
    c = {"type": "Image"}
    if sprite:
        c["sprite"] = sprite
    if color is not None:
        c["color"] = color
    if not raycast:
        c["raycast_target"] = False
    if preserve:
        c["preserve_aspect"] = True
    c.update(extra)
    return c


BUTTON = {"type": "Button"}


def window_animator(target="layout"):
    return {"type": "Animator", "default_state": "show", "unscaled_time": True, "states": {
        "show": {"tweens": [
            {"property": "scale", "target": target, "from": [0.9, 0.9], "to": [1, 1], "duration": 0.2, "ease": "out_back"},
            {"property": "alpha", "target": target, "from": 0, "to": 1, "duration": 0.14}]},
        "hide": {"tweens": [
            {"property": "alpha", "target": target, "from": 1, "to": 0, "duration": 0.18}]}}}


def pill(name, r, sprite="ui/btn_green", caption_size=30, children=None):
    kids = [node("t", rect(fill=True, pos=[0, 3], size=[-20, -14]), [label(caption_size, "#FFFFFF", bold=True, wrap=False)])]
    return node(name, r, [image(sprite, raycast=True), BUTTON], kids + (children or []))


def close_corner(name="btn_close"):
    """The round close button in the panel's top right corner, a thumb's size."""
    return node(name, rect(anchor_min=[1, 1], anchor_max=[1, 1], pivot=[0.5, 0.5], pos=[-34, -34], size=[92, 92]),
                [image("ui/btn_round_red", raycast=True), BUTTON],
                [node("icon", rect(pos=[0, 2], size=[50, 50]), [image("ui/icon_close", preserve=True)])])


def bottom_close(y=28):
    """The close pill at the panel's foot with its caption node "close/t" drawn over it."""
    return [
        pill("btn_close", rect(anchor_min=[0.5, 0], anchor_max=[0.5, 0], pivot=[0.5, 0], pos=[0, y], size=[280, 100]),
             "ui/btn_grey"),
        node("close", rect(anchor_min=[0.5, 0], anchor_max=[0.5, 0], pivot=[0.5, 0], pos=[0, y], size=[280, 100]),
             None, [node("t", rect(fill=True, pos=[0, 3], size=[-20, -14]), [label(32, "#FFFFFF", bold=True, wrap=False)])]),
    ]


def window(name, panel_h, children, panel_w=690, panel_y=0, dim=True):
    comps = [image(color=DIM, raycast=True)] if dim else []
    comps.append(window_animator())
    return node(name, rect(fill=True), comps, active=False, children=[
        node("layout", rect(size=[panel_w, panel_h], pos=[0, panel_y]),
             [image("ui/panel_window"), {"type": "CanvasGroup"}], children)])


def scroll(name, r, content_children=None, content_components=None, content_name="content", contents=None):
    """A vertical scroll view "name/viewport/<content>"; `contents` gives several content nodes."""
    if contents is None:
        contents = [node(content_name, top_stretch(0, 0), content_components, content_children)]
    return node(name, r, [image(color=[0, 0, 0, 0], raycast=True), {"type": "ScrollRect", "horizontal": False,
                                                                      "content": "viewport/" + contents[0]["name"]}],
                [node("viewport", rect(fill=True), [{"type": "Mask"}, image(color=[1, 1, 1, 0.01], raycast=True)], contents)])


def vlist(spacing=12, pad=10):
    return [{"type": "VerticalLayoutGroup", "spacing": spacing, "padding": {"left": pad, "right": pad, "top": pad, "bottom": pad},
             "child_alignment": "upper_center", "control_child_width": False, "control_child_height": False,
             "child_force_expand_width": False, "child_force_expand_height": False},
            {"type": "ContentSizeFitter", "vertical_fit": "preferred"}]


def grid(cell, columns, spacing=(12, 12), pad=10):
    return [{"type": "GridLayoutGroup", "cell_size": list(cell), "spacing": list(spacing), "constraint": "fixed_column_count",
             "constraint_count": columns, "child_alignment": "upper_center",
             "padding": {"left": pad, "right": pad, "top": pad, "bottom": pad}},
            {"type": "ContentSizeFitter", "vertical_fit": "preferred"}]


def header(title_y=-34, desc_y=-98):
    return [
        node("t_title", top(title_y + 2, [520, 64]), [label(42, INK, bold=True, wrap=False)]),
        node("t_desc", top(desc_y, [600, 72]), [label(24, INK_SOFT)]),
    ]


def hang_fitted(n):
    """Nodes that size themselves to their children hang from their top edge, so growing never
    pushes them above the place their parent's layout gave them."""
    if any(c.get("type") == "ContentSizeFitter" for c in n.get("components", [])):
        r = n.setdefault("rect", {})
        if not r.get("fill") and r.get("anchor_min", [0.5, 0.5])[0] == r.get("anchor_max", [0.5, 0.5])[0]:
            r["anchor_min"] = [0.5, 1]
            r["anchor_max"] = [0.5, 1]
        r["pivot"] = [0.5, 1]
    for c in n.get("children", []):
        hang_fitted(c)


def write(name, tree):
    hang_fitted(tree)
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, name + ".json"), "w") as f:
        json.dump(tree, f, indent=1, ensure_ascii=False, separators=(",", ":"))
        f.write("\n")


# --- collection book -------------------------------------------------------------------------

def collection_entry(uid):
    req = [node("t", rect(anchor_min=[0, 1], anchor_max=[0, 1], pivot=[0, 1], pos=[0, 0], size=[330, 30]),
                [label(20, INK_SOFT, "middle_left", bold=True, wrap=False)])]
    for i in range(MAX_REQUIRE):
        col, row = i % 2, i // 2
        req.append(node(str(i), rect(anchor_min=[0, 1], anchor_max=[0, 1], pivot=[0, 1],
                                     pos=[col * 168, -32 - row * 30], size=[164, 28]),
                        [label(13, INK, "middle_left", wrap=False)]))
    return node(str(uid), rect(size=[650, 196]), [image("ui/card_entry"), {"type": "identifier_collectionItem"}], [
        node("icon", rect(anchor_min=[0, 0.5], anchor_max=[0, 0.5], pivot=[0, 0.5], pos=[18, 0], size=[160, 160]),
             [image("ui/slot_icon")],
             [node("sprite", rect(fill=True, size=[-16, -16]), [image("icon/unit/" + str(uid), preserve=True)])]),
        node("lock", rect(anchor_min=[0, 0.5], anchor_max=[0, 0.5], pivot=[0, 0.5], pos=[18, 0], size=[160, 160]),
             [image(color=[0.12, 0.1, 0.08, 0.45])],
             [node("mark", rect(size=[64, 64]), [image("ui/icon_lock", preserve=True)])]),
        node("require", rect(anchor_min=[0, 1], anchor_max=[0, 1], pivot=[0, 1], pos=[196, -18], size=[336, 160]), None, req),
        node("btn_get", rect(anchor_min=[1, 0.5], anchor_max=[1, 0.5], pivot=[1, 0.5], pos=[-16, 0], size=[112, 132]),
             [image("ui/btn_orange_tall", raycast=True), BUTTON], [
                 node("reward", rect(fill=True), None, [
                     node("icon", rect(pos=[0, 20], size=[54, 54]), [image("ui/icon_gem_large", preserve=True)]),
                     node("t", rect(pos=[0, -28], size=[100, 46]), [label(30, "#FFFFFF", bold=True, wrap=False)])]),
                 node("complete", rect(fill=True), [image("ui/btn_done_tall")], [
                     node("icon", rect(pos=[0, 4], size=[64, 64]), [image("ui/icon_ok", preserve=True)])]),
                 node("t", rect(fill=True), [label(22, "#FFFFFF", bold=True)], active=False)]),
    ])


def entry_ref(uid):
    return {"include": "prefab/ui/collection_entry", "name": str(uid),
            "override": [{"path": "icon/sprite", "type": "Image", "sprite": "icon/unit/" + str(uid)}]}


def collection(strs):
    write("collection_entry", collection_entry(499))
    soldiers = [r["id"] for r in strs["unit"] if r.get("use") and r.get("category") == "unit"]
    camps = [r["id"] for r in strs["unit"] if r.get("use") and r.get("category") == "base"]
    contents = [
        node("content_soldier", top_stretch(0, 0), vlist(12, 10), [entry_ref(i) for i in soldiers]),
        node("content_camp", top_stretch(0, 0), vlist(12, 10), [entry_ref(i) for i in camps]),
    ]
    tab = lambda name, x: node(name, top(-164, [300, 88], x), [image("ui/tab", raycast=True), BUTTON], [
        node("selector", rect(fill=True), [image("ui/tab_on")]),
        node("t", rect(fill=True, pos=[0, 2], size=[-16, -12]), [label(30, "#FFFFFF", bold=True, wrap=False)])])
    children = [
        node("label", top(-26, [520, 62]), None, [node("t_title", rect(fill=True), [label(42, INK, bold=True, wrap=False)])]),
        # Two lines of subtitle above the tabs.
        node("t_desc", top(-88, [600, 72]), [label(24, INK_SOFT)]),
        node("tap", top_stretch(0, 0), None, [tab("btn_soldier", -152), tab("btn_camp", 152)]),
        node("progress", top(-258, [610, 26]), [image("ui/bar_back")],
             [node("bar", rect(fill=True, size=[-8, -8]), [image("ui/bar_fill", fill_amount=0)])]),
        scroll("scrollview", rect(anchor_min=[0, 0], anchor_max=[1, 1], pos=[0, -62], size=[-24, -460]), contents=contents),
        node("btns", rect(anchor_min=[0, 0], anchor_max=[1, 0], pivot=[0.5, 0], pos=[0, 26], size=[0, 100]), None,
             [pill("btn_close", top(0, [280, 100]), "ui/btn_grey")]),
    ]
    tree = node("dialog_collection", rect(fill=True), [image(color=DIM, raycast=True)], [
        node("layout", rect(size=[690, 1180], pos=[0, -10]), [image("ui/panel_window")], children),
        node("btn_close", rect(anchor_min=[1, 1], anchor_max=[1, 1], pivot=[0.5, 0.5], pos=[-50, -70], size=[92, 92]),
             [image("ui/btn_round_red", raycast=True), BUTTON],
             [node("icon", rect(pos=[0, 2], size=[50, 50]), [image("ui/icon_close", preserve=True)])]),
    ])
    # The back key does not close the book, and it is shown as a plain layout.
    tree["active"] = False
    write("dialog_collection", tree)


# --- maps list and card ----------------------------------------------------------------------

def map_button(mid):
    return node(str(mid), rect(size=[316, 290]), [image("ui/card_map", raycast=True), BUTTON], [
        node("sprite", top(-14, [288, 190]), [image("ui/slot_icon")], [
            node("icon", rect(fill=True, size=[-12, -12]), [image("icon/map/" + str(mid))]),
            node("cleared", rect(anchor_min=[1, 1], anchor_max=[1, 1], pivot=[1, 1], pos=[-4, -4], size=[120, 56]),
                 [image("ui/badge_clear")]),
            node("lock", rect(fill=True, size=[-12, -12]), [image(color=[0.12, 0.1, 0.08, 0.55])],
                 [node("mark", rect(size=[80, 80]), [image("ui/icon_lock", preserve=True)])]),
        ]),
        node("name", rect(anchor_min=[0, 0], anchor_max=[1, 0], pivot=[0.5, 0], pos=[0, 12], size=[-20, 74]), None,
             [node("t_name", rect(fill=True), [label(24, INK, bold=True)])]),
        node("selector", rect(fill=True, size=[14, 14]), [image("ui/selector")]),
    ])


def maps(strs):
    by_cat = {"main": [], "instant": []}
    for r in strs["map"]:
        by_cat["instant" if r.get("category") == "instant" else "main"].append(int(r["id"]))
    listed = set(by_cat["main"]) | set(by_cat["instant"])
    # One button per map of the campaign, 0 to 29, whether or not this table lists it yet.
    by_cat["main"] += [m for m in range(30) if m not in listed]
    write("map_button", map_button(0))
    ref = lambda m: {"include": "prefab/ui/map_button", "name": str(m),
                     "override": [{"path": "sprite/icon", "type": "Image", "sprite": "icon/map/" + str(m)}]}
    groups = [node(cat, rect(size=[660, 0]), grid((316, 290), 2, (14, 14), 8), [ref(m) for m in ids])
              for cat, ids in by_cat.items()]
    content = node("content", top_stretch(0, 0), vlist(16, 6), groups)
    children = header() + [
        scroll("scrollView", rect(anchor_min=[0, 0], anchor_max=[1, 1], pos=[0, 8], size=[-20, -300]), contents=[content]),
        close_corner("btn_x"),
    ] + bottom_close()
    write("lobby_map", window("lobby_map", 1180, children))

    # The card fills the lobby's strip between the research slots and the battle buttons.
    card = node("map", rect(size=[680, 108]), [image("ui/card_map_lobby")], [
        node("mask", rect(anchor_min=[0, 0.5], anchor_max=[0, 0.5], pivot=[0, 0.5], pos=[12, 0], size=[156, 92]),
             [{"type": "Mask"}, image("ui/slot_icon")],
             [node("thumb_map", rect(fill=True, size=[-8, -8]), [image("icon/thumb_map/0")])]),
        node("badge_clear", rect(anchor_min=[0, 0], anchor_max=[0, 0], pivot=[0, 0], pos=[16, 8], size=[92, 42]),
             [image("ui/badge_clear")]),
        node("t_name", rect(anchor_min=[0, 0.5], anchor_max=[0, 0.5], pivot=[0, 0], pos=[182, -4], size=[280, 46]),
             [label(28, INK, "lower_left", bold=True, wrap=False)]),
        node("t_maxWave_label", rect(anchor_min=[0, 0.5], anchor_max=[0, 0.5], pivot=[0, 1], pos=[182, -6], size=[280, 36]),
             [label(22, INK_SOFT, "upper_left", wrap=False)]),
        node("wave", rect(anchor_min=[1, 0.5], anchor_max=[1, 0.5], pivot=[1, 0.5], pos=[-14, 0], size=[200, 100]), None, [
            node("t_present", rect(anchor_min=[0, 0], anchor_max=[0.46, 1], pivot=[1, 0.5]),
                 [label(48, "#B8481F", "middle_right", bold=True, wrap=False)]),
            node("slash", rect(anchor_min=[0.46, 0], anchor_max=[0.56, 1]), [label(44, INK, bold=True, wrap=False, text="/")]),
            node("t_max", rect(anchor_min=[0.56, 0], anchor_max=[1, 1], pivot=[0, 0.5]),
                 [label(40, INK, "middle_left", bold=True, wrap=False)]),
        ]),
    ])
    write("lobby_map_card", card)


# --- leader info ----------------------------------------------------------------------------

STATS = ["research_speed", "extra_resource", "extra_resource_rate", "hp", "hp_regeneration", "ap", "hit_rate", "ap_range",
         "ap_speed", "critical_rate", "critical_damage", "dp", "dp_rate", "splash_range", "move_speed", "sight", "dodge_rate"]


def stat_row(key):
    return node(key, rect(size=[318, 104]), [image("ui/card_stat", raycast=True), BUTTON], [
        node("icon", rect(anchor_min=[0, 0.5], anchor_max=[0, 0.5], pivot=[0, 0.5], pos=[12, 0], size=[80, 80]),
             [image("icon/upgrade_item/0", preserve=True)]),
        # A long name takes two lines above the level.
        node("t", rect(anchor_min=[0, 0], anchor_max=[1, 0], pivot=[0, 0], pos=[100, 46], size=[-112, 56]),
             [label(19, INK, "middle_left", bold=True)]),
        node("t_value", rect(anchor_min=[0, 0], anchor_max=[1, 0], pivot=[0, 0], pos=[100, 6], size=[-112, 42]),
             [label(28, "#B8481F", "middle_left", bold=True, wrap=False)]),
        # The lock is a badge on the stat's icon, so the name and level beside it stay readable.
        node("lock", rect(fill=True), [image("ui/card_stat_lock")],
             [node("mark", rect(anchor_min=[0, 0.5], anchor_max=[0, 0.5], pivot=[0, 0.5], pos=[56, -20], size=[42, 42]),
                   [image("ui/icon_lock", preserve=True)])]),
    ])


def leader_info():
    items = node("items", rect(size=[660, 0]), grid((318, 104), 2, (12, 12), 6), [stat_row(k) for k in STATS])
    content = node("content", top_stretch(0, 0), vlist(0, 0), [items])
    rewards = node("rewards", rect(anchor_min=[0.5, 0], anchor_max=[0.5, 0], pivot=[0.5, 0], pos=[0, 150], size=[620, 110]),
                   [image("ui/card_entry")], [
                       # The caption keeps to the left half (two lines at most), clear of the icons.
                       node("t", rect(anchor_min=[0, 0], anchor_max=[0.47, 1], size=[-24, -8]), [label(22, INK, bold=True)]),
                       node("icon_gem", rect(anchor_min=[0.52, 0.5], anchor_max=[0.52, 0.5], size=[52, 52]), [image("ui/icon_gem_large", preserve=True)]),
                       node("t_gem", rect(anchor_min=[0.57, 0], anchor_max=[0.73, 1], pivot=[0, 0.5]), [label(34, INK, "middle_left", bold=True, wrap=False)]),
                       node("icon_idea", rect(anchor_min=[0.775, 0.5], anchor_max=[0.775, 0.5], size=[52, 52]), [image("ui/icon_idea_large", preserve=True)]),
                       node("t_idea", rect(anchor_min=[0.82, 0], anchor_max=[1, 1], pivot=[0, 0.5], size=[-8, 0]), [label(34, INK, "middle_left", bold=True, wrap=False)]),
                   ])
    tip = node("tip", rect(fill=True), None, [
        node("textbox", rect(size=[420, 230]), [image("ui/tip_box", raycast=True), BUTTON], [
            node("t_title", top_stretch(-14, 40, 30), [label(26, INK, bold=True, wrap=False)]),
            node("t", rect(fill=True, pos=[0, -22], size=[-36, -80]), [label(21, INK_SOFT, "upper_left")]),
        ])])
    children = header() + [
        scroll("scrollView", rect(anchor_min=[0, 0], anchor_max=[1, 1], pos=[0, 100], size=[-20, -560]), contents=[content]),
        node("t_noty", rect(anchor_min=[0, 0], anchor_max=[1, 0], pivot=[0.5, 0], pos=[0, 266], size=[-60, 66]), [label(22, INK_SOFT)]),
        rewards,
        close_corner("btn_x"),
    ] + bottom_close() + [tip]
    write("leaderInfo", window("leaderInfo", 1180, children))


# --- research overview and tree -------------------------------------------------------------

def research_entry():
    """One research card; "layout" holds every part the overview and the tree view address."""
    return node("item", rect(size=[650, 170]), None, [node("layout", rect(fill=True), [image("ui/card_entry")], [
        # The picture stands high enough for its age caption to stay on the card.
        node("sprite", rect(anchor_min=[0, 0.5], anchor_max=[0, 0.5], pivot=[0, 0.5], pos=[20, 14], size=[120, 120]),
             [image(color=[0, 0, 0, 0], raycast=True), BUTTON], [
                 node("bg", rect(fill=True), [image("icon/tech/color_default")]),
                 node("icon", rect(fill=True, size=[-20, -20]), [image("icon/tech/0", preserve=True)],
                      [node("lock", rect(fill=True), [image("ui/icon_lock_round", preserve=True)])]),
                 node("t_age", rect(anchor_min=[0, 0], anchor_max=[1, 0], pivot=[0.5, 1], pos=[0, 6], size=[10, 26]),
                      [label(18, INK_SOFT, bold=True, wrap=False)]),
             ]),
        node("name", rect(anchor_min=[0, 1], anchor_max=[1, 1], pivot=[0, 1], pos=[160, -12], size=[-330, 44]),
             [image(color=[0, 0, 0, 0], raycast=True), BUTTON], [node("t", rect(fill=True), [label(28, INK, "middle_left", bold=True, wrap=False)])]),
        node("effect", rect(anchor_min=[0, 1], anchor_max=[1, 1], pivot=[0, 1], pos=[160, -56], size=[-330, 36]),
             [image(color=[0, 0, 0, 0], raycast=True), BUTTON], [node("t", rect(fill=True), [label(22, "#58822A", "middle_left", wrap=False)])]),
        node("need", rect(anchor_min=[0, 0], anchor_max=[1, 0], pivot=[0, 0], pos=[160, 8], size=[-330, 66]),
             [image(color=[0, 0, 0, 0], raycast=True), BUTTON], [node("t", rect(fill=True), [label(18, INK, "upper_left")])]),
        node("btn_reward", rect(anchor_min=[1, 0.5], anchor_max=[1, 0.5], pivot=[1, 0.5], pos=[-14, 0], size=[150, 120]),
             [image("ui/btn_orange_tall", raycast=True), BUTTON], [
                 node("t", top_stretch(-10, 30, 10), [label(22, "#FFFFFF", bold=True, wrap=False)]),
                 node("icon", rect(pos=[-30, -16], size=[46, 46]), [image("ui/icon_gem", preserve=True)]),
                 node("t_value", rect(pos=[26, -16], size=[80, 44]), [label(28, "#FFFFFF", "middle_left", bold=True, wrap=False)]),
             ]),
        node("completed", rect(anchor_min=[1, 0.5], anchor_max=[1, 0.5], pivot=[1, 0.5], pos=[-30, 0], size=[110, 110]),
             [image("ui/stamp_done", preserve=True)]),
        node("incompleted", rect(anchor_min=[1, 0.5], anchor_max=[1, 0.5], pivot=[1, 0.5], pos=[-14, 0], size=[150, 70]),
             [image("ui/tag_open")], [node("t", rect(fill=True, size=[-10, 0]), [label(18, "#FFFFFF", bold=True)])]),
        node("lock", rect(anchor_min=[1, 0.5], anchor_max=[1, 0.5], pivot=[1, 0.5], pos=[-14, 0], size=[150, 70]),
             [image("ui/tag_locked")], [node("t", rect(fill=True, size=[-10, 0]), [label(20, "#FFFFFF", bold=True)])]),
    ])])


def research_prefabs():
    """The overview's entries and the tree view's neighbours, made one per research at run time."""
    write("research_item", research_entry())
    write("research_tree_node", node("item", rect(size=[300, 96]), [image("ui/btn_tree_node", raycast=True), BUTTON],
                                     [node("t", rect(fill=True, pos=[0, 2], size=[-20, -12]), [label(24, "#FFFFFF", bold=True)])]))


def research_overview():
    def group(name):
        entries = [dict(research_entry(), active=False)] if name == "complete" else []
        return node(name, rect(size=[660, 0]), vlist(10, 0), [
            node("items", rect(size=[660, 0]), vlist(10, 0), [
                node("tap", rect(size=[640, 44]), None,
                     [node("t", rect(fill=True), [label(24, INK_SOFT, "middle_left", bold=True, wrap=False)])]),
            ] + entries)])
    content = node("content", top_stretch(0, 0), vlist(10, 6), [group("complete"), group("unlock"), group("lock")])
    tab = lambda name, x: node(name, top(-166, [196, 88], x), [image("ui/tab", raycast=True), BUTTON], [
        node("color", rect(fill=True), [image("ui/tab_on")]),
        node("t", rect(fill=True, pos=[0, 2], size=[-12, -12]), [label(24, "#FFFFFF", bold=True, wrap=False)])])
    foot = rect(anchor_min=[0.5, 0], anchor_max=[0.5, 0], pivot=[0.5, 0], pos=[-150, 28], size=[280, 100])
    # The subtitle takes two lines in most languages: it gets their height above the tabs, and the
    # list starts below them.
    children = header(title_y=-30, desc_y=-92) + [
        node("tap", rect(fill=True), None, [
            tab("btn_tap_complete", -212), tab("btn_tap_unlock", 0), tab("btn_tap_lock", 212),
            # The tree button stands at the panel's foot, beside the close pill.
            node("btn_tree", foot, [image("ui/btn_orange", raycast=True), BUTTON],
                 [node("icon", rect(pos=[0, 3], size=[70, 70]), [image("ui/icon_tree", preserve=True)])]),
        ]),
        scroll("scrollView", rect(anchor_min=[0, 0], anchor_max=[1, 1], pos=[0, -61], size=[-20, -402]), contents=[content]),
        close_corner("btn_x"),
        pill("btn_close", dict(foot, pos=[150, 28]), "ui/btn_grey"),
        node("close_high", dict(foot, pos=[150, 28]), None,
             [node("t", rect(fill=True, pos=[0, 3], size=[-20, -14]), [label(32, "#FFFFFF", bold=True, wrap=False)])]),
    ]
    write("myResearch", window("myResearch", 1180, children))


def research_tree():
    def neighbours(name, y):
        return node(name, rect(anchor_min=[0, 0.5], anchor_max=[1, 0.5], pos=[0, y], size=[-30, 236]), [image("ui/band")], [
            node("item", rect(size=[300, 96]), [image("ui/btn_tree_node", raycast=True), BUTTON],
                 [node("t", rect(fill=True, pos=[0, 2], size=[-20, -12]), [label(24, "#FFFFFF", bold=True)])]),
            node("viewport", rect(fill=True, size=[-16, -16]), [{"type": "Mask"}, image(color=[1, 1, 1, 0.01])], [
                node("content", rect(fill=True), [{"type": "GridLayoutGroup", "cell_size": [300, 96], "spacing": [14, 14],
                                                   "constraint": "fixed_column_count", "constraint_count": 2,
                                                   "child_alignment": "middle_center"}])]),
        ])
    centre = research_entry()
    centre["rect"] = rect(pos=[0, 0], size=[650, 170])
    layout = centre["children"][0]
    layout["children"] += [
        node("arrow_up", rect(anchor_min=[0.5, 1], anchor_max=[0.5, 1], pivot=[0.5, 0], pos=[0, 6], size=[70, 60]), [image("ui/arrow_up", preserve=True)]),
        node("arrow_down", rect(anchor_min=[0.5, 0], anchor_max=[0.5, 0], pivot=[0.5, 1], pos=[0, -6], size=[70, 60]), [image("ui/arrow_down", preserve=True)]),
    ]
    # The tree view names the arrows as children of the centre entry itself.
    arrows = layout["children"][-2:]
    del layout["children"][-2:]
    centre["children"] += arrows
    for part in layout["children"]:
        if part["name"] in ("btn_reward",):
            part["active"] = False
    item = centre
    children = header() + [
        neighbours("items_up", 250),
        dict(item, name="item"),
        neighbours("items_down", -250),
        close_corner("btn_x"),
    ] + bottom_close()
    write("researchTree", window("researchTree", 1180, children))


# --- speed-up dialog ------------------------------------------------------------------------

def finish_research():
    def time_btn(name, sprite="ui/btn_green"):
        # Placed by the dialog in the order it shows them (two columns from the top of "btns").
        return node(name, rect(anchor_min=[0.5, 1], anchor_max=[0.5, 1], pivot=[0.5, 1], size=[300, 110]),
                    [image(sprite, raycast=True), BUTTON], [
            node("t_desc", top_stretch(-10, 40, 20), [label(28, "#FFFFFF", bold=True, wrap=False)]),
            node("icon", rect(anchor_min=[0.5, 0], anchor_max=[0.5, 0], pivot=[0.5, 0], pos=[-44, 14], size=[40, 40]),
                 [image("ui/icon_timeTicket_large" if "Ticket" in name else "ui/icon_gem_large", preserve=True)]),
            node("t_price", rect(anchor_min=[0.5, 0], anchor_max=[0.5, 0], pivot=[0, 0], pos=[-18, 10], size=[120, 46]),
                 [label(30, "#FFFFFF", "middle_left", bold=True, wrap=False)]),
            node("dis", rect(fill=True), [image("ui/btn_dis", raycast=True)]),
        ])
    btns = node("btns", rect(anchor_min=[0, 0], anchor_max=[1, 0], pivot=[0.5, 0], pos=[0, 34], size=[-40, 420]), None, [
        time_btn("btn_1m"), time_btn("btn_5m"), time_btn("btn_30m"), time_btn("btn_60m"),
        time_btn("btn_timeTicket", "ui/btn_blue"),
        node("btn_ad", rect(size=[300, 110]), [image("ui/btn_grey", raycast=True), BUTTON], active=False),
        node("btn_finish", rect(anchor_min=[0.5, 0], anchor_max=[0.5, 0], pivot=[0.5, 0], pos=[158, 0], size=[300, 130]),
             [image("ui/btn_orange", raycast=True), BUTTON], [
                 node("t_desc", top_stretch(-12, 40, 20), [label(28, "#FFFFFF", bold=True, wrap=False)]),
                 node("icon", rect(anchor_min=[0.5, 0], anchor_max=[0.5, 0], pivot=[0.5, 0], pos=[-50, 18], size=[48, 48]),
                      [image("ui/icon_gem", preserve=True)]),
                 node("t_price", rect(anchor_min=[0.5, 0], anchor_max=[0.5, 0], pivot=[0, 0], pos=[-20, 14], size=[140, 54]),
                      [label(36, "#FFFFFF", "middle_left", bold=True, wrap=False)]),
             ]),
        pill("btn_cancel", rect(anchor_min=[0.5, 0], anchor_max=[0.5, 0], pivot=[0.5, 0], pos=[-158, 10], size=[280, 110]),
             "ui/btn_grey"),
    ])

    def counter(name, sprite, x):
        return node(name, rect(anchor_min=[0.5, 0.5], anchor_max=[0.5, 0.5], pos=[x, 0], size=[150, 56]), [image("ui/counter_back")], [
            node("icon", rect(anchor_min=[0, 0.5], anchor_max=[0, 0.5], pivot=[0, 0.5], pos=[4, 0], size=[46, 46]),
                 [image(sprite, preserve=True)]),
            node("t", rect(anchor_min=[0, 0], anchor_max=[1, 1], pivot=[0, 0.5], pos=[54, 0], size=[-60, 0]),
                 [label(24, "#FFFFFF", "middle_left", bold=True, wrap=False)])])
    resource = node("resource", top_stretch(-40, 70), None, [
        counter("idea", "ui/icon_idea_large", -270), counter("gem", "ui/icon_gem_large", -110),
        counter("diamond", "ui/icon_diamond_large", 50), counter("timeTicket", "ui/icon_timeTicket_large", 210),
        node("btn_setting", rect(anchor_min=[1, 0.5], anchor_max=[1, 0.5], pivot=[1, 0.5], pos=[-4, 0], size=[80, 80]),
             [image("ui/btn_round_grey", raycast=True), BUTTON],
             [node("icon", rect(size=[48, 48]), [image("ui/icon_setting", preserve=True)])]),
    ])
    layout = node("layout", rect(size=[690, 940], pos=[0, -40]), [image("ui/panel_window"), {"type": "CanvasGroup"}], [
        node("t_title", top(-32, [520, 64]), [label(42, INK, bold=True, wrap=False)]),
        node("icon", top(-108, [190, 190]), None, [
            node("bg", rect(fill=True), [image("icon/tech/color_default")]),
            node("sprite", rect(fill=True, size=[-30, -30]), [image("icon/tech/0", preserve=True)])]),
        node("t_remainTime", top(-310, [600, 60]), [label(44, "#B8481F", bold=True, wrap=False)]),
        node("t_desc", top(-372, [600, 48]), [label(24, INK_SOFT)]),
        btns,
    ])
    tree = node("dialog_finishResearch", rect(fill=True), [image(color=DIM, raycast=True), window_animator()], [
        resource, layout,
        node("btn_close", rect(anchor_min=[1, 1], anchor_max=[1, 1], pivot=[0.5, 0.5], pos=[-50, -200], size=[92, 92]),
             [image("ui/btn_round_red", raycast=True), BUTTON],
             [node("icon", rect(pos=[0, 2], size=[50, 50]), [image("ui/icon_close", preserve=True)])]),
    ])
    tree["active"] = False
    write("dialog_finishResearch", tree)


# --- quests and shop ------------------------------------------------------------------------

def quest_item():
    """One quest row; the window copies it once per quest and names each copy by the quest id."""
    right = lambda y, size, pivot=(1, 0.5): rect(anchor_min=[1, 0.5], anchor_max=[1, 0.5], pivot=list(pivot), pos=[-16, y], size=size)
    return node("item", rect(size=[650, 150]), [image("ui/card_quest", raycast=True), BUTTON], [
        node("layout", rect(fill=True), None, [
            node("sprite", rect(anchor_min=[0, 0.5], anchor_max=[0, 0.5], pivot=[0, 0.5], pos=[16, 2], size=[116, 116]), None,
                 [node("icon", rect(fill=True), [image("icon/quest/0", preserve=True)])]),
            node("name", rect(anchor_min=[0, 1], anchor_max=[1, 1], pivot=[0, 1], pos=[146, -16], size=[-326, 76]), None,
                 [node("t", rect(fill=True), [label(24, INK, "middle_left", bold=True)])]),
            node("progress", rect(anchor_min=[0, 0], anchor_max=[1, 0], pivot=[0, 0], pos=[146, 22], size=[-326, 34]),
                 [image("ui/bar_quest_back")], [
                     node("bar", rect(fill=True, size=[-6, -6]), None,
                          [node("fill", rect(fill=True), [image("ui/bar_quest_fill", fill_amount=0)])]),
                     node("t", rect(fill=True, pos=[0, 1]), [label(20, "#FFFFFF", bold=True, wrap=False)])]),
            node("reward", right(32, [150, 48]), None, [
                node("icon", rect(anchor_min=[0, 0.5], anchor_max=[0, 0.5], pivot=[0, 0.5], pos=[8, 0], size=[44, 44]),
                     [image("ui/icon_gem", preserve=True)]),
                node("t", rect(anchor_min=[0, 0], anchor_max=[1, 1], pivot=[0, 0.5], pos=[58, 0], size=[-58, 0]),
                     [label(28, "#B8481F", "middle_left", bold=True, wrap=False)])]),
            # Drawn as a button, but the tap belongs to the whole row.
            node("btn_reward", right(-30, [150, 64]), [image("ui/btn_orange")],
                 [node("t", rect(fill=True, pos=[0, 3], size=[-16, -14]), [label(22, "#FFFFFF", bold=True, wrap=False)])]),
            node("completed", right(-26, [84, 84], (0.5, 0.5)) | {"pos": [-91, -26]}, [image("ui/stamp_done", preserve=True)]),
        ])])


def quest_window():
    write("quest_item", quest_item())
    content = node("content", top_stretch(0, 0), vlist(10, 10), [{"include": "prefab/ui/quest_item", "name": "item"}])
    children = [
        node("t_title", top(-32, [520, 64]), [label(42, INK, bold=True, wrap=False)]),
        scroll("scrollView", rect(anchor_min=[0, 0], anchor_max=[1, 1], pos=[0, 20], size=[-20, -280]), contents=[content]),
    ] + bottom_close()
    write("quest", window("quest", 1180, children))


def shop_item(sid, pricetype):
    price_icon = {"diamond": "ui/icon_diamond", "gem": "ui/icon_gem"}.get(pricetype)
    price = [node("t", rect(anchor_min=[0, 0], anchor_max=[1, 1], pos=[18 if price_icon else 0, 3], size=[-56 if price_icon else -20, -14]),
                  [label(30, "#FFFFFF", bold=True, wrap=False)])]
    if price_icon:
        price.insert(0, node("icon", rect(anchor_min=[0, 0.5], anchor_max=[0, 0.5], pivot=[0, 0.5], pos=[18, 2], size=[42, 42]),
                             [image(price_icon, preserve=True)]))
    pill_rect = rect(anchor_min=[0.5, 0], anchor_max=[0.5, 0], pivot=[0.5, 0], pos=[0, 16], size=[270, 74])
    return node(str(sid), rect(size=[318, 340]), [image("ui/card_shop", raycast=True), BUTTON], [
        node("sprite", top(-16, [136, 136]), None, [node("icon", rect(fill=True), [image("icon/shop/" + str(sid), preserve=True)])]),
        node("name", top_stretch(-152, 40, 12), None, [node("t", rect(fill=True), [label(21, INK, bold=True, wrap=False)])]),
        # Two lines of description between the name and the price.
        node("desc", top_stretch(-192, 56, 24), None, [node("t", rect(fill=True), [label(17, INK_SOFT)])]),
        node("price", pill_rect, [image("ui/btn_green" if pricetype == "ad" else "ui/btn_orange")], price),
        node("time", pill_rect, [image("ui/btn_grey")], [
            node("icon", rect(anchor_min=[0, 0.5], anchor_max=[0, 0.5], pivot=[0, 0.5], pos=[16, 2], size=[40, 40]),
                 [image("ui/icon_clock", preserve=True)]),
            node("t", rect(anchor_min=[0, 0], anchor_max=[1, 1], pos=[18, 3], size=[-56, -14]),
                 [label(26, "#FFFFFF", bold=True, wrap=False)])], active=False),
    ])


def shop_window(strs):
    rows = [r for r in strs["shop"] if r.get("use")]
    # The free gifts lead the list, then the bundles in table order.
    rows = [r for r in rows if r.get("pricetype") == "ad"] + [r for r in rows if r.get("pricetype") != "ad"]
    content = node("content", top_stretch(0, 0), grid((318, 340), 2, (14, 14), 10),
                   [shop_item(r["id"], r.get("pricetype", "")) for r in rows])

    def counter(name, sprite, x):
        return node(name, rect(anchor_min=[0.5, 0.5], anchor_max=[0.5, 0.5], pos=[x, 0], size=[150, 56]), [image("ui/counter_back")], [
            node("icon", rect(anchor_min=[0, 0.5], anchor_max=[0, 0.5], pivot=[0, 0.5], pos=[4, 0], size=[46, 46]),
                 [image(sprite, preserve=True)]),
            node("t", rect(anchor_min=[0, 0], anchor_max=[1, 1], pivot=[0, 0.5], pos=[54, 0], size=[-60, 0]),
                 [label(24, "#FFFFFF", "middle_left", bold=True, wrap=False)])])
    children = [
        node("t_title", top(-32, [520, 64]), [label(42, INK, bold=True, wrap=False)]),
        node("resource", top_stretch(-104, 64), None, [
            counter("diamond", "ui/icon_diamond_large", -240), counter("gem", "ui/icon_gem_large", -80),
            counter("idea", "ui/icon_idea_large", 80), counter("timeTicket", "ui/icon_timeTicket_large", 240)]),
        scroll("scrollView", rect(anchor_min=[0, 0], anchor_max=[1, 1], pos=[0, -20], size=[-20, -360]), contents=[content]),
    ] + bottom_close()
    write("shop", window("shop", 1180, children))


def main():
    with open(STRS) as f:
        strs = json.load(f)
    collection(strs)
    maps(strs)
    leader_info()
    research_prefabs()
    research_overview()
    research_tree()
    finish_research()
    quest_window()
    shop_window(strs)


if __name__ == "__main__":
    main()
