/*
 * Decides whether a kill drops gems, how many, and puts the drop on screen. Make_reward checks the
 * battle's count, rolls against DropRate and passes DropAmount to MakeFxResource. Both figures add
 * the permanent buff levels to this battle's upgrade count.
 */
#include "battle/Unit_reward.h"

#include <cmath>
#include <exception>
#include <string>

#include "battle/BattleRandom.h"
#include "battle/Fx_dropResource.h"
#include "battle/StageManager.h"
#include "battle/Units_upgrade.h"
#include "data/json_config.h"
#include "data/json_upgrade_item.h"
#include "data/userData.h"
#include "kit/debug.h"
#include "kit/tool.h"
#include "kit/v.h"
#include "platform/core/scene.h"
#include "platform/res/resources.h"

namespace game {
namespace {

// An unknown key has no item and counts as 0 levels.
int battle_count(std::string_view key) {
  const std::string id = json_upgrade_item::id(key);
  return id.empty() ? 0 : Units_upgrade::getUpgradeCount(tool::ToInt(id));
}

}  // namespace

// With a default of 0.1, an increase of 0.02 and 5 levels, the chance is (0.1 + 0.1) * 0.5 = 0.1.
float Unit_reward::DropRate() {
  const float levels = static_cast<float>(userData::buff("buff_extra_resource_rate") + battle_count("extra_resource_rate"));
  return (json_config::GetFloat("default_extra_resource_rate") + json_config::GetFloat("increase_extra_resource_rate") * levels) *
         0.5f;
}

// An increase of 0.5 at 3 levels gives 1.5, cut to 1; on map 2 the sum is 1 + 6 + 11 = 18, and a
// reward weight of 0.5 makes it 9. The increase counts as at least 1, and the result is never
// below 1.
int Unit_reward::DropAmount() {
  const float levels = static_cast<float>(userData::buff("buff_extra_resource") + battle_count("extra_resource"));
  float inc = json_config::GetFloat("increase_extra_resource") * levels;
  if (inc < 1) inc = 1;
  const float raw = std::trunc(inc) + 3.0f * static_cast<float>(userData::selectedMapId()) + 11.0f;
  const int amount = static_cast<int>(std::trunc(StageManager::rewardWeight * raw));
  return amount < 2 ? 1 : amount;
}

void Unit_reward::Make_reward(int enemyUnitId, eng::Vec2 posCenter) {
  try {
    // Counts of 0 and 1 pass, so the third drop is refused, before any random number is drawn.
    if (StageManager::rewardedCount > 1) return;
    if (!(BattleRandom::value() < DropRate())) return;
    MakeFxResource(posCenter, "gem", DropAmount());
    // Counted only once the drop exists, so one that throws does not use up the allowance.
    StageManager::rewardedCount += 1;
  } catch (const std::exception& e) {
    debug::show(std::string("! Make_reward : ") + e.what());
  }
}

void Unit_reward::MakeFxResource(eng::Vec2 pos_spawn, const std::string& rType, int rValue) {
  eng::GameObject* uis = v::trUIs();
  eng::GameObject* fx = eng::Resources::instantiate("prefab/fx/resource", uis);
  fx->set_active(true);
  fx->transform().scale = {1, 1};
  fx->set_world_position(pos_spawn);
  fx->set_name("fx_resource");
  auto* drop = fx->get_component<Fx_dropResource>();
  if (!drop) drop = fx->add_component<Fx_dropResource>();
  drop->Init(rType, rValue);
}

bool Unit_reward::isGem() { return BattleRandom::value() < 0.05f; }

}  // namespace game
