// Stand-in for the unit registry until the battle is built: pausing does nothing.
#pragma once

namespace game {

class Units {
 public:
  static void PauseMoving() {}
  static void ResumeMoving() {}
};

}  // namespace game
