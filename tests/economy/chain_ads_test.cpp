// The chained gifts over the real scene, template, save model and wallet, on a server clock the
// test moves: the daily reset, the 300 s cooldown, the seven-rung ladder and the guards.
#include <gtest/gtest.h>

#include <chrono>

#include "data/userData_outgame.h"
#include "economy/ChainAds.h"
#include "kit/states.h"
#include "kit/time.h"
#include "tests/lobby/windows_world.h"
#include "tests/support/utc.h"

namespace {

using game::ChainAds;
using game::states;
using game::userData_outgame;
using test::LobbyWorld;

// Every test starts from a new save in the lobby with play on, at 22:00 server time. Seven gifts
// 300 s apart take 35 minutes and end at 22:35, so the whole ladder fits before the midnight
// reset.
class ChainGifts : public testing::Test {
 protected:
  void SetUp() override {
    LobbyWorld::new_save();
    states::isPlay = true;
    states::stateScene = "lobby";
    at(test::utc(2027, 3, 9, 22, 0));
  }
  static void at(game::DateTime t) {
    game::time::checkedTime = t;
    game::time::offset = 0;
  }
  // Counts from the time last set, not from the running clock, so the milliseconds added by frames
  // do not pile up and the 299 s and 300 s edges stay exact. A negative value steps back.
  static void later(int seconds) { at(game::time::checkedTime + std::chrono::seconds(seconds)); }
  // A button missing from the scene also reads as hidden, so tests pair the false cases with a
  // true one.
  static bool button_shown() {
    eng::GameObject* b = LobbyWorld::ui(ChainAds::kBtnPath);
    return b && b->active_self();
  }
  int gems() { return w.finish(game::Resource::getValue("GEM")); }
  void daily() { w.finish(ChainAds::CheckInitializeDaily()); }
  // Opens the dialog from the flying button and taps get; the gems it paid.
  int take_gift() {
    const int before = gems();
    w.tap(LobbyWorld::ui(ChainAds::kBtnPath));
    EXPECT_TRUE(ChainAds::ob) << "the button opens the dialog";
    // The expectation above does not stop the helper, so this return keeps the null dialog from
    // being used.
    if (!ChainAds::ob) return 0;
    w.tap(ChainAds::ob->find("layout/btns/btn_get"));
    EXPECT_TRUE(w.frames_until([] { return !ChainAds::ob; })) << "the dialog closes after the grant";
    w.frames(2);
    return gems() - before;
  }

