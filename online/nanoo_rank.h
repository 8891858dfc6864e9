// Stand-in for the leaderboards until they are built: Init completes at once.
#pragma once
#include "platform/core/task.h"

namespace game {

class nanoo_rank {
 public:
  // Asynchronous, not awaited: prepares the leaderboards.
  static eng::Task<void> Init() { co_return; }
};

}  // namespace game
