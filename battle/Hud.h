// Stand-in for the battle HUD until the battle is built: Pre does nothing.
#pragma once

namespace game {

class Hud {
 public:
  static void Pre() {}
};

}  // namespace game
