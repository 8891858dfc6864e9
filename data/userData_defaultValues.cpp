#include "data/userData_defaultValues.h"

namespace game {

Section userData_defaultValues::getLeaderDefaultData() {
  Section s{
      {"tech_0", ""},
      {"tech_1", "lock"},
      {"tech_2", "lock"},
      // Every section carries the record of opened slots, so a load tells an older save by its absence.
      {"unlockedTechSlots", ""},
      {"myBaseIds", "1000"},
      {"myUnitIds", "499"},
      {"unlockedTechIds", "0"},
      {"myTechIds", ""},
      {"myTechRewardedIds", ""},
      {"idea", "10"},
      {"unlocked_upgrade_itemIds", "0.3"},
      {"levelId", "0"},
      {"exp", "0"},
      {"exp_max", "10"},
  };
  for (const char* stat : {"buff_hp", "buff_hp_regeneration", "buff_move_speed", "buff_ap", "buff_ap_speed",
                           "buff_ap_range", "buff_hit_rate", "buff_splash_range", "buff_sight", "buff_critical_rate",
                           "buff_critical_damage", "buff_dp", "buff_dp_rate", "buff_research_speed",
                           "buff_extra_resource", "buff_dodge_rate", "buff_extra_resource_rate"})
    s.emplace(stat, "0");
  return s;
}

}  // namespace game
