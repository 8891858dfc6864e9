#include "battle/battleui_calls.h"

#include "battle/Units_produce_camp.h"
#include "battle/Units_produce_unit.h"
#include "battle/Units_upgrade.h"
#include "battle/Units_upgrade_list.h"
#include "data/Resource.h"
#include "data/json_unit.h"
#include "shell/reset_registry.h"

namespace game {
namespace {

// The battle purse kept here until the stage flow holds it.
struct Purse {
  int coin = 0;
  int population = 0;
  int baseId = 1000;
  bool reserrected = false;
} g_purse;

battleui_calls g_calls = battleui_calls::defaults();

void reset() {
  g_purse = {};
  g_calls = battleui_calls::defaults();
}
const bool registered = ResetRegistry::add("battleui_calls", &reset);

void coin_changed() {
  Resource::SetUI_coin();
  Units_produce_unit::Set_isNew();
  Units_produce_camp::Set_isNew();
  Units_upgrade::Set_isNew();
  if (Units_upgrade::tr && Units_upgrade::tr->active_self()) Units_upgrade_list::SetUI_items();
  if (Units_produce_camp::w().isActive()) Units_produce_camp::RefreshUI_all();
  if (Units_produce_unit::w().isActive()) Units_produce_unit::RefreshUI_all();
}

}  // namespace

battleui_calls battleui_calls::defaults() {
  return battleui_calls{
      .coin = [] { return g_purse.coin; },
      .set_coin =
          [](int c) {
            g_purse.coin = c;
            coin_changed();
          },
      .population = [] { return g_purse.population; },
      .population_max = [] { return json_unit::population(g_purse.baseId); },
      .selectedBaseId = [] { return g_purse.baseId; },
      .IncreasePopulation = [](int id) { g_purse.population += json_unit::population(id); },
      .DecreasePopulation = [](int id) { g_purse.population -= json_unit::population(id); },
      .Make_newUnit = [](int, int) {},
      .Make_base = [](int id) { g_purse.baseId = id; },
      .isReserrected = [] { return g_purse.reserrected; },
      .set_isReserrected = [](bool b) { g_purse.reserrected = b; },
      .lastBaseId = [] { return g_purse.baseId; },
      .StageManager_Fail = [] {},
      .sellable_selected = [] { return std::vector<SellEntry>{}; },
      .Unit_Keep = [](int) {},
      .clear_selected = [] {},
  };
}

battleui_calls& battle_calls() { return g_calls; }

}  // namespace game
