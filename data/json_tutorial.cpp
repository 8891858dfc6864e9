// The tutorial steps.
#include "data/json_tutorial.h"

#include "data/json.h"
#include "data/json_language.h"

namespace game {
namespace {
TextTable g_data;
}  // namespace

void json_tutorial::Load(const nlohmann::json& item) {
  reading::for_each_row(item, "tutorial", [](const nlohmann::json& row) {
    if (!reading::filled(reading::cell(row, "use"))) return;
    Text id = reading::cell(row, "id");
    if (!id) {
      reading::print("tutorial: row without \"id\" skipped");
      return;
    }
    if (g_data.contains(*id)) {
      reading::print("<color=orange>ERROR. duplicated recipe id : " + *id + "</color>");
      return;
    }
    Record rec;
    rec.append("id", id);
    g_data.add(*id, std::move(rec));
  });
}

void json_tutorial::Reset() { g_data.clear(); }

const TextTable& json_tutorial::tutorials() { return g_data; }

std::string json_tutorial::desc(int id) {
  const std::string sid = reading::StrN(id);
  const Record* r = reading::row(json_language::data_tutorial(), sid, "json_tutorial.desc");
  if (!r) return {};
  std::string_view t = r->text("desc_" + json::language());
  if (t.empty()) t = r->text("desc_en");
  return std::string(t);
}

}  // namespace game
