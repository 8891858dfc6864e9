// The attendance calendar over the real scene, window, save model and wallet, on a server clock the
// test moves: one day a server day, in order, each paid once.
#include <gtest/gtest.h>

#include "data/TimeManager_stamp.h"
#include "economy/Dialog_attendance.h"
#include "kit/states.h"
#include "kit/time.h"
#include "tests/lobby/windows_world.h"
#include "tests/support/utc.h"

namespace {

using game::Dialog_attendance;
using game::userData;
using test::LobbyWorld;

// The tests move the date with day(), open the window, press day buttons and compare the recorded
// days and the balances. A test starts with a new save at noon of day 0, and the date changes only
// when a test calls day().
class Attendance : public testing::Test {
 protected:
  void SetUp() override {
    LobbyWorld::new_save();
    day(0);
  }
  // Noon of the n-th server day of the test.
  static void day(int n, int hour = 12) {
    // Day 0 is 1 May 2027, so day(6) gives 7 May and a full week stays inside one month. The hour
    // can be changed without leaving the server day.
    game::time::checkedTime = test::utc(2027, 5, 1 + n, hour);
    game::time::offset = 0;
  }
  static eng::GameObject* item(int id) { return LobbyWorld::ui("window/dialog_attendance/layout/items/" + game::tool::StrN(id)); }
  int balance(const char* key) { return w.finish(game::Resource::getValue(key)); }
  void open() { w.finish(Dialog_attendance::Show()); }
  // This goes through the button as a player would, then gives the tap three frames to take
  // effect. Tests that need a day whose button is gone call Press_get directly instead.
  void press(int id) {
    w.tap(item(id)->find("btn_get"));
    w.frames(3);
  }
  static bool window_shown() { return LobbyWorld::shown(LobbyWorld::ui("window"), "dialog_attendance"); }

  LobbyWorld w;
};

TEST_F(Attendance, EachDayPaysItsRewardOnceInOrderOneAServerDay) {
  struct Day {
    const char* currency;
    // The second day has an amount of 0: the gem balance must not move, yet the day must still be
    // recorded like the others.
    int amount;
  } table[] = {{"GEM", 100}, {"GEM", 0}, {"GEM", 500}, {"IDEA", 5}, {"GEM", 1000}, {"IDEA", 10}, {"GEM", 2000}};
  for (int d = 0; d < 7; ++d) {
    SCOPED_TRACE(d);
    day(d);
    open();
    ASSERT_TRUE(window_shown());
    EXPECT_TRUE(LobbyWorld::active(item(d), "selector")) << "today's mark on the day to take";
    EXPECT_TRUE(LobbyWorld::active(item(d), "btn_get/outline_in"));
    // Both balances are read before the press because the currency changes from day to day. On d =
    // 3 the gain is taken from IDEA and must be 5.
    const int gem = balance("GEM"), idea = balance("IDEA");
    press(d);
    const int got = balance(table[d].currency) - (std::string(table[d].currency) == "GEM" ? gem : idea);
    EXPECT_EQ(got, table[d].amount);
    EXPECT_EQ(userData::Get_attendanceDays().size(), static_cast<size_t>(d + 1));
    EXPECT_TRUE(LobbyWorld::active(item(d), "complete"));
    press(d);
    EXPECT_EQ(userData::Get_attendanceDays().size(), static_cast<size_t>(d + 1)) << "a second tap records nothing";
    // The last day, 6, has no item after it to press.
    if (d < 6) {
      press(d + 1);
      EXPECT_EQ(userData::Get_attendanceDays().size(), static_cast<size_t>(d + 1)) << "tomorrow's day waits";
    }
    Dialog_attendance::Press_close();
    w.frames(2);
  }
  EXPECT_EQ(userData::Get_attendanceDays(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
}

TEST_F(Attendance, ARecordedDayPressedOnALaterDayPaysNothingAndLeavesTheNextDayOpen) {
  open();
  press(0);
  day(1);
  open();
  const int gem = balance("GEM");
  // The flag is cleared by hand, so that the outcome below does not hang on what the first press
  // left in it.
  Dialog_attendance::isGetting = false;
  // Day 0 no longer shows a button, so the handler is called directly to prove that it refuses by
  // itself.
  w.finish(Dialog_attendance::Press_get(0));
  EXPECT_EQ(balance("GEM"), gem) << "day 0 again pays nothing";
  EXPECT_EQ(userData::Get_attendanceDays(), std::vector<int>{0});
  // The refused press must not use up the new server day, or day 1 could not be taken further
  // down.
  EXPECT_FALSE(w.finish(game::TimeManager_stamp::IsCheckedToday_attendance())) << "today stays open";
  // Only day 0 is recorded, so day 1 is next and day 3 would leave a gap.
  w.finish(Dialog_attendance::Press_get(3));
  EXPECT_EQ(userData::Get_attendanceDays(), std::vector<int>{0}) << "a day beyond the next one";
  w.finish(Dialog_attendance::Press_get(1));
  EXPECT_EQ(userData::Get_attendanceDays(), (std::vector<int>{0, 1}));
  EXPECT_FALSE(LobbyWorld::active(item(0), "btn_get")) << "a taken day's button is gone";
}

TEST_F(Attendance, TheSameServerDayTakesOneDayWhateverTheHour) {
  day(0, 0);
  open();
  press(0);
  // From hour 0 to hour 23 is almost a full day, but the date is the same, so day 1 must stay
  // closed.
  day(0, 23);
  open();
  EXPECT_TRUE(LobbyWorld::active(item(0), "selector")) << "the mark stays on the day taken today";
  EXPECT_FALSE(LobbyWorld::active(item(1), "btn_get/outline_in"));
  press(1);
  EXPECT_EQ(userData::Get_attendanceDays(), std::vector<int>{0});
}

TEST_F(Attendance, TheBadgeFollowsTodayAndSevenDaysKeepTheWindowShutAndTheHudButtonAway) {
  eng::GameObject* btn = LobbyWorld::ui("window/hud/menu/btn_attendance");
  ASSERT_TRUE(btn);
  // The badge is refreshed by hand here. After the window closes further down it is read without
  // another call, so taking the day and closing must have updated it.
  w.finish(Dialog_attendance::Check_new());
  EXPECT_TRUE(LobbyWorld::active(btn, "badgeNew"));
  open();
  press(0);
  Dialog_attendance::Press_close();
  w.frames(3);
  EXPECT_FALSE(LobbyWorld::active(btn, "badgeNew")) << "today taken";
  EXPECT_FALSE(window_shown());

  // The full week is written straight into the save as day numbers joined by dots, which spares
  // playing seven days.
  game::userData::SetValue(game::userData::data_outgame, "ATTENDANCE_DAYS", "0.1.2.3.4.5.6");
  // Moving to a new server day rules out today's claim as the reason the window stays shut.
  day(1);
  open();
  EXPECT_FALSE(window_shown()) << "seven days recorded: the window no longer opens";
  w.finish(Dialog_attendance::Check_new());
  EXPECT_FALSE(btn->active_self()) << "the HUD button goes";
}

}  // namespace
