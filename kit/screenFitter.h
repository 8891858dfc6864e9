// Screen fitting: pivots for scrolling contents, and the canvas's width-or-height match on tall
// portrait screens.
#pragma once
#include "platform/core/object.h"

namespace game {

class screenFitter {
 public:
  // Pivot top centre.
  static void Set_pivotCenter(eng::GameObject* tr);
  // Pivot top left.
  static void Set_pivotLeft(eng::GameObject* tr);
  // The match for a w x h screen: (w / h) * 1.66 + (h / w - 1.77) * 0.1.
  static float MatchFor(float w, float h);
  // On a portrait screen only, sets the canvas's match from the screen size (the width fit on one
  // narrower than the canvas's reference) and logs the ratio.
  static void canvasMatch();
};

}  // namespace game
