// Stand-in for the fund track until it is built: its operations do nothing.
#pragma once

namespace game {

class Fund {
 public:
  static void Pre() {}
  // Recomputes the HUD badge of the fund button.
  static void Check_new() {}
};

}  // namespace game
