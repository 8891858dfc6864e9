// Stand-in for the game-backend account until it is built: Pre completes at once.
#pragma once
#include "platform/core/task.h"

namespace game {

class nanoo {
 public:
  // Obtains the backend SDK instance; fails (throws inside the task) when it cannot.
  static eng::Task<void> Pre() { co_return; }
};

}  // namespace game
