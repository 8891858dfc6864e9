// The research speed-up dialog over the real template and wallet: which time buttons show, time steps
// and their refusals, the finish price, double presses and completions that race a payment.
#include <gtest/gtest.h>

#include <set>

#include "data/json_tech.h"
#include "kit/Toast.h"
#include "kit/states.h"
#include "lobby/Dialog_finishResearch.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "tests/lobby/windows_world.h"

namespace {

using game::Dialog_finishResearch;
using game::DateTime;
using game::Resource;
using game::userData;
using D = Dialog_finishResearch;

constexpr int kTech = 0;
// The ticket button shares the key space of the minute buttons: the same value indexes btns and is
// passed to Press_btnTime in place of a number of minutes.
constexpr int kTicket = D::kTicketKey;

// The dialog keeps its state in static members, so each test starts from a new save and runs Pre
// again. A test first stores a running research with run_with_left, then calls open, then presses.
// Presses are tasks: w.finish drives the frames until one ends, while a test that wants an overlap
// holds the task and finishes it later.
class FinishResearch : public ::testing::Test {
 protected:
  test::LobbyWorld w;
  std::vector<std::pair<int, int>> completed;

  void SetUp() override {
    test::LobbyWorld::new_save();
    game::Toast::Pre();
    D::Pre();
    // The lambda holds a pointer to this fixture, so it has to be installed again for each test.
    D::calls().Lobby_tech_Complete = [this](int leader, int slot, int tech) { return complete(leader, slot, tech); };
  }

  // A live refresh still reading the wallet when the world goes would keep its call in the double.
  void TearDown() override {
    D::OnHide();
    // Thirty frames outlast the four-frame wallet delay used below, so a pending read can end
    // before the world is destroyed.
    w.frames(30);
  }

  // The slot logic's completion as far as the dialog sees it: the slot turns into its reward state.
  eng::Task<bool> complete(int leader, int slot, int tech) {
    EXPECT_EQ(leader, game::Lobby::focused_leaderId);
    // The leader is checked but not recorded; entries are (slot, tech) pairs in order of
    // completion.
    completed.emplace_back(slot, tech);
    userData::set_tech_0("reward." + game::tool::StrN(tech));
    co_return true;
  }

  static int research_seconds() { return game::tool::ToInt(game::json_tech::time(kTech)); }
  // Slot 0 runs the research with exactly `left` seconds to go.
  static DateTime run_with_left(int left) {
    // Solves start + duration - now = left for the start. With a 600 s research and 10 s left the
    // start lies 590 s before kNow; a `left` longer than the research puts it in the future, so
    // the tests don't depend on the real duration.
    const DateTime start = test::LobbyWorld::kNow + std::chrono::seconds(left - research_seconds());
    userData::set_tech_0(game::tool::StrN(kTech) + "." + game::tool::DateTimeToStr(start));
    return start;
  }
  // Dereferences the result without a check, so slot 0 must still be running; after a completion
  // read userData::tech(0) instead.
  static DateTime stored_start() { return D::running_in_slot(0)->start; }

