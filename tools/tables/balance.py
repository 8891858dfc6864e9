"""Balance curves of the design tables.  Every number the generator derives
lives here; README.md explains the reasoning.

Designer scales (what the table cells hold; the game converts them on load):
  sight x0.06, ap_range x0.05, move_speed x0.015 world units,
  ally ap_speed: attacks happen every 4.5 / (cell x0.01) seconds,
  enemy ap_speed: cell x0.01 is the interval itself,
  ap_shootDelay, bullet_speed x0.01, hit/critical/defence rates in percent,
  unit splash_range x0.1.
"""

# ---- soldiers -------------------------------------------------------------
SOLDIER_GROWTH = 1.105        # hp and attack grow by this factor per step of the production order
SOLDIER_PRICE_BASE = 20       # coins of the first soldier
SOLDIER_PRICE_GROWTH = 1.135  # price factor per step of the production order

ROLES = {
    #          hp   ap   ap_speed range type     sight move dp dp_rate hit crit delay price pop+ extra
    "melee":  (60,  8.0, 300,     20,  "melee",  100,  100, 1, 20,     85,  5,  20,   1.0,  0,  {}),
    "guard":  (105, 6.0, 260,     20,  "melee",  95,   80,  3, 40,     85,  3,  25,   1.1,  0,  {}),
    "rider":  (80,  9.0, 300,     22,  "melee",  110,  160, 2, 25,     85,  8,  20,   1.3,  0,  {"knockback": True}),
    "ranged": (38,  7.0, 250,     100, "range",  130,  95,  0, 10,     88,  8,  30,   1.1,  0,  {}),
    "rapid":  (45,  3.2, 650,     110, "range",  130,  90,  1, 15,     80,  5,  5,    1.3,  0,  {}),
    "siege":  (32,  11., 160,     130, "range",  150,  70,  0, 10,     90,  5,  40,   1.4,  1,  {"lobbed": True, "bullet_speed": 250, "splash_range": 10}),
    "heavy":  (130, 14., 170,     110, "range",  130,  70,  4, 35,     88,  5,  30,   1.6,  1,  {"knockback": True, "splash_range": 8}),
    "rocket": (40,  18., 130,     170, "range",  180,  65,  1, 10,     95,  5,  50,   1.8,  1,  {"lobbed": True, "bullet_speed": 300, "splash_range": 16}),
}


def soldier_population(step):
    """Population cost by step of the production order (before the role's extra)."""
    if step < 5:
        return 1
    if step < 13:
        return 2
    if step < 21:
        return 3
    if step < 28:
        return 4
    return 5


# ---- camps ----------------------------------------------------------------
CAMP_AP_SPEED = 220           # 2 s between shots
CAMP_AP_SPEED_RAPID = 700     # the machine-gun bunker
CAMP_RANGE = 110              # +6 per camp step
CAMP_SIGHT = 150
CAMP_SPLASH = 12              # lobbed camps; the missile base gets 18

# ---- enemies --------------------------------------------------------------
ENEMY_TIERS = 5
ENEMY_HP_PER_TIER = 1.9
ENEMY_AP_PER_TIER = 1.6
ENEMY_MOVE_PER_TIER = 0.04
ENEMY_BULLET_SPEED = 220
ENEMY_SHOOT_DELAY = 30

# Map from which a kind takes part, and how many maps ahead of the others it changes tier
KIND_FIRST_MAP = {"walker": 0, "runner": 0, "crawler": 2, "spitter": 3, "brute": 4, "hound": 6, "armored": 7, "bloater": 9}
KIND_STAGGER = {"walker": 0, "runner": 0, "crawler": 2, "brute": 3, "armored": 4, "bloater": 5, "spitter": 2, "hound": 3,
                "butcher": 0, "colossus": 0}
BOSS_MAPS = {4, 9, 14, 19, 24, 29}
MINIBOSS_FROM_MAP = 2


def enemy_tier(kind_key, map_id):
    return max(0, min(ENEMY_TIERS - 1, (map_id + KIND_STAGGER[kind_key]) // 6))


# ---- maps and waves ---------------------------------------------------------
MAPS = 30


def max_wave(map_id):
    return 8 + map_id // 3


def wave_enemy_count(map_id, wave):
    """Enemies of the regular entries of a wave."""
    return round((4 + 1.5 * wave) * (1 + 0.045 * map_id))


# ---- research -------------------------------------------------------------
def era_of(age):
    """Era index 0..7 of an age text such as "BC 3000" or "AD 1850"."""
    year = -int(age[3:]) if age.startswith("BC") else int(age[3:])
    for era, limit in enumerate((-4000, -1200, 500, 1450, 1750, 1905, 2000)):
        if year < limit:
            return era
    return 7


#            time s (first, last)  price ideas  exp
ERAS = [
    ((30, 300),        (1, 3),      4),
    ((600, 1800),      (3, 6),      8),
    ((1800, 3600),     (6, 10),     14),
    ((3600, 7200),     (10, 16),    24),
    ((7200, 14400),    (16, 24),    40),
    ((14400, 28800),   (24, 34),    60),
    ((28800, 43200),   (34, 48),    90),
    ((43200, 86400),   (50, 80),    140),
]
UNIT_RESEARCH = (1.2, 1.3, 1.5)   # time, price, exp factors of a soldier research over its era
CAMP_RESEARCH = (1.4, 1.6, 2.0)
LIMITED_RESEARCH = (1.0, 1.5, 1.5)


def research_gem_reward(era):
    return int(round(40 * (era + 1) ** 1.5 / 5.0)) * 5


def research_idea_reward(price):
    return max(1, round(price * 0.4))


# ---- leader levels ------------------------------------------------------------
LEVEL_ROWS = 31


def level_reward(level):
    """(ideas, gems) paid on reaching the level."""
    if level == 0:
        return 0, 0
    return 3 + 2 * level, 100 * level
