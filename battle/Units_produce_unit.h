// The soldier production window: soldiers bought with battle coins within the population cap.
#pragma once
#include "battle/Units_produce.h"

namespace game {

class Units_produce_unit {
 public:
  // The window node, for callers that test whether it is on screen.
  static inline eng::Ref<eng::GameObject> tr;
  static ProduceWindow& w();
  static void Pre() {
    w().Pre();
    tr = w().tr;
  }
  static void Show() { w().Show(); }
  static void OnHide() { w().OnHide(); }
  static void Press_close() { w().Press_close(); }
  static void RefreshUI_all() { w().RefreshUI_all(); }
  static void Set_isNew() { w().Set_isNew(); }
  static void End() { w().End(); }
  static void InitItems() { w().InitItems(); }
  static void Press_fold_unit() { w().Press_fold(); }
  static void SetPivot() { w().SetPivot(); }
  static int specialUnitId() { return w().specialId; }
  static bool isNew() { return w().isNew; }
};

}  // namespace game
