// Named timestamps: cooldowns and calendar days against the server clock, in UTC.
#include <gtest/gtest.h>

#include "data/TimeManager_stamp.h"
#include "tests/data/save/save_harness.h"

using namespace game;
using save_test::SaveTest;
using save_test::utc;

namespace {

// Checks named stamps in userData::data_timestamp against a clock the tests set by hand, as
// time::checkedTime plus time::offset in seconds. The Check calls write a stamp at the current
// time; the IsCheckedToday calls compare its UTC date with today's, and leftSec, isFinish and
// strLeftTime measure a cooldown from it. Clock and stamps are shared state, so each case sets
// them before it asks.
class Timestamps : public SaveTest {
 protected:
  // No frames are run here, so the task must already be finished when it is handed over.
  static bool today(eng::Task<bool> t) {
    EXPECT_TRUE(t.done()) << "completes at once";
    return t.result();
  }
};

TEST_F(Timestamps, ACalendarDayCheckComparesUtcDates) {
  struct Case {
    const char* what;
    DateTime stamp, now;
    bool checked_today;
  };
  // Two minutes apart can be two days and almost 24 hours can be one, so elapsed time does not
  // decide; the last case shows that the year counts too.
  const Case cases[] = {
      {"23:59 then 00:01 of the next day", utc(2025, 3, 8, 23, 59), utc(2025, 3, 9, 0, 1), false},
      {"00:01 then 23:59 of the same day", utc(2025, 3, 9, 0, 1), utc(2025, 3, 9, 23, 59), true},
      {"a year later on the same date", utc(2024, 3, 9, 12), utc(2025, 3, 9, 12), false},
  };
  for (const auto& c : cases) {
    time::checkedTime = c.stamp;
    userData::data_timestamp.clear();
    small_model("stamps");
    userData::data_timestamp.clear();
    TimeManager_stamp::CheckToday_attendance();
    TimeManager_stamp::CheckToday_chainAd();
    // The clock moves only after both stamps are written, so they keep the first time and are
    // judged at the second.
    time::checkedTime = c.now;
    EXPECT_EQ(today(TimeManager_stamp::IsCheckedToday_attendance()), c.checked_today) << c.what;
    EXPECT_EQ(today(TimeManager_stamp::IsCheckedToday_chainAd()), c.checked_today) << c.what;
  }
  userData::data_timestamp.clear();
  EXPECT_FALSE(today(TimeManager_stamp::IsCheckedToday_attendance())) << "a missing stamp";
}

TEST_F(Timestamps, ACheckStampsNowAndSavesTheModel) {
  small_model("stamps");
  time::checkedTime = utc(2025, 3, 8, 23, 59);
  time::offset = 1.5f;
  TimeManager_stamp::CheckReward_chainAd();
  const StampTime stamp = userData::data_timestamp.at("LASTTIME_REWARDED_CHAINAD");
  EXPECT_TRUE(stamp.utc);
  // 23:59:00 plus the 1.5 s offset gives 23:59:01.5, so the fraction is kept in the stamp.
  EXPECT_EQ(stamp.as_utc(), utc(2025, 3, 8, 23, 59, 1) + std::chrono::milliseconds(500));
  // Reading the file back proves the check itself saved; a missing file would give an empty text
  // and fail the search.
  const std::string text = nanoo_data::Decompress(eng::fs::read(nanoo_data::path_saveFile()).value_or(""));
  EXPECT_NE(text.find("\"LASTTIME_REWARDED_CHAINAD\":\"2025-03-08T23:59:01.5Z\""), std::string::npos);
}

TEST_F(Timestamps, CooldownsCountWholeSecondsAndAMissingStampHasRunOut) {
  small_model("stamps");
  userData::data_timestamp.clear();
  // Left time is the cooldown minus the time since the stamp, here 300 - 86400 = -86100, well past
  // its end.
  EXPECT_EQ(TimeManager_stamp::leftSec("STARTPOINT_AD_3", 300), 300 - 86400);
  EXPECT_TRUE(userData::data_timestamp.contains("STARTPOINT_AD_3")) << "stamped a day ago";
  EXPECT_FALSE(eng::fs::exists(nanoo_data::path_saveFile())) << "without saving";

  userData::data_timestamp["BANK_DEPOSIT"] = StampTime::from(utc(2025, 3, 8, 11, 55));
  struct Case {
    float offset, cool;
    int left;
    bool finished;
  };
  // The clock stands at 12:00, 300 s after the stamp. Offset -1 makes that 299 s and leaves 1;
  // offset 10 makes it 310 s and leaves -10, so the result is not clamped at zero.
  const Case cases[] = {
      {0, 300, 0, true},  // exactly zero left
      {-0.5f, 300, 0, true},  // half a second left rounds toward zero
      {-1, 300, 1, false},
      {0, 86400.0f * 3, 86400 * 3 - 300, false},
      {10, 300, -10, true},
  };
  for (const auto& c : cases) {
    time::offset = c.offset;
    EXPECT_EQ(TimeManager_stamp::leftSec("BANK_DEPOSIT", c.cool), c.left) << c.offset << " " << c.cool;
    EXPECT_EQ(TimeManager_stamp::isFinish("BANK_DEPOSIT", c.cool), c.finished);
  }
  // The clock is now 3661 s before the end of the cooldown, which is 1 h, 1 min and 1 s; each part
  // of the text brings its own leading space.
  time::offset = -3661;
  EXPECT_EQ(TimeManager_stamp::strLeftTime("BANK_DEPOSIT", 300), " 1h 1m 1s");
  time::offset = 0;
  EXPECT_EQ(TimeManager_stamp::strLeftTime("BANK_DEPOSIT", 300), "");
}

}  // namespace
