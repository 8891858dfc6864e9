#!/usr/bin/env python3
"""Writes the tutorial layer's template (assets/prefab/ui/tutorial.json) for the 720x1280 canvas.

One panel per step "0" to "17": a text box ("mask/textbox", its text "t", a next button "btn_next" on
the steps that have one) and an arrow ("mask/arrow") that points at the button the step asks for.
Box and arrow are hung from the same edge of the canvas as that button (the lobby's column from the
top, the battle bar from the bottom, the centred windows from the middle), so they stay together on
the taller shapes. The box never covers the button. tests/e2e/tutorial_panels_test.cpp checks every
step in the running game. Run from the repository root:
    python3 tools/tutorial_template.py            # write
    python3 tools/tutorial_template.py --check    # report a committed file that differs
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_output import write_or_check  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(ROOT, "assets", "prefab", "ui", "tutorial.json")

BOX = (640, 220)
ARROW = 64
# The sprite points down; its tip is 4 units inside the bottom edge. A tip is set 2 units short of
# the button's edge, so the arrow's bob (x1.15 about its centre) just reaches into the button.
TIP_INSET = 4
TIP_GAP = 2
ROTATION = {"down": 0, "up": 180, "right": 90, "left": -90}
ANCHOR = {"top": [0.5, 1], "middle": [0.5, 0.5], "bottom": [0.5, 0]}

# Where the buttons are, in the units of the edge their window hangs from (y up from that edge):
# x of the centre, and the edge the arrow touches. From lobby.json, hud.json and the windows.
LOBBY_SLOT_0 = (-234, -615)          # btnTech_0, its top
LOBBY_INFO = (176, -580)             # leader/btn_info, its bottom
LOBBY_MY_RESEARCH = (276, -580)      # leader/btn_myResearch, its bottom
LOBBY_UPGRADE = (-240, -1006)        # btns/btn_upgradeLeader, its top
LOBBY_CONQUEST = (0, -1000)          # btns/btn_conquest, its top
# The battle bar's big buttons are 154 high; the arrows come down between the round buttons above.
HUD_SOLDIERS = (-210, 154)
HUD_CAMPS = (-78, 154)
HUD_UPGRADE = (208, 154)
# The round buttons' tops.
HUD_SELECT_ALL = (-276, 292)
HUD_HOLD = (-144, 292)
HUD_BACK_HOME = (-12, 292)
# The lists hang from the top, the research confirmation from the middle; each by its bottom edge:
# the research list's first row of "other" (Fire) below its price, the buy button, the stat list's
# attack row.
TECH_LIST_FIRE = (235, -468)
DIALOG_BUY = (127, -140)
UPGRADE_LIST_ATTACK = (120, -388)


def arrow_to(edge, target, direction):
    """The arrow's anchor and position for its tip to meet `target` (x, y of the button's edge)."""
    x, y = target
    reach = ARROW / 2 - TIP_INSET + TIP_GAP
    if direction == "down":
        y += reach
    elif direction == "up":
        y -= reach
    elif direction == "right":
        x -= reach
    else:
        x += reach
    return {"edge": edge, "pos": [x, y], "dir": direction}


# step: (edge the box hangs from, box centre y from that edge, next button, arrow or None)
STEPS = {
    0: ("top", -470, False, arrow_to("top", LOBBY_SLOT_0, "down")),
    1: ("top", -660, False, arrow_to("top", TECH_LIST_FIRE, "up")),
    2: ("middle", -360, False, arrow_to("middle", DIALOG_BUY, "up")),
    # The research is running: the arrow shows its bar, and the next button waits for its end.
    3: ("top", -470, True, arrow_to("top", LOBBY_SLOT_0, "down")),
    4: ("top", -470, False, arrow_to("top", LOBBY_SLOT_0, "down")),
    5: ("top", -740, False, arrow_to("top", LOBBY_MY_RESEARCH, "up")),
    6: ("top", -830, False, arrow_to("top", LOBBY_UPGRADE, "down")),
    7: ("top", -800, False, arrow_to("top", UPGRADE_LIST_ATTACK, "up")),
    8: ("top", -740, False, arrow_to("top", LOBBY_INFO, "up")),
    9: ("top", -830, False, arrow_to("top", LOBBY_CONQUEST, "down")),
    # The battle bar: the box sits over the round buttons, which these steps do not use.
    10: ("bottom", 290, False, arrow_to("bottom", HUD_SOLDIERS, "down")),
    11: ("bottom", 290, False, arrow_to("bottom", HUD_CAMPS, "down")),
    12: ("bottom", 290, False, arrow_to("bottom", HUD_UPGRADE, "down")),
    13: ("bottom", 470, True, arrow_to("bottom", HUD_SELECT_ALL, "down")),
    14: ("bottom", 470, True, arrow_to("bottom", HUD_HOLD, "down")),
    15: ("bottom", 470, True, arrow_to("bottom", HUD_BACK_HOME, "down")),
    # The ground and the coins: no one button, the box keeps to the top of the field.
    16: ("middle", 120, True, None),
    17: ("middle", 120, True, None),
}


def anchored(edge, pos, size):
    a = ANCHOR[edge]
    return {"anchor_min": a, "anchor_max": a, "pos": pos, "size": size}


def text(has_next):
    r = {"fill": True, "pos": [0, 18], "size": [-60, -70]} if has_next else {"fill": True, "pos": [0, 4], "size": [-60, -40]}
    return {"name": "t", "rect": r,
            "components": [{"type": "Label", "size": 28, "color": "#FFF4E0", "alignment": "middle_center", "wrap": True,
                            "raycast_target": False}]}


def next_button():
    return {"include": "prefab/ui/btn_icon", "name": "btn_next",
            "rect": {"anchor_min": [1, 0], "anchor_max": [1, 0], "pos": [-70, 34], "size": [96, 64]},
            "override": [{"path": "", "type": "Image", "sprite": "ui/btn_green"},
                         {"path": "icon", "type": "Image", "sprite": "ui/icon_ok"}]}


def arrow(a):
    bob = {"type": "Animator", "unscaled_time": True, "default_state": "bob",
           "states": {"bob": {"loop": True, "duration": 0.8, "tweens": [
               {"property": "scale", "from": [1, 1], "to": [1.15, 1.15], "duration": 0.4},
               {"property": "scale", "to": [1, 1], "duration": 0.4, "delay": 0.4}]}}}
    return {"name": "arrow", "rect": anchored(a["edge"], a["pos"], [ARROW, ARROW]), "transform": {"rot": ROTATION[a["dir"]]},
            "components": [{"type": "Image", "sprite": "ui/tutorial_arrow", "raycast_target": False}, bob]}


def panel(step):
    edge, box_y, has_next, a = STEPS[step]
    box = {"name": "textbox", "rect": anchored(edge, [0, box_y], list(BOX)),
           "components": [{"type": "Image", "sprite": "ui/tutorial_box"}],
           "children": [text(has_next)] + ([next_button()] if has_next else [])}
    mask = {"name": "mask", "rect": {"fill": True}, "children": [box] + ([arrow(a)] if a else [])}
    return {"name": str(step), "active": False, "rect": {"fill": True}, "children": [mask]}


def build():
    layer = {"name": "tutorial", "active": False, "rect": {"fill": True}, "children": [panel(s) for s in sorted(STEPS)]}
    return json.dumps(layer, indent=1, ensure_ascii=False) + "\n"


if __name__ == "__main__":
    sys.exit(write_or_check({os.path.abspath(OUT): build()}, ROOT))
