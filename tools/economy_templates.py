#!/usr/bin/env python3
"""Writes the templates of the chained gifts, the attendance calendar, the developer console and the
online shells (privacy, consent, login form, mailbox) to assets/prefab/ui/, for the 720x1280 canvas.

    python3 tools/economy_templates.py          # rewrites the files
    python3 tools/economy_templates.py --check  # exit 1 when a committed file differs
"""
import importlib.util
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("lobby_templates", os.path.join(HERE, "lobby_templates.py"))
lt = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(lt)
node, rect, top, label, image, pill, close_corner, BUTTON = (
    lt.node, lt.rect, lt.top, lt.label, lt.image, lt.pill, lt.close_corner, lt.BUTTON)
INK, INK_SOFT, DIM = lt.INK, lt.INK_SOFT, lt.DIM

_gen_spec = importlib.util.spec_from_file_location("gen_output", os.path.join(os.path.dirname(os.path.abspath(__file__)), "gen_output.py"))
gen_output = importlib.util.module_from_spec(_gen_spec)
_gen_spec.loader.exec_module(gen_output)

DAY_REWARDS = [("gem", 100), (None, 0), ("gem", 500), ("idea", 5), ("gem", 1000), ("idea", 10), ("gem", 2000)]


def at(x, y, w, h):
    return rect(pos=[x, y], size=[w, h])


def corner_close(panel_w, panel_h, panel_y=0):
    """The round close button at the dialog's root, over the top right corner of its panel."""
    return node("btn_close", rect(pos=[panel_w / 2 - 34, panel_y + panel_h / 2 - 34], size=[92, 92]),
                [image("ui/btn_round_red", raycast=True), BUTTON],
                [node("icon", rect(pos=[0, 2], size=[50, 50]), [image("ui/icon_close", preserve=True)])])


def dialog_chainAds():
    """The gift dialog: a small panel with the gift's amount, a claim pill and a close pill."""
    return node("dialog_chainAds", rect(fill=True), [image(color=DIM, raycast=True)], [
        node("layout", at(0, 40, 600, 620), [image("ui/panel_popup")], [
            node("t_title", top(-40, [480, 60]), [label(40, INK, bold=True, wrap=False)]),
            node("t_desc", top(-104, [500, 70]), [label(24, INK_SOFT)]),
            node("reward", at(0, 20, 240, 240), None, [
                node("item", rect(fill=True), [image("ui/slot_reward")], [
                    node("icon", at(0, 26, 140, 140), [image("ui/icon_gift", preserve=True)]),
                    node("gem", at(64, -64, 52, 52), [image("ui/icon_gem", preserve=True)]),
                    node("t_amount", at(-16, -64, 150, 50), [label(36, INK, bold=True, wrap=False)])])]),
            node("btns", rect(anchor_min=[0.5, 0], anchor_max=[0.5, 0], pivot=[0.5, 0], pos=[0, 36], size=[540, 100]), None, [
                pill("btn_cancel", at(-140, 0, 240, 100), "ui/btn_grey"),
                node("btn_get", at(140, 0, 240, 100), [image("ui/btn_green", raycast=True), BUTTON], [
                    node("cost", rect(fill=True), None, [
                        node("t", rect(fill=True, pos=[0, 3], size=[-20, -14]), [label(32, "#FFFFFF", bold=True, wrap=False)])])]),
            ]),
        ]),
        corner_close(600, 620, 40),
    ])


