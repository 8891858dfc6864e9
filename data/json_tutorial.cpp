// The tutorial steps.
#include "data/json_tutorial.h"

#include "data/json.h"
#include "data/json_language.h"
#include "kit/reset_registry.h"

namespace game {
namespace {
TextTable g_data;

}  // namespace

void json_tutorial::Load(const nlohmann::json& item) {
  reading::load_keyed(
      g_data, item, "tutorial", reading::UseTest::BeforeDuplicate,
      [](const std::string& id) { reading::print("<color=orange>ERROR. duplicated recipe id : " + id + "</color>"); },
      [](const nlohmann::json& row) {
        Record rec;
        // The record keeps the id alone. desc reads its text from the language table, so it can
        // answer for a step that was not loaded here.
        rec.append("id", reading::cell(row, "id"));
        return rec;
      });
}

void json_tutorial::Reset() { g_data.clear(); }

const TextTable& json_tutorial::tutorials() { return g_data; }

std::string json_tutorial::desc(int id) {
  const std::string sid = reading::StrN(id);
  const Record* r = reading::row(json_language::data_tutorial(), sid, "json_tutorial.desc");
  if (!r) return {};
  // With the language "fr" this asks for "desc_fr" and, when that is empty, for "desc_en". The
  // view is copied into a string on return, so the caller holds nothing that a reload could
  // change.
  std::string_view t = r->text("desc_" + json::language());
  if (t.empty()) t = r->text("desc_en");
  return std::string(t);
}

}  // namespace game
