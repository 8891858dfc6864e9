// Stand-in for the stage-start fade until the battle is built: Pre does nothing.
#pragma once

namespace game {

class Black {
 public:
  static void Pre() {}
};

}  // namespace game
