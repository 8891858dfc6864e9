// Stand-in for the research speed-up dialog until it is built: it never opens.
#pragma once
#include <string>

#include "platform/core/task.h"

namespace game {

class Dialog_finishResearch {
 public:
  static void Pre() {}
  // Opens the dialog for the research running in a slot (a tap on a running slot).
  static void Show(int slotId, int techId) {}
  // The dialog is open for a finish, and for which slot.
  static inline bool isFinishTech = false;
  static inline int selectedSlotId = -1;
  // The running slot's finish price, fed by that slot's button every refresh.
  static eng::Task<void> Set_priceLive(std::string price) { co_return; }
};

}  // namespace game
