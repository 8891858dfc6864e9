// Stand-in for the pending currency queue until it is built: Save does nothing.
#pragma once

namespace game {

class userData_que_resource {
 public:
  static void Save() {}
};

}  // namespace game
