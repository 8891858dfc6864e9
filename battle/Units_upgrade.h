// Stand-in for the in-battle upgrade window until the battle is built: its operations do nothing.
#pragma once

namespace game {

class Units_upgrade {
 public:
  static void Pre() {}
  static void OnHide() {}
};

}  // namespace game
