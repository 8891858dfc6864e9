// The gem bank's rules over the real wallet, save model and server clock: deposits spend first,
// cancels and claims clear the record before they pay, and the payout follows single precision.
#include <gtest/gtest.h>

#include "data/TimeManager_stamp.h"
#include "economy/Bank.h"
#include "kit/Dialog_notice.h"
#include "kit/Toast.h"
#include "kit/Waiting.h"
#include "platform/ui/label.h"
#include "tests/economy/bank_world.h"
#include "tests/support/temp_dir.h"

namespace {

using game::Bank;
using game::userData;
using std::chrono::hours;
using std::chrono::seconds;
using test::BankWorld;

// Typed in seconds so that it adds straight onto a server time: 5 * kDay is 432000 s.
constexpr seconds kDay{86400};

// The flag and the pointer are tested before the text is read, since the toast object may not
// exist yet. Comparing with the table's string for the id keeps the check independent of the
// wording.
bool toast_shows(int textId) {
  return game::Toast::isShow && game::Toast::t && game::Toast::t->text() == game::json::strUI(textId);
}

struct PayoutCase {
  int amount, day, payout;
};

// The multiples are 1.5, 2.05, 2.5 and 2.75 for 1, 3, 5 and 7 days. 101 and 103 land on exact
// halves and go to the even neighbour, while 345 for 5 days gives 863, not the even 862, for the
// same reason as 185. A term with no rate, such as 2 days, and an empty deposit both pay 0.
TEST(BankRules, ThePayoutFollowsSinglePrecisionThenHalfToEven) {
  // 151.5 rounds to 152 and 154.5 to 154; 185 for 5 days is a hair above 462.5 in single precision.
  const PayoutCase cases[] = {{101, 1, 152}, {103, 1, 154}, {110, 3, 226}, {185, 5, 463}, {2000, 7, 5500},
                              {100, 1, 150},  {100, 3, 205}, {100, 5, 250}, {100, 7, 275}, {2000, 1, 3000},
                              {2000, 3, 4100}, {2000, 5, 5000}, {345, 5, 863}, {100, 2, 0}, {0, 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.amount) + " gems for " + std::to_string(c.day) + " days");
    EXPECT_EQ(Bank::Payout(c.amount, c.day), c.payout);
  }
}

TEST(BankRules, TheWholeBalanceCanBeDepositedButOneGemMoreIsRefused) {
  BankWorld w;
  BankWorld::new_save();
  // The wallet is seeded under its own key GE; gems() reads the same balance through Resource as
  // GEM.
  w.set_wallet({{"GE", 1500}});
  // One gem over the balance must leave no trace: no term, no amount, no timestamp, no spent gem
  // and no waiting overlay still held.
  w.deposit(1501, 1);
  EXPECT_TRUE(toast_shows(117));
  EXPECT_EQ(userData::selected_bank_day(), -1);
  EXPECT_EQ(userData::amount_deposited_gem_inBank(), 0);
  EXPECT_FALSE(userData::data_timestamp.contains(std::string(Bank::kStampKey)));
  EXPECT_EQ(w.gems(), 1500);
  EXPECT_EQ(game::Waiting::holders(), 0);

  w.deposit(1500, 1);
  EXPECT_EQ(userData::selected_bank_day(), 1);
  EXPECT_EQ(userData::amount_deposited_gem_inBank(), 1500);
  EXPECT_TRUE(userData::data_timestamp.contains(std::string(Bank::kStampKey)));
  EXPECT_EQ(w.gems(), 0);
  // The deposit also shows up in the separate GEM_BANK balance, which a cancel empties and a claim
  // leaves alone.
  EXPECT_EQ(w.bank_gems(), 1500);
  EXPECT_EQ(Bank::screenType, "items");
  EXPECT_EQ(game::Waiting::holders(), 0);
}

TEST(BankRules, ADepositCheckedAgainstAStaleBalanceIsRefusedWhenTheSpendIs) {
  BankWorld w;
  BankWorld::new_save();
  w.set_wallet({{"GE", 1500}});
  // Opening the bank fills gem_current, the balance that goes stale below. The steps are then
  // taken by hand because deposit() would open the bank again first.
  w.finish(Bank::Show());
  ASSERT_EQ(Bank::gem_current, 1500);
  // Gems spent elsewhere while the bank stays open: its balance is now stale.
  EXPECT_TRUE(w.finish(game::Resource::Decrease("GEM", 1000)));
  Bank::Press_detail(3);
  // 1200 fits the remembered 1500 but not the 500 really left, so only the failing spend can stop
  // this deposit.
  Bank::Set_slider(1200);
  w.answer_late();
  w.finish(Bank::Press_confirm_deposit());
  w.on_time();
  EXPECT_TRUE(toast_shows(117));
  EXPECT_EQ(userData::selected_bank_day(), -1);
  EXPECT_EQ(userData::amount_deposited_gem_inBank(), 0);
  EXPECT_EQ(w.gems(), 500);
  EXPECT_EQ(w.bank_gems(), 0);
  // The refusal also brings the remembered balance up to date, so it reads 500 and no longer 1500.
  EXPECT_EQ(Bank::gem_current, 500);
  EXPECT_EQ(Bank::getAmount_reward(), 0);
}

