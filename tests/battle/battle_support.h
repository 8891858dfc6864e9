// Helpers of the battle tests: start a battle in a BattleWorld and reach its Begin.
#pragma once
#include <gtest/gtest.h>

#include "battle/StageManager.h"
#include "battle/Unit.h"
#include "battle/Units.h"
#include "kit/states.h"
#include "shell/Ingame.h"
#include "tests/support/battle_world.h"

namespace test {

// Continue, then frames until Begin has run.
inline void StartBattle(BattleWorld& w) {
  game::Ingame::Continue();
  ASSERT_TRUE(w.until([] { return game::states::stateScene == "battle"; }, 3));
}

// The allied soldiers, in registry order.
inline std::vector<game::Unit*> Soldiers() {
  std::vector<game::Unit*> out;
  for (auto& [id, u] : game::Units::pool_ally) out.push_back(u);
  return out;
}

}  // namespace test
