// The upgrade item table.
#include "data/json_upgrade_item.h"

#include "data/json_language.h"
#include "kit/reset_registry.h"

namespace game {
namespace {

// The same rows are held twice, by number here and by key text below, so Load and Reset have to
// treat both tables alike.
IntTable g_data;
TextTable g_by_key;
const Record* find(int id) { return reading::row(g_data, id, "json_upgrade_item"); }


}  // namespace

void json_upgrade_item::Load(const nlohmann::json& item) {
  static const char* const kColumns[] = {"id",     "key",         "max_level", "home",         "unit",
                                         "unit_range", "unit_splash", "leader", "leader_level_id",
                                         "default_price"};
  reading::for_each_row(item, "upgrade_item", [](const nlohmann::json& row) {
    Record rec;
    for (const char* c : kColumns) rec.append(c, reading::cell(row, c));
    const Text id = reading::cell(row, "id");
    const Text key = reading::cell(row, "key");
    // The record is copied here because the second table takes it by move; in the other order this
    // table would get an emptied record. The two answers are independent: after rows (1, "hp") and
    // (1, "ap"), number 1 leads to "hp", while both keys are found in the key index.
    if (!g_data.add(reading::ToInt(id), rec))
      reading::show("error : duplicated upgrade item id : " + std::string(reading::view(id)));
    // Tests for an absent cell. A key that is present but "" passes and is indexed under the empty
    // text.
    if (!key) {
      reading::print("upgrade_item: row without \"key\" left out of the key index");
    } else if (!g_by_key.add(*key, std::move(rec))) {
      reading::show("error : duplicated upgrade item key : " + *key);
    }
  });
}

void json_upgrade_item::Reset() {
  g_data.clear();
  g_by_key.clear();
}

const IntTable& json_upgrade_item::data() { return g_data; }
const TextTable& json_upgrade_item::data_byKey() { return g_by_key; }

std::string json_upgrade_item::key(int id) { return reading::text_of(find(id), "key"); }

std::string json_upgrade_item::id(std::string_view key) {
  // Gives the id as text, so a caller has to convert it before using the accessors that take an
  // int.
  return reading::text_of(reading::row(g_by_key, key, "json_upgrade_item key"), "id");
}

int json_upgrade_item::max_level(int id) { return reading::int_of(find(id), "max_level"); }
int json_upgrade_item::default_price(int id) { return reading::int_of(find(id), "default_price"); }

bool json_upgrade_item::isHomeValue(int id) {
  const Record* r = find(id);
  // An absent "home" cell also reads as "", so one test covers both cases.
  return r && !r->text("home").empty();
}

std::string json_upgrade_item::name(int id) {
  return json_language::text(json_language::data_upgrade_item(), "json_upgrade_item.name", reading::StrN(id),
                             "name_");
}

}  // namespace game