TEST(BankRules, ABalanceBelowTheMinimumRefusesEveryDeposit) {
  BankWorld w;
  BankWorld::new_save();
  w.set_wallet({{"GE", 99}});
  for (int day : {1, 3, 5, 7}) {
    // 100 is one gem more than the wallet holds, and the refusal must be the same for each of the
    // four terms.
    w.deposit(100, day);
    EXPECT_TRUE(toast_shows(117)) << day;
    EXPECT_EQ(userData::selected_bank_day(), -1) << day;
  }
  EXPECT_EQ(w.gems(), 99);
}

TEST(BankRules, OnlyOneDepositRunsAndOnlyItsOwnCardOpens) {
  BankWorld w;
  BankWorld::new_save();
  w.set_wallet({{"GE", 1000}});
  w.deposit(300, 3);
  for (int other : {1, 5, 7}) {
    Bank::Press_detail(other);
    EXPECT_EQ(Bank::screenType, "items") << other;
  }
  Bank::Press_detail(3);
  EXPECT_EQ(Bank::screenType, "detail");
  // A second deposit from a detail screen is refused even when called directly.
  Bank::selected_day = 1;
  // 200 would be affordable from the 700 gems left, so the refusal can only come from the deposit
  // already running.
  Bank::Set_slider(200);
  w.finish(Bank::Press_confirm_deposit());
  EXPECT_EQ(userData::selected_bank_day(), 3);
  EXPECT_EQ(userData::amount_deposited_gem_inBank(), 300);
  EXPECT_EQ(w.gems(), 700);
}

TEST(BankRules, MaturityOnTheServerClockLightsTheBadgeAndTheClaimPaysTheInterestOnce) {
  BankWorld w;
  BankWorld::new_save();
  w.set_wallet({{"GE", 185}});
  BankWorld::set_now(BankWorld::kNow);
  w.deposit(185, 5);
  eng::GameObject* badge = BankWorld::ui("window/hud/menu/btn_bank/badgeNew");
  // Asserted rather than expected, because the checks below dereference the badge.
  ASSERT_TRUE(badge);
  Bank::Check_new();
  EXPECT_FALSE(badge->active_self());
  // Before the term: the claim refuses.
  BankWorld::set_now(BankWorld::kNow + 5 * kDay - seconds(2));
  // Two seconds short of the term, not a few milliseconds, because frames run while a claim is
  // awaited and each moves the clock a little.
  Bank::Check_new();
  EXPECT_FALSE(badge->active_self());
  w.finish(Bank::Get_reward());
  EXPECT_EQ(w.gems(), 0);
  BankWorld::set_now(BankWorld::kNow + 5 * kDay);
  Bank::Check_new();
  EXPECT_TRUE(badge->active_self());
  EXPECT_EQ(Bank::getAmount_reward(), 463);

  w.answer_late();
  auto first = Bank::Get_reward();
  // Started while the first claim still waits for the slow wallet. Both are then run to the end,
  // and the balance must be 463, not 926: the second finds the record already cleared.
  auto second = Bank::Get_reward();
  w.finish(std::move(first));
  w.finish(std::move(second));
  w.on_time();
  w.frames(2);
  EXPECT_EQ(w.gems(), 463);
  EXPECT_EQ(userData::selected_bank_day(), -1);
  EXPECT_EQ(userData::amount_deposited_gem_inBank(), 0);
  EXPECT_FALSE(userData::data_timestamp.contains(std::string(Bank::kStampKey)));
  // The claim leaves the bank's wallet currency as it is.
  EXPECT_EQ(w.bank_gems(), 185);
  Bank::Check_new();
  EXPECT_FALSE(badge->active_self());
  // With nothing running the payout is 0 and a claim refuses.
  EXPECT_EQ(Bank::getAmount_reward(), 0);
  w.finish(Bank::Get_reward());
  EXPECT_EQ(w.gems(), 463);
}

