#!/usr/bin/env python3
"""Builds the five design table files of the game from the content in this folder.

    python3 tools/tables/build_tables.py            # writes assets/tables/8390_*.json
    python3 tools/tables/build_tables.py --check    # only checks, writes nothing
    python3 tools/tables/build_tables.py --report   # also prints the difficulty curve

The output is deterministic: the same content gives byte-identical files.
Every cell is written as a JSON string, the form a sheet export gives.
The build stops with a list of problems when a reference does not resolve.
"""

import argparse
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import balance as B  # noqa: E402
from config import CONFIG  # noqa: E402
from content import enemies as E  # noqa: E402
from content import progression as P  # noqa: E402
from content import research as R  # noqa: E402
from content import units as U  # noqa: E402
from content.texts_ui import UI  # noqa: E402

VERSION_ID = 8390
LANGS = ("en", "kr", "jp", "pt", "es", "de", "ru", "fr", "pl", "hk")
ENEMY_LANGS = ("en", "kr", "jp", "hk", "pt", "es", "pl")
OUT_DIR = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "tables"))

# Stat keys a research, an upgrade item or the battle formula may name
STAT_KEYS = ("hp", "hp_regeneration", "ap", "hit_rate", "ap_range", "ap_speed", "critical_rate", "critical_damage",
             "dp", "dp_rate", "splash_range", "move_speed", "sight", "research_speed", "extra_resource",
             "extra_resource_rate", "dodge_rate")
INCREASE_KEYS = tuple(k for k in STAT_KEYS if k != "research_speed")
# Leader table columns, in the order of the leader record; the save copies them as "buff_" levels
LEADER_COLUMNS = ("ap", "ap_speed", "hit_rate", "dp_rate", "dp", "move_speed", "splash_range", "hp", "hp_regen",
                  "ap_range", "sight", "critical_rate", "critical_damage", "extra_resource", "extra_resource_rate",
                  "research_speed", "research_physics", "research_electricity", "biology", "research_economy",
                  "research_resource")
# Leader columns whose "buff_" level the battle and the lobby actually read
LEADER_COLUMNS_READ = ("ap", "ap_speed", "hit_rate", "dp_rate", "dp", "move_speed", "splash_range", "hp", "ap_range",
                       "sight", "critical_rate", "critical_damage", "extra_resource", "extra_resource_rate",
                       "research_speed")

STAT_DESC = {"en": "{stat}: level ##", "kr": "{stat}: 레벨 ##", "jp": "{stat}：レベル##", "pt": "{stat}: nível ##",
             "es": "{stat}: nivel ##", "de": "{stat}: Stufe ##", "ru": "{stat}: уровень ##", "fr": "{stat} : niveau ##",
             "pl": "{stat}: poziom ##", "hk": "{stat}：等級##"}
GEM_DESC = ("Gems ##", "보석 ##", "ジェム##", "Gemas ##", "Gemas ##", "Edelsteine ##", "Самоцветы ##", "Gemmes ##",
            "Klejnoty ##", "寶石##")
IDEA_DESC = ("Ideas ##", "아이디어 ##", "アイデア##", "Ideias ##", "Ideas ##", "Ideen ##", "Идеи ##", "Idées ##",
             "Pomysły ##", "靈感##")
UNIT_DESC = ("New soldier: {name}", "새 병사: {name}", "新しい兵士：{name}", "Novo soldado: {name}",
             "Nuevo soldado: {name}", "Neuer Soldat: {name}", "Новый воин: {name}", "Nouveau soldat : {name}",
             "Nowy żołnierz: {name}", "新士兵：{name}")
BASE_DESC = ("New camp: {name}", "새 진지: {name}", "新しい陣地：{name}", "Novo acampamento: {name}",
             "Nuevo campamento: {name}", "Neues Lager: {name}", "Новый лагерь: {name}", "Nouveau camp : {name}",
             "Nowy obóz: {name}", "新營地：{name}")


def s(value):
    """A cell as text: ints plainly, floats without trailing zeros, booleans as "1" or ""."""
    if value is None:
        return ""
    if isinstance(value, bool):
        return "1" if value else ""
    if isinstance(value, int):
        return str(value)
    if isinstance(value, float):
        text = ("%.4f" % value).rstrip("0").rstrip(".")
        return text if text not in ("", "-0") else "0"
    return str(value)


def texts(prefix, values, langs=LANGS):
    return {prefix + lang: values[i] for i, lang in enumerate(langs)}


class Problems:
    def __init__(self):
        self.items = []

    def add(self, message):
        if message not in self.items:
            self.items.append(message)

    def check(self, condition, message):
        if not condition:
            self.add(message)


