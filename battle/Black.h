// The stage-start fade: the battle is built behind it and begins 1.7 s after it starts.
#pragma once
#include "platform/core/object.h"

namespace game {

class Black {
 public:
  static inline eng::Ref<eng::GameObject> tr;
  static inline eng::Ref<eng::Component> anim;

  // Binds the overlay "black" under the UI root and hides it.
  static void Pre();
  static void Reset();
  // Shows the overlay for 3 s, plays "fade" and calls StageManager::Begin 1.7 s later (battle time).
  // Until Begin the overlay takes every tap, so the lobby behind it cannot start a second battle;
  // from Begin the taps go through to the battle while the fade clears.
  static void Set_startIngame();
  // Whether the overlay takes the taps under it.
  static void set_blocking(bool on);
  static constexpr float kBeginSeconds = 1.7f;
  static constexpr float kHideSeconds = 3.0f;
};

}  // namespace game
