/*
 * Keeps a time stamp per key in the user data and answers two questions from it: how much of a
 * cooldown is left, and whether something was already done today. Check and Mark write the stamps,
 * leftSec is the base of the cooldown methods, and is_today serves the daily ones.
 */
#include "data/TimeManager_stamp.h"

#include "data/userData.h"
#include "kit/time.h"

namespace game {
namespace {

eng::Task<bool> is_today(std::string key) {
  std::string k = std::move(key);
  const StampTime stamp = co_await userData::GetDateTimeStamp(std::move(k));
  // Compares calendar days, not elapsed time: a stamp from 23:59 is no longer today at 00:01.
  co_return std::chrono::floor<std::chrono::days>(stamp.time) == std::chrono::floor<std::chrono::days>(time::today());
}

}  // namespace

void TimeManager_stamp::Check(std::string_view key) {
  Mark(key);
  userData::Save();
}

// Changes only the data in memory; a caller that needs it on disk uses Check or saves itself.
void TimeManager_stamp::Mark(std::string_view key) {
  userData::data_timestamp.insert_or_assign(std::string(key), StampTime::from(time::now()));
}

int TimeManager_stamp::leftSec(std::string_view key, float coolSec) {
  auto it = userData::data_timestamp.find(key);
  if (it == userData::data_timestamp.end())
    it = userData::data_timestamp.emplace(std::string(key), StampTime::from(time::now() - std::chrono::days{1})).first;
  return tool::LeftSec(it->second.as_utc(), coolSec);
}

bool TimeManager_stamp::isFinish(std::string_view key, float coolSec) { return leftSec(key, coolSec) <= 0; }

std::string TimeManager_stamp::strLeftTime(std::string_view key, float coolSec) {
  return tool::TimeString(leftSec(key, coolSec), "SEC");
}

void TimeManager_stamp::CheckToday_attendance() { Check("LASTTIME_CHECKED_DAILY"); }
void TimeManager_stamp::CheckToday_chainAd() { Check("LASTTIME_CHECKED_CHAINAD"); }
void TimeManager_stamp::CheckReward_chainAd() { Check("LASTTIME_REWARDED_CHAINAD"); }

eng::Task<bool> TimeManager_stamp::IsCheckedToday_attendance() {
  std::string key = "LASTTIME_CHECKED_DAILY";
  const bool today = co_await is_today(std::move(key));
  co_return today;
}
eng::Task<bool> TimeManager_stamp::IsCheckedToday_chainAd() {
  std::string key = "LASTTIME_CHECKED_CHAINAD";
  const bool today = co_await is_today(std::move(key));
  co_return today;
}

}  // namespace game
