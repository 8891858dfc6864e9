// Stand-in for the pass until it is built: its operations do nothing.
#pragma once

namespace game {

class Pass {
 public:
  static void Pre() {}
  // Recomputes the HUD badge of the pass button.
  static void Check_new() {}
};

}  // namespace game
