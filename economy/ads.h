// Stand-in for the rewarded-ad facade until it is built: Pre does nothing.
#pragma once

namespace game {

class ads {
 public:
  static void Pre() {}
};

}  // namespace game