# ---------------------------------------------------------------- units --

def build_units():
    rows = []
    for step, (uid, role, snd, _age, over, _names) in enumerate(U.SOLDIERS):
        hp, ap, ap_speed, ap_range, ap_type, sight, move, dp, dp_rate, hit, crit, delay, price_mult, pop_extra, extra = \
            B.ROLES[role]
        grow = B.SOLDIER_GROWTH ** step
        stats = {
            "hp": hp * grow, "ap": ap * grow, "ap_speed": ap_speed, "ap_range": ap_range, "ap_type": ap_type,
            "sight": sight, "move_speed": move, "dp": dp * (1 + step * 0.25), "dp_rate": dp_rate, "hit_rate": hit,
            "critical_rate": crit, "ap_shootDelay": delay,
            "splash_range": extra.get("splash_range", 0), "bullet_speed": extra.get("bullet_speed", 0),
            "knockback": extra.get("knockback", False), "lobbed": extra.get("lobbed", False),
            "population": B.soldier_population(step) + pop_extra,
            "price": B.SOLDIER_PRICE_BASE * B.SOLDIER_PRICE_GROWTH ** step * price_mult,
        }
        for key, value in over.items():
            if key in ("hp", "ap") and isinstance(value, float):
                stats[key] *= value          # a factor over the curve
            else:
                stats[key] = value           # an absolute designer value
        rows.append({
            "id": s(uid), "use": "1", "category": "unit", "snd_hit": snd,
            "price": s(int(round(stats["price"] / 5.0)) * 5), "population": s(stats["population"]),
            "zombie": s(E.RISEN["id"]), "extracoin": "", "block": "", "unlocker": "",
            "knockback": s(stats["knockback"]),
            "hp": s(int(round(stats["hp"]))), "ap": s(int(round(stats["ap"]))), "dp": s(int(round(stats["dp"]))),
            "dp_rate": s(stats["dp_rate"]), "hit_rate": s(stats["hit_rate"]), "critical_rate": s(stats["critical_rate"]),
            "ap_type": stats["ap_type"], "ap_air": "", "ap_speed": s(stats["ap_speed"]), "ap_range": s(stats["ap_range"]),
            "ap_shootDelay": s(stats["ap_shootDelay"]), "sight": s(stats["sight"]), "move_speed": s(stats["move_speed"]),
            "splash_range": s(stats["splash_range"]) if stats["splash_range"] else "",
            "parabola": s(stats["lobbed"]), "bullet": s(stats["lobbed"]),
            "bullet_speed": s(stats["bullet_speed"]) if stats["lobbed"] else "",
        })
    for step, (cid, price, pop, coin, hp, ap, snd, lobbed, _age, _names) in enumerate(U.CAMPS):
        rapid = snd == "machinegun"
        splash = (18 if cid == 1009 else B.CAMP_SPLASH) if lobbed else 0
        rows.append({
            "id": s(cid), "use": "1", "category": "base", "snd_hit": snd,
            "price": s(price), "population": s(pop), "zombie": s(E.RISEN["id"]), "extracoin": s(coin),
            "block": "", "unlocker": "", "knockback": "",
            "hp": s(hp), "ap": s(ap), "dp": s(2 + step * 3), "dp_rate": "30", "hit_rate": "90", "critical_rate": "5",
            "ap_type": "range", "ap_air": "", "ap_speed": s(B.CAMP_AP_SPEED_RAPID if rapid else B.CAMP_AP_SPEED),
            "ap_range": s(B.CAMP_RANGE + 6 * step), "ap_shootDelay": "20", "sight": s(B.CAMP_SIGHT + 4 * step),
            "move_speed": "0", "splash_range": s(splash) if splash else "",
            "parabola": s(lobbed), "bullet": s(lobbed), "bullet_speed": "250" if lobbed else "",
        })
    return rows


# -------------------------------------------------------------- enemies --

def enemy_row(eid, category, stats, names, desc, tier=0, kind=None):
    hp = stats["hp"] * B.ENEMY_HP_PER_TIER ** tier
    ap = stats["ap"] * B.ENEMY_AP_PER_TIER ** tier
    dp = stats.get("dp", 0) * B.ENEMY_AP_PER_TIER ** tier
    move = stats["move_speed"] * (1 + B.ENEMY_MOVE_PER_TIER * tier)
    ranged = stats.get("ranged", False)
    row = {"id": s(eid), "use": "1"}
    row.update(texts("name_", names, ENEMY_LANGS))
    row["desc_en"] = desc
    for lang in ENEMY_LANGS[1:]:
        row["desc_" + lang] = ""          # the loader falls back to English
    row.update({
        "category": category, "price": "", "block": "", "knockback": s(stats.get("knockback", False)),
        "die_explosion": s(stats.get("explosion", False)),
        "hp": s(int(round(hp))), "ap": s(int(round(ap))), "dp": s(int(round(dp))),
        "ap_type": "range" if ranged else "melee", "ap_air": "",
        "ap_speed": s(stats["ap_speed"]), "ap_range": s(stats["ap_range"]),
        "ap_shootDelay": s(B.ENEMY_SHOOT_DELAY if ranged else 20),
        "parabola": s(ranged), "bullet": s(ranged), "bullet_speed": s(B.ENEMY_BULLET_SPEED) if ranged else "",
        "sight": s(stats["sight"]), "move_speed": s(int(round(move))),
        "splash_range": "", "unlocker": "", "hp_regen": "0",
    })
    return row


