// The research table.
#include "data/json_tech.h"

#include "data/json_language.h"
#include "kit/reset_registry.h"

namespace game {
namespace {

TextTable g_data;
const Record* find(int id) { return reading::row(g_data, id, "json_tech"); }

// Shared by up and down, which differ in the column alone. A cell "3.12" gives {3, 12} in that
// order, and "7" gives {7}. The ids are not checked against the table, so a caller may get one
// that has no row.
std::vector<int> ids(int id, const char* key) {
  std::vector<int> out;
  const Record* r = find(id);
  if (!r) return out;
  std::string_view v = r->text(key);
  // Leaves before the split, so that an empty cell means no ids and cannot turn into a list
  // holding one number read from an empty part.
  if (v.empty()) return out;
  for (auto part : reading::split(v, '.')) out.push_back(reading::ToInt(part));
  return out;
}


}  // namespace

void json_tech::Load(const nlohmann::json& item) {
  static const char* const kColumns[] = {"id",          "category", "age",   "time",   "limit", "reward_gem",
                                         "reward_idea", "price",    "effect", "exp",   "up",    "down"};
  reading::load_keyed(
      g_data, item, "research", reading::UseTest::BeforeDuplicate,
      [](const std::string& id) { reading::show("error : duplicated research id : " + id); },
      [](const nlohmann::json& row) {
        Record rec;
        // Columns without an accessor of their own, such as "category", "limit" and "exp", are
        // copied too and can be read through data().
        for (const char* c : kColumns) rec.append(c, reading::cell(row, c));
        return rec;
      });
}

void json_tech::Reset() { g_data.clear(); }

const TextTable& json_tech::data() { return g_data; }
std::vector<int> json_tech::up(int id) { return ids(id, "up"); }
std::vector<int> json_tech::down(int id) { return ids(id, "down"); }
std::string json_tech::effect(int id) { return reading::text_of(find(id), "effect"); }
std::string json_tech::reward_gem(int id) { return reading::text_of(find(id), "reward_gem"); }
std::string json_tech::reward_idea(int id) { return reading::text_of(find(id), "reward_idea"); }
std::string json_tech::age(int id) { return reading::text_of(find(id), "age"); }
std::string json_tech::time(int id) { return reading::text_of(find(id), "time"); }
int json_tech::price(int id) { return reading::int_of(find(id), "price"); }

std::string json_tech::name(int id) {
  // Both tables are keyed by text, so the int id is written out as text before the lookup.
  return json_language::text(json_language::data_research(), "json_tech.name", reading::StrN(id), "name_");
}

std::string json_tech::desc(int id) {
  return json_language::text(json_language::data_research(), "json_tech.desc", reading::StrN(id), "desc_");
}

}  // namespace game
