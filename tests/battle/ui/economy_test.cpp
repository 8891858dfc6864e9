// The battle economy: coin income over battle speeds, the payment, the gem drops of kills, in-battle upgrade
// prices and the production rules, through the real windows, the shipped tables and a real wallet.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/CoinMaker.h"
#include "battle/BattleRandom.h"
#include "battle/Fx_dropResource.h"
#include "battle/StageManager.h"
#include "battle/Unit_reward.h"
#include "battle/Units_produceItem.h"
#include "battle/Units_upgrade_list.h"
#include "data/json_unit.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/core/scene.h"
#include "tests/battle/ui/battle_ui.h"

namespace {

using namespace game;

// Real seconds until each of the first `n` payments, stepping frames of 1/60 s at `scale`.
std::vector<float> payment_times(CoinMaker& maker, float scale, int n) {
  std::vector<float> at;
  // Frames count from 1, so a payment in frame 300 is stamped 5.0. The bound of 3600 frames, one
  // real minute, ends the loop when income never falls due; the caller then sees a short list. A
  // frame that pays twice adds two equal times.
  for (int frame = 1; frame < 60 * 60 && static_cast<int>(at.size()) < n; ++frame)
    for (int p = maker.Advance(scale / 60.0f, scale); p > 0; --p) at.push_back(frame / 60.0f);
  return at;
}

// One battle speed with the times expected at it. Battle time is real time multiplied by the
// scale, so five battle seconds at scale 2 take 2.5 real ones.
struct Cadence {
  float scale;
  std::vector<float> expected;  // real seconds of the first payments
};

TEST(CoinIncome, PaymentsFallDueEveryFiveBattleSecondsAndTheSlowSpeedWaitsLongerForTheFirst) {
  test::BattleUi w;
  const Cadence cases[] = {
      {1.0f, {5.0f, 10.0f, 15.0f}},
      {2.0f, {2.5f, 5.0f, 7.5f}},
      // 0.75: the first waits for 5 / 0.75 battle seconds (8.9 real), then every 6.67 real seconds.
      {0.75f, {8.89f, 15.56f, 22.22f}},
  };
  for (const Cadence& c : cases) {
    CoinMaker maker;
    maker.Init();
    const std::vector<float> at = payment_times(maker, c.scale, 3);
    ASSERT_EQ(at.size(), 3u) << "scale " << c.scale;
    // The tolerance is about two frames of 1/60 s, since a payment can only be seen at the end of
    // a frame.
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(at[i], c.expected[i], 0.034f) << "scale " << c.scale << ", payment " << i;
  }
}

TEST(CoinIncome, AFrameOfMoreThanTenBattleSecondsPaysTwiceAndScaleZeroPaysNothing) {
  test::BattleUi w;
  CoinMaker maker;
  maker.Init();
  EXPECT_EQ(maker.Advance(10.5f, 1.0f), 2);
  // Two payments use up 10 of the 10.5 seconds and the rest stays in the timer, so a long frame
  // loses no income.
  EXPECT_NEAR(maker.timer, 0.5f, 1e-4f);
  CoinMaker still;
  still.Init();
  EXPECT_EQ(still.Advance(0.0f, 0.0f), 0);
}

TEST(CoinIncome, APaymentIsTheMapPlusTenAndTheCampsShareTruncated) {
  // The camp's share is taken of the map number plus ten: 0 + 10 = 10, a share of 0.2 adds 2,
  // giving 12. On map 5 the base is 15, and 0.15 of it is 2.25.
  EXPECT_EQ(CoinMaker::BaseAmount(0, 0.2f), 12);
  EXPECT_EQ(CoinMaker::BaseAmount(5, 0.15f), 17);  // 2.25 truncates to 2
  EXPECT_EQ(CoinMaker::BaseAmount(29, 0.0f), 39);
}

TEST(CoinIncome, TheBonusChanceAndAmountFollowTheLeadersLevels) {
  test::BattleUi w;
  // Settings: rate 0.1 + 0.01 a level, times 1.5; amount 5 + 1 a level.
  EXPECT_NEAR(CoinMaker::reward_rate(), 0.15f, 1e-6f);
  EXPECT_NEAR(CoinMaker::reward_value(), 5.0f, 1e-6f);
  userData::set_buff_extra_resource_rate(10);
  userData::set_buff_extra_resource(3);
  // Ten levels give (0.1 + 0.1) x 1.5 = 0.3, and three levels of the amount give 5 + 3 = 8.
  EXPECT_NEAR(CoinMaker::reward_rate(), 0.3f, 1e-6f);
  EXPECT_NEAR(CoinMaker::reward_value(), 8.0f, 1e-6f);
  // A certain bonus: every payment on map 0 with camp 1000 (no extra coins) is 10 + 8.
  userData::set_buff_extra_resource_rate(100);
  // A hundred levels make the rate (0.1 + 1.0) x 1.5 = 1.65, above 1, which is why the outcome
  // needs no scripted draw.
  CoinMaker maker;
  maker.Init();
  maker.Increase();
  EXPECT_EQ(battle_calls().coin(), 18);
  EXPECT_EQ(Result::gatherCoins, 18);
}

// One battle's setting and the drop it must give. The first four fields are put into the account
// and the battle; weight and gems are what must come out.
struct GemDrop {
  int cleared;      // maps cleared before the battle
  int map;          // the selected map
  int level;        // the leader's "extra_resource" level
  int bought;       // levels of it bought in this battle
  float weight;     // the battle's reward weight those maps give
  int gems;         // each drop's amount
};

// Every pickup still on the battle layer.
std::vector<Fx_dropResource*> drops() { return v::trUIs()->get_components_in_children<Fx_dropResource>(true); }

TEST(GemDrops, AKillPaysTheWeightedAmountAtMostTwiceABattleAndTheWalletGetsEachOnce) {
  // The rows fit weight x (levels + 3 x map + 11), truncated, with levels counted as at least 1
  // and a result below 2 paid as 1. For map 2 at level 0 that is 1 + 6 + 11 = 18; with four maps
  // cleared the weight is 0.3, so 5.4 pays 5. The weight falls with the number of cleared maps
  // minus the selected map.
  const GemDrop cases[] = {
      {2, 2, 0, 0, 1.0f, 18},  // the first uncleared map: trunc(1 + 6 + 11)
      {3, 2, 0, 0, 0.5f, 9},
      {4, 2, 0, 0, 0.3f, 5},   // 5.4
      {5, 2, 0, 0, 0.2f, 3},   // three maps behind: 3.6
      {9, 2, 0, 0, 0.1f, 1},   // 1.8 is below 2 and pays 1
      {0, 0, 0, 0, 1.0f, 12},  // no level still counts 1
      {0, 0, 4, 0, 1.0f, 15},
      {0, 0, 4, 3, 1.0f, 18},  // the battle's bought levels add to the leader's
      {6, 0, 5, 0, 0.1f, 1},   // 1.6
      {1, 0, 9, 0, 0.5f, 10},
  };
  for (const GemDrop& c : cases) {
    SCOPED_TRACE("cleared " + std::to_string(c.cleared) + ", map " + std::to_string(c.map) + ", level " +
                 std::to_string(c.level) + "+" + std::to_string(c.bought));
    test::BattleUi w;
    // Maps are cleared in order from 0, each unlocked before it is marked cleared, so the count of
    // cleared maps equals the row's number.
    for (int m = 0; m < c.cleared; ++m) userData::AddUnlockedMap(m), userData::SetClearMap(m);
    ASSERT_EQ(userData::clearedMapIds().size(), static_cast<size_t>(c.cleared));
    userData::set_selectedMapId(c.map);
    userData::set_buff_extra_resource(c.level);
    // The bought levels are static and outlive a row, so they are started over before this row
    // adds its own.
    Units_upgrade::Init();
    for (int i = 0; i < c.bought; ++i) Units_upgrade::Add_upgradeCount(15);  // "extra_resource"
    // No battle is started here, so the count and the weight are set by hand. A count of 2 left by
    // the row before would stop every drop in this one.
    StageManager::rewardedCount = 0;
    StageManager::rewardWeight = StageManager::RewardWeightFor(static_cast<int>(userData::clearedMapIds().size()) - userData::selectedMapId());
    ASSERT_FLOAT_EQ(StageManager::rewardWeight, c.weight);
    const int before = w.money.run(Resource::getValue("GEM"));

    // Every kill draws a certain drop; only the first two of the battle leave one.
    BattleRandom::Script({0.0f, 0.0f, 0.0f, 0.0f});
    for (int kill = 0; kill < 4; ++kill) Unit_reward::Make_reward(1, {0.2f * kill, 0.5f});
    // The script ends before any frame runs, so nothing later in the battle can draw a leftover
    // zero from it.
    BattleRandom::Reset();
    std::vector<int> amounts;
    for (Fx_dropResource* fx : drops()) amounts.push_back(fx->rewardValue);
    EXPECT_EQ(amounts, (std::vector<int>{c.gems, c.gems}));
    EXPECT_EQ(StageManager::rewardedCount, 2);

    // Both land within 3 battle seconds and are paid into the wallet and the battle's tally once.
    w.frames(200);
    EXPECT_EQ(Result::gatherGems, 2 * c.gems);
    EXPECT_EQ(w.money.run(Resource::getValue("GEM")), before + 2 * c.gems);
    // Another 60 frames after both pickups have landed would show a second credit for the same
    // pickup.
    w.frames(60);
    EXPECT_EQ(Result::gatherGems, 2 * c.gems);
    EXPECT_EQ(w.money.run(Resource::getValue("GEM")), before + 2 * c.gems);
  }
}

TEST(GemDrops, TheChanceIsHalfTheRateAndADrawAtTheRateDropsNothing) {
  test::BattleUi w;
  // Settings: 0.1 + 0.01 a level; 10 leader levels and 10 bought give 0.3, halved to 0.15.
  userData::set_buff_extra_resource_rate(10);
  Units_upgrade::Init();
  for (int i = 0; i < 10; ++i) Units_upgrade::Add_upgradeCount(17);  // "extra_resource_rate"
  // The coin bonus multiplies its rate by 1.5; this one does not. It is (0.1 + 0.01 x 20) / 2,
  // leader levels and bought levels counting alike.
  EXPECT_NEAR(Unit_reward::DropRate(), 0.15f, 1e-6f);
  StageManager::rewardedCount = 0;
  // One draw for each of the three kills, in order. The first equals the rate and fails because a
  // draw must be below it, 0.9 fails plainly, and 0.149 just passes. A kill that took a second
  // draw would shift this order.
  BattleRandom::Script({Unit_reward::DropRate(), 0.9f, 0.149f});
  Unit_reward::Make_reward(1, {0, 0.5f});
  Unit_reward::Make_reward(1, {0, 0.5f});
  EXPECT_TRUE(drops().empty());
  Unit_reward::Make_reward(1, {0, 0.5f});
  EXPECT_EQ(drops().size(), 1u);
  // The two kills without a drop do not use up the battle's limit of two.
  EXPECT_EQ(StageManager::rewardedCount, 1);
  BattleRandom::Reset();
}

TEST(UpgradePrices, RiseWithTheSquareOfTheLevelsBoughtThisBattle) {
  // The price is 100 + 100 x n x n: at n = 3 that is 100 + 900 = 1000.
  const int expected[] = {100, 200, 500, 1000, 1700};
  for (int n = 0; n < 5; ++n) EXPECT_EQ(Units_upgrade::ingameUpgradePrice(100.0f, n), expected[n]) << "n = " << n;
  // Here the price grows by 4 x n x n: at n = 3 it is 20 + 36 = 56.
  const int ap_speed[] = {20, 24, 36, 56, 84};  // default price 20 in the shipped table
  test::BattleUi w;
  for (int n = 0; n < 5; ++n) {
    // The count is written directly, because the form of the price that takes an item id reads the
    // levels bought from this shared table.
    Units_upgrade::upgradeCount[4] = n;
    EXPECT_EQ(Units_upgrade::ingameUpgradePrice(4), ap_speed[n]) << "n = " << n;
  }
  EXPECT_EQ(Units_upgrade::getUpgradeCount(14), 0) << "an item the table lacks counts no levels";
}

TEST(UpgradeWindow, ALevelBelowTheTopIsBoughtOnceAndTheTopRefuses) {
  test::BattleUi w;
  userData::set_unlocked_upgrade_itemIds({2});  // move speed, max level 10
  userData::set_buff("buff_move_speed", 8);
  battle_calls().set_coin(1000);
  Units_upgrade::Show();
  eng::GameObject* row = Units_upgrade_list::upgradeItem_objs[2].get();
  ASSERT_NE(row, nullptr);
  // The window shows the leader's level plus one, so 8 reads as 9. One purchase brings it to 10,
  // the top, which is why the label for the level after it already reads MAX.
  EXPECT_EQ(test::GameUi::text(row, "stat/t_before"), "9");
  EXPECT_EQ(test::GameUi::text(row, "price/t"), "15");
  EXPECT_NE(test::GameUi::text(row, "stat/t_after").find("MAX"), std::string::npos);
  auto* item = row->get_component<Units_upgrade_list_item>();
  item->Press_upgrade();
  EXPECT_EQ(Units_upgrade::getUpgradeCount(2), 1);
  EXPECT_EQ(battle_calls().coin(), 1000 - 15);
  EXPECT_NE(test::GameUi::text(row, "stat/t_before").find("MAX"), std::string::npos);
  EXPECT_EQ(test::GameUi::text(row, "price/t"), "-");
  // Coins are still plentiful, so this press can only be refused for the level. The count and the
  // coins must both stay as they were.
  item->Press_upgrade();
  EXPECT_EQ(Units_upgrade::getUpgradeCount(2), 1);
  EXPECT_EQ(battle_calls().coin(), 985);
  EXPECT_EQ(Toast::t->text(), json::strUI(135));
  Units_upgrade::End();
  EXPECT_EQ(Units_upgrade::getUpgradeCount(2), 0) << "a new battle starts at level 0";
}

// Replaces the battle's calls that create units and camps with recorders, so the windows' own
// rules are tested without a running battle. A made unit is noted as id x 10 + team: 5030 is
// soldier 503 for team 0. Coins and population still go through the usual calls.
class Production : public testing::Test {
 protected:
  void SetUp() override {
    battle_calls().Make_newUnit = [this](int team, int id) { made.push_back(id * 10 + team); };
    battle_calls().Make_base = [this](int id) {
      bases.push_back(id);
      base = id;
    };
    battle_calls().selectedBaseId = [this] { return base; };
    battle_calls().population_max = [this] { return cap; };
  }
  // Returns a value, so it cannot use a fatal assertion, which needs a void function; a missing
  // item is recorded as a failure and null is handed back.
  Units_produceItem* item(ProduceWindow& win, int id) {
    Units_produceItem* it = win.item(id);
    EXPECT_NE(it, nullptr) << "no item " << id;
    return it;
  }
  // As a member it is built before SetUp runs, so its start-up work comes first and the recorders
  // are installed over it.
  test::BattleUi w;
  std::vector<int> made, bases;
  int base = 1000;
  int cap = 10;
};

TEST_F(Production, ThePopulationCapRefusesAUnitThatWouldPassIt) {
  userData::set_myUnitIds({499, 500, 503, 512});
  battle_calls().set_coin(500);
  Units_produce_unit::Show();
  for (int i = 0; i < 8; ++i) battle_calls().IncreasePopulation(499);  // 8 of 10
  // Soldier 512 takes 3 places, 503 takes 2 (shipped table).
  ASSERT_EQ(json_unit::population(512), 3);
  ASSERT_EQ(json_unit::population(503), 2);
  // 8 + 3 = 11 passes the cap of 10, so nothing is made and no coin is taken. The next soldier
  // brings the count to exactly 10, which is allowed.
  item(Units_produce_unit::w(), 512)->Press();
  EXPECT_TRUE(made.empty());
  EXPECT_EQ(Toast::t->text(), json::strUI(120));
  EXPECT_EQ(battle_calls().coin(), 500);
  item(Units_produce_unit::w(), 503)->Press();
  EXPECT_EQ(made, std::vector<int>{5030});
  EXPECT_EQ(battle_calls().population(), 10);
  EXPECT_EQ(battle_calls().coin(), 500 - json_unit::price(503));
}

TEST_F(Production, CoinsExactlyEqualToThePriceBuyAndTheIconLightsAtThePrice) {
  userData::set_myUnitIds({499, 500});
  const int price = json_unit::price(500);
  battle_calls().set_coin(price - 1);
  Units_produce_unit::Show();
  Units_produceItem* it = item(Units_produce_unit::w(), 500);
  EXPECT_LT(it->img_icon->color.r, 0.5f) << "short of the price the picture is greyed";
  // The window stays open and is not shown again: the change of coins itself must repaint the
  // item.
  battle_calls().set_coin(price);
  EXPECT_FLOAT_EQ(it->img_icon->color.r, 1.0f);
  it->Press();
  EXPECT_EQ(made, std::vector<int>{5000});
  EXPECT_EQ(battle_calls().coin(), 0);
  it->Press();
  EXPECT_EQ(made.size(), 1u);
  EXPECT_EQ(Toast::t->text(), json::strUI(121));
}

// Owning only 499 makes 500 the special offer, listed with the open soldiers, while 501 stays
// among the locked ones. With no coins in hand, a unit made here can only have been free.
TEST_F(Production, OnlyTheStartingSoldierOwnedOffersTheFirstUnownedOneFreeOnce) {
  userData::set_myUnitIds({499});
  battle_calls().set_coin(0);
  Units_produce_unit::Show();
  EXPECT_EQ(Units_produce_unit::specialUnitId(), 500);
  Units_produceItem* special = item(Units_produce_unit::w(), 500);
  EXPECT_TRUE(special->isSpecialItem);
  EXPECT_TRUE(special->game_object().is_descendant_of(Units_produce_unit::w().trContentOpen.get()));
  EXPECT_TRUE(item(Units_produce_unit::w(), 501)->game_object().is_descendant_of(Units_produce_unit::w().trContentLocked.get()));
  EXPECT_EQ(test::GameUi::text(&special->game_object(), "price/t"), json::strUI(212));
  special->Press();
  EXPECT_EQ(made, std::vector<int>{5000}) << "the special soldier is free";
  EXPECT_EQ(test::GameUi::text(&special->game_object(), "price/t"), json::strUI(211));
  // The offer is used up, so nothing more is made. The message is checked only by its beginning,
  // since more text may follow the shared string.
  special->Press();
  EXPECT_EQ(made.size(), 1u);
  EXPECT_EQ(Toast::t->text().rfind(json::strUI(162), 0), 0u);
  item(Units_produce_unit::w(), 501)->Press();
  EXPECT_EQ(made.size(), 1u);
  EXPECT_EQ(Toast::t->text().rfind(json::strUI(163), 0), 0u);
  Units_produce_unit::End();
  EXPECT_EQ(Units_produce_unit::specialUnitId(), 0);
}

TEST_F(Production, ACampIsReplacedOnlyByALaterOne) {
  userData::set_myBaseIds({1000, 1001, 1002, 1003});
  // The recorder moves this value to 1003 on the first purchase. That makes 1002 an earlier camp
  // than the one in use, so it is refused although it is owned and the coins suffice; compared
  // with 1001 it would have been allowed.
  base = 1001;
  battle_calls().set_coin(100000);
  Units_produce_camp::Show();
  item(Units_produce_camp::w(), 1003)->Press();
  EXPECT_EQ(bases, std::vector<int>{1003});
  EXPECT_EQ(battle_calls().coin(), 100000 - json_unit::price(1003));
  item(Units_produce_camp::w(), 1002)->Press();
  EXPECT_EQ(bases.size(), 1u);
  EXPECT_EQ(Toast::t->text(), json::strUI(165));
}

TEST_F(Production, TheSoldierBadgeLightsAtFiftyCoinsWhateverThePrices) {
  Units_produce_unit::Show();
  battle_calls().set_coin(49);
  EXPECT_FALSE(Units_produce_unit::isNew());
  battle_calls().set_coin(50);
  EXPECT_TRUE(Units_produce_unit::isNew());
}

}  // namespace
