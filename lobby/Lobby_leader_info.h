// Stand-in for the leader info window until it is built: it never opens.
#pragma once

namespace game {

class Lobby_leader_info {
 public:
  static void Pre() {}
  // Opens the focused leader's stat sheet (the lobby's info button).
  static void Show() {}
};

}  // namespace game
