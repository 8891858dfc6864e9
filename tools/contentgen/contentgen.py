#!/usr/bin/env python3
"""Writes the battle content: unit, camp, enemy, bullet, effect and map sprites (SVG) and their
templates (JSON), from the parameters in units.py, fx.py, props.py and maps.py.

    python3 tools/contentgen/contentgen.py           # regenerate everything
    python3 tools/contentgen/contentgen.py --check   # fail if a committed file differs or a map is broken

Deterministic: the same parameters give byte-identical files.
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import fx  # noqa: E402
import maps  # noqa: E402
import props  # noqa: E402
import units  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
ASSETS = os.path.join(ROOT, "assets")

SOLDIERS = [499, 500, 501, 502, 508, 503, 504, 505, 512, 509, 515, 514, 506, 516, 513, 517, 507, 527, 510, 528, 518,
            529, 511, 519, 520, 530, 521, 522, 523, 524, 526, 534, 525, 535, 536]
CAMPS = [1000, 1001, 1010, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009]
ENEMIES = list(range(50)) + [499, 2000, 2009, 2011]

# Generated folders: everything in them belongs to the generator, so stale files are removed.
OWNED = ["sprite/unit", "sprite/bullet", "sprite/fx", "sprite/map", "sprite/fog", "sprite/icon/unit",
         "prefab/unit_ally", "prefab/unit_enemy", "prefab/base", "prefab/bullet", "prefab/fx", "prefab/map",
         "prefab/fog", "sprite/map_obj", "prefab/map_obj"]
EXTRA = ["prefab/ui/progress_hp.json", "prefab/ui/progress_coolAttack.json", "prefab/ui/progress_hp_camp.json"]


def r3(v):
    return round(v, 3)


def sr(sprite, size, pivot=None, flip=False):
    c = {"type": "SpriteRenderer", "sprite": sprite, "size": [r3(size[0]), r3(size[1])]}
    if pivot:
        c["pivot"] = [r3(pivot[0]), r3(pivot[1])]
    if flip:
        c["flip_x"] = True
    return c


def tw(prop, target, frm, to, dur, delay=0, ease=None):
    t = {"property": prop, "target": target, "from": frm, "to": to, "duration": dur}
    if delay:
        t["delay"] = delay
    if ease:
        t["ease"] = ease
    return t


def emitter(sprite, count, life, speed, spread, angle, gravity, size, c0, c1, play=False):
    return {"type": "ParticleEmitter", "sprite": sprite, "count": count, "lifetime": life, "speed": speed,
            "spread": spread, "angle": angle, "gravity": gravity, "size": size, "color_start": c0,
            "color_end": c1, "play_on_enable": play}


# -- units -----------------------------------------------------------------------------------------

def unit_states(kind, h, ranged):
    """Animator states of a unit. Targets are below the root; "sprite" itself is left to the facing."""
    R = "sprite/root"
    bob = r3(0.025 * h)
    st = {
        "idle": {"loop": True, "tweens": [
            tw("position", R, [0, 0], [0, bob], 0.45, ease="in_out_sine"),
            tw("position", R, [0, bob], [0, 0], 0.45, 0.45, "in_out_sine"),
            tw("scale", R, [1, 1], [1.02, 0.98], 0.45, ease="in_out_sine"),
            tw("scale", R, [1.02, 0.98], [1, 1], 0.45, 0.45, "in_out_sine")]},
        "run": {"loop": True, "tweens": [
            tw("position", R, [0, 0], [0, r3(0.07 * h)], 0.14, ease="out_quad"),
            tw("position", R, [0, r3(0.07 * h)], [0, 0], 0.14, 0.14, "in_quad"),
            tw("scale", R, [1.04, 0.95], [0.97, 1.03], 0.14),
            tw("scale", R, [0.97, 1.03], [1.04, 0.95], 0.14, 0.14)]},
        "hit": {"next": "idle", "tweens": [
            tw("scale", R, [0.9, 1.08], [1, 1], 0.14, ease="out_quad")]},
    }
    if kind == "camp":
        for name in ("attack_left", "attack_right", "attack"):
            st[name] = {"next": "idle", "duration": 0.4, "events": [{"time": 0.1, "name": "shot"}], "tweens": [
                tw("scale", R, [1, 1], [1.03, 0.96], 0.1, ease="out_quad"),
                tw("scale", R, [1.03, 0.96], [1, 1], 0.25, 0.1, "out_back")]}
        st["die"] = {"duration": 2.0, "events": [{"time": 2.0, "name": "die_end"}], "tweens": [
            tw("scale", R, [1, 1], [1.06, 0.55], 1.8, ease="in_cubic"),
            tw("position", R, [0, 0], [0, -0.15], 1.8, ease="in_cubic")]}
        st.pop("run")
        st["idle"] = {"loop": True, "tweens": [tw("scale", R, [1, 1], [1, 1], 1.0)]}
        return st
    push = -0.07 if ranged else 0.14
    st["attack"] = {"next": "idle", "duration": 0.42, "events": [{"time": 0.1, "name": "shot"}], "tweens": [
        tw("position", R, [0, 0], [r3(push * 0.4), 0], 0.1, ease="in_quad") if not ranged else
        tw("position", R, [0, 0], [0, 0], 0.1),
        tw("position", R, [r3(push * 0.4), 0] if not ranged else [0, 0], [r3(push), 0], 0.06, 0.1, "out_quad"),
        tw("position", R, [r3(push), 0], [0, 0], 0.24, 0.16, "out_quad"),
        tw("scale", R, [1, 1], [1.05, 0.95], 0.1),
        tw("scale", R, [1.05, 0.95], [1, 1], 0.3, 0.1, "out_back")]}
    st["die"] = {"duration": 0.5, "events": [{"time": 0.5, "name": "die_end"}], "tweens": [
        tw("scale", R, [1, 1], [1.15, 0.1], 0.45, ease="in_back")]}
    return st


# Units are drawn a little larger than their canvas scale so they read well at battle zoom.
UNIT_SCALE = {"soldier": 1.2, "enemy": 1.2, "camp": 1.1}


def unit_template(uid, art, sprite, kind):
    k = UNIT_SCALE[kind]
    ch = art.size[1] * units.PX
    pivot_y = (24 if kind == "camp" else 4) / ch
    w, h = art.size[0] * k, art.size[1] * k
    top = art.top * k
    ranged = kind == "camp" or uid in RANGED
    root_children = [{"name": "body", "components": [sr(sprite, (w, h), (0.5, pivot_y))]}]
    for i, (wx, wy) in enumerate((x * k, y * k) for x, y in art.wheels):
        name = ["wheel_left", "wheel_mid", "wheel_right"][min(i, 2)] if len(art.wheels) <= 3 else \
            ("wheel_left" if i == 0 else ("wheel_right" if i == len(art.wheels) - 1 else f"wheel_mid{i}"))
        if len(art.wheels) == 1:
            name = "wheel_mid"
        ws = (0.5 if art.wheel_kind in ("wood", "iron") else (0.34 if art.wheel_kind == "road" else 0.36)) * k
        root_children.append({"name": name, "transform": {"pos": [r3(wx), r3(wy)]},
                              "components": [sr(f"unit/wheel_{art.wheel_kind}", (ws, ws))]})
    sx, sy = art.shoot[0] * k, art.shoot[1] * k
    root_children.append({"name": "pos_shoot", "transform": {"pos": [r3(sx), r3(sy)]}})
    if kind == "camp":
        root_children.append({"name": "pos_shoot_left", "transform": {"pos": [r3(-0.85), r3(sy)]}})
        root_children.append({"name": "pos_shoot_right", "transform": {"pos": [r3(0.85), r3(sy)]}})
    else:
        root_children.append({"name": "fx_dirt", "transform": {"pos": [r3(-w * 0.2), 0.05]}, "components": [
            emitter("fx/dust", 3, [0.3, 0.6], [0.3, 0.8], 50, 160, -0.4, [r3(0.22 * w), 0.05],
                    [1, 1, 1, 0.8], [1, 1, 1, 0])]})
    sprite_children = [{"name": "shadow", "components": [sr("fx/shadow", (w * (0.92 if kind == "camp" else 0.75),
                                                                          0.24 if kind != "camp" else 0.6))]},
                       {"name": "root", "children": root_children}]
    if kind == "camp":
        touch = {"shape": "box", "size": [r3(w * 0.85), r3(h * 0.7)], "offset": [0, r3(h * 0.35)], "layer": 15}
        body = {"shape": "circle", "radius": 1.2, "offset": [0, 0.5], "layer": 2}
    else:
        touch = {"shape": "box", "size": [r3(max(0.7, w * 0.7)), r3(top * 0.95)], "offset": [0, r3(top * 0.48)],
                 "layer": 15}
        rad = r3(min(0.45, max(0.24, w * 0.22)))
        body = {"shape": "circle", "radius": rad, "offset": [0, rad], "layer": 2}
    children = [
        {"name": "col_touch", "components": [dict(type="Collider2D", **touch)]},
        {"name": "col_unit", "components": [dict(type="Collider2D", **body)]},
        {"name": "sprite", "children": sprite_children},
        {"name": "pos_center", "transform": {"pos": [r3(art.center[0] * k), r3(art.center[1] * k)]}},
        {"name": "pos_damageNum", "transform": {"pos": [0, r3(top + 0.3)]}},
        {"name": "pos_progressHp", "transform": {"pos": [0, r3(top + 0.14)]}},
        {"name": "pos_progressCoolAttack", "transform": {"pos": [0, r3(top + 0.04)]}},
    ]
    if kind == "soldier":
        children.append({"name": "selector",
                         "components": [sr("fx/selector", (max(0.9, w * 0.8), 0.34))]})
        children.append({"name": "hold", "transform": {"pos": [0, r3(top + 0.5)]},
                         "components": [sr("fx/hold", (0.34, 0.34))]})
    return {"name": str(uid),
            "components": [{"type": "Animator", "default_state": "idle",
                            "states": unit_states(kind, h, ranged)}],
            "children": children}


RANGED = {502, 508, 509, 507, 516, 512, 527, 513, 528, 529, 530, 518, 519, 520, 521, 522, 523, 524, 526, 525, 534,
          535, 536, 6, 16, 26, 36, 46}


# -- bullets and effects -------------------------------------------------------------------------

def bullet_template(uid, kind):
    w, h = fx.BULLET_SIZE[kind]
    children = [{"name": "sprite", "components": [sr(f"bullet/{kind}", (w, h))]}]
    if kind in ("rocket", "missile", "ballistic"):
        children[0]["children"] = [{"name": "trail", "transform": {"pos": [r3(w * 0.5), 0]}, "components": [
            emitter("fx/smoke", 2, [0.4, 0.8], [0.1, 0.3], 30, 0, 0.3, [r3(h * 0.9), r3(h * 2.2)],
                    [1, 1, 1, 0.8], [1, 1, 1, 0], True)]}]
    if kind == "firepot":
        children[0]["children"] = [{"name": "trail", "components": [
            emitter("fx/spark", 2, [0.2, 0.4], [0.1, 0.4], 60, 90, 0.5, [0.12, 0.02],
                    [1, 0.8, 0.3, 1], [1, 0.3, 0.1, 0], True)]}]
    return {"name": str(uid), "children": children}


def pop(target, k0, k1, dur, hold=0.0, out=0.2):
    t = [tw("scale", target, [k0, k0], [k1, k1], dur, ease="out_back")]
    if hold >= 0 and out > 0:
        t.append(tw("scale", target, [k1, k1], [0, 0], out, dur + hold, "in_quad"))
    return t


def fx_templates():
    T = {}
    T["blood"] = {"name": "blood", "components": [{"type": "Animator", "default_state": "show", "states": {
        "show": {"tweens": pop("splat", 0.3, 1.0, 0.12, 2.3, 0.4)}}}], "children": [
        {"name": "splat", "components": [sr("fx/blood", (0.62, 0.39))]},
        {"name": "drops", "components": [emitter("fx/blood_drop", 8, [0.3, 0.6], [1.0, 2.2], 70, 60, 6,
                                                 [0.12, 0.05], [1, 1, 1, 1], [1, 1, 1, 0.4], True)]}]}
    for name, k in (("explosion_s", 1.0), ("explosion_m", 1.7), ("explosion_l", 2.6)):
        T[name] = {"name": name, "components": [{"type": "Animator", "default_state": "show", "states": {
            "show": {"tweens": pop("burst", 0.2, 1.15, 0.12, 0.05, 0.28) + [
                tw("scale", "crater", [0.6, 0.6], [1, 1], 0.2, ease="out_quad")]}}}], "children": [
            {"name": "crater", "components": [sr("fx/crater", (0.9 * k, 0.45 * k))]},
            {"name": "burst", "transform": {"pos": [0, r3(0.35 * k)]},
             "components": [sr("fx/explosion", (1.1 * k, 1.1 * k))]},
            {"name": "smoke", "transform": {"pos": [0, r3(0.35 * k)]}, "components": [
                emitter("fx/smoke", int(6 + 4 * k), [0.6, 1.4], [0.4 * k, 1.2 * k], 360, 90, -0.6,
                        [r3(0.35 * k), r3(0.8 * k)], [1, 1, 1, 0.9], [1, 1, 1, 0], True)]},
            {"name": "debris", "transform": {"pos": [0, 0.1]}, "components": [
                emitter("fx/debris", int(4 + 3 * k), [0.4, 0.8], [1.5 * k, 3.0 * k], 80, 90, 9,
                        [0.16, 0.12], [1, 1, 1, 1], [1, 1, 1, 1], True)]}]}
    T["hitGround"] = {"name": "hitGround", "components": [{"type": "Animator", "default_state": "show", "states": {
        "show": {"tweens": [tw("scale", "crater", [0.4, 0.4], [1, 1], 0.15, ease="out_quad")]}}}], "children": [
        {"name": "crater", "components": [sr("fx/crater", (0.8, 0.4))]},
        {"name": "dust", "transform": {"pos": [0, 0.1]}, "components": [
            emitter("fx/dust", 8, [0.4, 0.9], [0.6, 1.6], 120, 90, 2, [0.3, 0.55], [1, 1, 1, 0.9],
                    [1, 1, 1, 0], True)]}]}
    for name, size in (("musket_flash", (0.62, 0.31)), ("gun_flash", (0.46, 0.23)),
                       ("machinegun_flash", (0.6, 0.28)), ("cannon_flash", (0.95, 0.54))):
        states = {"show": {"tweens": pop("sprite", 0.5, 1.1, 0.04, 0.04, 0.1)}}
        if name == "machinegun_flash":
            states["show"] = {"loop": True, "tweens": [
                tw("scale", "sprite", [0.6, 0.6], [1.1, 1.1], 0.04), tw("scale", "sprite", [1.1, 1.1], [0.6, 0.6], 0.04, 0.04),
                tw("scale", "sprite", [0.6, 0.6], [0.0, 0.0], 0.01, 0.4)], "duration": 0.45}
            states["show"]["loop"] = False
        T[name] = {"name": name, "components": [{"type": "Animator", "default_state": "show", "states": states}],
                   "children": [{"name": "sprite", "components": [sr(f"fx/{name}", size, (1.0, 0.5))]}]}
    for name, n in (("bullet", 1), ("bullets", 4)):
        T[name] = {"name": name, "components": [emitter("fx/casing", n, [0.5, 0.8], [1.0, 1.8], 40, 110, 7,
                                                        [0.1, 0.1], [1, 1, 1, 1], [1, 1, 1, 1], True)]}
    T["targetDummy"] = {"name": "targetDummy"}
    for name, sprite in (("mousePointer", "fx/pointer"), ("mousePointer_x", "fx/pointer_x")):
        T[name] = {"name": name, "components": [{"type": "Animator", "states": {
            "show": {"tweens": [tw("scale", "sprite", [0.4, 0.4], [1, 1], 0.18, ease="out_back"),
                                tw("scale", "sprite", [1, 1], [0.7, 0.7], 0.25, 0.22, "in_quad")]}}}],
                   "children": [{"name": "sprite", "components": [sr(sprite, (0.5, 0.25))]}]}
    T["spawn"] = {"name": "spawn", "components": [{"type": "Animator", "default_state": "show", "states": {
        "show": {"tweens": [tw("scale", "ring", [0.3, 0.3], [1.5, 1.5], 0.7, ease="out_quad"),
                            tw("scale", "ring", [1.5, 1.5], [0, 0], 0.3, 0.9, "in_quad")]}}}], "children": [
        {"name": "ring", "components": [sr("fx/spawn_ring", (1.0, 0.5))]},
        {"name": "sparks", "transform": {"pos": [0, 0.2]}, "components": [
            emitter("fx/spark", 10, [0.5, 1.0], [0.4, 1.2], 60, 90, -0.5, [0.16, 0.04], [0.7, 1, 0.6, 1],
                    [0.9, 1, 0.8, 0], True)]}]}
    T["fog_virus"] = {"name": "fog_virus", "children": [
        {"name": "mist", "components": [emitter("fx/mist", 10, [1.5, 3.0], [0.1, 0.4], 120, 90, -0.15,
                                                [0.4, 1.0], [1, 1, 1, 0.8], [1, 1, 1, 0], True)]}]}
    T["resource"] = {"name": "resource", "children": [
        {"name": "coin", "components": [sr("fx/coin", (0.42, 0.42))]},
        {"name": "gem", "active": False, "components": [sr("fx/gem", (0.42, 0.42))]}]}

    def number(name, color, size):
        return {"name": name, "rect": {"size": [200, 60]},
                "components": [{"type": "Animator", "default_state": "show", "states": {"show": {
                    "duration": 0.9, "events": [{"time": 0.9, "name": "PutToPool"}], "tweens": [
                        tw("position", "t", [0, 0], [0, 46], 0.7, ease="out_cubic"),
                        tw("scale", "t", [1.4, 1.4], [1, 1], 0.18, ease="out_back"),
                        tw("alpha", "t", 1, 0, 0.3, 0.6)]}}}],
                "children": [{"name": "t", "rect": {"fill": True}, "components": [
                    {"type": "Label", "size": size, "bold": True, "color": color, "alignment": "middle_center",
                     "wrap": False, "raycast_target": False,
                     # a dark rim reads on grass, sand and snow alike
                     "outline": "#1B130C", "outline_width": 2.5}]}]}
    T["tDamage"] = number("tDamage", "#FFF4E0", 30)
    T["tDamageCritical"] = number("tDamageCritical", "#FFC83A", 40)
    T["tDamageDefensed"] = number("tDamageDefensed", "#A8C8FF", 26)
    T["tDamageDodge"] = number("tDamageDodge", "#8CF06A", 28)
    T["tSpeech"] = {"name": "tSpeech", "rect": {"size": [150, 72]},
                    "components": [{"type": "Animator", "default_state": "show", "states": {"show": {
                        "duration": 1.1, "events": [{"time": 1.1, "name": "PutToPool"}], "tweens": [
                            tw("scale", "bg", [0.3, 0.3], [1, 1], 0.18, ease="out_back"),
                            tw("scale", "t", [0.3, 0.3], [1, 1], 0.18, ease="out_back"),
                            tw("alpha", "bg", 1, 0, 0.25, 0.85),
                            tw("alpha", "t", 1, 0, 0.25, 0.85)]}}}],
                    "children": [
                        {"name": "bg", "rect": {"fill": True}, "components": [
                            {"type": "Image", "sprite": "fx/speech", "raycast_target": False}]},
                        {"name": "t", "rect": {"fill": True, "pos": [0, 6], "size": [-16, -22]}, "components": [
                            {"type": "Label", "size": 22, "bold": True, "color": "#2B1D16",
                             "alignment": "middle_center", "wrap": False, "raycast_target": False}]}]}
    return T


def bar(name, fill_sprite, w, h, bg="fx/bar_bg", inset=4):
    return {"name": name, "rect": {"size": [w, h]}, "components": [
        {"type": "Image", "sprite": bg, "raycast_target": False}], "children": [
        {"name": "bar", "rect": {"fill": True, "size": [-inset, -inset]}, "components": [
            {"type": "Image", "sprite": fill_sprite, "fill_method": "horizontal", "fill_amount": 1,
             "raycast_target": False}]}]}


# -- maps ------------------------------------------------------------------------------------------

def map_template(mb):
    def layer(name):
        return {"name": name, "children": mb.nodes[name]}

    def markers(name, pts, sprite):
        return {"name": name, "children": [
            {"name": str(i), "transform": {"pos": [p[0], p[1]]},
             "components": [sr(sprite, (0.6, 0.6)), {"type": "SpriteHider"}]} for i, p in enumerate(pts)]}

    nav = {"type": "NavSurface",
           "walkable": [[[r3(x), r3(y)] for x, y in poly] for poly in mb.walkable],
           "blockers": [[[r3(x), r3(y)] for x, y in poly] for poly in mb.blockers],
           "cell": maps.CELL, "agent_radius": maps.AGENT_R}
    return {"name": "map", "children": [
        layer("ground"), layer("water"), layer("roads"), layer("decals"), layer("props"),
        markers("pos", mb.spawns, "fx/marker_spawn"), markers("pos_home", mb.homes, "fx/marker_home"),
        {"name": "nav", "components": [nav]}]}


def map_objects():
    """Obstacles the battle code puts on a map by name (prefab/map_obj/<name>): a standing prop
    whose footprint the map's navigation mesh leaves out once it is built again."""
    pr = props.tree("round", "#4f7a2e", maps.hash_seed("map_obj", "tree", 0), 1.5)
    rx, ry = pr.block
    template = {"name": "tree", "sorting_order": maps.sort_order(0), "components": [
        sr("map_obj/tree", pr.size, (0.5, pr.pivot_y)),
        {"type": "NavBlocker", "footprint": [[r3(x), r3(y)] for x, y in maps.ellipse_poly(0, ry * 0.3, rx, ry)]}]}
    return {"tree": (pr.svg, template)}


