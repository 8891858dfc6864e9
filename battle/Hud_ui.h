// Stand-in for the HUD's mode switches until the HUD is built: they only record the mode.
#pragma once
#include <string>

namespace game {

class Hud_ui {
 public:
  static inline std::string mode = "hidden";
  static void Set_forIngame() { mode = "battle"; }
  static void Set_forLobby() { mode = "lobby"; }
  static void Set_hide() { mode = "hidden"; }
};

}  // namespace game