  // Balances are read through the wallet's cache, so they are moved through the currency API.
  void set_balance(const std::string& key, int target) {
    // Only the difference is moved: from 500 to 300 it spends 200, and a balance already on target
    // is left alone.
    const int now = w.finish(Resource::getValue(key));
    if (target > now) {
      EXPECT_TRUE(w.finish(Resource::Increase(key, target - now)));
    }
    if (target < now) {
      EXPECT_TRUE(w.finish(Resource::Decrease(key, now - target)));
    }
  }
  // Call run_with_left first, because only the slot and the tech are passed to the dialog and the
  // time left comes from the stored start. The balances are set before Open since the choice of
  // buttons depends on them.
  void open(int gems, int tickets) {
    set_balance("GEM", gems);
    set_balance("TIME_TICKET", tickets);
    w.finish(D::Open(0, kTech));
    w.frames(3);
  }
  // A null button counts as hidden, and the set makes the comparison independent of the layout
  // order.
  std::set<int> shown_buttons() {
    std::set<int> out;
    for (const auto& [key, b] : D::btns)
      if (b && b->game_object().active_self()) out.insert(key);
    return out;
  }
  // Gives an empty string when no toast is up, so comparing with "" asserts that nothing was
  // refused.
  static std::string toast() { return game::Toast::isShow && game::Toast::t ? game::Toast::t->text() : ""; }
  int gems() { return w.finish(Resource::getValue("GEM")); }
  int tickets() { return w.finish(Resource::getValue("TIME_TICKET")); }
  static std::string price_label() { return test::LobbyWorld::text(&D::btn_finish->game_object(), "t_price"); }
};

TEST_F(FinishResearch, TheTimeButtonsFollowTheTimeLeftAndTheTicketsHeld) {
  struct Case {
    int left;
    bool ticket;
    std::set<int> shown;
  };
  // The rows come in pairs on both sides of a limit. At 7230 s the 60 goes, at 3630 s the 30, at
  // 630 s the 5 and the ticket, at 150 s the 1. A held ticket takes the place of the 1 at 7230 s
  // and 3631 s, but from 3630 s down to 631 s both are shown.
  const Case cases[] = {
      {7231, false, {60, 30, 5}},    {7231, true, {60, 30, 5, kTicket}},
      {7230, false, {30, 5, 1}},     {7230, true, {30, 5, kTicket}},
      {3631, false, {30, 5, 1}},     {3631, true, {30, 5, kTicket}},
      {3630, false, {5, 1}},         {3630, true, {5, kTicket, 1}},
      {631, false, {5, 1}},          {631, true, {5, kTicket, 1}},
      {630, false, {1}},             {630, true, {1}},
      {151, false, {1}},             {151, true, {1}},
      {150, false, {}},              {150, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.left) + (c.ticket ? " s left, a ticket held" : " s left, no ticket"));
    run_with_left(c.left);
    open(5000, c.ticket ? 1 : 0);
    EXPECT_EQ(shown_buttons(), c.shown);
    EXPECT_TRUE(test::LobbyWorld::active(D::tr.get(), "layout/btns/btn_finish"));
    EXPECT_TRUE(test::LobbyWorld::active(D::tr.get(), "layout/btns/btn_cancel"));
    EXPECT_FALSE(test::LobbyWorld::active(D::tr.get(), "layout/btns/btn_ad"));
    // Closes the dialog so that the next row gets a fresh opening.
    D::Press_close();
  }
}

TEST_F(FinishResearch, TheOpeningShowsItsOwnPriceTimeAndCounters) {
  run_with_left(1000);
  // Four different amounts, so a counter wired to the wrong balance would show.
  w.set_wallet({{"GE", 777}, {"TT", 2}, {"ID", 5}, {"DI", 9}});
  auto show = D::Open(0, kTech);
  // Before the first frame the dialog already shows what this opening costs.
  w.finish(std::move(show));
  EXPECT_EQ(price_label(), "300");  // 0.3 gems a second
  EXPECT_EQ(test::LobbyWorld::text(D::tr.get(), "layout/t_remainTime"), game::tool::TimeString(1000, "SEC"));
  // The price and the time are checked straight after the opening; the counters are given five
  // more frames to be filled.
  w.frames(5);
  EXPECT_EQ(test::LobbyWorld::text(D::tr.get(), "resource/gem/t"), "777");
  EXPECT_EQ(test::LobbyWorld::text(D::tr.get(), "resource/timeTicket/t"), "2");
  EXPECT_EQ(test::LobbyWorld::text(D::tr.get(), "resource/idea/t"), "5");
  EXPECT_EQ(test::LobbyWorld::text(D::tr.get(), "resource/diamond/t"), "9");
  EXPECT_TRUE(game::states::isOpened(D::key));
  EXPECT_TRUE(D::tr->active_self());
}

TEST_F(FinishResearch, AFiveMinuteGemStepAtExactlyFiveMinutesLeftIsRefusedAndSpendsNothing) {
  const DateTime start = run_with_left(300);
  // 1000 gems cover the step's 150, so only the time can be the reason for the refusal.
  open(1000, 0);
  w.finish(D::Press_btnTime(5));
  EXPECT_EQ(toast(), game::json::strUI(198));
  EXPECT_EQ(gems(), 1000);
  EXPECT_EQ(stored_start(), start);
  EXPECT_FALSE(D::isPress_time);
}

TEST_F(FinishResearch, TooFewGemsAreRefusedBeforeTheTimeIsLookedAt) {
  const DateTime start = run_with_left(300);
  // Both refusals apply here: 149 gems are one short of 150, and 300 s are too few. The toast
  // tells which check ran first, 117 for the balance and 198 for the time.
  open(149, 0);
  w.finish(D::Press_btnTime(5));
  EXPECT_EQ(toast(), game::json::strUI(117));
  EXPECT_EQ(gems(), 149);
  EXPECT_EQ(stored_start(), start);
}

