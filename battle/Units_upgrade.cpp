#include "battle/Units_upgrade.h"

#include "battle/Unit_var.h"
#include "data/json_upgrade_item.h"
#include "shell/reset_registry.h"

namespace game {
namespace {
const bool registered = ResetRegistry::add("Units_upgrade", &Units_upgrade::End);
}

int Units_upgrade::getUpgradeCount(int upgradeItemId) {
  if (!json_upgrade_item::data().contains(upgradeItemId)) return 0;
  return upgradeCount[upgradeItemId];
}

void Units_upgrade::Add_upgradeCount(int upgradeItemId) {
  ++upgradeCount[upgradeItemId];
  Unit_var::ClearStatsCache();
}

void Units_upgrade::End() {
  upgradeCount.clear();
  Unit_var::ClearStatsCache();
}

}  // namespace game