def layer_chainAds():
    """The flying gift button and the three courses its layer flies it along, looping."""
    def course(points, seconds):
        tweens, t = [], 0.0
        step = seconds / (len(points) - 1)
        for a, b in zip(points, points[1:]):
            tweens.append({"property": "position", "target": "btn_chainAds", "from": a, "to": b,
                           "delay": round(t, 3), "duration": round(step, 3), "ease": "in_out_sine"})
            t += step
        return {"loop": True, "tweens": tweens}
    states = {
        "fly_0": course([[-260, 260], [0, 330], [260, 240], [0, 180], [-260, 260]], 16),
        "fly_1": course([[240, -120], [-40, -40], [-250, 60], [60, 10], [240, -120]], 16),
        "fly_2": course([[-220, 40], [220, 140], [-60, 300], [200, -40], [-220, 40]], 18),
    }
    return node("layer_chainAds", rect(fill=True), [{"type": "Animator", "unscaled_time": True, "states": states}], [
        node("btn_chainAds", at(-260, 260, 132, 132), [
            image("ui/btn_round", raycast=True), BUTTON,
            {"type": "Animator", "unscaled_time": True, "states": {"show": {"tweens": [
                {"property": "scale", "from": [0.2, 0.2], "to": [1, 1], "duration": 0.35, "ease": "out_back"}]}}}],
            [node("icon", at(0, 4, 100, 100), [image("ui/icon_gift", preserve=True)])], active=False),
    ])


def day_item(i):
    kind, amount = DAY_REWARDS[i]
    reward = [node("none", at(0, 6, 70, 70), [image("ui/icon_gift", preserve=True, color=[1, 1, 1, 0.45])])]
    if kind:
        reward = [node("icon", at(0, 14, 76, 76), [image("ui/icon_%s_large" % kind, preserve=True)]),
                  node("t_amount", at(0, -40, 150, 40), [label(28, INK, bold=True, wrap=False, text=str(amount))])]
    return node(str(i), rect(size=[150, 200]), [image("ui/card_entry"), {"type": "identifier_attendance"}], [
        node("t_day", top(-6, [140, 40]), [label(26, INK_SOFT, bold=True, wrap=False, text=str(i + 1))]),
        node("btn_get", rect(fill=True, size=[-8, -44], pos=[0, -20]), [image(color=[1, 1, 1, 0.01], raycast=True), BUTTON], [
            node("outline_in", rect(fill=True, size=[10, 10]), [image("ui/selector", color=[0.55, 1, 0.35, 1])])] + reward),
        node("complete", rect(fill=True), [image(color=[0.12, 0.1, 0.08, 0.35])], [
            node("icon", at(0, -10, 110, 110), [image("ui/stamp_done", preserve=True)])], active=False),
        node("selector", rect(fill=True, size=[14, 14]), [image("ui/selector")], active=False),
    ])


def dialog_attendance():
    items = node("items", top(-190, [660, 430]), [
        {"type": "GridLayoutGroup", "cell_size": [150, 200], "spacing": [14, 16], "constraint": "fixed_column_count",
         "constraint_count": 4, "child_alignment": "upper_center"}], [day_item(i) for i in range(7)])
    return node("dialog_attendance", rect(fill=True), [image(color=DIM, raycast=True)], active=False, children=[
        node("layout", at(0, 0, 690, 820), [image("ui/panel_window")], [
            node("label", top(-28, [520, 70]), None, [node("t_title", rect(fill=True), [label(42, INK, bold=True, wrap=False)])]),
            node("t_desc", top(-102, [600, 72]), [label(24, INK_SOFT)]),
            items,
            node("btns", rect(anchor_min=[0.5, 0], anchor_max=[0.5, 0], pivot=[0.5, 0], pos=[0, 30], size=[280, 100]), None, [
                pill("btn_close", rect(fill=True), "ui/btn_grey")]),
        ]),
        corner_close(690, 820),
    ])


def cheat_help():
    """The console: a dark strip at the top with the input line and the command list."""
    # Shown as a layout (offsets zeroed), so the anchors alone give its area: the top 60 %.
    return node("cheatHelp", rect(anchor_min=[0, 0.4], anchor_max=[1, 1], pivot=[0.5, 1]),
                [image(color=[0.05, 0.06, 0.04, 0.88], raycast=True)], active=False, children=[
        node("t_input", rect(anchor_min=[0, 1], anchor_max=[1, 1], pivot=[0.5, 1], pos=[0, -14], size=[-32, 54]),
             [label(30, "#B8FF8A", "middle_left", bold=True, wrap=False), {"type": "fontFixer"}]),
        node("t_key", rect(fill=True, pos=[0, -40], size=[-32, -96]),
             [label(20, "#E8E4D0", "upper_left"), {"type": "fontFixer"}]),
    ])


