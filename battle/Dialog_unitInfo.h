// Stand-in for the unit info window until it is built: Pre does nothing.
#pragma once

namespace game {

class Dialog_unitInfo {
 public:
  static void Pre() {}
};

}  // namespace game
