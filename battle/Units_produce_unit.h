// Stand-in for the unit production window until it is built: badges and redraws do nothing.
#pragma once
#include "platform/core/object.h"

namespace game {

class Units_produce_unit {
 public:
  // The window's node; the coin setter redraws the items while it is active.
  static inline eng::Ref<eng::GameObject> tr;
  static void Pre() {}
  static void OnHide() {}
  static void Set_isNew() {}
  static void RefreshUI_all() {}
  static void End() {}
};

}  // namespace game
