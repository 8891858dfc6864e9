// What the battle's windows, HUD and dialogs call of the stage flow and the unit registry, in one
// place; tests swap in recorders. The defaults are the real operations.
#pragma once
#include <functional>
#include <vector>

#include "platform/core/types.h"

namespace game {

// A selected allied soldier as the sale sees it.
struct SellEntry {
  int uniqueId = 0;
  int unitId = 0;
  eng::Vec2 pos;
};

struct battleui_calls {
  // The battle coins (the setter redraws labels, badges and open windows).
  std::function<int()> coin;
  std::function<void(int)> set_coin;
  std::function<int()> population;
  std::function<int()> population_max;
  std::function<int()> selectedBaseId;
  std::function<void(int)> IncreasePopulation;
  std::function<void(int)> DecreasePopulation;
  std::function<void(int teamId, int unitId)> Make_newUnit;
  std::function<void(int id)> Make_base;
  // Revive: whether it was answered, the camp to raise, and the stage's fall.
  std::function<bool()> isReserrected;
  std::function<void(bool)> set_isReserrected;
  std::function<int()> lastBaseId;
  std::function<void()> StageManager_Fail;
  // The selected ids that are registered allied soldiers, in selection order.
  std::function<std::vector<SellEntry>()> sellable_selected;
  std::function<void(int uniqueId)> Unit_Keep;
  std::function<void()> clear_selected;

  static battleui_calls defaults();
};

battleui_calls& battle_calls();
void reset_battle_calls();

}  // namespace game
