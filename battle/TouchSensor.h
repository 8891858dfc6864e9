// Stand-in for battlefield touch input until the battle is built: Pre does nothing.
#pragma once

namespace game {

class TouchSensor {
 public:
  static void Pre() {}
};

}  // namespace game
