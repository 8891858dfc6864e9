"""The thirty battle maps and their fog overlays.

A map is a strip of battlefield around the camp at the origin: x in [-14.5, 14.5], y in [-5.8, 5.8]
is walkable (minus blockers), framed above and below by scenery. Enemies enter at spawn markers
near the strip's ends (inside the |x| < 13, |y| < 5.5 box where soldiers may target them) and
march along the roads to the camp; allies gather at home markers beside the camp.
"""
import math
import random

import props as P
from svgkit import Svg, shade, light, mix, fmt

STRIP_X, STRIP_Y = 14.5, 5.8
AGENT_R = 0.2
CELL = 0.1

# Each biome: ground, speck, patches, road (edge, fill), water, edge props, field props (blocking),
# decals (flat, not blocking). Prop specs are (name, kind, args...).
BIOMES = {
    "ember": dict(ground="#56622f", speck="#48532a", patches=["#66723a", "#6a5a34"], road=("#3e3020", "#8a6c44"),
                  edge=[("tree", "tree", "round", "#4f7a2e"), ("pine", "tree", "pine", "#3f6a34"),
                        ("rock", "rock", "#8a8478", 1.1, 0.8), ("bush", "bush", "#5a8a34")],
                  field=[("rock", "rock", "#8a8478", 1.1, 0.8), ("fire", "simple", "fire"),
                         ("bush", "bush", "#5a8a34")],
                  decals=[("tuft", "simple", "tuft", "#7a9a44"), ("bones", "simple", "bones"),
                          ("flowers", "simple", "flowers", "#e8734a")]),
    "mammoth": dict(ground="#6a6a34", speck="#5c5c2e", patches=["#7a7840", "#806c40"], road=("#4a3a24", "#a08456"),
                    edge=[("grass", "bush", "#9a9a4a"), ("rock", "rock", "#9a9080", 1.2, 0.8),
                          ("tree", "tree", "round", "#6a7a34")],
                    field=[("tusk", "simple", "tusk"), ("rock", "rock", "#9a9080", 1.0, 0.7)],
                    decals=[("tuft", "simple", "tuft", "#a8a05a"), ("bones", "simple", "bones")]),
    "flint": dict(ground="#5e5a3a", speck="#504c32", patches=["#6e6a4a", "#6a6050"], road=("#3a3226", "#8a7a5c"),
                  edge=[("cliff", "rock", "#7d776e", 2.4, 1.6), ("rock", "rock", "#8d877c", 1.2, 0.9),
                        ("pine", "tree", "pine", "#3f5a34")],
                  field=[("boulder", "rock", "#8d877c", 1.4, 1.0), ("rock", "rock", "#7d776e", 0.9, 0.7)],
                  decals=[("pebbles", "simple", "pebbles", "#9a948a"), ("tuft", "simple", "tuft", "#7a8a44")]),
    "marsh": dict(ground="#4a5a30", speck="#3e4e2a", patches=["#56663a", "#4a5634"], road=("#36301e", "#7a6a44"),
                  water="#4a7a7a",
                  edge=[("reeds", "simple", "reeds", "#8a9a4a"), ("tree", "tree", "round", "#3f6a34"),
                        ("bush", "bush", "#4a7a3a")],
                  field=[("reeds", "simple", "reeds", "#8a9a4a"), ("bush", "bush", "#4a7a3a")],
                  decals=[("tuft", "simple", "tuft", "#6a8a3a"), ("flowers", "simple", "flowers", "#f0e8c8")]),
    "bonecave": dict(ground="#4a4234", speck="#3e382c", patches=["#56503e", "#3a342a"], road=("#2e281e", "#6e6250"),
                     edge=[("stalag", "simple", "stalagmite", "#7a7268"), ("cliff", "rock", "#5e584e", 2.4, 1.8),
                           ("rock", "rock", "#6e685e", 1.2, 0.9)],
                     field=[("stalag", "simple", "stalagmite", "#7a7268"), ("rock", "rock", "#6e685e", 1.0, 0.8),
                            ("fire", "simple", "fire")],
                     decals=[("bones", "simple", "bones"), ("pebbles", "simple", "pebbles", "#7a7268")]),
    "delta": dict(ground="#51663a", speck="#445830", patches=["#5e7444", "#6a6a40"], road=("#3e3224", "#9a7e50"),
                  water="#4a86a0",
                  edge=[("palm", "tree", "palm", "#5a8a34"), ("reeds", "simple", "reeds", "#8a9a4a"),
                        ("bush", "bush", "#5a8a34")],
                  field=[("reeds", "simple", "reeds", "#8a9a4a"), ("bush", "bush", "#5a8a34")],
                  decals=[("tuft", "simple", "tuft", "#7a9a44")]),
    "copper": dict(ground="#6a5a36", speck="#5c4e2e", patches=["#7a5e3a", "#70663e"], road=("#3e2c1e", "#9a6e48"),
                   edge=[("rock", "rock", "#a0704a", 1.3, 0.9), ("tree", "tree", "round", "#5a7230"),
                         ("cliff", "rock", "#8a6242", 2.2, 1.5)],
                   field=[("ore", "rock", "#b5784a", 1.0, 0.8), ("crate", "simple", "crate", "#9a6a3c")],
                   decals=[("pebbles", "simple", "pebbles", "#c08a5a"), ("tuft", "simple", "tuft", "#8a8a44")]),
    "sun": dict(ground="#7a6a40", speck="#6c5e38", patches=["#8a7a4a", "#7a6240"], road=("#5a4a30", "#d0b480"),
                edge=[("column", "column", "#d8ccb0"), ("palm", "tree", "palm", "#5a8a34"),
                      ("ruin", "simple", "ruin", "#cdbf9e")],
                field=[("column", "column", "#d8ccb0"), ("broken", "column", "#cdbf9e", True),
                       ("statue", "simple", "statue", "#d8b860")],
                decals=[("pebbles", "simple", "pebbles", "#d8ccb0"), ("tuft", "simple", "tuft", "#9a9a4a")]),
    "desert": dict(ground="#8a7446", speck="#7a663e", patches=["#9a8452", "#80683e"], road=("#5a4628", "#b89a64"),
                   edge=[("cactus", "simple", "cactus", "#5a8a44"), ("rock", "rock", "#b08a5a", 1.3, 0.9),
                         ("dune", "rock", "#c8a86a", 2.6, 0.9)],
                   field=[("cactus", "simple", "cactus", "#5a8a44"), ("rock", "rock", "#b08a5a", 1.1, 0.8),
                          ("bones", "simple", "bones")],
                   decals=[("pebbles", "simple", "pebbles", "#c0a070")]),
    "harbor": dict(ground="#7a6a44", speck="#6a5c3a", patches=["#8a7a50", "#6e6a4a"], road=("#4a3a28", "#b09468"),
                   water="#3f7aa0",
                   edge=[("house", "house", "#d8c8a0", "#b5653a"), ("tree", "tree", "palm", "#5a8a34"),
                         ("crate", "simple", "crate", "#9a6a3c")],
                   field=[("crate", "simple", "crate", "#9a6a3c"), ("barrel", "simple", "barrel", "#8a5a34")],
                   decals=[("pebbles", "simple", "pebbles", "#b8a880")]),
    "olive": dict(ground="#62683a", speck="#545a32", patches=["#727844", "#7a6e44"], road=("#4a3a28", "#b09a6e"),
                  edge=[("olive", "tree", "olive", "#7a8a4a"), ("wall", "simple", "wall_segment", "#b8ac90"),
                        ("house", "house", "#e8dcc0", "#c0603a")],
                  field=[("olive", "tree", "olive", "#7a8a4a"), ("rock", "rock", "#a89c86", 0.9, 0.7)],
                  decals=[("flowers", "simple", "flowers", "#b08ad0"), ("tuft", "simple", "tuft", "#8a9a4a")]),
    "marble": dict(ground="#6a6a50", speck="#5c5c46", patches=["#8a887a", "#7a7866"], road=("#5a5a50", "#cfcab8"),
                   edge=[("house", "house", "#e8e4d8", "#b5653a", 2.4, 2.2), ("column", "column", "#eeeae0"),
                         ("statue", "simple", "statue", "#e0dcd0")],
                   field=[("column", "column", "#eeeae0"), ("statue", "simple", "statue", "#e0dcd0"),
                          ("broken", "column", "#e0dcd0", True)],
                   decals=[("plate", "simple", "plate", "#b8b4a4")]),
    "legion": dict(ground="#586a34", speck="#4a5a2c", patches=["#66783c", "#6e6a3c"], road=("#4a3c28", "#a89070"),
                   edge=[("tent", "simple", "tent", "#e2d3a8"), ("tree", "tree", "round", "#4f7a2e"),
                         ("gabion", "simple", "gabion", "#9a7a4c")],
                   field=[("tent", "simple", "tent", "#d8c49a"), ("barrel", "simple", "barrel", "#8a5a34"),
                          ("crate", "simple", "crate", "#9a6a3c")],
                   decals=[("tuft", "simple", "tuft", "#7a9a44"), ("flowers", "simple", "flowers", "#e84a3a")]),
    "wall": dict(ground="#5a6436", speck="#4c552e", patches=["#6a7040", "#706a44"], road=("#4a3c2a", "#a89474"),
                 edge=[("wall", "simple", "wall_segment", "#a89c86"), ("pine", "tree", "pine", "#3f6a34"),
                       ("rock", "rock", "#8d877c", 1.3, 0.9)],
                 field=[("rock", "rock", "#8d877c", 1.1, 0.8), ("pine", "tree", "pine", "#3f6a34", 0.8)],
                 decals=[("tuft", "simple", "tuft", "#7a8a44"), ("pebbles", "simple", "pebbles", "#a89c86")]),
    "pass": dict(ground="#5a5e3e", speck="#4c5034", patches=["#6a6e4a", "#6a6450"], road=("#3e3628", "#9a8a6a"),
                 edge=[("cliff", "rock", "#7d776e", 2.6, 1.8), ("pine", "tree", "pine", "#2f5a34"),
                       ("rock", "rock", "#8d877c", 1.2, 0.9)],
                 field=[("boulder", "rock", "#8d877c", 1.3, 0.9), ("pine", "tree", "pine", "#2f5a34", 0.85)],
                 decals=[("pebbles", "simple", "pebbles", "#9a948a")]),
    "moor": dict(ground="#4a4e36", speck="#3e422e", patches=["#5a4e4a", "#525a3e"], road=("#2e2a20", "#6e6450"),
                 water="#4a5a6a",
                 edge=[("stone", "simple", "stone_standing", "#8a8680"), ("dead", "tree", "dead", "#6b5a4a"),
                       ("bush", "bush", "#6a5a6a")],
                 field=[("stone", "simple", "stone_standing", "#8a8680"), ("bush", "bush", "#6a5a6a", 0.9, 0.7, "#b08ad0")],
                 decals=[("tuft", "simple", "tuft", "#7a6a7a"), ("flowers", "simple", "flowers", "#a07ac0")]),
    "castle": dict(ground="#5a6234", speck="#4c542e", patches=["#6a6a44", "#6e6650"], road=("#4a4a44", "#a8a498"),
                   edge=[("house", "house", "#e0d0b0", "#8a4a3a"), ("house2", "house", "#c8b890", "#5a5a6a", 2.0, 2.2),
                         ("tree", "tree", "round", "#4f7a2e")],
                   field=[("cart", "simple", "cart"), ("barrel", "simple", "barrel", "#8a5a34"),
                          ("crate", "simple", "crate", "#9a6a3c")],
                   decals=[("plate", "simple", "plate", "#8a8678"), ("tuft", "simple", "tuft", "#7a9a44")]),
    "plague": dict(ground="#4e5232", speck="#42462a", patches=["#5e5a3a", "#4a4e3a"], road=("#302a1e", "#6e604a"),
                   edge=[("hut", "house", "#a08a6a", "#6a5a3a", 1.9, 1.8), ("dead", "tree", "dead", "#5a4a3a"),
                         ("grave", "simple", "grave", "#8a8680")],
                   field=[("grave", "simple", "grave", "#8a8680"), ("cart", "simple", "cart"),
                          ("barrel", "simple", "barrel", "#6a4a2a")],
                   decals=[("bones", "simple", "bones"), ("tuft", "simple", "tuft", "#6a6a3a")]),
    "powder": dict(ground="#5e5a36", speck="#504c2e", patches=["#6e6640", "#5e5e44"], road=("#3e3224", "#8a7656"),
                   edge=[("house", "house", "#c8b08a", "#6a4a3a"), ("tree", "tree", "round", "#4f6a2e"),
                         ("barrel", "simple", "barrel", "#5a3a24")],
                   field=[("barrel", "simple", "barrel", "#5a3a24"), ("crate", "simple", "crate", "#8a5a34"),
                          ("cart", "simple", "cart")],
                   decals=[("pebbles", "simple", "pebbles", "#4a4a48"), ("tuft", "simple", "tuft", "#7a8a44")]),
    "seafort": dict(ground="#5e6440", speck="#50563a", patches=["#6e7450", "#7a7458"], road=("#4a4a44", "#9a968a"),
                    water="#356f96",
                    edge=[("rock", "rock", "#8a8a84", 1.4, 1.0), ("wall", "simple", "wall_segment", "#9a968a"),
                          ("tower", "simple", "water_tower", "#8a8a84")],
                    field=[("gabion", "simple", "gabion", "#9a7a4c"), ("barrel", "simple", "barrel", "#5a3a24")],
                    decals=[("pebbles", "simple", "pebbles", "#a8a49a")]),
    "bastion": dict(ground="#566632", speck="#48582a", patches=["#627240", "#6a6a3e"], road=("#4a3c28", "#a08a66"),
                    edge=[("gabion", "simple", "gabion", "#9a7a4c"), ("tree", "tree", "round", "#4f7a2e"),
                          ("wall", "simple", "wall_segment", "#a89878")],
                    field=[("gabion", "simple", "gabion", "#9a7a4c"), ("barrel", "simple", "barrel", "#5a3a24")],
                    decals=[("crater", "fx", "crater"), ("tuft", "simple", "tuft", "#7a9a44")]),
    "coal": dict(ground="#3e3c32", speck="#34322a", patches=["#4a463a", "#2e2c26"], road=("#22201c", "#5e5a50"),
                 edge=[("house", "house", "#8a4a3a", "#4a4a4e", 2.0, 2.0, True), ("coal", "simple", "coal"),
                       ("chimney", "simple", "chimney", "#8a4a3a")],
                 field=[("coal", "simple", "coal"), ("cart", "simple", "cart"), ("barrel", "simple", "barrel", "#4b4f52")],
                 decals=[("pebbles", "simple", "pebbles", "#2a2826"), ("rail", "simple", "rail")]),
    "rail": dict(ground="#54543a", speck="#464632", patches=["#626244", "#5a5040"], road=("#3a3428", "#8a8070"),
                 edge=[("tower", "simple", "water_tower", "#8a4a3a"), ("house", "house", "#b8a080", "#5a4a4a"),
                       ("tree", "tree", "round", "#4f6a2e")],
                 field=[("crate", "simple", "crate", "#8a5a34"), ("barrel", "simple", "barrel", "#4b4f52"),
                        ("coal", "simple", "coal")],
                 decals=[("rail", "simple", "rail"), ("tuft", "simple", "tuft", "#7a8a44")]),
    "factory": dict(ground="#4a4a42", speck="#3e3e38", patches=["#56564c", "#4e4a40"], road=("#2a2a28", "#6a6a64"),
                    edge=[("chimney", "simple", "chimney", "#7a4a3a"), ("container", "simple", "container", "#4a6a8a"),
                          ("pipe", "simple", "pipe", "#8a8a80")],
                    field=[("crate", "simple", "crate", "#8a6a3c"), ("barrel", "simple", "barrel", "#c0503a"),
                           ("pipe", "simple", "pipe", "#8a8a80")],
                    decals=[("crack", "simple", "crack", "#2a2a28"), ("plate", "simple", "plate", "#5a5a54")]),
    "trench": dict(ground="#4e4630", speck="#423c2a", patches=["#5a4e36", "#3e3826"], road=("#2e281c", "#6a5a40"),
                   edge=[("dead", "tree", "dead", "#4a3a2a"), ("sandbags", "simple", "sandbag_pile", "#b9a36e"),
                         ("wire", "simple", "wire")],
                   field=[("wire", "simple", "wire"), ("sandbags", "simple", "sandbag_pile", "#b9a36e")],
                   decals=[("crater", "fx", "crater"), ("pebbles", "simple", "pebbles", "#5a4e3a")]),
    "ruins": dict(ground="#4a463e", speck="#3e3a34", patches=["#56524a", "#46403a"], road=("#262422", "#5e5c58"),
                  edge=[("ruin", "simple", "ruin", "#8a8078"), ("car", "simple", "car", "#6a4a3a"),
                        ("dead", "tree", "dead", "#4a3a2a")],
                  field=[("rubble", "simple", "rubble", "#8a8078"), ("car", "simple", "car", "#5a5a6a")],
                  decals=[("crack", "simple", "crack", "#262422"), ("crater", "fx", "crater")]),
    "neon": dict(ground="#2e2c36", speck="#26242e", patches=["#38364a", "#302a3a"], road=("#1a1a20", "#46464e"),
                 edge=[("neon", "simple", "neon", "#ff4fd8"), ("neon2", "simple", "neon", "#3fd8e8"),
                       ("lamp", "simple", "lamp", "#ffe680"), ("car", "simple", "car", "#3a5a8a")],
                 field=[("car", "simple", "car", "#8a3a5a"), ("lamp", "simple", "lamp", "#ffe680"),
                        ("barrier", "simple", "barrier", "#e0402a")],
                 decals=[("crack", "simple", "crack", "#1a1a20"), ("plate", "simple", "plate", "#3a3848")]),
    "quarantine": dict(ground="#3e4436", speck="#343a2e", patches=["#4a5240", "#3e4a36"], road=("#22261e", "#5a5e54"),
                       edge=[("container", "simple", "container", "#c0a030"), ("tent", "simple", "tent", "#d8e0d0"),
                             ("barrier", "simple", "barrier", "#e0a020")],
                       field=[("barrier", "simple", "barrier", "#e0a020"), ("barrel", "simple", "barrel", "#6ab04a"),
                              ("crate", "simple", "crate", "#6a7a5a")],
                       decals=[("hazard", "simple", "hazard"), ("crack", "simple", "crack", "#22261e")]),
    "orbital": dict(ground="#3e4448", speck="#343a3e", patches=["#4a5258", "#464a50"], road=("#22262a", "#7a848a"),
                    edge=[("antenna", "simple", "antenna", "#ff4a3a"), ("container", "simple", "container", "#8a9aa8"),
                          ("crystal", "simple", "crystal", "#7ae0f0")],
                    field=[("crystal", "simple", "crystal", "#7ae0f0"), ("crate", "simple", "crate", "#8a9aa8")],
                    decals=[("plate", "simple", "plate", "#5a6268"), ("hazard", "simple", "hazard")]),
    "frontier": dict(ground="#5a3a34", speck="#4c302c", patches=["#6a443a", "#4e3634"], road=("#2e1e1c", "#8a5a4a"),
                     edge=[("crystal", "simple", "crystal", "#d05ae0"), ("rock", "rock", "#8a5a4a", 1.4, 1.0),
                           ("cliff", "rock", "#6a4440", 2.6, 1.7)],
                     field=[("crystal", "simple", "crystal", "#d05ae0"), ("rock", "rock", "#8a5a4a", 1.1, 0.8),
                            ("car", "simple", "car", "#5a6268")],
                     decals=[("crater", "fx", "crater"), ("pebbles", "simple", "pebbles", "#9a6a5a")]),
}

