// Stand-in for the research speed-up dialog until it is built: Pre does nothing.
#pragma once

namespace game {

class Dialog_finishResearch {
 public:
  static void Pre() {}
};

}  // namespace game
