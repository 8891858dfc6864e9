// The revive offer as the stage flow sees it: the shared modal's revive dialog, and whether the
// offer is up (each answer counts once).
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
