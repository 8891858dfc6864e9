// Stand-in for the lobby's map card until it is built: the card stays as the template draws it.
#pragma once

namespace game {

class Lobby_map {
 public:
  static void Pre() {}
  // Redraws the card for Lobby.focused_mapId.
  static void SetUI() {}
  // Opens the maps list (the lobby's map button).
  static void Press_map() {}
};

}  // namespace game
