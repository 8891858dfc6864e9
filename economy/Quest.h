// Stand-in for the quests until they are built: their operations do nothing.
#pragma once

namespace game {

class Quest {
 public:
  static void Pre() {}
  static void OnHide() {}
};

}  // namespace game