def fog_template(mid):
    def band(edge):
        top = edge == "top"
        return {"name": edge, "rect": {"anchor_min": [0, 1 if top else 0], "anchor_max": [1, 1 if top else 0],
                                        "pivot": [0.5, 1 if top else 0], "size": [0, 260]},
                "components": [{"type": "Image", "sprite": f"fog/{mid}_{edge}", "raycast_target": False}]}
    return {"name": "fog", "rect": {"fill": True}, "children": [band("top"), band("bottom")]}


# -- writing ---------------------------------------------------------------------------------------

def dumps(obj):
    return json.dumps(obj, ensure_ascii=False, separators=(",", ":"), sort_keys=False) + "\n"


def build():
    """Every generated file: relative path under assets -> text."""
    out = {}
    for uid in SOLDIERS:
        art = units.soldier(uid)
        out[f"sprite/unit/ally_{uid}.svg"] = art.svg
        out[f"sprite/icon/unit/{uid}.svg"] = units.icon(art)
        out[f"prefab/unit_ally/{uid}.json"] = dumps(unit_template(uid, art, f"unit/ally_{uid}", "soldier"))
    for uid in CAMPS:
        art = units.camp(uid)
        out[f"sprite/unit/base_{uid}.svg"] = art.svg
        out[f"sprite/icon/unit/{uid}.svg"] = units.icon(art)
        out[f"prefab/base/{uid}.json"] = dumps(unit_template(uid, art, f"unit/base_{uid}", "camp"))
    for eid in ENEMIES:
        art = units.enemy(eid)
        out[f"sprite/unit/enemy_{eid}.svg"] = art.svg
        out[f"prefab/unit_enemy/{eid}.json"] = dumps(unit_template(eid, art, f"unit/enemy_{eid}", "enemy"))
    for kind in ("wood", "iron", "tyre", "road"):
        out[f"sprite/unit/wheel_{kind}.svg"] = units.wheel_svg(kind)
    for kind in sorted(set(fx.BULLET_KIND.values())):
        out[f"sprite/bullet/{kind}.svg"] = fx.bullet_svg(kind)
    for uid, kind in sorted(fx.BULLET_KIND.items()):
        out[f"prefab/bullet/{uid}.json"] = dumps(bullet_template(uid, kind))
    for name, svg in fx.fx_sprites().items():
        out[f"sprite/fx/{name}.svg"] = svg
    for name, t in fx_templates().items():
        out[f"prefab/fx/{name}.json"] = dumps(t)
    out["prefab/ui/progress_hp.json"] = dumps(bar("progress_hp", "fx/bar_hp", 64, 10))
    out["prefab/ui/progress_coolAttack.json"] = dumps(bar("progress_coolAttack", "fx/bar_cool", 52, 8))
    # The camp's bar is the battle's stake: wide, tall and framed in light so it reads at a glance.
    out["prefab/ui/progress_hp_camp.json"] = dumps(bar("progress_hp_camp", "fx/bar_hp", 170, 26, "fx/bar_bg_camp", 10))
    for name, (svg, template) in map_objects().items():
        out[f"sprite/map_obj/{name}.svg"] = svg
        out[f"prefab/map_obj/{name}.json"] = dumps(template)
    problems = []
    for mid in range(len(maps.MAPS)):
        mb = maps.MapBuild(mid).build()
        problems += mb.check()
        for path, svg in mb.sprites.items():
            out[f"sprite/{path}.svg"] = svg
        out[f"prefab/map/{mid}.json"] = dumps(map_template(mb))
        for edge, svg in maps.fog_svgs(mid).items():
            out[f"sprite/fog/{mid}_{edge}.svg"] = svg
        out[f"prefab/fog/{mid}.json"] = dumps(fog_template(mid))
    return out, problems


