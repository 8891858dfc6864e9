/*
 * While switched on, draws the time left until the next ranking refresh each frame and, when none
 * is left, stamps the time and starts Rank::SyncData.
 */
#include "online/Rank_leftTime.h"

#include "data/TimeManager_stamp.h"
#include "online/Rank.h"
#include "platform/core/task.h"

namespace game {

void Rank_leftTime::Update() {
  if (!isTimer) return;
  if (TimeManager_stamp::leftSec(Rank::STAMP, static_cast<float>(Rank::cooltime)) > 0) {
    RefreshUI();
    return;
  }
  TimeManager_stamp::Check(Rank::STAMP);
  eng::spawn(Rank::SyncData());
}

void Rank_leftTime::RefreshUI() {
  Rank::SetUI_leftTime(TimeManager_stamp::strLeftTime(Rank::STAMP, static_cast<float>(Rank::cooltime)));
}

}  // namespace game
