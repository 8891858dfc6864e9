// Stand-in for the analytics hooks until they are built: Pre completes at once.
#pragma once
#include "platform/core/task.h"

namespace game {

class anal {
 public:
  static eng::Task<void> Pre() { co_return; }
  // The wave hooks: a wave set up and a wave ended.
  static void Tracking_startWave() {}
  static void Tracking_endWave() {}
};

}  // namespace game