def tier_name(kind_key, tier):
    names = []
    for i, lang in enumerate(ENEMY_LANGS):
        noun, epithet = E.KIND_NAMES[kind_key][i], E.TIER_NAMES[tier][i]
        if E.EPITHET_AFTER[lang]:
            names.append(noun + " " + epithet)
        elif lang in ("jp",) and epithet.endswith("の"):
            names.append(epithet + noun)
        elif lang in ("jp", "hk"):
            names.append(epithet + noun)
        else:
            names.append(epithet + " " + noun)
    return names


def build_enemies():
    rows = []
    for tier in range(B.ENEMY_TIERS):
        for index, key, category, stats in E.KINDS:
            rows.append(enemy_row(tier * 10 + index, category, stats, tier_name(key, tier), E.DESC[key], tier, key))
    risen = E.RISEN
    rows.append(enemy_row(risen["id"], risen["category"], risen, risen["names"], risen["desc"]))
    for extra in E.CONSOLE:
        rows.append(enemy_row(extra["id"], extra["category"], extra, extra["names"], extra["desc"]))
    return rows


# ---------------------------------------------------------- maps, waves --

def kinds_on_map(map_id):
    return [key for key, first in B.KIND_FIRST_MAP.items() if map_id >= first]


def kind_index(key):
    return next(index for index, k, _c, _s in E.KINDS if k == key)


def wave_unit_id(key):
    return kind_index(key) + 1


def build_wave_units():
    rows = []
    for index, key, _category, _stats in E.KINDS:
        row = {"id": s(index + 1)}
        for m in range(B.MAPS):
            row["map_%d" % m] = s(B.enemy_tier(key, m) * 10 + index)
        rows.append(row)
    return rows


