// The gem drop of a killed enemy: at most two a battle, by the leader's and the battle's drop levels.
#pragma once
#include <string>

#include "platform/core/types.h"

namespace game {

class Unit_reward {
 public:
  static void Make_reward(int enemyUnitId, eng::Vec2 posCenter);
  static void MakeFxResource(eng::Vec2 pos_spawn, const std::string& rType, int rValue);
  static bool isGem();
  // The drop chance and amount the settings, levels and this battle give.
  static float DropRate();
  static int DropAmount();
};

}  // namespace game
