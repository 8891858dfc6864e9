// Stand-in for the collection book until it is built: its operations do nothing.
#pragma once

namespace game {

class Dialog_collection {
 public:
  // Recomputes the HUD badge of the collection button.
  static void Check_new() {}
  // Redraws the items after a camp or unit was gained.
  static void RefreshUI_items() {}
};

}  // namespace game
