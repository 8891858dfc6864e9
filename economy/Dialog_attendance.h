// Stand-in for the attendance calendar until it is built: Show completes at once.
#pragma once
#include "platform/core/task.h"

namespace game {

class Dialog_attendance {
 public:
  // Asynchronous, not awaited: opens the 7-day calendar.
  static eng::Task<void> Show() { co_return; }
  // Recomputes the HUD badge of the attendance button.
  static void Check_new() {}
};

}  // namespace game
