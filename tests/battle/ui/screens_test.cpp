// The battle HUD and the battle windows drawn on the real scene, kept as screenshots to look at.
#include <gtest/gtest.h>

#include "battle/Units_produceItem.h"
#include "kit/Toast.h"
#include "kit/v.h"
#include "tests/battle/ui/battle_ui.h"

namespace {

using namespace game;

// Opens the battle windows in turn over one HUD scene and saves a screenshot after each, with a
// few checks on what a picture alone would not prove. All steps share one world, so coins,
// population and unlocked upgrades set early stay in force for the later windows.
TEST(BattleScreens, TheHudAndEveryBattleWindowDraw) {
  test::BattleUi w;
  battle_calls().set_coin(180);
  battle_calls().IncreasePopulation(499);
  w.battle_hud();
  Resource::SetUI_coin();
  Resource::SetUI_population();
  Hud::Show_btnNextWave();
  w.frames(2);
  test::BattleUi::shot("battle_hud");
  Units_produce_unit::Show();
  w.frames(30);
  test::BattleUi::shot("battle_produce_unit");
  Units_produce_unit::Press_fold_unit();
  w.frames(2);
  test::BattleUi::shot("battle_produce_unit_unfolded");
  EXPECT_FALSE(Units_produce_unit::w().items().empty());
  Units_produce_camp::Show();
  w.frames(30);
  test::BattleUi::shot("battle_produce_camp");
  userData::set_unlocked_upgrade_itemIds({0, 3, 4, 11});
  Units_upgrade::Show();
  w.frames(30);
  test::BattleUi::shot("battle_upgrade");
  Units_upgrade::OnHide();
  // Lets the upgrade window finish hiding, so that it does not show in the next shot.
  w.frames(30);
  Dialog_unitInfo::Show(502);
  w.frames(2);
  test::BattleUi::shot("battle_unit_info");
  Dialog_unitInfo::OnHide();
  // The longest toast of the battle wraps inside its box instead of running past it.
  Toast::Show(json::strUI(120), "negative");
  w.frames(30);
  test::BattleUi::shot("battle_toast_population");
  eng::Label* toast = game::v::label_at(test::GameUi::ui("toast"), "layout/btn/t");
  ASSERT_NE(toast, nullptr);
  // Two lines or more prove that the text really wrapped; a short text would pass the two size
  // checks without testing anything.
  EXPECT_GE(toast->layout().lines, 2);
  EXPECT_LE(toast->layout().width, toast->drawn_rect().w);
  EXPECT_LE(toast->layout().height, toast->drawn_rect().h);
  Toast::OnClearToast();
  // No battle is played here, so the figures are written straight into Result before its window is
  // shown.
  Result::gatherCoins = 340;
  Result::gatherGems = 31;
  Result::maxWave = 12;
  Result::_killCount = 87;
  eng::Task<void> t = Result::Show_task("clear");
  w.money.fake->pump_until([&] { return t.done(); });
  w.frames(30);
  test::BattleUi::shot("battle_result_clear");
  EXPECT_TRUE(Result::isOpen());
}

}  // namespace