# id: biome, road layout, water feature, fog tint and strength
MAPS = [
    ("ember", "straight_right", None, "#ff9a4a", 0.10),
    ("mammoth", "curve_right", None, "#e8d8a0", 0.12),
    ("flint", "fork_right", None, "#c8c0b0", 0.12),
    ("marsh", "straight", "ponds", "#b8d0b0", 0.22),
    ("bonecave", "curve_both", None, "#201810", 0.30),
    ("delta", "straight", "river", "#c0e0f0", 0.14),
    ("copper", "fork_right", None, "#e0a070", 0.12),
    ("sun", "cross", None, "#ffe0a0", 0.14),
    ("desert", "straight", None, "#f0d090", 0.18),
    ("harbor", "curve_both", "sea_top", "#c0e0f0", 0.14),
    ("olive", "s_curve", None, "#f0e8c0", 0.10),
    ("marble", "cross", None, "#ffffff", 0.10),
    ("legion", "three_right", None, "#e0e0c0", 0.10),
    ("wall", "fork_both", None, "#d0d8c0", 0.12),
    ("pass", "pass", None, "#e0e8f0", 0.20),
    ("moor", "s_curve", "ponds", "#c8c8d8", 0.32),
    ("castle", "cross", None, "#f0e8d0", 0.10),
    ("plague", "curve_both", None, "#a0c080", 0.24),
    ("powder", "three_right", None, "#d0c0a0", 0.16),
    ("seafort", "fork_both", "sea_bottom", "#c0d8f0", 0.16),
    ("bastion", "s_curve", None, "#e0e0c8", 0.12),
    ("coal", "fork_both", None, "#403830", 0.26),
    ("rail", "straight", None, "#d8c8b0", 0.14),
    ("factory", "cross", None, "#8a8070", 0.22),
    ("trench", "straight", "trench", "#b8a888", 0.22),
    ("ruins", "curve_both", None, "#a09080", 0.22),
    ("neon", "fork_both", None, "#ff4fd8", 0.16),
    ("quarantine", "three_both", None, "#9ad04a", 0.26),
    ("orbital", "cross", None, "#7ae0f0", 0.14),
    ("frontier", "pass", None, "#d05ae0", 0.20),
]


