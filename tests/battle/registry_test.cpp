// The unit registry: ids, names, selection and its group commands, pause and resume.
#include <gtest/gtest.h>

#include "battle/Maps.h"
#include "battle/UniqueIds.h"
#include "battle/Unit_ai.h"
#include "battle/Unit_var.h"
#include "battle/check.h"
#include "tests/battle/battle_support.h"
#include "tests/support/log_capture.h"

namespace {

using game::Units;
using game::states;

// An id is a camp only if it lies from 1000 to 1999 and has a row: 1500 is in the range without a
// row, and 499 has a row outside the range.
TEST(Registry, CampIdsAreTheUnitTablesBasesInTheThousandRange) {
  test::BattleWorld w;
  const std::pair<int, bool> table[] = {{1000, true}, {1001, true}, {1500, false}, {999, false}, {2000, false}, {499, false}};
  for (auto [id, base] : table) EXPECT_EQ(game::check::isBase(id), base) << id;
  EXPECT_TRUE(game::check::isUnit(999));
  EXPECT_FALSE(game::check::isUnit(1000));
  EXPECT_TRUE(game::check::isUnit(2000));
}

// A battle counts on this restart, as its camp expects id 1 and its first soldier id 2.
TEST(Registry, UniqueIdsStartAtOneAfterAReset) {
  game::UniqueIds::Reset();
  EXPECT_EQ(game::UniqueIds::get_newId(), 1);
  EXPECT_EQ(game::UniqueIds::get_newId(), 2);
  game::UniqueIds::Reset();
  EXPECT_EQ(game::UniqueIds::get_newId(), 1);
}

TEST(Registry, AnEnemyWhoseIdIsACampIdIsNeverTakenForTheCamp) {
  test::BattleWorld w;
  test::StartBattle(w);
  // The enemy table lacks 1000: the registry still makes and names it as an enemy.
  eng::GameObject* o = Units::Make_newUnit(1, 0);
  ASSERT_NE(o, nullptr);
  game::Unit* e = o->get_component<game::Unit>();
  e->var->unitId = 1000;
  // Init runs again with the same unique id, which rebuilds the name from unique id, team and unit
  // id. The team of 1 keeps the unit from passing as the camp.
  e->Init(e->uniqueId(), 1, 1000);
  EXPECT_EQ(o->name(), "unit_" + std::to_string(e->uniqueId()) + "_1_1000");
  EXPECT_FALSE(e->isCamp());
  EXPECT_EQ(Units::base()->game_object().name(), "home");
}

TEST(Registry, ASoldierIdFromOneThousandUpAppearsAtASpawnPoint) {
  test::BattleWorld w;
  test::StartBattle(w);
  eng::GameObject* o = Units::Make_newUnit(1, 0);
  const auto& spawns = game::Maps::current()->spawnPoints;
  // Checked before any frame has run, while the enemy still stands exactly on its spawn point.
  EXPECT_NE(std::find(spawns.begin(), spawns.end(), o->world_position()), spawns.end());
}

TEST(Registry, SelectAllTogglesAndHoldSwapsEachSelectedSoldier) {
  test::BattleWorld w;
  test::StartBattle(w);
  // Begin has already made one soldier, so this gives the two that the toggles below need.
  Units::Make_newUnit(0, 499);
  auto soldiers = test::Soldiers();
  ASSERT_EQ(soldiers.size(), 2u);

  Units::Toggle_select_all();
  EXPECT_EQ(Units::selectedUnits.size(), 2u);
  Units::Toggle_select_all();
  EXPECT_TRUE(Units::selectedUnits.empty());

  soldiers[0]->ai->Set_hold();
  EXPECT_TRUE(soldiers[0]->isHold);
  Units::Toggle_select_all();
  Units::Hold();
  // Hold flips each soldier by itself instead of setting all alike: the held one is released and
  // the free one now holds.
  EXPECT_FALSE(soldiers[0]->isHold);
  EXPECT_TRUE(soldiers[1]->isHold);

  // One selected, one not: select-all adds only the missing one.
  Units::Set_unselectUnitAll();
  Units::Set_selected(soldiers[0]->uniqueId());
  Units::Toggle_select_all();
  // The soldier already selected keeps its first place and the missing one is appended.
  EXPECT_EQ(Units::selectedUnits, (std::vector<int>{soldiers[0]->uniqueId(), soldiers[1]->uniqueId()}));
}

// With no soldiers, none selected already counts as all selected, so the toggle clears the
// selection.
TEST(Registry, SelectAllWithNoSoldiersTakesTheDeselectBranch) {
  test::BattleWorld w;
  test::StartBattle(w);
  // Soldiers returns a copy of the list, so Keep may take units out of the registry during the
  // loop.
  for (auto* s : test::Soldiers()) s->Keep();
  Units::Toggle_select_all();
  EXPECT_TRUE(Units::selectedUnits.empty());
}

// No battle is started, so neither call may touch the flag, whichever value it holds.
TEST(Registry, PauseInTheLobbyChangesNothing) {
  test::BattleWorld w;
  states::isIngamePlay = true;
  Units::PauseMoving();
  EXPECT_TRUE(states::isIngamePlay);
  states::isIngamePlay = false;
  Units::ResumeMoving();
  EXPECT_FALSE(states::isIngamePlay);
}

TEST(Registry, ARemovedUnitLeavesEveryMapAndTheSelection) {
  test::BattleWorld w;
  test::StartBattle(w);
  game::Unit* s = test::Soldiers()[0];
  // Copied first, because the unit is looked up by id after its death.
  const int id = s->uniqueId();
  Units::Toggle_select_all();
  // The registry, the selection and the population are all updated within Die, with no frame
  // needed.
  s->Die(nullptr);
  EXPECT_EQ(Units::pool_ally.count(id), 0u);
  EXPECT_EQ(Units::pool_obj.count(id), 0u);
  EXPECT_TRUE(Units::selectedUnits.empty());
  EXPECT_EQ(game::StageManager::population(), 0);
  // It rose as a zombie where it stood.
  ASSERT_EQ(Units::pool_enemy.size(), 1u);
  // The zombie keeps the soldier's unit id but is registered with the enemies.
  EXPECT_EQ(Units::pool_enemy.begin()->second->unitId(), 499);
}

}  // namespace