def checkbox(name, r, caption_size=24):
    return node(name, r, [image(color=[1, 1, 1, 0.01], raycast=True), BUTTON], [
        node("unchecked", at(-230, 0, 54, 54), [image("ui/btn_switch_off", preserve=True)]),
        node("checked", at(-230, 0, 54, 54), [image("ui/btn_switch_on", preserve=True)], active=False)])


def dialog_privacy():
    return node("dialog_privacy", rect(fill=True), [image(color=DIM, raycast=True)], active=False, children=[
        node("layout", at(0, 0, 640, 640), [image("ui/panel_popup")], [
            node("t_title", top(-40, [520, 60]), [label(40, INK, bold=True, wrap=False)]),
            node("t_desc", top(-110, [540, 150]), [label(24, INK_SOFT)]),
            node("privacy", at(0, -20, 560, 90), None, [
                checkbox("btn_check_privacy", rect(fill=True)),
                node("t_title", at(30, 0, 400, 80), [label(24, INK, "middle_left", wrap=True)]),
                node("btn_show", at(240, 0, 80, 80), [image("ui/btn_round", raycast=True), BUTTON], [
                    node("icon", at(0, 0, 44, 44), [image("ui/icon_info", preserve=True)])])]),
            node("btns", rect(anchor_min=[0.5, 0], anchor_max=[0.5, 0], pivot=[0.5, 0], pos=[0, 36], size=[300, 100]), None, [
                # Unticked, OK is a grey pill under its caption.
                node("btn_ok", rect(fill=True), [image("ui/btn_green", raycast=True), BUTTON], [
                    node("bg_dis", rect(fill=True), [image("ui/btn_grey")]),
                    node("t", rect(fill=True, pos=[0, 3], size=[-20, -14]), [label(30, "#FFFFFF", bold=True, wrap=False)])])]),
        ]),
    ])


def gdpr():
    return node("gdpr", rect(fill=True), [image(color=DIM, raycast=True), {"type": "Gdpr"}], active=False, children=[
        node("layout", at(0, 0, 640, 820), [image("ui/panel_popup")], [
            node("scrollView", rect(fill=True, pos=[0, 60], size=[-60, -200]), None, [
                node("title", top(-10, [560, 60]), None, [node("t_title", rect(fill=True), [label(38, INK, bold=True)])]),
                node("viewport", rect(fill=True, pos=[0, -40], size=[0, -80]), None, [
                    node("content", rect(fill=True), None, [node("t_desc", rect(fill=True), [label(24, INK_SOFT, "upper_center")])])])]),
            node("bottom", rect(anchor_min=[0.5, 0], anchor_max=[0.5, 0], pivot=[0.5, 0], pos=[0, 36], size=[560, 100]), None, [
                pill("btn_disagree", at(-140, 0, 250, 100), "ui/btn_grey"),
                pill("btn_agree", at(140, 0, 250, 100), "ui/btn_green")]),
        ]),
    ])


def input_field(name, y, password=False):
    return node(name, at(0, y, 520, 80), [image("ui/counter_back", raycast=True),
                                         {"type": "InputField", "text_label": "Text", "character_limit": 30,
                                          "content_type": "password" if password else "standard"}], [
        node("Placeholder", rect(fill=True, size=[-30, 0]), [label(26, INK_SOFT, "middle_left", wrap=False)]),
        node("Text", rect(fill=True, size=[-30, 0]), [label(26, INK, "middle_left", wrap=False)])])


