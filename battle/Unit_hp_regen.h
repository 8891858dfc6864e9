// The health regeneration of the player's units (soldiers and the camp), in battle time.
#pragma once
#include "platform/core/object.h"

namespace game {

class Unit_hp_regen : public eng::Component {
 public:
  bool isHpRegen = false;
  int hpMaxItemId = 0;
  int upgradeItemId = 0;
  void Start() override;
  // A living player unit below its maximum gains hp_regen per second, unclamped.
  void Update() override;
  const char* type_name() const override { return "Unit_hp_regen"; }

 private:
  class Unit* unit_ = nullptr;
};

}  // namespace game