  // Built with the fixture, before SetUp runs, so the new save is made inside a live world.
  LobbyWorld w;
};

TEST_F(ChainGifts, TheFirstGiftOfADayIsDueThreeHundredSecondsAfterItsFirstCheck) {
  // This first check of the day sets the level to 0 and starts the cooldown that the cases
  // measure.
  daily();
  EXPECT_EQ(userData_outgame::levelId_chainAds(), 0);
  struct Case {
    int after;
    bool shown;
  } cases[] = {{0, false}, {299, false}, {300, true}, {900, true}};
  const game::DateTime start = game::time::checkedTime;
  for (const auto& c : cases) {
    // Each case is placed from the same start, so the offsets do not add up.
    at(start + std::chrono::seconds(c.after));
    ChainAds::Check_btnFly();
    EXPECT_EQ(button_shown(), c.shown) << c.after << " s after the first check";
  }
}

TEST_F(ChainGifts, SevenGiftsPayAThousandGemsThenTheButtonStaysAwayUntilTheNextDay) {
  daily();
  // Three gifts of 100, two of 150 and two of 200 make the 1000 checked at the end.
  const int want[] = {100, 100, 100, 150, 150, 200, 200};
  int total = 0;
  for (int rung = 0; rung < 7; ++rung) {
    SCOPED_TRACE(rung);
    later(300);
    ChainAds::Check_btnFly();
    ASSERT_TRUE(button_shown());
    const int paid = take_gift();
    EXPECT_EQ(paid, want[rung]);
    total += paid;
    EXPECT_FALSE(button_shown()) << "the gift hides the button";
    later(299);
    ChainAds::Check_btnFly();
    EXPECT_FALSE(button_shown()) << "the cooldown runs again";
    // Undoes the probe at 299 s, so the next turn's 300 s again count from the gift and land
    // exactly on the end of the cooldown.
    later(-299);
  }
  EXPECT_EQ(total, 1000);
  EXPECT_EQ(userData_outgame::levelId_chainAds(), -1);
  // The last cooldown ended long before this, so only the level of -1 can keep the button away.
  at(test::utc(2027, 3, 9, 23, 59, 50));
  ChainAds::Check_btnFly();
  EXPECT_FALSE(button_shown()) << "no eighth gift";

  at(test::utc(2027, 3, 10, 0, 0, 30));
  daily();
  EXPECT_EQ(userData_outgame::levelId_chainAds(), 0) << "a new server day restarts the ladder";
  // The reset starts a fresh cooldown too, so the first gift of the new day is not due at once.
  EXPECT_FALSE(button_shown());
  later(300);
  ChainAds::Check_btnFly();
  EXPECT_TRUE(button_shown());
  EXPECT_EQ(take_gift(), 100);
}

TEST_F(ChainGifts, TheButtonStaysHiddenInABattleAndBeforePlayHasStarted) {
  daily();
  // Well past the cooldown, which leaves the scene and the play flag as the only things that
  // decide. The last row proves the button would otherwise show.
  later(600);
  struct Case {
    const char* scene;
    bool play;
    bool shown;
  } cases[] = {{"battle", true, false}, {"result", true, false}, {"lobby", false, false}, {"lobby", true, true}};
  for (const auto& c : cases) {
    states::stateScene = c.scene;
    states::isPlay = c.play;
    ChainAds::Check_btnFly();
    EXPECT_EQ(button_shown(), c.shown) << c.scene << " play " << c.play;
  }
}

TEST_F(ChainGifts, ADoubleTapOnGetPaysOneRung) {
  daily();
  later(300);
  const int before = gems();
  ChainAds::Show();
  ChainAds::Show();
  ASSERT_TRUE(ChainAds::ob);
  EXPECT_EQ(LobbyWorld::ui("layer_first")->children().size(), 1u) << "opening twice shows one dialog";
  EXPECT_EQ(LobbyWorld::text(ChainAds::ob.get(), "layout/reward/item/t_amount"), "100");
  // Called directly twice in a row, before any frame runs, so the second call meets a grant still
  // under way. Paying twice would give 200 and level 2.
  ChainAds::Press_get();
  ChainAds::Press_get();
  ASSERT_TRUE(w.frames_until([] { return !ChainAds::ob; }));
  w.frames(2);
  EXPECT_EQ(gems() - before, 100);
  EXPECT_EQ(userData_outgame::levelId_chainAds(), 1);
}

TEST_F(ChainGifts, AMidnightResetDuringTheGrantIsKept) {
  daily();
  later(300);
  ChainAds::Check_btnFly();
  ASSERT_TRUE(button_shown());
  // The wallet answers slowly, so the grant is still waiting when the new day's check runs.
  for (auto call : {eng::BackendCall::WalletGet, eng::BackendCall::WalletGetAll, eng::BackendCall::WalletCharge})
    w.fake->set_reply(call, eng::FakeReply::delegate().after_frames(30));
  ChainAds::Show();
  ChainAds::Press_get();
  // Three frames against a wallet delay of thirty leave the grant halfway: rung recorded, gems not
  // yet credited.
  w.frames(3);
  ASSERT_TRUE(ChainAds::ob) << "the grant still waits for the wallet";
  EXPECT_EQ(userData_outgame::levelId_chainAds(), 1) << "the rung is marked before the credit";
  EXPECT_FALSE(button_shown()) << "the button goes with the rung, before the credit";
  // The date changes while the credit is pending. A grant that stored its level after the credit
  // would turn the reset's 0 back into 1.
  at(test::utc(2027, 3, 10, 0, 1));
  daily();
  ASSERT_TRUE(w.frames_until([] { return !ChainAds::ob; }));
  EXPECT_EQ(userData_outgame::levelId_chainAds(), 0) << "the grant did not write its level over the reset";
}

TEST_F(ChainGifts, ALevelOutsideTheLadderPaysNothingAndEndsTheDay) {
  daily();
  // The ladder's levels run from 0 to 6, so 9 stands for a damaged or foreign save value.
  userData_outgame::set_levelId_chainAds(9);
  later(300);
  const int before = gems();
  ChainAds::Show();
  ChainAds::Press_get();
  ASSERT_TRUE(w.frames_until([] { return !ChainAds::ob; }));
  EXPECT_EQ(gems(), before);
  EXPECT_EQ(userData_outgame::levelId_chainAds(), -1);
  // The type is GEM even for a level off the ladder; the amount, 0 for -1, is what tells that
  // nothing is due.
  EXPECT_EQ(ChainAds::GetRewardType(9), "GEM");
  EXPECT_EQ(ChainAds::GetRewardAmount(-1), 0);
}

}  // namespace
