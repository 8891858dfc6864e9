/*
 * Works out a unit's stats from the data tables, the permanent buffs and this battle's upgrades.
 * Compute builds the full set through Increasement, and Cached keeps one set per team and unit id,
 * shared by the units of that kind. Each Unit_var holds a pointer into that cache, which stats()
 * renews when the generation or the focused leader has changed.
 */
#include "battle/Unit_var.h"

#include <cmath>
#include <map>
#include <utility>

#include "battle/Units_upgrade.h"
#include "data/json_config.h"
#include "data/json_enemy.h"
#include "data/json_unit.h"
#include "data/json_upgrade_item.h"
#include "data/userData.h"
#include "data/userData_ingame.h"
#include "kit/reset_registry.h"
#include "kit/tool.h"
#include "platform/core/log.h"

namespace game {
namespace {

std::map<std::pair<int, int>, Unit_var::Stats> g_cache;
// Goes up with each clearing of the cache, which tells units that their stats_ pointer is stale.
unsigned g_gen = 1;
int g_cacheLeader = 0;


const Record* unit_row(int id) { return json_unit::data().find(tool::StrN(id)); }
const Record* enemy_row(int id) { return json_enemy::data().find(tool::StrN(id)); }

// A missing row, a missing column and an empty one read as 0.
float column(const Record* r, std::string_view property) {
  if (!r) return 0;
  const Text* t = r->find(property);
  return t && *t ? tool::ToFloat(**t) : 0.0f;
}

// This battle's upgrade count of the item that raises `property`; 0 when no item has that key.
int upgrade_count(std::string_view property) {
  const std::string id = json_upgrade_item::id(property);
  if (id.empty()) return 0;
  return Units_upgrade::getUpgradeCount(tool::ToInt(id));
}

}  // namespace

// For an ally, "rate" scales the base and "fixed" adds to it: with base 100, increase 0.1 and 5
// levels in all, the first gives 100 + 100 * 0.1 * 5 = 150, the second 100.5. Another team gets
// its table value untouched.
float Unit_var::Increasement(int teamId, int unitId, std::string_view property, std::string_view type) {
  if (teamId != 0) {
    if (property == "dodge_rate") return 0;
    const Record* r = enemy_row(unitId);
    if (!r) {
      eng::Log::info("unit_var.Increasement()");
      return 0;
    }
    return column(r, property);
  }
  float a;
  if (property == "extra_resource_rate" || property == "dodge_rate")
    a = json_config::GetFloat("default_" + std::string(property));
  else if (property == "hp_regeneration")
    a = Increasement(teamId, unitId, "hp", "rate") / 60;
  else
    a = column(unit_row(unitId), property);
  const float c = json_config::GetFloat("increase_" + std::string(property));
  const float d = static_cast<float>(userData::buff("buff_" + std::string(property)));
  const float n = static_cast<float>(upgrade_count(property));
  return a + (type == "fixed" ? c : a * c) * (d + n);
}

Unit_var::Stats Unit_var::Compute(int teamId, int unitId) {
  // An enemy reads every stat from its table whatever the kind ("rate" or "fixed"), and never
  // dodges; only an ally's attack speed, range and critical damage take extra rules.
  const bool enemy = teamId != 0;
  const Record* r = enemy ? enemy_row(unitId) : unit_row(unitId);
  auto rate = [&](std::string_view p) { return Increasement(teamId, unitId, p, "rate"); };
  auto fixed = [&](std::string_view p) { return Increasement(teamId, unitId, p, "fixed"); };
  Stats s;
  s.hp_max = rate("hp");
  s.ap = rate("ap");
  s.dp = rate("dp");
  s.move_speed = rate("move_speed");
  s.sight = rate("sight");
  s.splash_range = rate("splash_range");
  s.hp_regen = rate("hp_regeneration");
  if (enemy) {
    s.ap_speed = rate("ap_speed");
    s.ap_range = rate("ap_range");
    s.critical_damage = rate("critical_damage");
  } else {
    // A rate of 0 (an empty column) would make the interval infinite: such a unit shoots at the
    // pace of a rate of 1 instead.
    const float speed = rate("ap_speed");
    // Turns an ally's rate into seconds between shots: 1.5 gives 3 s, and a higher rate shortens
    // it. The finite test also catches a rate so small that the division overflows. An enemy's
    // column is used as the interval directly.
    s.ap_speed = speed > 0 && std::isfinite(4.5f / speed) ? 4.5f / speed : 4.5f;
    // Upgrades stretch the reach of "range" units only; other kinds keep the plain column.
    s.ap_range = (r && r->text("ap_type") == "range") ? rate("ap_range") : column(r, "ap_range");
    // The base is added on top of the raised value: base 10 raised to 12 gives 22.
    s.critical_damage = rate("critical_damage") + column(r, "critical_damage");
  }
  s.hit_rate = fixed("hit_rate");
  s.critical_rate = fixed("critical_rate");
  s.dp_rate = fixed("dp_rate");
  s.dodge_rate = fixed("dodge_rate");
  s.extra_resource = fixed("extra_resource");
  s.extra_resource_rate = fixed("extra_resource_rate");
  s.category = r ? std::string(r->text("category")) : std::string();
  return s;
}

const Unit_var::Stats& Unit_var::Cached(int teamId, int unitId) {
  // Buffs are part of the cached values, so a change of leader empties the whole cache.
  if (g_cacheLeader != userData_ingame::focused_leaderId) {
    ClearStatsCache();
    g_cacheLeader = userData_ingame::focused_leaderId;
  }
  auto key = std::make_pair(teamId, unitId);
  auto it = g_cache.find(key);
  if (it == g_cache.end()) it = g_cache.emplace(key, Compute(teamId, unitId)).first;
  return it->second;
}

// Stats already worked out do not follow a new upgrade or buff until this runs or the leader
// changes. It destroys the entries that stats_ points to, so the generation must go up with it.
void Unit_var::ClearStatsCache() {
  g_cache.clear();
  ++g_gen;
}

const Unit_var::Stats& Unit_var::stats() const {
  if (!stats_ || stats_gen_ != g_gen || g_cacheLeader != userData_ingame::focused_leaderId) {
    stats_ = &Cached(teamId, unitId);
    // Read after Cached, which may itself clear the cache and raise the generation.
    stats_gen_ = g_gen;
  }
  return *stats_;
}

void Unit_var::Init(int u, int t, int i) {
  uniqueId = u;
  teamId = t;
  unitId = i;
  // stats() does not compare ids, so a pointer left from earlier ids would go on giving their
  // stats; it is dropped before the maximum is read.
  stats_ = nullptr;
  set_hp(hp_max());
}

float Unit_var::hp_ratio() const {
  const float m = hp_max();
  // Written this way round so that a NaN maximum gives 0 as well.
  if (!(m > 0)) return 0;
  const float r = hp() / m;
  // Hit points may fall below 0 on a killing blow or pass the maximum through regeneration; the
  // bar's fill stays within 0 to 1.
  return r < 0 ? 0 : (r > 1 ? 1 : r);
}

float Unit_var::Increasement(std::string_view property, std::string_view type) const {
  return Increasement(teamId, unitId, property, type);
}

// Compounds 1 percent per level on the unit table's base, unlike Increasement: 100 at 10 levels
// gives about 110.5.
float Unit_var::Get(int upgradeItemId) const {
  const std::string key = json_upgrade_item::key(upgradeItemId);
  const float base = column(unit_row(unitId), key);
  const int levels = userData::buff("buff_" + key) + Units_upgrade::getUpgradeCount(upgradeItemId);
  return base * std::pow(1.01f, static_cast<float>(levels));
}

}  // namespace game
