// The news entries.
#include "data/json_news.h"

#include <string>

#include "kit/reset_registry.h"
#include "platform/core/log.h"

namespace game {
namespace {

// Loads the news rows with their texts in all listed languages into one ordered table, which
// callers read whole through data(). The document's shape is checked before the table is touched,
// so a false result leaves it unchanged. Repeated loads add rows until Reset.
TextTable g_data;


}  // namespace

bool json_news::Load(const nlohmann::json& item) {
  if (!item.is_object()) {
    eng::Log::error(std::string("table file \"news\": expected an object of sections, found ") +
                    reading::type_name(item));
    return false;
  }
  auto section = item.find("news");
  if (section != item.end() && !section->is_array() && !section->is_null()) {
    eng::Log::error(std::string("table file \"news\": section \"news\" is not an array of rows (found ") +
                    reading::type_name(*section) + ")");
    return false;
  }
  // A missing or null section is no failure: no rows are added and Load still returns true.
  if (section != item.end()) {
    // English is not in this list because it is the fall-back itself; its two columns are read
    // plainly further down.
    static const char* const kLangs[] = {"kr", "jp", "hk", "pt", "es", "pl", "de", "fr", "ru"};
    reading::load_keyed(
        g_data, *section, "news", reading::UseTest::AfterDuplicate,
        [](const std::string& id) { reading::print("<color=orange>ERROR. duplicated news id : " + id + "</color>"); },
        [](const nlohmann::json& row) {
          Record rec;
          rec.append("id", reading::cell(row, "id"));
          for (const char* l : kLangs) {
            for (const char* prefix : {"name_", "desc_"}) {
              std::string key = prefix + std::string(l);
              // For "kr" this stores "name_kr" and "desc_kr", each replaced by its "en" cell when
              // it holds "".
              rec.append(key, reading::cell_or_english(row, key, std::string(prefix) + "en"));
            }
          }
          for (const char* c : {"name_en", "desc_en", "reward", "use"}) rec.append(c, reading::cell(row, c));
          return rec;
        });
  }
  if (g_data.empty()) reading::show("<color=orange>:: error. json news</color>");
  return true;
}

void json_news::Reset() { g_data.clear(); }

const TextTable& json_news::data() { return g_data; }

}  // namespace game
