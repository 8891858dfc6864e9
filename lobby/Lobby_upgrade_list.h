// Stand-in for the leader upgrade list until it is built: OnHide does nothing.
#pragma once

namespace game {

class Lobby_upgrade_list {
 public:
  static void OnHide() {}
};

}  // namespace game
