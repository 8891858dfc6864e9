// Stand-in for the result window until the battle is built: its operations do nothing.
#pragma once

namespace game {

class Result {
 public:
  static void Pre() {}
  static void Press_close() {}
};

}  // namespace game
