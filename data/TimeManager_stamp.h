// Named timestamps of the save model: cooldowns and once-a-day checks against the server clock.
#pragma once
#include <string>
#include <string_view>

#include "platform/core/task.h"

namespace game {

class TimeManager_stamp {
 public:
  // Stamps `key` with the server clock's now and saves the model.
  static void Check(std::string_view key);
  // Stamps `key` with now, saved with the model's next save.
  static void Mark(std::string_view key);
  // Whole seconds until the stamp plus `coolSec` (fraction dropped toward zero): positive while the
  // cooldown runs. A key without a stamp is first stamped one day ago, without saving.
  static int leftSec(std::string_view key, float coolSec);
  static bool isFinish(std::string_view key, float coolSec);
  // leftSec as a duration text; "" once nothing is left.
  static std::string strLeftTime(std::string_view key, float coolSec);

  static void CheckToday_attendance();
  static void CheckToday_chainAd();
  static void CheckReward_chainAd();
  // Whether the stamp's UTC date is the server clock's today; false without a stamp. Complete at once.
  static eng::Task<bool> IsCheckedToday_attendance();
  static eng::Task<bool> IsCheckedToday_chainAd();
};

}  // namespace game
