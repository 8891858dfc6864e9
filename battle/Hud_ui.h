// Switches the shared HUD between its lobby mode (menu bar) and its battle mode (battle bar).
#pragma once
#include "platform/core/task.h"

namespace game {

class Hud_ui {
 public:
  static void Set_forIngame();
  static void Set_forLobby();
  // The resource bar on, its labels redrawn, then the common layer shown.
  static eng::Task<void> Set_show();
  static void Set_hide();
};

}  // namespace game
