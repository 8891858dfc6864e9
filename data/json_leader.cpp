// The leader table.
#include "data/json_leader.h"

#include <utility>

#include "data/json_language.h"
#include "kit/reset_registry.h"

namespace game {
namespace {

// Stores each leader's price and bonuses as text, and converts the price only when asked. Load
// copies the columns listed in kColumns into a Record under the leader's id text. Names and
// effects are not kept here: they come from the language table under the same id, so that table
// must be loaded before they are asked for. Load does not clear earlier rows; Reset does.
TextTable g_data;

// Record key ← column, in record order.
const std::pair<const char*, const char*> kColumns[] = {
    {"category", "category"},
    {"price", "price"},
    {"buff_ap", "ap"},
    {"buff_ap_speed", "ap_speed"},
    {"buff_hit_rate", "hit_rate"},
    {"buff_dp_rate", "dp_rate"},
    {"buff_dp", "dp"},
    {"buff_move_speed", "move_speed"},
    {"buff_splash_range", "splash_range"},
    {"buff_hp", "hp"},
    {"buff_hp_regen", "hp_regen"},
    {"buff_ap_range", "ap_range"},
    {"buff_sight", "sight"},
    {"buff_critical_rate", "critical_rate"},
    {"buff_critical_damage", "critical_damage"},
    {"buff_extra_resource", "extra_resource"},
    {"buff_extra_resource_rate", "extra_resource_rate"},
    {"buff_research_speed", "research_speed"},
    {"buff_research_physics", "research_physics"},
    {"buff_research_electricity", "research_electricity"},
    {"buff_research_biology", "biology"},
    {"buff_research_economy", "research_economy"},
    {"buff_resource", "research_resource"},
};


}  // namespace

void json_leader::Load(const nlohmann::json& item) {
  reading::load_keyed(
      g_data, item, "leader", reading::UseTest::AfterDuplicate,
      [](const std::string& id) { reading::print("<color=orange>ERROR. duplicated leader id : " + id + "</color>"); },
      [](const nlohmann::json& row) {
        Record rec;
        // Both names are listed because some pairs differ by more than the "buff_" prefix:
        // "buff_research_biology" is read from "biology". A column the row lacks is still stored,
        // as an absent text.
        for (const auto& [key, column] : kColumns) rec.append(key, reading::cell(row, column));
        return rec;
      });
}

void json_leader::Reset() { g_data.clear(); }

const TextTable& json_leader::data() { return g_data; }

// For "gem.500" the first dot is at 3, so the text from position 4, "500", is converted. Only the
// first dot splits: "gem.1.5" leaves "1.5", which is not an integer and gives 0.
int json_leader::price(int id) {
  const Record* r = reading::row(g_data, id, "json_leader");
  if (!r) return 0;
  std::string_view p = r->text("price");
  size_t dot = p.find('.');
  return reading::ToInt(dot == std::string_view::npos ? p : p.substr(dot + 1));
}

// Does not consult g_data, so a leader missing from this table can still have a name.
std::string json_leader::name(int id) {
  return json_language::text(json_language::data_leader(), "json_leader.name", reading::StrN(id), "name_");
}

std::string json_leader::effect(int id) {
  return json_language::text(json_language::data_leader(), "json_leader.effect", reading::StrN(id), "effect_");
}

}  // namespace game
