// Stand-in for the maps list until it is built: OnHide does nothing.
#pragma once

namespace game {

class Lobby_map_list {
 public:
  static constexpr const char* key_MAP_LIST = "MAP_LIST";
  static void OnHide() {}
};

}  // namespace game