def build_waves():
    """The entries of every wave of every map."""
    maps = []
    for m in range(B.MAPS):
        waves = B.max_wave(m)
        present = kinds_on_map(m)
        support = [k for k in present if k != "walker"]
        entries = []
        for w in range(waves):
            last = w == waves - 1
            n = B.wave_enemy_count(m, w)
            plan = []          # (second, kind, count, interval, alert)
            first_alert = "skip" if 0 < w and not last else ""
            if support:
                main = max(1, round(n * 0.5))
                second = support[w % len(support)]
                third = support[(w + 1) % len(support)]
                rest = n - main
                plan.append((1, "walker", main, 1.2, first_alert))
                plan.append((8, second, max(1, rest - rest // 2), 1.0, ""))
                if rest // 2 > 0:
                    plan.append((15, third, rest // 2, 0.9, ""))
            else:
                plan.append((1, "walker", n, 1.2, first_alert))
            if w >= waves // 2 and w % 3 == 0 and not last:
                horde = "runner" if "runner" in present else "walker"
                plan.append((22, horde, max(2, n // 3), 0.35, "horde_alert"))
            if last and m >= B.MINIBOSS_FROM_MAP:
                plan.append((24, "butcher", 1 + m // 10, 3.0, ""))
            if last and m in B.BOSS_MAPS:
                plan.append((30, "colossus", 1 + m // 15, 6.0, "boss_alert"))
            # the button goes away with the last regular group so a skip cannot end the wave early
            if not last:
                second_, kind_, count_, interval_, alert_ = plan[-1]
                plan[-1] = (second_, kind_, count_, interval_, alert_ or "hide")
            for second_, kind_, count_, interval_, alert_ in plan:
                entries.append({"level_id": s(w), "time": s(second_), "count": s(count_), "unit": s(wave_unit_id(kind_)),
                                "interval": s(interval_), "alert": alert_})
        maps.append(entries)
    return maps


def build_maps():
    return [{"id": s(m), "use": "1", "category": "main", "next": s(m + 1) if m + 1 < B.MAPS else "",
             "max_wave": s(B.max_wave(m))} for m in range(B.MAPS)]


# ------------------------------------------------------------- research --

def build_research():
    """Research rows in file order, with "down" derived from "up"."""
    techs = []        # (id, age, effect, up list, category, limit, over)
    eras = {}
    for tid, age, effect, up, leader, over, _names in R.TECHS:
        category = "limited" if leader is not None else "tech"
        techs.append((tid, age, effect, [int(x) for x in up.split(".") if x], category, leader, over))
        eras.setdefault(B.era_of(age), []).append(tid)
    for uid, _role, _snd, age, _over, _names in U.SOLDIERS:
        if uid != 499:
            techs.append((uid, age, "unit.%d" % uid, [int(x) for x in R.UNIT_UP[uid].split(".") if x], "unit", None, {}))
    for cid, *_rest in U.CAMPS:
        age = _rest[7]
        if cid != 1000:
            techs.append((cid, age, "base.%d" % cid, [int(x) for x in R.UNIT_UP[cid].split(".") if x], "base", None, {}))

    down = {}
    for tid, _age, _effect, up, *_ in techs:
        for u in up:
            down.setdefault(u, []).append(tid)

    rows = []
    for tid, age, effect, up, category, leader, over in techs:
        era = B.era_of(age)
        (t0, t1), (p0, p1), exp = B.ERAS[era]
        group = eras.get(era, [tid])
        pos = group.index(tid) / max(1, len(group) - 1) if tid in group else 1.0
        time = t0 + (t1 - t0) * pos
        price = p0 + (p1 - p0) * pos
        factors = {"unit": B.UNIT_RESEARCH, "base": B.CAMP_RESEARCH, "limited": B.LIMITED_RESEARCH}.get(category)
        if factors:
            time, price, exp = t1 * factors[0], p1 * factors[1], exp * factors[2]
        time = over.get("time", int(round(time / 10.0)) * 10)
        price = over.get("price", int(round(price)))
        exp = over.get("exp", int(round(exp)))
        reward_gem, reward_idea = "", ""
        if "reward_idea" in over:
            reward_idea = s(over["reward_idea"])
        elif (len(rows) % 2 == 0) == (category != "base"):
            reward_idea = s(B.research_idea_reward(price))
        else:
            reward_gem = s(B.research_gem_reward(era))
        rows.append({
            "id": s(tid), "use": "1", "category": category, "age": age, "time": s(time),
            "limit": "leader_%d" % leader if leader is not None else "", "reward_gem": reward_gem,
            "reward_idea": reward_idea, "price": s(price), "effect": effect, "exp": s(exp),
            "up": ".".join(s(u) for u in up), "down": ".".join(s(d) for d in down.get(tid, [])),
        })
    # the starting soldier and camp: owned from the start, never researched
    for uid, effect in ((499, "unit.499"), (1000, "base.1000")):
        rows.append({"id": s(uid), "use": "1", "category": "unit" if uid == 499 else "base", "age": "BC 10000",
                     "time": "0", "limit": "", "reward_gem": "", "reward_idea": "", "price": "0", "effect": effect,
                     "exp": "0", "up": "", "down": ""})
    return rows


# ---------------------------------------------------------- progression --

def build_leaders():
    rows = []
    for lid, price, category, buffs, _name, _effect in P.LEADERS:
        row = {"id": s(lid), "use": "1", "category": category, "price": price}
        for column in LEADER_COLUMNS:
            row[column] = s(buffs.get(column, 0))
        rows.append(row)
    return rows


def build_upgrade_items():
    level_of = {key: level for level, key in P.LEVEL_UNLOCKS.items()}
    return [{"id": s(iid), "key": key, "max_level": s(max_level), "home": "", "unit": "", "unit_range": "",
             "unit_splash": s(in_battle), "leader": "1", "leader_level_id": s(level_of.get(key, "")),
             "default_price": s(price)}
            for iid, key, max_level, price, in_battle, _names in P.UPGRADE_ITEMS]


def build_level_rewards():
    key_of = {level: key for level, key in P.LEVEL_UNLOCKS.items()}
    rows = []
    for level in range(B.LEVEL_ROWS):
        idea, gem = B.level_reward(level)
        rows.append({"id": s(level), "idea": s(idea), "gem": s(gem), "upgrade": key_of.get(level, "")})
    return rows


def build_shop():
    return [{"id": s(sid), "use": "1", "price": s(price), "pricetype": ptype, "reward": reward}
            for sid, ptype, price, reward, _n, _d in P.SHOP]


def build_quests():
    return [{"id": s(qid), "use": "" if qid in P.QUESTS_OUT_OF_PLAY else "1", "repeat": s(repeat),
             "reward": reward, "progress_max": s(maximum)}
            for qid, repeat, maximum, reward, _names in P.QUESTS]


def build_fund():
    return [{"id": s(i), "usage": s(usage), "reward_gem": s(gem) if gem else "", "reward_idea": s(idea) if idea else ""}
            for i, (usage, gem, idea) in enumerate(P.FUND)]


def build_news():
    rows = []
    for nid, reward, names, descs in P.NEWS:
        row = {"id": s(nid)}
        row.update(texts("name_", names))
        row.update(texts("desc_", descs))
        row.update({"reward": reward, "use": "1"})
        rows.append(row)
    return rows


# ------------------------------------------------------------- language --

def stat_names(lang_index):
    return {key: UI[key][lang_index] for key in STAT_KEYS}


def research_texts(research_rows):
    names = {tid: n for tid, _a, _e, _u, _l, _o, n in R.TECHS}
    unit_names = {uid: n for uid, *_r, n in U.SOLDIERS}
    unit_names.update({cid: rest[-1] for cid, *rest in U.CAMPS})
    rows = []
    for research in research_rows:
        rid = int(research["id"])
        kind, _, _value = research["effect"].partition(".")
        name = names.get(rid) or unit_names[rid]
        row = {"id": research["id"]}
        for i, lang in enumerate(LANGS):
            row["name_" + lang] = name[i]
            if kind == "unit":
                desc = UNIT_DESC[i].format(name=unit_names[rid][i])
            elif kind == "base":
                desc = BASE_DESC[i].format(name=unit_names[rid][i])
            elif kind == "gem":
                desc = GEM_DESC[i]
            elif kind == "idea":
                desc = IDEA_DESC[i]
            else:
                desc = STAT_DESC[lang].format(stat=stat_names(i)[kind])
            row["desc_" + lang] = desc
        rows.append(row)
    return rows


def build_language(research_rows):
    unit_rows = [dict(id=s(uid), **texts("name_", names)) for uid, *_r, names in U.SOLDIERS]
    unit_rows += [dict(id=s(cid), **texts("name_", rest[-1])) for cid, *rest in U.CAMPS]
    ui_rows = [dict(id=s(key), **texts("str_", values)) for key, values in UI.items()]
    return {
        "research": research_texts(research_rows),
        "map": [dict(id=s(m), **texts("name_", names)) for m, names in enumerate(P.MAP_NAMES)],
        "unit": unit_rows,
        "ui": ui_rows,
        "shop": [dict(id=s(sid), **texts("name_", n), **texts("desc_", d)) for sid, _t, _p, _r, n, d in P.SHOP],
        "upgrade_item": [dict(id=s(iid), **texts("name_", n)) for iid, _k, _m, _p, _b, n in P.UPGRADE_ITEMS],
        "leader": [dict(id=s(lid), **texts("name_", n), **texts("effect_", e)) for lid, _p, _c, _b, n, e in P.LEADERS],
        "quest": [dict(id=s(qid), **texts("name_", n)) for qid, _r, _m, _w, n in P.QUESTS],
        "tutorial": [dict(id=s(i), **texts("desc_", d)) for i, d in enumerate(P.TUTORIAL)],
    }


# ---------------------------------------------------------------- checks --

def check_all(strs, waves, wave_units, news, language):
    p = Problems()
    enemies = {row["id"]: row for row in strs["enemy"]}
    units = {row["id"]: row for row in strs["unit"]}
    research = {row["id"]: row for row in strs["research"]}
    maps = {row["id"]: row for row in strs["map"]}
    items = {row["id"]: row for row in strs["upgrade_item"]}
    config = {row["id"]: row["value"] for row in strs["config"]}

    def unique(section, key="id"):
        seen = set()
        for row in strs[section]:
            p.check(row[key] not in seen, "%s: duplicate %s %s" % (section, key, row[key]))
            seen.add(row[key])
    for section in ("config", "shop", "quest", "map", "enemy", "unit", "tutorial", "research", "leader",
                    "upgrade_item", "reward_level", "fund"):
        unique(section)
    unique("upgrade_item", "key")

    # settings the Parts read
    for key in ("default_coin", "default_unit_id", "enemy_default_hit_rate", "enemy_default_critical_rate",
                "enemy_default_critical_damage", "enemy_default_dp_rate", "default_dodge_rate",
                "default_extra_resource", "default_extra_resource_rate", "weight_time_to_complete_research",
                "cooltime_ad_reduce_research", "default_unlock_tech_slot_cost_1", "default_unlock_tech_slot_cost_2",
                "url_privacy_kr", "url_privacy_en", "url_email", "country_gdpr", "country_code_limit_interstitial") + \
            tuple("increase_" + k for k in INCREASE_KEYS) + \
            tuple("increase_ideapiece_" + k for k in ("levelup", "research_start", "research_complete", "upgrade",
                                                      "quest", "mapclear", "watchad")):
        p.check(key in config, "config: missing setting " + key)
    p.check(config.get("default_unit_id") in units, "config: default_unit_id names no unit")

    # units and camps
    order_soldiers = [499, 500, 501, 502, 508, 503, 504, 505, 512, 509, 515, 514, 506, 516, 513, 517, 507, 527, 510,
                      528, 518, 529, 511, 519, 520, 530, 521, 522, 523, 524, 526, 534, 525, 535, 536]
    order_camps = [1000, 1001, 1010, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009]
    for uid in order_soldiers:
        p.check(units.get(str(uid), {}).get("category") == "unit", "unit: soldier %d missing" % uid)
    for cid in order_camps:
        p.check(units.get(str(cid), {}).get("category") == "base", "unit: camp %d missing" % cid)
    for row in strs["unit"]:
        p.check(row["zombie"] in enemies, "unit %s: zombie form %s is no enemy" % (row["id"], row["zombie"]))
        p.check(int(row["population"]) > 0, "unit %s: population must be positive" % row["id"])
        if row["parabola"]:
            p.check(row["bullet"] != "" and row["bullet_speed"] != "", "unit %s: lobbed shot without bullet" % row["id"])
    camp_prices = [int(units[str(c)]["price"]) for c in order_camps]
    p.check(camp_prices == sorted(camp_prices), "unit: camps must cost more along the camp order")

    # enemies
    for row in strs["enemy"]:
        p.check(row["splash_range"] == "", "enemy %s: enemy splash would hit other enemies" % row["id"])
        if row["parabola"]:
            p.check(row["bullet"] != "", "enemy %s: lobbed shot without bullet" % row["id"])
    p.check(any("boss" in row["category"] for row in strs["enemy"]), "enemy: no boss")

    # waves
    p.check(len(waves) == B.MAPS, "wave: %d maps instead of %d" % (len(waves), B.MAPS))
    units_by_id = {row["id"]: row for row in wave_units}
    for m, entries in enumerate(waves):
        mid = str(m)
        p.check(mid in maps, "wave: map %d has no map row" % m)
        max_w = int(maps.get(mid, {}).get("max_wave", "0"))
        seen, targets = set(), {}
        for entry in entries:
            key = (entry["level_id"], entry["time"])
            p.check(key not in seen, "wave: map %d wave %s second %s twice" % (m, key[0], key[1]))
            seen.add(key)
            p.check(int(entry["time"]) >= 1, "wave: map %d has an entry before second 1" % m)
            cell = units_by_id.get(entry["unit"], {}).get("map_" + mid, "")
            p.check(cell in enemies, "wave: map %d wave unit %s is no enemy (%r)" % (m, entry["unit"], cell))
            targets[int(entry["level_id"])] = targets.get(int(entry["level_id"]), 0) + int(entry["count"])
            if int(entry["level_id"]) == max_w - 1:
                p.check("skip" not in entry["alert"], "wave: map %d offers a skip on its last wave" % m)
        p.check(sorted(targets) == list(range(max_w)), "wave: map %d lacks waves up to max_wave %d" % (m, max_w))
        p.check(all(v > 0 for v in targets.values()), "wave: map %d has an empty wave" % m)

    # maps
    for row in strs["map"]:
        p.check(row["next"] == "" or row["next"] in maps, "map %s: next %s is no map" % (row["id"], row["next"]))

    # research tree
    for row in strs["research"]:
        rid = row["id"]
        ups = [u for u in row["up"].split(".") if u]
        downs = [d for d in row["down"].split(".") if d]
        for u in ups:
            p.check(u in research, "research %s: up %s is no research" % (rid, u))
            p.check(rid in research.get(u, {}).get("down", "").split("."), "research %s: %s does not lead to it" % (rid, u))
        for d in downs:
            p.check(d in research, "research %s: down %s is no research" % (rid, d))
            p.check(rid in research.get(d, {}).get("up", "").split("."), "research %s: %s does not need it" % (rid, d))
        kind, _, value = row["effect"].partition(".")
        if kind == "unit":
            p.check(units.get(value, {}).get("category") == "unit" and value == rid, "research %s: unit %s" % (rid, value))
        elif kind == "base":
            p.check(units.get(value, {}).get("category") == "base" and value == rid, "research %s: camp %s" % (rid, value))
        elif kind in ("gem", "idea"):
            p.check(value.isdigit(), "research %s: amount %s" % (rid, value))
        else:
            p.check(kind in STAT_KEYS, "research %s: unknown effect %s" % (rid, row["effect"]))
        if row["category"] == "limited":
            p.check(row["limit"].startswith("leader_") and row["limit"][7:] in {r["id"] for r in strs["leader"]},
                    "research %s: limit %s names no leader" % (rid, row["limit"]))
        if rid not in ("499", "1000"):
            p.check(row["reward_gem"] != "" or row["reward_idea"] != "", "research %s: no My Research reward" % rid)
    for withdrawn in ("20", "22", "28", "531", "532", "533"):
        p.check(withdrawn not in research, "research: withdrawn id %s is back" % withdrawn)
    for needed in ("0", "12", "16", "45", "46", "56", "66", "68", "69", "101", "104", "117", "125", "137", "499", "1000"):
        p.check(needed in research, "research: id %s is required" % needed)
    for target, needs in (("157", {"30", "58"}), ("126", {"64", "65"}), ("66", {"68", "109"}), ("120", {"118", "119"})):
        p.check(set(research.get(target, {}).get("up", "").split(".")) == needs,
                "research %s: the save repairs expect it to need %s" % (target, sorted(needs)))
    p.check(research.get("0", {}).get("price") == "0", "research 0: the tutorial needs it free")
    # A new player leaves the tutorial with no ideas, only the pieces of the first research and
    # the first stat upgrade; the first battle's clear must pay for a research that Fire opens.
    pieces = lambda k: int(config.get("increase_ideapiece_" + k, "0"))
    after_clear = (pieces("research_start") + pieces("research_complete") + pieces("upgrade") + pieces("mapclear")) // 100
    opened = [research[d] for d in research.get("0", {}).get("down", "").split(".") if d in research]
    p.check(bool(opened) and min(int(r["price"]) for r in opened) <= after_clear,
            "research: the first clear pays %d ideas, less than any research after Fire" % after_clear)
    for leader in [row["id"] for row in strs["leader"]]:
        done = reachable(research, leader)
        for uid in order_soldiers[1:] + order_camps[1:]:
            p.check(str(uid) in done, "research: unit %d is unreachable for leader %s" % (uid, leader))
        missing = [rid for rid, row in research.items() if rid not in done and rid not in ("499", "1000")
                   and not (row["category"] == "limited" and row["limit"] != "leader_" + leader)]
        p.check(not missing, "research: unreachable for leader %s: %s" % (leader, ", ".join(sorted(missing))))

    # leaders, upgrade items, level rewards
    for row in strs["leader"]:
        kind, _, amount = row["price"].partition(".")
        p.check(kind in ("gem", "diamond") and amount.isdigit(), "leader %s: price %s" % (row["id"], row["price"]))
        for column in LEADER_COLUMNS:
            if row[column] not in ("", "0"):
                p.check(column in LEADER_COLUMNS_READ, "leader %s: buff %s is read by nothing" % (row["id"], column))
    keys = {row["key"] for row in strs["upgrade_item"]}
    p.check(keys == set(STAT_KEYS), "upgrade_item: keys must be the 17 leader stats")
    for iid in ("0", "3"):
        p.check(iid in items, "upgrade_item: item %s is unlocked for every new leader" % iid)
    p.check(items.get("0", {}).get("key") == "hp" and items.get("3", {}).get("key") == "ap",
            "upgrade_item: the tutorial buys items 0 (health) and 3 (attack)")
    for row in strs["reward_level"]:
        p.check(row["upgrade"] == "" or row["upgrade"] in keys, "reward_level %s: %s" % (row["id"], row["upgrade"]))

    # shop, quests, fund
    shop = {row["id"]: row for row in strs["shop"]}
    for free in ("18", "19"):
        p.check(shop.get(free, {}).get("pricetype") == "ad", "shop %s: must be the free cooldown row" % free)
    for row in strs["shop"]:
        for item in row["reward"].split("."):
            kind, _, amount = item.partition("_")
            p.check(amount.isdigit(), "shop %s: item %s has no amount" % (row["id"], item))
            allowed = ("gem", "idea", "timeticket") if row["pricetype"] == "ad" else ("gem", "idea", "diamond")
            p.check(kind in allowed, "shop %s: %s is not credited for a %s row" % (row["id"], kind, row["pricetype"]))
    quest_ids = {row["id"] for row in strs["quest"]}
    for q in range(38):
        p.check((str(q) in quest_ids) == (q != 6), "quest %d: row expected %s" % (q, q != 6))
    for row in strs["quest"]:
        kind, _, amount = row["reward"].partition("_")
        p.check(kind in ("gem", "idea") and amount.isdigit(), "quest %s: reward %s" % (row["id"], row["reward"]))
        p.check(int(row["progress_max"]) > 0, "quest %s: progress_max" % row["id"])
        if row["repeat"] == "" and row["id"] not in ("19", "20", "21", "22"):
            # one daily gate is shared by all non-repeating quests, so they complete in one step
            p.check(row["progress_max"] == "1", "quest %s: a non-repeating quest needs max 1" % row["id"])
    usages = [int(row["usage"]) for row in strs["fund"]]
    p.check(usages == sorted(usages), "fund: targets must rise")
    p.check(len(strs["tutorial"]) == 18, "tutorial: steps 0 to 17")
    p.check(any(row["use"] for row in news["news"]) and news["news"][0]["id"] == "0", "news: row 0 must be in use")

    # texts: every language present; placeholders kept
    for category, rows in language.items():
        for row in rows:
            for column in [c for c in row if c.endswith("_en")]:
                base = column[:-2]
                english = row[column]
                for lang in LANGS:
                    value = row.get(base + lang)
                    p.check(value, "language %s %s: %s%s is empty" % (category, row["id"], base, lang))
                    for mark in ("##", "{day}", "{amount}", "{min}", "{max}", "\n"):
                        if value and (mark in english) != (mark in value):
                            p.check(False, "language %s %s: %s%s changes %r" % (category, row["id"], base, lang, mark))
    for category, ids in (("research", research), ("unit", units), ("map", maps)):
        have = {row["id"] for row in language[category]}
        for rid in ids:
            p.check(rid in have, "language %s: %s has no text" % (category, rid))
    return p


def reachable(research, leader):
    """Research ids a leader can complete, walking the tree from research 0 as the game unlocks it."""
    done, open_ = set(), {"0"}
    while open_:
        rid = min(open_, key=int)
        open_.discard(rid)
        done.add(rid)
        for d in [x for x in research[rid]["down"].split(".") if x]:
            row = research[d]
            if d in done or d in open_:
                continue
            if not all(u in done for u in row["up"].split(".") if u):
                continue
            if row["category"] == "limited" and row["limit"] != "leader_" + leader:
                continue
            open_.add(d)
    return done


# ------------------------------------------------------------------ main --

def build():
    research = build_research()
    strs = {
        "config": [{"id": key, "value": value} for key, value in CONFIG],
        "shop": build_shop(),
        "quest": build_quests(),
        "map": build_maps(),
        "enemy": build_enemies(),
        "unit": build_units(),
        "tutorial": [{"id": s(i), "use": "1"} for i in range(len(P.TUTORIAL))],
        "research": research,
        "leader": build_leaders(),
        "upgrade_item": build_upgrade_items(),
        "reward_level": build_level_rewards(),
        "fund": build_fund(),
    }
    waves = build_waves()
    wave_units = build_wave_units()
    news = {"news": build_news()}
    language = build_language(research)
    files = {"wave": waves, "strs": strs, "news": news, "wave_units": {"units": wave_units}, "language": language}
    return files, check_all(strs, waves, wave_units, news, language)


def report(files):
    strs = files["strs"]
    enemies = {row["id"]: row for row in strs["enemy"]}
    units = {row["id"]: row["map_%d" % m] for m in range(B.MAPS) for row in files["wave_units"]["units"]} and None
    cells = {row["id"]: row for row in files["wave_units"]["units"]}
    print("map waves  enemies  enemy-hp  coins/5s")
    for m, entries in enumerate(files["wave"]):
        count = sum(int(e["count"]) for e in entries)
        hp = sum(int(e["count"]) * int(enemies[cells[e["unit"]]["map_%d" % m]]["hp"]) for e in entries)
        print("%3d %5d %8d %9d %9d" % (m, B.max_wave(m), count, hp, m + 10))
    return units


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="check only, write nothing")
    parser.add_argument("--report", action="store_true", help="print the difficulty curve")
    parser.add_argument("--out", default=OUT_DIR, help="output folder (default: assets/tables)")
    args = parser.parse_args()
    files, problems = build()
    if problems.items:
        print("design tables: %d problem(s)" % len(problems.items), file=sys.stderr)
        for item in problems.items:
            print("  " + item, file=sys.stderr)
        return 1
    if args.report:
        report(files)
    if args.check:
        print("design tables: all references resolve")
        return 0
    os.makedirs(args.out, exist_ok=True)
    for key, document in files.items():
        path = os.path.join(args.out, "%d_%s.json" % (VERSION_ID, key))
        with open(path, "w", encoding="utf-8", newline="\n") as handle:
            json.dump(document, handle, ensure_ascii=False, indent=1)
            handle.write("\n")
        print("wrote", os.path.relpath(path))
    return 0


if __name__ == "__main__":
    sys.exit(main())
