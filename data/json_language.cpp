// The text table.
#include "data/json_language.h"

#include <array>

#include "data/json.h"
#include "data/json_config.h"
#include "kit/reset_registry.h"
#include "platform/core/log.h"

namespace game {
namespace {

// Loads nine categories of localised text into separate tables and serves single texts in the
// player's language. Each Category entry describes how its section is read and owns the resulting
// table, so the loader, Reset and the accessors share g_categories. Load checks the shape of the
// whole document first, then fills the tables category by category. Lookups go through text(),
// which joins a prefix and the current language code into a record key. Load adds to existing
// tables, so Reset must come first for new rows to replace old ones.
struct Category {
  const char* section;
  const char* word;  // as the duplicate line names it
  std::array<const char*, 2> columns;  // column prefixes; nullptr ends the list
  bool key_is_language;                // "ui" stores its one text under the language code itself
  TextTable table;
};

std::array<Category, 9> g_categories = {{
    {"research", "research", {"name_", "desc_"}, false, {}},
    {"map", "map", {"name_", nullptr}, false, {}},
    {"unit", "unit", {"name_", nullptr}, false, {}},
    {"ui", "ui", {"str_", nullptr}, true, {}},
    {"shop", "shop", {"name_", "desc_"}, false, {}},
    {"upgrade_item", "upgrade item", {"name_", nullptr}, false, {}},
    {"leader", "leader", {"name_", "effect_"}, false, {}},
    {"quest", "quest", {"name_", nullptr}, false, {}},
    {"tutorial", "tutorial", {"desc_", nullptr}, false, {}},
}};

// One stored text: the language's column, the English column it falls back to, the record key.
struct Column {
  std::string column, english, key;
};

// Works out the columns once, then reads them from each row. With languages "en" and "kr",
// "research" gives name_en, desc_en, name_kr and desc_kr, while "ui" reads str_kr but stores it
// under "kr".
void load_category(Category& cat, const nlohmann::json& rows, const std::vector<std::string>& langs) {
  std::vector<Column> columns;
  for (const auto& lang : langs) {
    for (const char* prefix : cat.columns) {
      // A category with two prefixes has no nullptr, so there the end of the array stops the loop.
      if (!prefix) break;
      columns.push_back({prefix + lang, std::string(prefix) + "en",
                         cat.key_is_language ? lang : std::string(prefix) + lang});
    }
  }
  reading::load_keyed(
      cat.table, rows, std::string("language ") + cat.section, reading::UseTest::None,
      [&](const std::string& id) { reading::show(std::string("error : duplicated ") + cat.word + " id : " + id); },
      [&](const nlohmann::json& row) {
        Record rec;
        rec.reserve(columns.size());
        // append does not look for a held key, so the keys built above must differ from each
        // other.
        for (const auto& c : columns) rec.append(c.key, reading::cell_or_english(row, c.column, c.english));
        return rec;
      });
}


}  // namespace

bool json_language::Load(const nlohmann::json& item) {
  if (!item.is_object()) {
    eng::Log::error(std::string("table file \"language\": expected an object of categories, found ") +
                    reading::type_name(item));
    return false;
  }
  // All sections are checked before any is loaded, so a badly shaped one leaves every table as it
  // was. A missing or null section is accepted and adds no rows.
  for (auto& cat : g_categories) {
    auto it = item.find(cat.section);
    if (it != item.end() && !it->is_array() && !it->is_null()) {
      eng::Log::error(std::string("table file \"language\": category \"") + cat.section +
                      "\" is not an array of rows (found " + reading::type_name(*it) + ")");
      return false;
    }
  }
  // Read once, so all categories are built with the same list of languages.
  const auto langs = json_config::service_languages();
  for (auto& cat : g_categories) {
    auto it = item.find(cat.section);
    if (it != item.end()) load_category(cat, *it, langs);
  }
  return true;
}

void json_language::Reset() {
  for (auto& cat : g_categories) cat.table.clear();
}

// The accessors pick tables by position, so these indexes must follow the order of g_categories;
// inserting or moving an entry there means renumbering here.
const TextTable& json_language::data_research() { return g_categories[0].table; }
const TextTable& json_language::data_map() { return g_categories[1].table; }
const TextTable& json_language::data_unit() { return g_categories[2].table; }
const TextTable& json_language::data_ui() { return g_categories[3].table; }
const TextTable& json_language::data_shop() { return g_categories[4].table; }
const TextTable& json_language::data_upgrade_item() { return g_categories[5].table; }
const TextTable& json_language::data_leader() { return g_categories[6].table; }
const TextTable& json_language::data_quest() { return g_categories[7].table; }
const TextTable& json_language::data_tutorial() { return g_categories[8].table; }

// The prefix must match how the category stores its keys: "name_" with language "kr" looks up
// "name_kr", while "ui" records hold the bare code and need an empty prefix. A missing column
// gives "" without a log line.
std::string json_language::text(const TextTable& category, std::string_view what, std::string_view id,
                                std::string_view prefix) {
  const Record* rec = category.find(id);
  if (!rec) {
    reading::report_missing(what, id);
    return {};
  }
  std::string key(prefix);
  key += json::language();
  return std::string(rec->text(key));
}

}  // namespace game
