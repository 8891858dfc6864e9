// The news entries.
#include "data/json_news.h"

#include <string>

#include "platform/core/log.h"

namespace game {
namespace {

TextTable g_data;

Text with_english(const nlohmann::json& row, const std::string& column, const char* english) {
  Text t = reading::cell(row, column);
  if (t && t->empty()) t = reading::cell(row, english);
  return t;
}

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
  if (section != item.end()) {
    static const char* const kLangs[] = {"kr", "jp", "hk", "pt", "es", "pl", "de", "fr", "ru"};
    reading::for_each_row(*section, "news", [](const nlohmann::json& row) {
      Text id = reading::cell(row, "id");
      if (!id) {
        reading::print("news: row without \"id\" skipped");
        return;
      }
      if (g_data.contains(*id)) {
        reading::print("<color=orange>ERROR. duplicated news id : " + *id + "</color>");
        return;
      }
      Text use = reading::cell(row, "use");
      if (!reading::filled(use)) return;
      Record rec;
      rec.append("id", id);
      for (const char* l : kLangs) {
        rec.append(std::string("name_") + l, with_english(row, std::string("name_") + l, "name_en"));
        rec.append(std::string("desc_") + l, with_english(row, std::string("desc_") + l, "desc_en"));
      }
      rec.append("name_en", reading::cell(row, "name_en"));
      rec.append("desc_en", reading::cell(row, "desc_en"));
      rec.append("reward", reading::cell(row, "reward"));
      rec.append("use", std::move(use));
      g_data.add(*id, std::move(rec));
    });
  }
  if (g_data.empty()) reading::show("<color=orange>:: error. json news</color>");
  return true;
}

void json_news::Reset() { g_data.clear(); }

const TextTable& json_news::data() { return g_data; }

}  // namespace game
