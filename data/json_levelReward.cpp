// The leader level rewards.
#include "data/json_levelReward.h"
#include "kit/reset_registry.h"

namespace game {
namespace {
// Keeps the rewards of each level as text under the level's id text, and turns a level number into
// that text for lookups. Load has its own row loop because it also refuses an empty id.
TextTable g_data;
const Record* find(int level) { return reading::row(g_data, level, "json_levelReward"); }

}  // namespace

void json_levelReward::Load(const nlohmann::json& item) {
  reading::for_each_row(item, "reward_level", [](const nlohmann::json& row) {
    // load_keyed would accept "" as an id; here absent and empty ids are both dropped, without a
    // log line.
    Text id = reading::cell(row, "id");
    if (!reading::filled(id)) return;
    Record rec;
    rec.append("idea", reading::cell(row, "idea"));
    rec.append("gem", reading::cell(row, "gem"));
    rec.append("upgrade", reading::cell(row, "upgrade"));
    if (!g_data.add(*id, std::move(rec))) reading::show("error : duplicated reward level id : " + *id);
  });
}

void json_levelReward::Reset() { g_data.clear(); }

const TextTable& json_levelReward::data() { return g_data; }
int json_levelReward::idea(int level) { return reading::int_of(find(level), "idea"); }
int json_levelReward::gem(int level) { return reading::int_of(find(level), "gem"); }

std::string json_levelReward::unlockUpgradeItem(int level) {
  // Answers before the lookup, so with 3 rows level 3 or higher returns "" and logs no missing
  // entry.
  if (level >= static_cast<int>(g_data.size())) return {};
  return reading::text_of(find(level), "upgrade");
}

}  // namespace game