TEST_F(FinishResearch, AGemStepWithExactlyItsPriceMovesTheStartByItsMinutes) {
  const DateTime start = run_with_left(4000);
  // A gem step costs 0.5 gems a second: 30 minutes are 1800 s, hence 900. Moving the start back by
  // the same 1800 s is what shortens the research, from 4000 s to 2200 s left.
  open(900, 0);
  w.finish(D::Press_btnTime(30));
  EXPECT_EQ(gems(), 0);
  EXPECT_EQ(stored_start(), start - std::chrono::minutes(30));
  EXPECT_EQ(D::remainSec(), 4000 - 1800);
  EXPECT_EQ(toast(), "");
}

TEST_F(FinishResearch, ATicketStepAtThreeHundredAndOneSecondsLeavesOneSecond) {
  run_with_left(301);
  // With no gems at all, the step can only be paid by the ticket. It takes 300 s, and 301 is the
  // smallest time left that allows it.
  open(0, 1);
  w.finish(D::Press_btnTime(kTicket));
  EXPECT_EQ(D::remainSec(), 1);
  EXPECT_EQ(tickets(), 0);
  EXPECT_EQ(toast(), "");
  EXPECT_TRUE(completed.empty()) << "a time step never completes the research";
}

TEST_F(FinishResearch, ATicketStepAtThreeHundredSecondsOrWithoutATicketIsRefused) {
  struct Case {
    int left, tickets, toast_id;
  };
  // The first case has the ticket but not the time, the second the time but not the ticket.
  for (const Case& c : {Case{300, 1, 198}, Case{2000, 0, 117}}) {
    SCOPED_TRACE(std::to_string(c.left) + " s, " + std::to_string(c.tickets) + " tickets");
    const DateTime start = run_with_left(c.left);
    open(0, c.tickets);
    w.finish(D::Press_btnTime(kTicket));
    EXPECT_EQ(toast(), game::json::strUI(c.toast_id));
    EXPECT_EQ(tickets(), c.tickets);
    EXPECT_EQ(stored_start(), start);
    // Without this the second case could read the toast of the first.
    game::Toast::Hide();
  }
}

TEST_F(FinishResearch, ADoublePressOfTimeButtonsPaysAndMovesOnce) {
  const DateTime start = run_with_left(4000);
  open(1000, 0);
  // The wallet answers late, so both presses land while the first one is paying.
  w.fake->set_reply(eng::BackendCall::WalletGetAll, eng::FakeReply::delegate().after_frames(4));
  auto first = D::Press_btnTime(1);
  auto second = D::Press_btnTime(5);
  w.finish(std::move(first));
  w.finish(std::move(second));
  w.fake->clear_reply(eng::BackendCall::WalletGetAll);
  // Had both steps gone through, the balance would be 1000 - 30 - 150 = 820 and the start six
  // minutes earlier.
  EXPECT_EQ(gems(), 1000 - 30);
  EXPECT_EQ(stored_start(), start - std::chrono::minutes(1));
}

TEST_F(FinishResearch, ACompletionDuringTheSpendLeavesTheSlotFinishedAndRefundsTheStep) {
  run_with_left(4000);
  open(1000, 0);
  w.fake->set_reply(eng::BackendCall::WalletGetAll, eng::FakeReply::delegate().after_frames(4));
  auto press = D::Press_btnTime(5);
  // The slot's own timer completes the research while the gems are being read and spent.
  userData::set_tech_0("reward." + game::tool::StrN(kTech));
  w.finish(std::move(press));
  w.fake->clear_reply(eng::BackendCall::WalletGetAll);
  // Writing the moved start after the wait would overwrite the reward state and set the research
  // running again.
  EXPECT_EQ(userData::tech(0), "reward." + game::tool::StrN(kTech));
  EXPECT_EQ(gems(), 1000);
}

TEST_F(FinishResearch, AFinishWithExactlyTheShownPricePaysItThenCompletesAndCloses) {
  run_with_left(1000);
  open(300, 0);
  // Ties the 300 gems held to the price on screen, so the payment below is exactly what the player
  // was shown.
  ASSERT_EQ(price_label(), "300");
  w.finish(D::Press_finish());
  EXPECT_EQ(gems(), 0);
  ASSERT_EQ(completed.size(), 1u);
  EXPECT_EQ(completed[0], std::make_pair(0, kTech));
  EXPECT_FALSE(game::states::isOpened(D::key));
  EXPECT_FALSE(D::isFinish);
}

