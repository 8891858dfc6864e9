// Stand-in for the quests until they are built: their operations do nothing.
#pragma once

namespace game {

class Quest {
 public:
  static void Pre() {}
  static void OnHide() {}
  // The one hook through which the game advances a quest.
  static void Progress(int questId) {}
  // Recomputes the HUD badge of the quest button.
  static void Check_new() {}
};

}  // namespace game
