// The stage flow: Continue, the fade, Begin at 1.7 s, the camp's fall with the revive offer, the
// result and the tear-down.
#include <gtest/gtest.h>

#include "battle/Black.h"
#include "battle/CoinMaker.h"
#include "battle/Dialog_reserrect.h"
#include "battle/Maps.h"
#include "battle/Result.h"
#include "battle/Unit_die.h"
#include "battle/Unit_var.h"
#include "battle/Wave.h"
#include "kit/Dialog_submit.h"
#include "platform/app/app.h"
#include "platform/ui/canvas_group.h"
#include "tests/battle/battle_support.h"

namespace {

using game::StageManager;
using game::Units;
using game::states;

// Continue prepares the coins and the map at once; the scene change, the camp and the soldier wait
// for Begin. The checks at 1.65 s and 1.75 s close in on its start at 1.7 s.
TEST(StageFlow, ContinueBeginsTheBattleOnePointSevenSecondsLaterWithTheCampAndTheFirstSoldier) {
  test::BattleWorld w;
  const int plays = game::userData::playcount();
  game::Ingame::Continue();
  EXPECT_EQ(StageManager::coin(), 100);
  ASSERT_NE(game::Maps::current(), nullptr);
  EXPECT_EQ(game::Maps::current()->spawnPoints.size(), 2u);
  w.until([] { return eng::Time::time() >= 1.65; }, 2);
  EXPECT_EQ(states::stateScene, "lobby");
  EXPECT_TRUE(Units::pool_obj.empty());
  w.until([] { return eng::Time::time() >= 1.75; }, 1);
  EXPECT_EQ(states::stateScene, "battle");
  EXPECT_TRUE(states::isIngamePlay);

  game::Unit* camp = Units::base();
  ASSERT_NE(camp, nullptr);
  EXPECT_EQ(camp->game_object().name(), "home");
  EXPECT_EQ(camp->unitId(), 1000);
  // The camp is made first and takes id 1, which is why the soldier's name below carries id 2.
  EXPECT_EQ(camp->uniqueId(), 1);
  EXPECT_EQ(camp->pos(), (eng::Vec2{0, 0}));
  EXPECT_EQ(StageManager::lastBaseId, 1000);
  EXPECT_EQ(StageManager::selectedBaseId, 1000);
  EXPECT_EQ(StageManager::population_max(), 10);

  auto soldiers = test::Soldiers();
  ASSERT_EQ(soldiers.size(), 1u);
  EXPECT_EQ(soldiers[0]->game_object().name(), "unit_2_0_499");
  // The selected map has a single home marker, so the random choice among them can only give this
  // point.
  EXPECT_EQ(soldiers[0]->pos(), (eng::Vec2{1.6f, -1.2f}));
  EXPECT_EQ(StageManager::population(), 1);
  EXPECT_EQ(game::userData::playcount(), plays + 1);
  EXPECT_FLOAT_EQ(StageManager::rewardWeight, 1.0f);
  ASSERT_NE(game::v::trSystem()->get_component<game::Wave>(), nullptr);
}

TEST(StageFlow, ASecondStartWhileTheBattleIsBuiltOrRunningIsRefused) {
  test::BattleWorld w;
  // Called ahead of Continue so that the overlay can be fetched and checked from the start of the
  // fade.
  game::Black::Pre();
  eng::GameObject* black = game::Black::tr.get();
  ASSERT_NE(black, nullptr) << "the scene has the fade overlay";
  auto* group = black->get_component<eng::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  const int plays = game::userData::playcount();
  game::Ingame::Continue();
  EXPECT_TRUE(black->active_self());
  EXPECT_TRUE(group->blocks_raycasts) << "the lobby behind the fade takes no tap";
  // The second start comes in the middle of the fade and the third, below, while the battle runs.
  // One soldier and one more play in the end show that only the first took effect.
  w.until([] { return eng::Time::time() >= 0.5; }, 1);
  game::Ingame::Continue();
  w.until([] { return states::stateScene == "battle"; }, 2);
  EXPECT_FALSE(group->blocks_raycasts) << "the battle's taps go through once it begins";
  game::Ingame::Continue();
  w.until([] { return eng::Time::time() >= 3.2; }, 2);
  EXPECT_FALSE(black->active_self()) << "the overlay hides itself 3 s after the start";
  EXPECT_EQ(test::Soldiers().size(), 1u);
  EXPECT_EQ(StageManager::population(), 1);
  EXPECT_EQ(game::userData::playcount(), plays + 1);
  EXPECT_FALSE(StageManager::isStarting);
}

TEST(StageFlow, TheGemWeightFollowsTheMapsDistanceFromTheFrontier) {
  // From distance 4 on the weight stays at 0.1, and a negative distance gets that same lowest
  // value.
  const std::pair<int, float> table[] = {{0, 1.0f}, {1, 0.5f}, {2, 0.3f}, {3, 0.2f}, {4, 0.1f}, {9, 0.1f}, {-1, 0.1f}};
  for (auto [d, weight] : table) EXPECT_FLOAT_EQ(StageManager::RewardWeightFor(d), weight) << d;
}

TEST(StageFlow, ANewPlayersFirstBattleStartsPausedWithOneHundredMoreCoinsAndNoIncome) {
  test::BattleWorld w({.tutorialClear = false});
  // StartBattle waits for the scene to change, not for play to run, so it also works for a battle
  // that begins paused.
  test::StartBattle(w);
  // The usual 100 coins plus the extra 100.
  EXPECT_EQ(StageManager::coin(), 200);
  EXPECT_FALSE(states::isIngamePlay);
  EXPECT_EQ(game::v::trSystem()->get_component<game::CoinMaker>(), nullptr);
}

TEST(StageFlow, StartingWhileAMapComponentStandsKeepsThatMap) {
  test::BattleWorld w;
  auto* maps = game::v::trSystem()->add_component<game::Maps>();
  // A component placed by hand with one made-up point. The selected map has two spawn points, so a
  // count still at 1 shows that Continue did not build over it.
  maps->spawnPoints = {{5, 5}};
  game::Ingame::Continue();
  EXPECT_EQ(game::Maps::current(), nullptr);
  EXPECT_EQ(game::v::trSystem()->get_component<game::Maps>(), maps);
  EXPECT_EQ(maps->spawnPoints.size(), 1u);
}

// One way to lose the camp. A used revive leads to the result, online or not; with the revive
// still left, the connection decides between the offer and the network dialog.
struct BaseLossCase {
  bool online;
  bool reviveUsed;
  const char* expect;  // "revive", "fail" or "network"
};

TEST(StageFlow, TheCampsFallEndsInTheReviveOfferTheResultOrTheNetworkDialog) {
  const BaseLossCase table[] = {
      {true, false, "revive"}, {true, true, "fail"}, {false, false, "network"}, {false, true, "fail"}};
  for (const auto& c : table) {
    SCOPED_TRACE(std::string(c.online ? "online" : "offline") + (c.reviveUsed ? ", revive used" : ", revive left"));
    test::BattleWorld w;
    test::StartBattle(w);
    eng::App::set_internet_reachable(c.online);
    StageManager::isReserrected = c.reviveUsed;
    game::Unit* camp = Units::base();
    camp->Die(nullptr);
    EXPECT_FALSE(camp->isLife);
    EXPECT_TRUE(Units::isBaseFalling());
    // The fall counts battle time only: a pause in the middle does not shorten it.
    w.until([] { return false; }, 1.0);
    Units::PauseMoving();
    w.until([] { return false; }, 3.0);
    EXPECT_TRUE(Units::isBaseFalling());
    Units::ResumeMoving();
    // 1.0 s before the pause and 0.9 s after it make 1.9 s; the 3 s in between do not count. The
    // fall then has to end within the next 0.3 s.
    w.until([] { return false; }, 0.9);
    EXPECT_TRUE(Units::isBaseFalling()) << "1.9 s of battle time";
    w.until([] { return !Units::isBaseFalling(); }, 0.3);
    EXPECT_EQ(Units::base(), nullptr);
    EXPECT_EQ(StageManager::lastBaseId, 1000);
    // The camp rose as a zombie where it stood.
    ASSERT_FALSE(Units::pool_enemy.empty());
    // Unique ids only grow, so the last entry is the newest enemy, even if a wave has already
    // brought others.
    EXPECT_EQ(Units::pool_enemy.rbegin()->second->pos(), (eng::Vec2{0, 0}));

    const std::string expect = c.expect;
    EXPECT_EQ(game::Dialog_reserrect::isShown, expect == "revive");
    EXPECT_EQ(game::Dialog_submit::isShow(), expect == "network");
    EXPECT_EQ(states::stateScene, expect == "fail" ? "result" : "battle");
    if (expect == "fail") {
      EXPECT_EQ(game::Result::resultType, "fail");
    }
    // Reachability belongs to the app and not to the world, so it is put back for the tests that
    // follow.
    eng::App::set_internet_reachable(true);
  }
}

TEST(StageFlow, TheReviveRebuildsTheFallenCampAndASecondFallEndsTheBattle) {
  test::BattleWorld w;
  test::StartBattle(w);
  Units::base()->Die(nullptr);
  // The limit leaves some room beyond the fall of about 2 s.
  w.until([] { return game::Dialog_reserrect::isShown; }, 2.5);
  ASSERT_TRUE(game::Dialog_reserrect::isShown);
  EXPECT_FALSE(states::isIngamePlay);
  // Accepting the offer builds a camp, resumes play and marks the revive as used. That mark sends
  // the second fall straight to the result.
  game::Dialog_reserrect::Press_reserrect();
  ASSERT_NE(Units::base(), nullptr);
  EXPECT_TRUE(StageManager::isReserrected);
  EXPECT_TRUE(states::isIngamePlay);
  Units::base()->Die(nullptr);
  w.until([] { return states::stateScene == "result"; }, 2.5);
  EXPECT_EQ(game::Result::resultType, "fail");
  EXPECT_FALSE(game::Dialog_reserrect::isShown);
}

TEST(StageFlow, BuyingACampWhileTheCampFallsDoesNotCancelTheDefeat) {
  test::BattleWorld w;
  test::StartBattle(w);
  // With the revive used up, the fall can only end in defeat, so a dialog cannot hide a cancelled
  // one.
  StageManager::isReserrected = true;
  Units::base()->Die(nullptr);
  w.frames(30);
  // While the camp falls, Make_base refuses by returning false, and the falling camp remains the
  // base until its time is up.
  EXPECT_FALSE(Units::Make_base(1001));
  EXPECT_EQ(Units::base()->unitId(), 1000);
  w.until([] { return states::stateScene == "result"; }, 2.5);
  EXPECT_EQ(game::Result::resultType, "fail");
}

TEST(StageFlow, ACampBuiltWhileTheCampStandsReplacesItAtTheOriginWithANewId) {
  test::BattleWorld w;
  test::StartBattle(w);
  // A copy of the map, not a reference, so the comparison below shows that replacing the camp left
  // the same soldiers under the same ids.
  const auto allies = Units::pool_ally;
  const int oldId = Units::base()->uniqueId();
  ASSERT_TRUE(Units::Make_base(1001));
  game::Unit* camp = Units::base();
  EXPECT_EQ(camp->unitId(), 1001);
  EXPECT_GT(camp->uniqueId(), oldId);
  EXPECT_EQ(Units::pool_obj.count(oldId), 0u);
  EXPECT_EQ(Units::pool_ally, allies);
  EXPECT_EQ(StageManager::selectedBaseId, 1001);
  // The limit comes from the camp: 10 with camp 1000, 14 with 1001.
  EXPECT_EQ(StageManager::population_max(), 14);
}

TEST(StageFlow, TheEndTearsTheBattleDownAndASecondBattleStartsClean) {
  test::BattleWorld w;
  test::StartBattle(w);
  // Waits for a first enemy, so the tear-down has units of both teams to remove.
  w.until([] { return !Units::pool_enemy.empty(); }, 5);
  StageManager::Clear();
  EXPECT_EQ(states::stateScene, "result");
  EXPECT_EQ(game::Result::resultType, "clear");
  EXPECT_FALSE(states::isIngamePlay);
  // The wave stops as soon as the result shows; units, pools and map stay until the result is
  // closed and a frame has passed.
  EXPECT_EQ(game::v::trSystem()->get_component<game::Wave>(), nullptr);
  game::Result::Press_close();
  w.frame();
  EXPECT_TRUE(Units::pool_obj.empty());
  EXPECT_EQ(game::v::trUnits()->child_count(), 0u);
  EXPECT_EQ(game::v::trPools()->child_count(), 0u);
  EXPECT_EQ(game::v::trFxs()->child_count(), 0u);
  EXPECT_EQ(game::v::trIngame()->find("layout/map"), nullptr);
  EXPECT_EQ(game::v::trSystem()->get_component<game::Maps>(), nullptr);
  EXPECT_EQ(states::stateScene, "lobby");

  // Sets the map explicitly, so the second battle does not depend on what the cleared stage left
  // selected.
  game::userData::set_selectedMapId(0);
  test::StartBattle(w);
  // Ids count from 1 again, and neither soldiers nor enemies of the first battle are left in the
  // registry.
  EXPECT_EQ(Units::base()->uniqueId(), 1);
  EXPECT_EQ(Units::pool_ally.size(), 1u);
  EXPECT_TRUE(Units::pool_enemy.empty());
  ASSERT_NE(game::v::trIngame()->find("layout/map"), nullptr);
  EXPECT_EQ(game::v::trIngame()->find("layout/map_old"), nullptr);
}

}  // namespace
