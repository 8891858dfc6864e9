// The daily pass over its real template and the wallet: each lane pays once per UTC server date,
// recorded before it is credited.
#include <gtest/gtest.h>

#include "data/userData_outgame.h"
#include "economy/Pass.h"
#include "kit/Waiting.h"
#include "tests/economy/bank_world.h"

namespace {

using game::Pass;
using game::userData_outgame;
using std::chrono::days;
using std::chrono::minutes;
using test::BankWorld;

// Read again on each call and not kept, since the dialog can be hidden and shown within a test.
eng::GameObject* info() { return Pass::trInfo.get(); }
eng::GameObject* badge() { return BankWorld::ui("window/hud/menu/btn_pass/badgeNew"); }
int tickets(BankWorld& w) { return w.finish(game::Resource::getValue("TIME_TICKET")); }

TEST(DailyPass, ANewSaveClaimsBothLanesAndThenTheBadgeGoesOff) {
  BankWorld w;
  BankWorld::new_save();
  // Ten hours into the date, so the stored claim day can be told apart from the moment of the
  // claim.
  BankWorld::set_now(BankWorld::kNow + std::chrono::hours(10));
  ASSERT_TRUE(badge());
  // A missing claim day reads thirty days back, so both lanes are open.
  EXPECT_EQ(userData_outgame::pass_rewarded_day_free(), game::time::today() - days(30));
  Pass::Check_new();
  EXPECT_TRUE(badge()->active_self());
  Pass::Show();
  ASSERT_TRUE(BankWorld::shown(BankWorld::ui("window"), "dialog_pass"));
  EXPECT_EQ(BankWorld::text(info(), "free/reward_gem/t"), "100");
  EXPECT_EQ(BankWorld::text(info(), "pay/reward_gem/t"), "300");
  EXPECT_EQ(BankWorld::text(info(), "pay/reward_ticket/t"), "5");
  EXPECT_EQ(BankWorld::text(info(), "free/btn_get/t"), game::json::strUI(2004));
  EXPECT_EQ(BankWorld::text(info(), "pay/btn_get/t"), game::json::strUI(2006));
  EXPECT_FALSE(BankWorld::active(info(), "free/btn_get/complete"));
  // Both claims are measured from this one reading: 100 after the free lane, then 100 + 300 = 400
  // after the other.
  const int gems = w.gems();

  w.tap(info()->find("free/btn_get"));
  // A tap returns no task to wait for; the grant holds the waiting overlay, so no holders left
  // means it has ended.
  w.frames_until([] { return game::Waiting::holders() == 0; });
  EXPECT_EQ(w.gems(), gems + 100);
  EXPECT_TRUE(BankWorld::active(info(), "free/btn_get/complete"));
  EXPECT_EQ(BankWorld::text(info(), "free/btn_get/t"), "");
  // One open lane is enough to keep the badge lit; it goes off only after the second claim.
  EXPECT_TRUE(badge()->active_self());
  EXPECT_EQ(game::Waiting::holders(), 0);

  w.tap(info()->find("pay/btn_get"));
  w.frames_until([] { return game::Waiting::holders() == 0; });
  EXPECT_EQ(w.gems(), gems + 400);
  EXPECT_EQ(tickets(w), 5);
  EXPECT_TRUE(BankWorld::active(info(), "pay/btn_get/complete"));
  EXPECT_FALSE(badge()->active_self());
  EXPECT_EQ(game::Waiting::holders(), 0);
  EXPECT_EQ(userData_outgame::pass_rewarded_day_pay(), game::time::today());
}

TEST(DailyPass, BothLanesPayAgainFromOneMinuteToMidnightToOneMinutePast) {
  BankWorld w;
  BankWorld::new_save();
  // kNow is itself a midnight, so adding whole days gives another one.
  const game::DateTime midnight = BankWorld::kNow + days(3);
  BankWorld::set_now(midnight - minutes(1));
  Pass::Show();
  const int gems = w.gems();
  w.finish(Pass::Press_getFree());
  w.finish(Pass::Press_getPay());
  EXPECT_EQ(w.gems(), gems + 400);
  // Shown again the same day: nothing more.
  Pass::Hide();
  Pass::Show();
  w.finish(Pass::Press_getFree());
  w.finish(Pass::Press_getPay());
  EXPECT_EQ(w.gems(), gems + 400);
  // The claim at 23:59 is stored as the start of its date, one day before the coming midnight.
  EXPECT_EQ(userData_outgame::pass_rewarded_day_free(), midnight - days(1));

  // Only two minutes after the last claims, but on a new date. The limit is one claim per date,
  // not one per 24 hours.
  BankWorld::set_now(midnight + minutes(1));
  Pass::Check_new();
  EXPECT_TRUE(badge()->active_self());
  Pass::Hide();
  Pass::Show();
  EXPECT_FALSE(BankWorld::active(info(), "free/btn_get/complete"));
  w.finish(Pass::Press_getFree());
  w.finish(Pass::Press_getPay());
  // Two dates at 100 + 300 gems make 800, and two at 5 tickets make 10.
  EXPECT_EQ(w.gems(), gems + 800);
  EXPECT_EQ(tickets(w), 10);
}

TEST(DailyPass, ALaneTappedTwiceWithALateWalletPaysOnceAndIsRecordedFirst) {
  BankWorld w;
  BankWorld::new_save();
  BankWorld::set_now(BankWorld::kNow);
  Pass::Show();
  const int gems = w.gems();
  w.answer_late();
  // Held without being finished: it runs up to its first wait on the slow wallet, which is enough
  // to show that the date is written before the credit.
  auto first = Pass::Process_getPay();
  // Recorded before the wallet has answered.
  EXPECT_EQ(userData_outgame::pass_rewarded_day_pay(), game::time::today());
  // The busy flags clear when the dialog is shown again; the recorded day still refuses.
  Pass::Hide();
  Pass::Show();
  // The first grant is still pending here, so a payment decided by the balance or the busy flags
  // would go through twice and give 600 gems.
  auto second = Pass::Press_getPay();
  w.finish(std::move(first));
  w.finish(std::move(second));
  w.on_time();
  EXPECT_EQ(w.gems(), gems + 300);
  EXPECT_EQ(tickets(w), 5);
  EXPECT_EQ(game::Waiting::holders(), 0);
}

TEST(DailyPass, TheCloseButtonsHideTheDialog) {
  for (const char* path : {"btn_close", "layout/btns/btn_close"}) {
    SCOPED_TRACE(path);
    // A fresh world for each path, so the second button is not tested on a dialog the first has
    // closed.
    BankWorld w;
    BankWorld::new_save();
    Pass::Show();
    EXPECT_EQ(BankWorld::text(Pass::tr.get(), "layout/btns/btn_close/t"), game::json::strUI(214));
    w.tap(Pass::tr->find(path));
    EXPECT_FALSE(BankWorld::shown(BankWorld::ui("window"), "dialog_pass"));
    // The flag must follow the node; a flag left set would misreport a hidden dialog as open.
    EXPECT_FALSE(Pass::isShow);
  }
}

}  // namespace
