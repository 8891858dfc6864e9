// Stand-in for the ranking window until it is built: Pre does nothing.
#pragma once

namespace game {

class Rank {
 public:
  static void Pre() {}
};

}  // namespace game
