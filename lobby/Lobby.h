// Stand-in for the lobby until it is built: Pre does nothing.
#pragma once

namespace game {

class Lobby {
 public:
  static void Pre() {}
};

}  // namespace game