# -- geometry ----------------------------------------------------------------------------------

def bezier(p0, p1, p2, n=24):
    out = []
    for i in range(n + 1):
        t = i / n
        out.append(((1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * p1[0] + t * t * p2[0],
                    (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * p1[1] + t * t * p2[1]))
    return out


def layout(kind, rng):
    """Road polylines (each from a spawn to the camp) and the spawn points at their outer ends."""
    X = 12.3
    roads = []
    if kind == "straight_right":
        y = rng.uniform(-0.6, 0.6)
        roads = [bezier((15.5, y), (7, y * 0.5), (0, 0))]
        spawns = [(X, y + 1.2), (X, y - 1.2)]
    elif kind == "curve_right":
        y = rng.choice((-3.2, 3.2))
        roads = [bezier((15.5, y), (6, y * 1.2), (0, 0))]
        spawns = [(X, y), (X, y * 0.4)]
    elif kind == "fork_right":
        a, b = rng.uniform(2.8, 4.0), -rng.uniform(2.8, 4.0)
        roads = [bezier((15.5, a), (8, a), (5, 0)) + bezier((5, 0), (2.5, 0), (0, 0)),
                 bezier((15.5, b), (8, b), (5, 0))]
        spawns = [(X, a), (X, b)]
    elif kind == "straight":
        y = rng.uniform(-0.8, 0.8)
        roads = [bezier((15.5, y), (7, y), (0, 0)), bezier((-15.5, -y), (-7, -y), (0, 0))]
        spawns = [(X, y), (-X, -y)]
    elif kind == "curve_both":
        a, b = rng.choice(((3.4, -3.4), (-3.4, 3.4)))
        roads = [bezier((15.5, a), (5, a), (0, 0)), bezier((-15.5, b), (-5, b), (0, 0))]
        spawns = [(X, a), (-X, b), (X, a * 0.3)]
    elif kind == "cross":
        roads = [bezier((15.5, 4.2), (6, 3.5), (0, 0)), bezier((15.5, -4.2), (6, -3.5), (0, 0)),
                 bezier((-15.5, 4.2), (-6, 3.5), (0, 0)), bezier((-15.5, -4.2), (-6, -3.5), (0, 0))]
        spawns = [(X, 4.0), (X, -4.0), (-X, 4.0), (-X, -4.0)]
    elif kind == "s_curve":
        amp = rng.uniform(2.4, 3.4) * rng.choice((-1, 1))
        pts = [(x / 4.0, amp * math.sin(x / 4.0 * math.pi / 7.5)) for x in range(62, -63, -1)]
        roads = [[p for p in pts if p[0] >= 0], [p for p in pts if p[0] <= 0][::-1]]
        spawns = [(X, amp * math.sin(X * math.pi / 7.5)), (-X, -amp * math.sin(X * math.pi / 7.5))]
    elif kind == "three_right":
        roads = [bezier((15.5, 3.8), (8, 3.5), (0, 0)), bezier((15.5, 0.2), (8, 0.2), (0, 0)),
                 bezier((15.5, -3.8), (8, -3.5), (0, 0))]
        spawns = [(X, 3.6), (X, 0.2), (X, -3.6)]
    elif kind == "three_both":
        roads = [bezier((15.5, 3.6), (8, 3.0), (0, 0)), bezier((15.5, -3.6), (8, -3.0), (0, 0)),
                 bezier((-15.5, 0.3), (-7, 0.3), (0, 0))]
        spawns = [(X, 3.4), (X, -3.4), (-X, 0.3)]
    elif kind == "fork_both":
        roads = [bezier((15.5, 3.6), (9, 3.4), (6, 0)) + bezier((6, 0), (3, 0), (0, 0)),
                 bezier((15.5, -3.6), (9, -3.4), (6, 0)),
                 bezier((-15.5, 2.0), (-6, 2.0), (0, 0))]
        spawns = [(X, 3.4), (X, -3.4), (-X, 2.0)]
    elif kind == "pass":
        roads = [bezier((15.5, 0.4), (8, 0.4), (0, 0)), bezier((-15.5, -0.4), (-8, -0.4), (0, 0))]
        spawns = [(X, 0.4), (-X, -0.4)]
    else:
        raise KeyError(kind)
    return roads, [(round(x, 2), round(y, 2)) for x, y in spawns]


def dist_to_polyline(p, pts):
    best = 1e9
    for a, b in zip(pts, pts[1:]):
        ax, ay = a
        bx, by = b
        dx, dy = bx - ax, by - ay
        L2 = dx * dx + dy * dy
        t = 0 if L2 == 0 else max(0, min(1, ((p[0] - ax) * dx + (p[1] - ay) * dy) / L2))
        qx, qy = ax + t * dx, ay + t * dy
        best = min(best, math.hypot(p[0] - qx, p[1] - qy))
    return best


def ellipse_poly(cx, cy, rx, ry, n=10):
    return [(round(cx + rx * math.cos(2 * math.pi * i / n), 3), round(cy + ry * math.sin(2 * math.pi * i / n), 3))
            for i in range(n)]


def point_in_poly(x, y, poly):
    inside = False
    n = len(poly)
    j = n - 1
    for i in range(n):
        xi, yi = poly[i]
        xj, yj = poly[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


class Grid:
    """The walkable area on a CELL grid, shrunk by the agent radius, for the reachability check."""

    def __init__(self, walkable, blockers):
        self.nx = int(2 * (STRIP_X + 1) / CELL)
        self.ny = int(2 * (STRIP_Y + 1) / CELL)
        self.ox, self.oy = -(STRIP_X + 1), -(STRIP_Y + 1)
        free = [[False] * self.nx for _ in range(self.ny)]
        for j in range(self.ny):
            y = self.oy + (j + 0.5) * CELL
            for i in range(self.nx):
                x = self.ox + (i + 0.5) * CELL
                free[j][i] = any(point_in_poly(x, y, w) for w in walkable)
        for b in blockers:
            x0, x1 = min(p[0] for p in b), max(p[0] for p in b)
            y0, y1 = min(p[1] for p in b), max(p[1] for p in b)
            for j in range(max(0, int((y0 - self.oy) / CELL) - 1), min(self.ny, int((y1 - self.oy) / CELL) + 2)):
                y = self.oy + (j + 0.5) * CELL
                for i in range(max(0, int((x0 - self.ox) / CELL) - 1), min(self.nx, int((x1 - self.ox) / CELL) + 2)):
                    if free[j][i] and point_in_poly(self.ox + (i + 0.5) * CELL, y, b):
                        free[j][i] = False
        r = int(math.ceil(AGENT_R / CELL))
        self.free = [[free[j][i] and all(
            0 <= j + dj < self.ny and 0 <= i + di < self.nx and free[j + dj][i + di]
            for dj in range(-r, r + 1) for di in range(-r, r + 1) if di * di + dj * dj <= r * r)
            for i in range(self.nx)] for j in range(self.ny)]

    def cell(self, p):
        return int((p[1] - self.oy) / CELL), int((p[0] - self.ox) / CELL)

    def reach(self, start):
        j, i = self.cell(start)
        if not (0 <= j < self.ny and 0 <= i < self.nx) or not self.free[j][i]:
            return set()
        seen = {(j, i)}
        todo = [(j, i)]
        while todo:
            j, i = todo.pop()
            for dj, di in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                q = (j + dj, i + di)
                if q not in seen and 0 <= q[0] < self.ny and 0 <= q[1] < self.nx and self.free[q[0]][q[1]]:
                    seen.add(q)
                    todo.append(q)
        return seen


# -- a whole map -------------------------------------------------------------------------------

def sort_order(y):
    """The depth rule units use: lower on screen draws in front."""
    return 200 - int(math.trunc((y + 10) * 10))


class MapBuild:
    def __init__(self, mid):
        self.mid = mid
        biome, lay, watr, fog_col, fog_k = MAPS[mid]
        self.biome, self.layout_kind, self.water_kind = biome, lay, watr
        self.fog_col, self.fog_k = fog_col, fog_k
        self.b = BIOMES[biome]
        self.rng = random.Random(1000 + mid)
        self.sprites = {}     # sprite path -> svg text
        self.prop_cache = {}  # spec name -> (path, Prop)
        self.nodes = {"ground": [], "water": [], "roads": [], "decals": [], "props": []}
        self.blockers = []
        self.walkable = [[(-STRIP_X, -STRIP_Y), (STRIP_X, -STRIP_Y), (STRIP_X, STRIP_Y), (-STRIP_X, STRIP_Y)]]
        self.occupied = []    # (x, y, r) kept clear for other props

    def sprite(self, name, svg):
        path = f"map/{self.biome}/{name}"
        self.sprites[path] = svg
        return path

    def prop(self, spec, variant=0):
        key = (spec[0], variant)
        if key in self.prop_cache:
            return self.prop_cache[key]
        name, kind = spec[0], spec[1]
        seed = hash_seed(self.biome, name, variant)
        args = spec[2:]
        if kind == "rock":
            pr = P.rock(args[0], seed, *args[1:])
        elif kind == "bush":
            pr = P.bush(args[0], seed, *args[1:])
        elif kind == "tree":
            pr = P.tree(args[0], args[1], seed, *args[2:])
        elif kind == "house":
            pr = P.house(args[0], args[1], seed, *args[2:])
        elif kind == "column":
            pr = P.column(args[0], *args[1:])
        elif kind == "simple":
            pr = P.simple(args[0], args[1] if len(args) > 1 else None, seed)
        elif kind == "fx":
            pr = None
        else:
            raise KeyError(kind)
        if kind == "fx":
            res = (f"fx/{args[0]}", P.Prop(None, (1.1, 0.55)))
        else:
            res = (self.sprite(f"{name}{'_' + str(variant) if variant else ''}", pr.svg), pr)
        self.prop_cache[key] = res
        return res

    def node(self, layer, name, path, size, pos, order, pivot_y=0.5, flip=False):
        comp = {"type": "SpriteRenderer", "sprite": path, "size": [round(size[0], 3), round(size[1], 3)]}
        if pivot_y != 0.5:
            comp["pivot"] = [0.5, round(pivot_y, 3)]
        if flip:
            comp["flip_x"] = True
        self.nodes[layer].append({"name": name, "sorting_order": order,
                                  "transform": {"pos": [round(pos[0], 3), round(pos[1], 3)]},
                                  "components": [comp]})

    def clear_of(self, x, y, r, pad=0.25):
        return all(math.hypot(x - ox, y - oy) >= r + orr + pad for ox, oy, orr in self.occupied)

    def build(self):
        rng = self.rng
        b = self.b
        # ground: repeating tiles, then soft patches
        # two tile variants, mirrored at random, so the specks do not repeat in a visible grid
        tiles = [self.sprite("ground", P.ground_tile(b["ground"], b["speck"], self.mid)),
                 self.sprite("ground_b", P.ground_tile(b["ground"], b["speck"], self.mid + 100))]
        n = 0
        for gy in range(-3, 3):
            for gx in range(-4, 4):
                self.node("ground", f"g{n}", tiles[rng.randrange(2)], (4.04, 4.04), (gx * 4 + 2, gy * 4 + 2), -1000,
                          flip=rng.random() < 0.5)
                n += 1
        pat = [self.sprite(f"patch{i}", P.patch(mix(c, b["ground"], 0.35), self.mid * 10 + i))
               for i, c in enumerate(b["patches"])]
        for i in range(16):
            x, y = rng.uniform(-15, 15), rng.uniform(-10, 10)
            k = rng.uniform(2.2, 4.5)
            self.node("ground", f"p{i}", pat[i % len(pat)], (k * 2, k), (x, y), -990 + i % 2, flip=rng.random() < 0.5)

        self.roads, self.spawns = layout(self.layout_kind, rng)
        self.homes = home_points(self.layout_kind, self.spawns, rng)

        # water features and other terrain blockers
        self.terrain()
        self.pass_walls()

        # roads: an edge pass and a fill pass of overlapping stamps
        edge = self.sprite("road_edge", P.road_stamp(b["road"][0]))
        fill = self.sprite("road_fill", P.road_stamp(b["road"][1]))
        width = 1.5 if self.mid < 20 else 1.7
        n = 0
        for road in self.roads:
            for x, y in resample(road, 0.42):
                self.node("roads", f"e{n}", edge, (width + 0.22, width * 0.62 + 0.2), (x, y), -970)
                self.node("roads", f"f{n}", fill, (width, width * 0.62), (x, y), -960)
                n += 1
        # lane marks on the paved roads of the modern maps
        if self.biome in ("neon", "quarantine", "factory", "ruins", "orbital"):
            dash = self.sprite("lane", lane_svg("#e8d070" if self.biome != "orbital" else "#7ae0f0"))
            k = 0
            for road in self.roads:
                pts = resample(road, 0.42)
                for i in range(3, len(pts) - 1, 3):
                    x, y = pts[i]
                    if math.hypot(x, y) < 3.0:
                        continue
                    self.node("roads", f"lane{k}", dash, (0.5, 0.12), (x, y), -955)
                    (ax, ay), (bx, by) = pts[i - 1], pts[i + 1]
                    self.nodes["roads"][-1]["transform"]["rot"] = round(math.degrees(math.atan2(by - ay, bx - ax)), 1)
                    k += 1
        # the camp's yard
        self.node("roads", "yard_e", edge, (5.4, 2.9), (0, 0.2), -970)
        self.node("roads", "yard_f", fill, (5.1, 2.6), (0, 0.2), -960)
        self.occupied.append((0, 0.3, 3.2))
        for p in self.spawns:
            self.occupied.append((p[0], p[1], 1.2))
        for p in self.homes:
            self.occupied.append((p[0], p[1], 0.8))

        # props standing in the field: they block and keep off the roads
        field = b["field"]
        placed = 0
        tries = 0
        target = 12 + rng.randint(0, 6)
        while placed < target and tries < 800:
            tries += 1
            spec = field[rng.randrange(len(field))]
            path, pr = self.prop(spec, rng.randrange(2))
            x, y = rng.uniform(-13.8, 13.8), rng.uniform(-5.2, 5.2)
            r = max(pr.size[0] * 0.5, 0.3)
            if self.on_road(x, y, r + 0.35) or not self.clear_of(x, y, r) or self.in_water(x, y, r):
                continue
            self.place(path, pr, x, y, f"f{placed}", flip=rng.random() < 0.5)
            placed += 1
        # flat decals anywhere off the roads
        for i in range(40):
            spec = b["decals"][rng.randrange(len(b["decals"]))]
            path, pr = self.prop(spec, 0)
            x, y = rng.uniform(-15, 15), rng.uniform(-9.5, 9.5)
            if self.on_road(x, y, 0.6) or self.in_water(x, y, 0.4):
                continue
            self.node("decals", f"d{i}", path, pr.size, (x, y), -950, flip=rng.random() < 0.5)
        # scenery framing the strip, dense above and below
        self.frame_edges()
        return self

    def on_road(self, x, y, r):
        return any(dist_to_polyline((x, y), road) < r + 0.75 for road in self.roads)

    def in_water(self, x, y, r):
        return any(point_in_poly(x, y, w) for w in getattr(self, "water_polys", []))

    def place(self, path, pr, x, y, name, flip=False, layer="props"):
        self.node(layer, name, path, pr.size, (x, y), sort_order(y), pivot_y=pr.pivot_y, flip=flip)
        r = max(pr.size[0] * 0.5, 0.3)
        self.occupied.append((x, y, r))
        if pr.block and abs(y) - pr.block[1] < STRIP_Y and abs(x) - pr.block[0] < STRIP_X:
            self.blockers.append(ellipse_poly(x, y + pr.block[1] * 0.3, pr.block[0], pr.block[1]))

    def frame_edges(self):
        rng = self.rng
        edge = self.b["edge"]
        n = 0
        for side in (1, -1):
            x = -16.0
            while x < 16.0:
                spec = edge[rng.randrange(len(edge))]
                path, pr = self.prop(spec, rng.randrange(2))
                # bottom row stays short near the strip so it never hides soldiers
                near = rng.random() < 0.55
                if side > 0:
                    y = rng.uniform(6.0, 7.2) if near else rng.uniform(7.2, 10.8)
                else:
                    y = rng.uniform(-7.0, -6.3) if near else rng.uniform(-10.8, -7.6)
                    if near and pr.size[1] > 1.0:
                        y -= 1.4
                if self.in_water(x, y, 0.5):
                    x += 0.8
                    continue
                self.place(path, pr, x + rng.uniform(-0.3, 0.3), y, f"e{n}", flip=rng.random() < 0.5)
                n += 1
                x += pr.size[0] * rng.uniform(0.55, 0.9)

    def terrain(self):
        rng = self.rng
        w = self.b.get("water")
        self.water_polys = []
        if not self.water_kind:
            return
        if self.water_kind == "ponds":
            spr = self.sprite("pond", P.water(w, self.mid))
            count = 0
            for _ in range(200):
                if count >= 4:
                    break
                x, y = rng.uniform(-11, 11), rng.uniform(-4.5, 4.5)
                sx = rng.uniform(2.2, 3.4)
                if abs(x) < 4.5 or self.on_road(x, y, sx * 0.5 + 0.4) or not self.clear_of(x, y, sx * 0.55):
                    continue
                self.node("water", f"pond{count}", spr, (sx, sx * 0.5), (x, y), -980)
                poly = ellipse_poly(x, y, sx * 0.44, sx * 0.22, 12)
                self.blockers.append(poly)
                self.water_polys.append(poly)
                self.occupied.append((x, y, sx * 0.5))
                count += 1
        elif self.water_kind == "river":
            spr = self.sprite("river", river_svg(w))
            for rx in (7.5, -7.5):
                for j in range(7):
                    self.node("water", f"river{rx}_{j}", spr, (3.0, 3.6), (rx, -10.5 + j * 3.5), -980)
                gaps = sorted(road_y_at(road, rx) for road in self.roads if road_y_at(road, rx) is not None)
                self.cut_band(rx, 1.1, gaps)
                self.water_polys.append([(rx - 1.3, -11), (rx + 1.3, -11), (rx + 1.3, 11), (rx - 1.3, 11)])
            plank = self.sprite("bridge", bridge_svg())
            for road in self.roads:
                for rx in (7.5, -7.5):
                    y = road_y_at(road, rx)
                    if y is not None:
                        self.node("roads", f"bridge{rx}_{round(y, 1)}", plank, (2.8, 1.9), (rx, y), -940)
        elif self.water_kind in ("sea_top", "sea_bottom"):
            spr = self.sprite("sea", P.water(w, self.mid))
            sgn = 1 if self.water_kind == "sea_top" else -1
            for j in range(9):
                x = -16 + j * 4
                self.node("water", f"sea{j}", spr, (5.2, 3.2), (x, sgn * 8.4), -980)
                self.node("water", f"sea_b{j}", spr, (5.2, 3.2), (x + 2, sgn * 9.6), -981)
            boat = self.sprite("boat", P.simple("boat", None, self.mid).svg)
            for j in range(4):
                x = -12 + j * 7 + rng.uniform(-1, 1)
                y = sgn * rng.uniform(8.2, 9.4)
                self.node("props", f"boat{j}", boat, (2.2, 1.6), (x, y), sort_order(y), pivot_y=0.02,
                          flip=rng.random() < 0.5)
            self.water_polys.append([(-17, sgn * 7.0), (17, sgn * 7.0), (17, sgn * 12), (-17, sgn * 12)])
        elif self.water_kind == "trench":
            spr = self.sprite("trench", trench_svg())
            for tx in (5.5, -5.5):
                gaps = sorted(road_y_at(road, tx) for road in self.roads if road_y_at(road, tx) is not None)
                gaps = sorted(gaps + [4.6 if tx > 0 else -4.6])
                for j in range(12):
                    y = -5.4 + j * 0.98
                    if any(abs(y - g) < 1.3 for g in gaps):
                        continue
                    self.node("water", f"trench{tx}_{j}", spr, (1.3, 1.12), (tx, y), -975)
                self.cut_band(tx, 0.55, gaps)

    def cut_band(self, x, half, gaps, gap_half=1.2):
        """A vertical blocker band across the strip at x, open where roads cross."""
        edges = [-STRIP_Y - 0.5]
        for g in gaps:
            edges += [g - gap_half, g + gap_half]
        edges.append(STRIP_Y + 0.5)
        for a, b in zip(edges[::2], edges[1::2]):
            if b - a > 0.05:
                self.blockers.append([(x - half, a), (x + half, a), (x + half, b), (x - half, b)])

    def pass_walls(self):
        if self.layout_kind != "pass":
            return
        # cliffs pinch the strip into a corridor on each side of the camp
        for sgn in (1, -1):
            for top in (1, -1):
                poly = [(sgn * 5.0, top * 6.2), (sgn * 6.5, top * 2.6), (sgn * 9.5, top * 2.2), (sgn * 11.0, top * 6.2)]
                self.blockers.append(poly)
                rock_col = next((e[2] for e in self.b["edge"] if e[1] == "rock"), "#7d776e")
                path, pr = self.prop(("cliff", "rock", rock_col, 2.6, 1.8), 1)
                for k, px in enumerate((6.3, 8.0, 9.6)):
                    y = top * (3.4 if top > 0 else 4.6) + (0.5 if k == 1 else 0)
                    self.place_free(path, pr, sgn * px, y, f"cliff{sgn}{top}{k}")

    def place_free(self, path, pr, x, y, name):
        self.node("props", name, path, pr.size, (x, y), sort_order(y), pivot_y=pr.pivot_y)

    def check(self):
        """Every spawn reaches a home point on the walkable grid; the camp's yard is open."""
        grid = Grid(self.walkable, self.blockers)
        problems = []
        homes = [grid.cell(h) for h in self.homes]
        for h, c in zip(self.homes, homes):
            if not (0 <= c[0] < grid.ny and 0 <= c[1] < grid.nx) or not grid.free[c[0]][c[1]]:
                problems.append(f"map {self.mid}: home {h} is not walkable")
        for s in self.spawns:
            seen = grid.reach(s)
            if not any(c in seen for c in homes):
                problems.append(f"map {self.mid}: spawn {s} reaches no home point")
        if not grid.free[grid.cell((0.0, 0.0))[0]][grid.cell((0.0, 0.0))[1]]:
            problems.append(f"map {self.mid}: the camp's position is blocked")
        return problems


def road_y_at(road, x):
    for a, b in zip(road, road[1:]):
        if (a[0] - x) * (b[0] - x) <= 0 and a[0] != b[0]:
            t = (x - a[0]) / (b[0] - a[0])
            return a[1] + t * (b[1] - a[1])
    return None


def resample(pts, step):
    out = [pts[0]]
    acc = 0.0
    for a, b in zip(pts, pts[1:]):
        seg = math.hypot(b[0] - a[0], b[1] - a[1])
        t = step - acc
        while t <= seg:
            out.append((a[0] + (b[0] - a[0]) * t / seg, a[1] + (b[1] - a[1]) * t / seg))
            t += step
        acc = (acc + seg) % step
    return [(x, y) for x, y in out if abs(x) <= 16.5]


def home_points(kind, spawns, rng):
    """Where allies gather: beside the camp, on the side the enemies come from."""
    right = any(x > 0 for x, _ in spawns)
    left = any(x < 0 for x, _ in spawns)
    pts = []
    if right:
        pts += [(2.6, 0.9), (2.9, -0.9)]
    if left:
        pts += [(-2.6, -0.9), (-2.9, 0.9)]
    if right and not left:
        pts.append((1.2, -1.6))
    return [(round(x + rng.uniform(-0.2, 0.2), 2), round(y + rng.uniform(-0.2, 0.2), 2)) for x, y in pts]


def hash_seed(*parts):
    h = 2166136261
    for c in "/".join(str(p) for p in parts).encode():
        h = ((h ^ c) * 16777619) & 0xFFFFFFFF
    return h


def bridge_svg():
    s = Svg(128, 88)
    s.rect(8, 14, 112, 60, "#9a6a3c", r=4)
    for i in range(1, 7):
        s.line([(8 + i * 16, 16), (8 + i * 16, 72)], "#6b4a2e", 3)
    s.line([(4, 12), (124, 12)], "#5a3c28", 6)
    s.line([(4, 76), (124, 76)], "#5a3c28", 6)
    return s.text()


def lane_svg(col):
    s = Svg(64, 16)
    s.rect(2, 2, 60, 12, col, r=6, stroke=None, op=0.8)
    return s.text()


def trench_svg():
    s = Svg(64, 72)
    s.rect(8, 0, 48, 72, "#2a2218", stroke=None)
    s.rect(14, 0, 36, 72, "#3a3020", stroke=None)
    for x in (4, 52):
        for y in (2, 26, 50):
            s.rect(x, y, 10, 20, "#b9a36e", r=4, sw=2.5)
    return s.text()


def river_svg(col):
    """A vertical stretch of river whose banks meet the next stretch above and below."""
    s = Svg(100, 120)
    bank = "M12 0 Q2 30 14 60 Q26 90 12 120 L88 120 Q76 90 86 60 Q98 30 88 0 Z"
    s.path(bank, shade(col, 0.7), None)
    s.path("M18 0 Q8 30 20 60 Q32 90 18 120 L82 120 Q70 90 80 60 Q92 30 82 0 Z", col, None)
    s.path("M40 20 Q46 14 52 20 M56 78 Q62 72 68 78", None, light(col, 0.4), 3)
    return s.text()


# -- fog -----------------------------------------------------------------------------------------

def fog_svgs(mid):
    """Screen-edge mist for the HUD overlay: soft layered bands for the top and the bottom edge."""
    _, _, _, col, k = MAPS[mid]
    rng = random.Random(500 + mid)
    out = {}
    for edge in ("top", "bottom"):
        s = Svg(360, 120)
        for i, op in ((0, 0.45), (1, 0.7), (2, 1.0)):
            depth = 96 - i * 30
            pts = [(j * 360 / 9, depth + rng.uniform(-12, 12)) for j in range(10)]
            if edge == "bottom":
                pts = [(x, 120 - y) for x, y in pts]
            base = 0 if edge == "top" else 120
            d = f"M0 {base} L0 {fmt(pts[0][1])}"
            for a, b in zip(pts, pts[1:]):
                d += f" Q{fmt(a[0] + 20)} {fmt(a[1])} {fmt((a[0] + b[0]) / 2)} {fmt((a[1] + b[1]) / 2)}"
            d += f" L360 {fmt(pts[-1][1])} L360 {base} Z"
            s.path(d, col, None, op=min(1.0, k * op))
        out[edge] = s.text()
    return out
