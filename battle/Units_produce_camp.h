// Stand-in for the camp production window until the battle is built: its operations do nothing.
#pragma once

namespace game {

class Units_produce_camp {
 public:
  static void Pre() {}
  static void OnHide() {}
};

}  // namespace game