TEST(BankRules, ACancelReturnsTheDepositAloneOnceEvenWhenConfirmedTwiceWithALateWallet) {
  BankWorld w;
  BankWorld::new_save();
  w.set_wallet({{"GE", 1000}});
  BankWorld::set_now(BankWorld::kNow);
  w.deposit(400, 1);
  // The term has just run out on the open detail screen: the cancel still pays the deposit alone.
  Bank::Press_detail(1);
  // With interest the 400 gems would now be worth 600, making 1200 in all. The expected 1000 is
  // the 600 left in the wallet plus the bare deposit.
  BankWorld::advance(kDay + seconds(5));
  w.answer_late();
  Bank::Press_cancel_deposit();
  game::Dialog_notice::Press_ok();
  // The second cancel and its confirmation arrive before the first has had a frame to finish, so a
  // refund paid per confirmation would show as 1400.
  Bank::Press_cancel_deposit();
  game::Dialog_notice::Press_ok();
  w.frames(1);
  // The record is gone before any gem comes back.
  EXPECT_EQ(userData::selected_bank_day(), -1);
  // The cancel is not awaited through a returned task here; isProcess falling back to false marks
  // its end.
  w.frames_until([] { return !Bank::isProcess; });
  w.on_time();
  EXPECT_FALSE(Bank::isProcess);
  EXPECT_EQ(w.gems(), 1000);
  EXPECT_EQ(w.bank_gems(), 0);
  EXPECT_EQ(Bank::gem_current, 1000);
  EXPECT_EQ(Bank::screenType, "items");
  EXPECT_EQ(userData::amount_deposited_gem_inBank(), 0);
  EXPECT_FALSE(userData::data_timestamp.contains(std::string(Bank::kStampKey)));
  EXPECT_EQ(game::Waiting::holders(), 0);
}

TEST(BankRules, ADepositWithoutItsTimestampCountsAsMadeADayBeforeTheFirstCheck) {
  BankWorld w;
  BankWorld::new_save();
  BankWorld::set_now(BankWorld::kNow);
  // The record is written straight into the save, without the timestamp a real deposit leaves. The
  // one-day term therefore counts as over at once, and 200 gems pay 300.
  userData::set_selected_bank_day(1);
  userData::set_amount_deposited_gem_inBank(200);
  EXPECT_TRUE(Bank::isMatured());
  w.finish(Bank::Get_reward());
  EXPECT_EQ(w.gems(), 300);
}

TEST(BankRules, TheDepositSurvivesARestartAndAKillDuringTheClaimNeverPaysTwice) {
  // Declared outside the scopes so the folder outlives each world. Every closing brace below ends
  // one run of the game, and the next world starts from what was saved.
  test::TempDir dir;
  {
    BankWorld w(dir.path());
    BankWorld::new_save();
    w.set_wallet({{"GE", 2000}});
    BankWorld::set_now(BankWorld::kNow);
    w.deposit(2000, 7);
    ASSERT_EQ(userData::selected_bank_day(), 7);
  }
  {
    BankWorld w(dir.path());
    // Loads the existing save; new_save() here would throw away the deposit under test.
    w.finish(userData::Load());
    ASSERT_TRUE(userData::isLoaded());
    EXPECT_EQ(userData::selected_bank_day(), 7);
    EXPECT_EQ(userData::amount_deposited_gem_inBank(), 2000);
    BankWorld::set_now(BankWorld::kNow + 7 * kDay);
    EXPECT_TRUE(Bank::isMatured());
    EXPECT_EQ(Bank::getAmount_reward(), 5500);
    // The wallet never answers, and the game is killed while the claim waits for it.
    for (auto call : {eng::BackendCall::WalletGetAll, eng::BackendCall::WalletGet, eng::BackendCall::WalletSet})
      w.fake->set_reply(call, eng::FakeReply::never());
    auto claim = Bank::Get_reward();
    // Enough frames for the claim to clear its record and reach the wallet, where it stays.
    // Leaving the scope then plays the kill.
    w.frames(5);
    EXPECT_FALSE(claim.done());
  }
  BankWorld w(dir.path());
  w.finish(userData::Load());
  ASSERT_TRUE(userData::isLoaded());
  BankWorld::set_now(BankWorld::kNow + 8 * kDay);
  // The cleared record reached the save before the kill, so after the restart nothing is running.
  // The interrupted payout is lost rather than paid again, which is the price of clearing first.
  EXPECT_FALSE(Bank::isRunning());
  const int before = w.gems();
  w.finish(Bank::Get_reward());
  EXPECT_EQ(w.gems(), before);
}

}  // namespace
