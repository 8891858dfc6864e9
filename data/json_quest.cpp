// The quests.
#include "data/json_quest.h"

#include "data/json_language.h"
#include "kit/reset_registry.h"

namespace game {
namespace {
// Keeps quests as text records keyed by quest id, and derives the reward's kind and amount from
// one combined text at each lookup. Rows failing the "use" test are dropped before their id is
// looked at, so they never cause a duplicate report. Names come from the language table, not from
// these records.
TextTable g_data;
const Record* find(std::string_view id) { return reading::row(g_data, id, "json_quest"); }

}  // namespace

void json_quest::Load(const nlohmann::json& item) {
  reading::load_keyed(
      g_data, item, "quest", reading::UseTest::BeforeDuplicate,
      [](const std::string& id) { reading::show("error : duplicated quest id : " + id); },
      [](const nlohmann::json& row) {
        Record rec;
        for (const char* c : {"id", "repeat", "reward", "progress_max"}) rec.append(c, reading::cell(row, c));
        return rec;
      });
}

void json_quest::Reset() { g_data.clear(); }

const TextTable& json_quest::data() { return g_data; }

std::string json_quest::reward_type(std::string_view sId) {
  const Record* r = find(sId);
  std::string_view reward = r ? r->text("reward") : std::string_view();
  if (reward.empty()) return "null";
  // Without a "_", find gives npos and substr returns the whole text, so "gem" stays "gem".
  return std::string(reward.substr(0, reward.find('_')));
}

int json_quest::reward_value(std::string_view sId) {
  const Record* r = find(sId);
  std::string_view reward = r ? r->text("reward") : std::string_view();
  auto parts = reading::split(reward, '_');
  // Only the second part counts: "gem_30_5" gives 30. An empty reward splits into one empty part
  // and so gives 0.
  return parts.size() < 2 ? 0 : reading::ToInt(parts[1]);
}

bool json_quest::isRepeat(std::string_view sId) {
  const Record* r = find(sId);
  // text() returns "" for an absent cell too, so a row without the column does not repeat.
  return r && !r->text("repeat").empty();
}

int json_quest::progress_max(std::string_view sId) { return reading::int_of(find(sId), "progress_max"); }

std::string json_quest::name(std::string_view sId) {
  std::string t = json_language::text(json_language::data_quest(), "json_quest.name", sId, "name_");
  return t.empty() ? "null" : t;
}

}  // namespace game
