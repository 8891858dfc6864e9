"""Enemy kinds and their tiers.

Enemy id = tier * 10 + kind index, tiers 0..4, so ids 0..49.  A kind keeps
its role over the tiers; balance.py scales its stats per tier.  The wave-unit
table maps wave unit (kind index + 1) to the kind's enemy of the tier in use
on each map.

The enemy table carries names in seven languages only (en kr jp hk pt es pl);
nothing in the game shows them, they are for designers and logs.

Enemy splash damage would hit other enemies (splash only ever finds AI units),
so no enemy has a splash range.
"""

# index, key, category, base stats (designer scale, see balance.py)
# hp, ap, ap_speed (seconds x100 between attacks), ap_range, sight, move_speed, dp, knockback, ranged
KINDS = [
    (0, "walker", "zombie", dict(hp=40, ap=5, ap_speed=150, ap_range=20, sight=60, move_speed=45, dp=0)),
    (1, "runner", "zombie", dict(hp=28, ap=4, ap_speed=100, ap_range=20, sight=70, move_speed=90, dp=0)),
    (2, "crawler", "zombie", dict(hp=18, ap=3, ap_speed=100, ap_range=18, sight=50, move_speed=60, dp=0)),
    (3, "brute", "zombie", dict(hp=130, ap=12, ap_speed=200, ap_range=24, sight=60, move_speed=35, dp=2, knockback=True)),
    (4, "armored", "zombie", dict(hp=85, ap=7, ap_speed=160, ap_range=20, sight=60, move_speed=40, dp=4)),
    (5, "bloater", "zombie", dict(hp=70, ap=14, ap_speed=220, ap_range=22, sight=55, move_speed=38, dp=1, explosion=True)),
    (6, "spitter", "zombie_range", dict(hp=35, ap=6, ap_speed=200, ap_range=80, sight=90, move_speed=40, dp=0, ranged=True)),
    (7, "hound", "zombie", dict(hp=45, ap=6, ap_speed=120, ap_range=20, sight=80, move_speed=110, dp=0)),
    (8, "butcher", "miniboss", dict(hp=450, ap=20, ap_speed=180, ap_range=26, sight=70, move_speed=40, dp=6, knockback=True)),
    (9, "colossus", "boss", dict(hp=1500, ap=35, ap_speed=220, ap_range=30, sight=80, move_speed=30, dp=10, knockback=True)),
]

# Names per language: en kr jp hk pt es pl
KIND_NAMES = {
    "walker": ("Walker", "워커", "ウォーカー", "行屍", "Andarilho", "Caminante", "Włóczęga"),
    "runner": ("Runner", "러너", "ランナー", "疾奔屍", "Corredor", "Corredor", "Biegacz"),
    "crawler": ("Crawler", "크롤러", "クローラー", "爬行屍", "Rastejador", "Reptante", "Pełzacz"),
    "brute": ("Brute", "브루트", "ブルート", "巨漢屍", "Brutamontes", "Bruto", "Osiłek"),
    "armored": ("Armored Dead", "갑옷 좀비", "鎧のゾンビ", "鎧甲屍", "Morto Blindado", "Muerto Acorazado", "Opancerzony trup"),
    "bloater": ("Bloater", "블로터", "ブローター", "膨脹屍", "Inchado", "Hinchado", "Purchlak"),
    "spitter": ("Spitter", "스피터", "スピッター", "噴酸屍", "Cuspidor", "Escupidor", "Plujka"),
    "hound": ("Dead Hound", "좀비 사냥개", "ゾンビ犬", "屍犬", "Cão Morto", "Sabueso Muerto", "Martwy ogar"),
    "butcher": ("Butcher", "도살자", "ブッチャー", "屠夫", "Açougueiro", "Carnicero", "Rzeźnik"),
    "colossus": ("Colossus", "콜로서스", "コロッサス", "巨像", "Colosso", "Coloso", "Kolos"),
}

# Tier epithets (en kr jp hk pt es pl) and the word order of each language
TIER_NAMES = [
    ("Primal", "원시", "原始の", "原始", "Primitivo", "Primitivo", "Pierwotny"),
    ("Ancient", "고대", "古代の", "古代", "Antigo", "Antiguo", "Starożytny"),
    ("Plague", "역병", "疫病の", "瘟疫", "da Peste", "de la Plaga", "Zadżumiony"),
    ("Iron", "강철", "鋼鉄の", "鋼鐵", "de Ferro", "de Hierro", "Żelazny"),
    ("Mutant", "변이", "変異", "變異", "Mutante", "Mutante", "Zmutowany"),
]
# True: epithet after the noun
EPITHET_AFTER = {"en": False, "kr": False, "jp": False, "hk": False, "pt": True, "es": True, "pl": False}

DESC = {
    "walker": "Slow and steady. Comes in numbers.",
    "runner": "Fast and fragile.",
    "crawler": "Weak, but swarms the line.",
    "brute": "Tough, hits hard and pushes soldiers back.",
    "armored": "Wears old armour; blocks light hits.",
    "bloater": "Slow and heavy-hitting.",
    "spitter": "Spits at soldiers from afar.",
    "hound": "Very fast; reaches the camp first.",
    "butcher": "Leads the last wave of a map.",
    "colossus": "A giant that guards every fifth map.",
}

# Enemy 499 is what every fallen soldier and camp rises as (unit row 499's
# "zombie" column names it); its kills do not count for the wave.
RISEN = dict(id=499, category="zombie_risen", hp=90, ap=8, ap_speed=150, ap_range=20, sight=60, move_speed=45, dp=0,
             names=("Risen Soldier", "되살아난 병사", "蘇った兵士", "復活士兵", "Soldado Reerguido", "Soldado Alzado", "Powstały żołnierz"),
             desc="A fallen soldier, back on the wrong side.")

# Test rows spawned by the developer console presets ("splash test", "set 5").
# No wave uses them.
CONSOLE = [
    dict(id=2000, category="zombie", hp=20, ap=2, ap_speed=120, ap_range=18, sight=50, move_speed=55, dp=0,
         names=("Horde Crawler", "무리 크롤러", "群れのクローラー", "屍群爬行者", "Rastejador da Horda", "Reptante de la Horda", "Pełzacz z hordy"), desc="Console test row."),
    dict(id=2009, category="zombie", hp=600, ap=25, ap_speed=200, ap_range=24, sight=60, move_speed=35, dp=8,
         names=("Iron Brute", "강철 브루트", "鋼鉄のブルート", "鋼鐵巨漢屍", "Brutamontes de Ferro", "Bruto de Hierro", "Żelazny osiłek"), desc="Console test row."),
    dict(id=2011, category="zombie", hp=300, ap=30, ap_speed=220, ap_range=22, sight=55, move_speed=38, dp=2,
         names=("Plague Bloater", "역병 블로터", "疫病のブローター", "瘟疫膨脹屍", "Inchado da Peste", "Hinchado de la Plaga", "Zadżumiony purchlak"), desc="Console test row."),
]
