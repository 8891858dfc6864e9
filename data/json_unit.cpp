// The unit table.
#include "data/json_unit.h"

#include "data/json_language.h"
#include "kit/reset_registry.h"
#include "platform/core/log.h"

namespace game {
namespace {

// Load fills this table and the two id lists in one pass. The lists follow the order of the rows,
// and they repeat what the rows say, so the three have to change together.
TextTable g_data;
std::vector<int> g_soldiers;
std::vector<int> g_camps;

// The designers' whole-number scale times `scale`, kept as text with two decimals.
Text scaled(const nlohmann::json& row, const char* column, float scale) {
  // A "sight" of 50 with scale 0.06 is stored as "3.00". Two decimals is all that remains: a
  // scaled value of 0.004 becomes "0.00", and code that reads the column gets 0.
  return reading::StrF2(reading::ToFloat(reading::cell(row, column)) * scale);
}

// Columns that go through scaled hold converted values, and the others hold the text of the row.
// Readers must not apply a scale again, and a new stat has to be put in the right group here.
Record build(const nlohmann::json& row) {
  using reading::cell;
  Record r;
  r.append("id", cell(row, "id"));
  r.append("snd_hit", cell(row, "snd_hit"));
  r.append("sight", scaled(row, "sight", 0.06f));
  r.append("category", cell(row, "category"));
  r.append("extracoin", cell(row, "extracoin"));
  r.append("price", cell(row, "price"));
  r.append("zombie", cell(row, "zombie"));
  r.append("population", cell(row, "population"));
  r.append("block", cell(row, "block"));
  r.append("knockback", cell(row, "knockback"));
  r.append("ap", cell(row, "ap"));
  r.append("ap_type", cell(row, "ap_type"));
  r.append("ap_air", cell(row, "ap_air"));
  r.append("ap_speed", scaled(row, "ap_speed", 0.01f));
  r.append("ap_range", scaled(row, "ap_range", 0.05f));
  r.append("ap_shootDelay", scaled(row, "ap_shootDelay", 0.01f));
  r.append("hit_rate", scaled(row, "hit_rate", 0.01f));
  r.append("parabola", cell(row, "parabola"));
  r.append("bullet", cell(row, "bullet"));
  r.append("bullet_speed", scaled(row, "bullet_speed", 0.01f));
  r.append("critical_rate", scaled(row, "critical_rate", 0.01f));
  r.append("critical_damage", cell(row, "ap"));  // units have no critical damage column
  r.append("dp", cell(row, "dp"));
  r.append("dp_rate", scaled(row, "dp_rate", 0.01f));
  r.append("unlocker", cell(row, "unlocker"));
  r.append("splash_range", scaled(row, "splash_range", 0.1f));
  // With its own factor of 0.015, a speed of 100 in the row is stored as "1.50".
  r.append("move_speed", scaled(row, "move_speed", 0.015f));
  r.append("hp", cell(row, "hp"));
  return r;
}

const Record* find(int id) { return reading::row(g_data, id, "json_unit"); }


}  // namespace

void json_unit::Load(const nlohmann::json& rows) {
  // A repeated id keeps the first row, and with it its single place in the id lists.
  reading::load_keyed(
      g_data, rows, "unit", reading::UseTest::BeforeDuplicate,
      [](const std::string& id) { reading::show("error : duplicated recipe id : " + id); },
      [](const nlohmann::json& row) {
        // Filling the lists inside this callback depends on load_keyed calling it just for the
        // rows it keeps. If it also ran for a repeated id, that id would be listed twice.
        Record rec = build(row);
        const std::string_view category = rec.text("category");
        // A row of another category is stored in the table but enters neither list.
        if (category == "unit") g_soldiers.push_back(reading::ToInt(rec.text("id")));
        if (category == "base") g_camps.push_back(reading::ToInt(rec.text("id")));
        return rec;
      });
}

// The lists are appended to by Load, so leaving them filled here would make the next Load list the
// same ids a second time.
void json_unit::Reset() {
  g_data.clear();
  g_soldiers.clear();
  g_camps.clear();
}

const TextTable& json_unit::data() { return g_data; }
const std::vector<int>& json_unit::soldier_ids() { return g_soldiers; }
const std::vector<int>& json_unit::camp_ids() { return g_camps; }

std::string json_unit::category(int id) {
  // Looks into the table directly because a missing unit has its own answer here: "unknown" means
  // no row, while "" means a row whose category is empty.
  const Record* r = g_data.find(reading::StrN(id));
  if (!r) {
    eng::Log::warn("unit category. id : " + reading::StrN(id));
    return "unknown";
  }
  return std::string(r->text("category"));
}

int json_unit::price(int id) { return reading::int_of(find(id), "price"); }
int json_unit::zombieId(int id) { return reading::int_of(find(id), "zombie"); }
int json_unit::population(int id) { return reading::int_of(find(id), "population"); }

float json_unit::extracoin(int id) {
  const Record* r = g_data.find(reading::StrN(id));
  if (!r) {
    eng::Log::warn("json_unit.extracoin: no unit with id " + reading::StrN(id));
    return 0.0f;
  }
  // This column is stored as the row gives it, without a scale, so the number read here is the one
  // in the sheet.
  return reading::ToFloat(r->text("extracoin"));
}

float json_unit::bullet_speed(int id) { return reading::float_of(find(id), "bullet_speed"); }
float json_unit::ap_shootDelay(int id) { return reading::float_of(find(id), "ap_shootDelay"); }
std::string json_unit::ap_type(int id) { return reading::text_of(find(id), "ap_type"); }
// The three flags test for text and not for a number, so a cell holding "0" still counts as set.
bool json_unit::isBullet(int id) { return reading::flag_of(find(id), "bullet"); }
bool json_unit::isParabola(int id) { return reading::flag_of(find(id), "parabola"); }
bool json_unit::isKnockback(int id) { return reading::flag_of(find(id), "knockback"); }

bool json_unit::isSplash_range(int unitId) {
  const Record* r = find(unitId);
  if (!r) return false;
  // The column was stored through scaled, so a 0 in the row reads "0.00" here, which is not empty.
  // The number itself must be compared; the test used for the other flags would answer true.
  std::string_view v = r->text("splash_range");
  return !v.empty() && reading::ToFloat(v) != 0.0f;
}

std::string json_unit::name(int id) {
  return json_language::text(json_language::data_unit(), "json_unit.name", reading::StrN(id), "name_");
}

}  // namespace game