TEST_F(FinishResearch, AFinishPaysThePriceOfTheTimeLeftNotALabelThisOpeningDidNotWrite) {
  run_with_left(1000);
  open(5000, 0);
  // A stale text in the price label (another opening's, or none at all) is not what is paid.
  game::tool::SetLabel(game::v::label_at(&D::btn_finish->game_object(), "t_price"), "0");
  w.finish(D::Press_finish());
  EXPECT_EQ(gems(), 5000 - 300);
  EXPECT_EQ(completed.size(), 1u);
}

TEST_F(FinishResearch, AFinishWithTooFewGemsIsRefusedAndTheDialogStaysOpen) {
  run_with_left(1000);
  open(299, 0);
  w.finish(D::Press_finish());
  EXPECT_EQ(toast(), game::json::strUI(117));
  EXPECT_EQ(gems(), 299);
  EXPECT_TRUE(completed.empty());
  EXPECT_TRUE(game::states::isOpened(D::key));
  EXPECT_TRUE(D::isFinishTech);
  // The flag is down again after the refusal; while it is up, a further press is ignored.
  EXPECT_FALSE(D::isFinish);
}

TEST_F(FinishResearch, ASecondFinishPressWhileTheFirstPaysIsIgnored) {
  run_with_left(1000);
  open(1000, 0);
  w.fake->set_reply(eng::BackendCall::WalletGetAll, eng::FakeReply::delegate().after_frames(4));
  auto first = D::Press_finish();
  // The flag goes up inside the call, before the first wait, which is why the second press returns
  // a task that is already done.
  EXPECT_TRUE(D::isFinish);
  auto second = D::Press_finish();
  EXPECT_TRUE(second.done());
  w.finish(std::move(first));
  w.fake->clear_reply(eng::BackendCall::WalletGetAll);
  EXPECT_EQ(gems(), 700);
  EXPECT_EQ(completed.size(), 1u);
}

TEST_F(FinishResearch, WhileAFinishIsPaidTheSlotIsHeldFromItsOwnTimer) {
  run_with_left(1000);
  open(1000, 0);
  w.fake->set_reply(eng::BackendCall::WalletGetAll, eng::FakeReply::delegate().after_frames(4));
  auto press = D::Press_finish();
  bool held_during = false;
  w.frames_until([&] {
    // The hold exists only while the finish is under way, so it is sampled as the frames pass and
    // remembered once seen.
    held_during = held_during || D::isFinishing(0, 0);
    return press.done();
  });
  w.finish(std::move(press));
  w.fake->clear_reply(eng::BackendCall::WalletGetAll);
  EXPECT_TRUE(held_during);
  EXPECT_FALSE(D::isFinishing(0, 0));
  EXPECT_FALSE(D::isFinishing(1, 0));
}

TEST_F(FinishResearch, TheLiveRefreshClosesTheDialogWhenThePriceReachesZero) {
  run_with_left(10);
  open(1000, 0);
  EXPECT_TRUE(game::states::isOpened(D::key));
  game::time::offset = 5;  // 5 s left: 1.5 gems, shown as 1
  w.frames(5);
  EXPECT_TRUE(game::states::isOpened(D::key));
  EXPECT_EQ(price_label(), "1");
  // The truncated price decides, not the time: 4 s would still cost 1.2, shown as 1, so the dialog
  // closes with 3 s to go.
  game::time::offset = 7;  // 3 s left: 0.9 gems, truncated to 0
  w.frames(5);
  EXPECT_FALSE(game::states::isOpened(D::key));
  EXPECT_FALSE(D::isFinishTech);
}

TEST_F(FinishResearch, TheLiveRefreshDisablesStepsThePlayerCanNoLongerUse) {
  run_with_left(4000);
  // With 4000 s left and a ticket held, the 30, the 5 and the ticket are the buttons shown, so
  // each "dis" mark checked below belongs to a visible button.
  open(200, 1);
  // 200 gems: the 30-minute step (900) cannot be paid; the 5-minute (150) still can.
  EXPECT_TRUE(test::LobbyWorld::active(D::tr.get(), "layout/btns/btn_30m/dis"));
  EXPECT_FALSE(test::LobbyWorld::active(D::tr.get(), "layout/btns/btn_5m/dis"));
  EXPECT_FALSE(test::LobbyWorld::active(D::tr.get(), "layout/btns/btn_timeTicket/dis"));
}

}  // namespace
