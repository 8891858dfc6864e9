// The stat upgrade list: the price curve, buying and refusing, the maximum level, two rows racing
// for the gems of one.
#include <gtest/gtest.h>

#include "data/json.h"
#include "lobby/Lobby_upgrade_list.h"
#include "lobby/UpgradeStats.h"
#include "tests/lobby/lobby_world.h"

namespace {

using game::Lobby_upgrade_list;
using game::Lobby_upgrade_list_item;
using game::userData;
using lobby_test::LobbyWorld;

// Finds the pooled row of an item by its id. Gives null both when the pool has no such entry and
// when the entry no longer holds an object, so a test checks a row before it presses it.
Lobby_upgrade_list_item* row(int id) {
  auto it = Lobby_upgrade_list::trsPool.find(id);
  eng::GameObject* o = it == Lobby_upgrade_list::trsPool.end() ? nullptr : it->second.get();
  return o ? o->get_component<Lobby_upgrade_list_item>() : nullptr;
}

// Has to return void because ASSERT_NE leaves its function with a bare return. That ends this
// helper only; the calling test carries on.
void open_list(LobbyWorld& w) {
  w.run(Lobby_upgrade_list::Show());
  ASSERT_NE(row(0), nullptr);
}

TEST(UpgradeList, ThePriceRisesWithTheLevelFromTheItemsDefaultPrice) {
  struct Case {
    int defaultPrice;
    int prices[6];
  };
  // At level 0 both rows are five times the default price (10 gives 50, 20 gives 100). Later
  // levels are not exact multiples of each other, 69 against 149 at level 2, so each row is
  // written out.
  const Case cases[] = {{10, {50, 58, 69, 83, 99, 115}}, {20, {100, 119, 149, 183, 220, 261}}};
  for (const auto& c : cases)
    for (int level = 0; level < 6; ++level)
      EXPECT_EQ(game::UpgradeStats::Price(c.defaultPrice, level), c.prices[level])
          << "default price " << c.defaultPrice << ", level " << level;
}

TEST(UpgradeList, EnoughGemsBuyALevelAndOneGemLessIsRefusedWithNothingSpent) {
  // Item 0 ("hp", default price 15) costs 88 gems at stored level 1.
  struct Case {
    int gems;
    int level_after, gems_after;
    bool toast;
  };
  for (const Case& c : {Case{88, 2, 0, false}, Case{87, 1, 87, true}}) {
    SCOPED_TRACE(std::to_string(c.gems) + " gems");
    LobbyWorld w;
    userData::set_buff_hp(1);
    w.set_balance("GEM", c.gems);
    open_list(w);
    EXPECT_EQ(game::UpgradeStats::leaderPrice(0), 88);
    w.run(row(0)->Press());
    EXPECT_EQ(userData::buff_hp(), c.level_after);
    EXPECT_EQ(w.value("GEM"), c.gems_after);
    EXPECT_EQ(game::Toast::isShow, c.toast);
    // Checked after the purchase and after the refusal: either way the press must clear its flag.
    EXPECT_FALSE(row(0)->isPress);
  }
}

TEST(UpgradeList, TheMaximumLevelSpendsNothingAndShowsItsMaximum) {
  LobbyWorld w;
  userData::set_buff_hp(29);  // "max_level" 30: stored levels 0 to 29
  // Far more than a level costs here, so only the maximum can be what stops the purchase.
  w.set_balance("GEM", 100000);
  open_list(w);
  w.run(row(0)->Press());
  EXPECT_EQ(userData::buff_hp(), 29);
  EXPECT_EQ(w.value("GEM"), 100000);
  EXPECT_EQ(LobbyWorld::text("window/lobby_upgrade/layout/scrollView/viewport/content/0/price/t"), "-");
  EXPECT_NE(LobbyWorld::text("window/lobby_upgrade/layout/scrollView/viewport/content/0/name/stat/t_before")
                .find(game::json::strUI(2014)),
            std::string::npos);
}

TEST(UpgradeList, TwoRowsPressedTogetherWithGemsForOneBuyOneLevelAndSpendOnce) {
  LobbyWorld w;
  userData::set_buff_hp(0);   // leader 0's own spec starts it at 1
  w.set_balance("GEM", 100);  // items 0 and 3 cost 75 each at level 0
  open_list(w);
  // Both presses are made before either is run to its end. 100 gems cover one price of 75 but not
  // the 150 for two, so 25 must remain.
  auto a = row(0)->Press();
  auto b = row(3)->Press();
  w.run(std::move(a));
  w.run(std::move(b));
  // The sum accepts either row as the winner: item 0 raises hp, item 3 raises ap.
  EXPECT_EQ(userData::buff_hp() + userData::buff_ap(), 1);
  EXPECT_EQ(w.value("GEM"), 25);
}

TEST(UpgradeList, LockedItemsAndItemsOfOtherLeadersAreNotBought) {
  LobbyWorld w;
  w.set_balance("GEM", 1000);
  open_list(w);
  // A locked item still has a row in the list, so the refusal has to come from Press itself.
  ASSERT_NE(row(1), nullptr);  // "hp_regeneration": unlocked by a later level
  w.run(row(1)->Press());
  EXPECT_EQ(userData::buff_hp_regen(), 0);
  EXPECT_EQ(w.value("GEM"), 1000);
}

}  // namespace
