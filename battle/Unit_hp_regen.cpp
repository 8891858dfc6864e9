/*
 * Heals living player units a little each frame while the battle runs, and drops out of the frame
 * loop for enemies.
 */
#include "battle/Unit_hp_regen.h"

#include "battle/Unit.h"
#include "battle/Unit_var.h"
#include "data/json_upgrade_item.h"
#include "kit/states.h"
#include "kit/tool.h"
#include "platform/core/time.h"

namespace game {

void Unit_hp_regen::Start() {
  unit_ = get_component<Unit>();
  hpMaxItemId = tool::ToInt(json_upgrade_item::id("hp"));
  upgradeItemId = tool::ToInt(json_upgrade_item::id("hp_regeneration"));
  isHpRegen = true;
}

void Unit_hp_regen::Update() {
  // Enemies never regenerate, and a unit keeps its team for its life.
  if (unit_ && unit_->isAI) {
    set_processing(false);
    return;
  }
  if (!isHpRegen || !states::isIngamePlay || !unit_ || !unit_->isLife || unit_->isAI || !unit_->var) return;
  Unit_var& v = *unit_->var;
  // The sum is not capped here: at 99.9 of 100, a gain of 0.5 gives 100.4, and the next frame adds
  // nothing.
  if (v.hp() < v.hp_max()) v.set_hp(v.hp() + v.hp_regen() * eng::Time::delta_time());
}

}  // namespace game
