// Stand-in for the analytics SDK set-up until it is built: Init does nothing.
#pragma once

namespace game {

class anal_amplitude {
 public:
  static void Init() {}
};

}  // namespace game
