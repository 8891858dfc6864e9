// Stand-in for the result window until it is built: the counters the battle feeds, the steps of
// Show that end a battle (ids, speed, scene state) and the close that tears it down.
#pragma once
#include <string>

#include "platform/core/task.h"

namespace game {

class Result {
 public:
  static inline int gatherCoins = 0;
  static inline int _killCount = 0;
  static inline int gatherGems = 0;
  static inline int maxWave = 0;
  static inline std::string resultType;

  static int killCount() { return _killCount; }
  static void set_killCount(int k) { _killCount = k; }

  static void Pre() {}
  // "clear" or "fail"; the caller does not wait.
  static void Show(const std::string& r);
  static void Press_close();
  // Tears the battle down and returns to the lobby.
  static void Init_stage();
  static void Hide();
  static void Reset();
};

}  // namespace game
