// The enemy table.
#include "data/json_enemy.h"

#include "data/json_config.h"
#include "kit/reset_registry.h"

namespace game {
namespace {

// Numbers are kept here as text, already converted to game scale by build.
TextTable g_data;

// Converts a sheet number and stores it as text again: 150 with scale 0.01 becomes 1.5.
Text scaled(const Text& value, float scale) { return reading::StrF2(reading::ToFloat(value) * scale); }

// Tests has() first so that a missing default is reported under its own label rather than by
// value(). Returns a copy, so the record does not depend on the config table.
Text setting(const char* name) {
  if (!json_config::has(name)) {
    reading::report_missing("json_config (enemy defaults)", name);
    return std::string();
  }
  return std::string(json_config::value(name));
}

// Turns a sheet row into the record the getters read. The config section must be loaded before
// this runs, since the enemy defaults are read from it and fixed into each record.
Record build(const nlohmann::json& row) {
  using reading::cell;
  static const char* const kLangs[] = {"kr", "jp", "hk", "pt", "es", "pl"};
  Record r;
  r.append("id", cell(row, "id"));
  r.append("name_en", cell(row, "name_en"));
  // A row without its own text for one of these languages takes the English one, so lookups by
  // language need no fallback of their own.
  for (const char* l : kLangs) {
    std::string key = std::string("name_") + l;
    r.append(key, reading::cell_or_english(row, key, "name_en"));
  }
  r.append("desc_en", cell(row, "desc_en"));
  for (const char* l : kLangs) {
    std::string key = std::string("desc_") + l;
    r.append(key, reading::cell_or_english(row, key, "desc_en"));
  }
  r.append("sight", reading::StrF3(reading::ToFloat(cell(row, "sight")) * 0.06f));
  r.append("category", cell(row, "category"));
  r.append("price", cell(row, "price"));
  r.append("block", cell(row, "block"));
  r.append("knockback", cell(row, "knockback"));
  // The record's name differs from the sheet column here, as with "hp_regeneration" below; lookups
  // must use the record's name.
  r.append("explosion", cell(row, "die_explosion"));
  r.append("ap", cell(row, "ap"));
  r.append("ap_type", cell(row, "ap_type"));
  r.append("ap_air", cell(row, "ap_air"));
  r.append("ap_speed", scaled(cell(row, "ap_speed"), 0.01f));
  r.append("ap_range", scaled(cell(row, "ap_range"), 0.05f));
  r.append("ap_shootDelay", scaled(cell(row, "ap_shootDelay"), 0.01f));
  // Comes from the config table, not the row, so all enemies share it: a setting of 90 is stored
  // as 0.9.
  r.append("hit_rate", scaled(setting("enemy_default_hit_rate"), 0.01f));
  r.append("parabola", cell(row, "parabola"));
  r.append("bullet", cell(row, "bullet"));
  r.append("bullet_speed", scaled(cell(row, "bullet_speed"), 0.01f));
  r.append("critical_rate", scaled(setting("enemy_default_critical_rate"), 0.01f));
  // Unlike the rates around it, this one is stored unscaled.
  r.append("critical_damage", setting("enemy_default_critical_damage"));
  r.append("dp", cell(row, "dp"));
  r.append("dp_rate", scaled(setting("enemy_default_dp_rate"), 0.01f));
  r.append("unlocker", cell(row, "unlocker"));
  // Uses a different factor from "ap_range": a sheet value of 200 is 3 here but 10 there.
  r.append("splash_range", scaled(cell(row, "splash_range"), 0.015f));
  r.append("move_speed", scaled(cell(row, "move_speed"), 0.015f));
  r.append("hp", cell(row, "hp"));
  r.append("hp_regeneration", cell(row, "hp_regen"));
  return r;
}

// Null for an id the table lacks, so callers must allow for that.
const Record* find(int id) { return reading::row(g_data, id, "json_enemy"); }


}  // namespace

void json_enemy::Load(const nlohmann::json& rows) {
  reading::load_keyed(
      g_data, rows, "enemy", reading::UseTest::BeforeDuplicate,
      [](const std::string& id) { reading::show("error : duplicated enemy id : " + id); }, build);
}

void json_enemy::Reset() { g_data.clear(); }

const TextTable& json_enemy::data() { return g_data; }

std::string json_enemy::category(int id) {
  const Record* r = find(id);
  return r ? std::string(r->text("category")) : std::string("unknown");
}

// The value was scaled when the row was loaded; a caller must not apply 0.01 again.
float json_enemy::ap_speed(int id) { return reading::float_of(find(id), "ap_speed"); }
float json_enemy::bullet_speed(int id) { return reading::float_of(find(id), "bullet_speed"); }
float json_enemy::ap_shootDelay(int id) { return reading::float_of(find(id), "ap_shootDelay"); }
bool json_enemy::isParabola(int id) { return reading::flag_of(find(id), "parabola"); }
bool json_enemy::isKnockback(int id) { return reading::flag_of(find(id), "knockback"); }

}  // namespace game
