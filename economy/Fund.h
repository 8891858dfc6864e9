// Stand-in for the fund track until it is built: Pre does nothing.
#pragma once

namespace game {

class Fund {
 public:
  static void Pre() {}
};

}  // namespace game
