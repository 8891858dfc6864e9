// Stand-in for the privacy consent dialog until it is built: Pre does nothing.
#pragma once

namespace game {

class Dialog_privacy {
 public:
  static void Pre() {}
};

}  // namespace game