def dialog_login():
    def tick(name, r):
        return node(name, r, None, [node("btn_" + ("agree" if name == "agree_privacy" else "check"), rect(fill=True),
                                         [image(color=[1, 1, 1, 0.01], raycast=True), BUTTON], [
            node("icon", at(-220, 0, 54, 54), None, [
                node("off", rect(fill=True), [image("ui/btn_switch_off", preserve=True)]),
                node("on", rect(fill=True), [image("ui/btn_switch_on", preserve=True)], active=False)]),
            node("t", at(30, 0, 380, 60), [label(24, INK, "middle_left", wrap=False)])])])
    return node("dialog_login", rect(fill=True), [image(color=DIM, raycast=True)], active=False, children=[
        node("layout", at(0, 0, 640, 900), [image("ui/panel_popup")], [
            node("btn_privacy", rect(anchor_min=[0.5, 0], anchor_max=[0.5, 0], pivot=[0.5, 0], pos=[0, 30], size=[300, 60]),
                 [image(color=[1, 1, 1, 0.01], raycast=True), BUTTON], [node("t", rect(fill=True), [label(22, INK_SOFT)])]),
            node("login", rect(fill=True), None, [
                node("unsigned", top(-120, [560, 420]), None, [
                    pill("btn_guest", at(0, 140, 420, 100), "ui/btn_green"),
                    pill("btn_signIn", at(0, 20, 420, 100), "ui/btn_blue"),
                    pill("btn_signUp", at(0, -100, 420, 100), "ui/btn_orange")]),
                node("signed", top(-120, [560, 200]), None, [pill("btn_signOut", at(0, 0, 420, 100), "ui/btn_grey")], active=False),
                node("inputbox", top(-100, [560, 520]), None, [
                    input_field("email", 180), input_field("password", 80, True), input_field("password2", -20, True),
                    node("commit", at(0, -150, 560, 100), None, [
                        pill("btn_cancel", at(-140, 0, 240, 100), "ui/btn_grey"),
                        pill("btn_commit", at(140, 0, 240, 100), "ui/btn_green")])], active=False),
                tick("agree_privacy", rect(anchor_min=[0.5, 0], anchor_max=[0.5, 0], pivot=[0.5, 0], pos=[0, 110], size=[560, 70])),
                tick("auto_login", rect(anchor_min=[0.5, 0], anchor_max=[0.5, 0], pivot=[0.5, 0], pos=[0, 180], size=[560, 70])),
                node("login_id", top(-40, [560, 50]), [label(22, INK_SOFT, wrap=False)], active=False),
            ]),
        ]),
    ])


def window_postbox():
    return node("window_postbox", rect(fill=True), [image(color=DIM, raycast=True)], active=False, children=[
        node("layout", at(0, 0, 690, 1000), [image("ui/panel_window")], [
            node("scrollView", rect(fill=True, pos=[0, 30], size=[-60, -260]), [image(color=[0, 0, 0, 0], raycast=True),
                                                                               {"type": "ScrollRect", "horizontal": False,
                                                                                "content": "viewport/content"}], [
                node("viewport", rect(fill=True), [{"type": "Mask"}, image(color=[1, 1, 1, 0.01], raycast=True)], [
                    node("content", lt.top_stretch(0, 0), lt.vlist(), [
                        node("item", rect(size=[600, 120]), [image("ui/card_entry")], [
                            node("icon", at(-230, 0, 80, 80), [image("ui/icon_mail", preserve=True)]),
                            node("t", at(40, 0, 420, 80), [label(24, INK, "middle_left")])])])])]),
            node("bottom", rect(anchor_min=[0.5, 0], anchor_max=[0.5, 0], pivot=[0.5, 0], pos=[0, 30], size=[280, 100]), None, [
                pill("btn_close", rect(fill=True), "ui/btn_grey")]),
        ]),
    ])


FILES = {
    "dialog_chainAds": dialog_chainAds,
    "layer_chainAds": layer_chainAds,
    "dialog_attendance": dialog_attendance,
    "cheatHelp": cheat_help,
    "dialog_privacy": dialog_privacy,
    "gdpr": gdpr,
    "dialog_login": dialog_login,
    "window_postbox": window_postbox,
}


def main():
    files = {}
    for name, make in FILES.items():
        tree = make()
        lt.hang_fitted(tree)
        files[os.path.join(lt.OUT, name + ".json")] = json.dumps(tree, indent=1, ensure_ascii=False,
                                                                 separators=(",", ":")) + "\n"
    return gen_output.write_or_check(files, lt.ROOT)

if __name__ == "__main__":
    sys.exit(main())
