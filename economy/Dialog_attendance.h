// The attendance calendar: seven day items, each paid once, one a server day (UTC), in order.
#pragma once
#include <map>

#include "platform/core/object.h"
#include "platform/core/task.h"

namespace game {

class Dialog_attendance {
 public:
  static constexpr int kDays = 7;

  static inline eng::Ref<eng::GameObject> tr;
  // Day index to its item under "layout/items".
  static inline std::map<int, eng::Ref<eng::GameObject>> items;
  // Set from the first tap on a day until that day is paid: one take per tap burst.
  static inline bool isGetting = false;

  // Shows the window (a plain layout) while fewer than seven days are recorded; asynchronous,
  // nobody waits.
  static eng::Task<void> Show();
  static void Press_close();
  static void Hide();
  // The HUD badge: lit while today's day has not been taken; the HUD button goes once all seven are.
  static eng::Task<void> Check_new();
  static eng::Task<void> SetUI();
  // Takes day `id` when it is the next day and today has not been taken yet; anything else is
  // ignored without a word.
  static eng::Task<void> Press_get(int id);
  // Records the day and stamps today (saved) before the reward is credited.
  static eng::Task<void> Get_reward(int id);

  // The day's reward: currency and amount ("", 0 for a day that pays nothing).
  static std::pair<const char*, int> Reward(int id);

  // Binds the window on first use; false (logged once) when the UI has none.
  static bool Bind();
  static void Reset();
};

}  // namespace game
