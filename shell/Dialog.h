// Stand-in for the generic dialog until the dialogs are built: Pre does nothing.
#pragma once

namespace game {

class Dialog {
 public:
  static void Pre() {}
};

}  // namespace game
