// Stand-in for the gem bank until it is built: its operations do nothing.
#pragma once

namespace game {

class Bank {
 public:
  // Recomputes the HUD badge of the bank button.
  static void Check_new() {}
};

}  // namespace game
