// Stand-in for the news window until it is built: Pre does nothing.
#pragma once

namespace game {

class Updates {
 public:
  static void Pre() {}
};

}  // namespace game
