/*
 * Keeps one replaceable table of callbacks between the battle's interface and the StageManager and
 * Units statics. Callers fetch the table and invoke an entry, and the default entries forward
 * straight to those statics. The table is shared state, so a swapped entry affects every caller
 * until the reset puts the defaults back.
 */
#include "battle/battleui_calls.h"

#include <algorithm>

#include "battle/StageManager.h"
#include "battle/Unit.h"
#include "battle/Units.h"
#include "kit/reset_registry.h"

namespace game {
namespace {

// The default lambdas capture nothing and read the statics only when called, so filling the table
// at program start touches no battle state.
battleui_calls g_calls = battleui_calls::defaults();


}  // namespace

void reset_battle_calls() { g_calls = battleui_calls::defaults(); }

battleui_calls battleui_calls::defaults() {
  return battleui_calls{
      .coin = [] { return StageManager::coin(); },
      .set_coin = [](int c) { StageManager::set_coin(c); },
      .population = [] { return StageManager::population(); },
      .population_max = [] { return StageManager::population_max(); },
      .selectedBaseId = [] { return StageManager::selectedBaseId; },
      .IncreasePopulation = [](int id) { StageManager::IncreasePopulation(id); },
      .DecreasePopulation = [](int id) { StageManager::DecreasePopulation(id); },
      .Make_newUnit = [](int team, int id) { Units::Make_newUnit(team, id); },
      .Make_base = [](int id) { Units::Make_base(id); },
      .isReserrected = [] { return StageManager::isReserrected; },
      .set_isReserrected = [](bool b) { StageManager::isReserrected = b; },
      .lastBaseId = [] { return StageManager::lastBaseId; },
      .StageManager_Fail = [] { StageManager::Fail(); },
      .sellable_selected =
          [] {
            std::vector<SellEntry> out;
            for (int uid : Units::selectedUnits) {
              // Skips ids that have left the pool, null entries, dead units and camps.
              auto it = Units::pool_ally.find(uid);
              if (it == Units::pool_ally.end() || !it->second || !it->second->isLife || it->second->isCamp()) continue;
              // A repeated id is listed once, at its first place: a selection of 7, 9, 7 gives 7,
              // 9.
              if (std::any_of(out.begin(), out.end(), [uid](const SellEntry& e) { return e.uniqueId == uid; })) continue;
              out.push_back({uid, it->second->unitId(), it->second->pos()});
            }
            return out;
          },
      .Unit_Keep =
          [](int uid) {
            // The id is looked up afresh, since the unit may have left the pool; then nothing
            // happens.
            auto it = Units::pool_ally.find(uid);
            if (it != Units::pool_ally.end() && it->second) it->second->Keep();
          },
      .clear_selected = [] { Units::selectedUnits.clear(); },
  };
}

battleui_calls& battle_calls() { return g_calls; }

}  // namespace game
