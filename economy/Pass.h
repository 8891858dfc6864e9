// Stand-in for the pass until it is built: Pre does nothing.
#pragma once

namespace game {

class Pass {
 public:
  static void Pre() {}
};

}  // namespace game
