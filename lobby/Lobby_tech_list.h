// Stand-in for the research list until it is built: OnHide does nothing.
#pragma once

namespace game {

class Lobby_tech_list {
 public:
  static constexpr const char* key_RESEARCH_LIST = "RESEARCH_LIST";
  static void OnHide() {}
};

}  // namespace game
