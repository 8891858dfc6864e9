// Stand-in for the in-battle upgrade list until it is built: no rows, nothing affordable.
#pragma once
#include "platform/core/object.h"

namespace game {

class Units_upgrade_list {
 public:
  // The upgrade window's node; the coin setter redraws the list while it is active.
  static inline eng::Ref<eng::GameObject> tr;
  static bool SetUI_items() { return false; }
};

}  // namespace game
