// Stand-in for the revive offer until the revive dialog is built: its three operations, with the
// offer kept as a flag instead of a window.
#pragma once

namespace game {

class Dialog_reserrect {
 public:
  static inline bool isShown = false;
  // Pauses the units and offers the revive.
  static void Show_reserrect();
  // OK: the revive is used, the units resume and the fallen camp stands again.
  static void Press_reserrect();
  // Cancel: the revive is given up and the battle is lost.
  static void Press_cancel_reserrect();
  static void Reset() { isShown = false; }
};

}  // namespace game
