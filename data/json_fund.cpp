// The fund track.
#include "data/json_fund.h"

#include <string>
#include "kit/reset_registry.h"

namespace game {
namespace {
// Keeps one Record per fund step in an ordered table keyed by int, and answers lookups as numbers.
// Load adds to what the table holds, so reloading without Reset keeps the old rows.
IntTable g_data;
const Record* find(int id) { return reading::row(g_data, id, "json_fund"); }

}  // namespace

void json_fund::Load(const nlohmann::json& item) {
  reading::print("-------------------------------------- JSON FUND");
  reading::for_each_row(item, "fund", [](const nlohmann::json& row) {
    // A missing or non-numeric id reads as 0, so such rows share key 0 and just the first of them
    // is stored.
    const int id = reading::ToInt(reading::cell(row, "id"));
    Record rec;
    rec.append("usage", reading::cell(row, "usage"));
    rec.append("reward_gem", reading::cell(row, "reward_gem"));
    rec.append("reward_idea", reading::cell(row, "reward_idea"));
    if (!g_data.add(id, std::move(rec))) reading::show("error : duplicated fund id : " + reading::StrN(id));
  });
}

void json_fund::Reset() { g_data.clear(); }

const IntTable& json_fund::data() { return g_data; }
int json_fund::Get_target_usage(int id) { return reading::int_of(find(id), "usage"); }
int json_fund::Get_rewardGem(int id) { return reading::int_of(find(id), "reward_gem"); }
int json_fund::Get_rewardIdea(int id) { return reading::int_of(find(id), "reward_idea"); }

}  // namespace game