def existing():
    found = set()
    for d in OWNED:
        base = os.path.join(ASSETS, d)
        for dirpath, _, files in os.walk(base):
            for f in files:
                # Greyed copies of the unit icons ("<id>_dis.svg") come from the lobby's sprite
                # generator, not from this one.
                if f.endswith("_dis.svg"):
                    continue
                found.add(os.path.relpath(os.path.join(dirpath, f), ASSETS))
    for f in EXTRA:
        if os.path.exists(os.path.join(ASSETS, f)):
            found.add(f)
    return found


def main(argv):
    check = "--check" in argv
    out, problems = build()
    if problems:
        print("\n".join(problems))
        return 1
    stale = existing() - set(out)
    changed = [p for p, text in out.items()
               if not os.path.exists(os.path.join(ASSETS, p)) or open(os.path.join(ASSETS, p), encoding="utf-8").read() != text]
    if check:
        for p in sorted(changed):
            print("differs:", p)
        for p in sorted(stale):
            print("stale:", p)
        return 1 if changed or stale else 0
    for p in sorted(stale):
        os.remove(os.path.join(ASSETS, p))
    for p in changed:
        full = os.path.join(ASSETS, p)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(out[p])
    print(f"{len(out)} files ({len(changed)} written, {len(stale)} removed)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
