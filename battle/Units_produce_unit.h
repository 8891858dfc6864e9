// Stand-in for the soldier production window until the battle is built: its operations do nothing.
#pragma once

namespace game {

class Units_produce_unit {
 public:
  static void Pre() {}
  static void OnHide() {}
};

}  // namespace game
