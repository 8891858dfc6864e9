// Fits the battle camera's viewport to the screen's safe area, once, when start-up attaches it.
#pragma once
#include "platform/core/object.h"
#include "platform/core/types.h"

namespace game {

class SafeAreaHandler : public eng::Component {
 public:
  // The camera's normalised viewport for a safe area inside a screen of w x h pixels.
  static eng::Rect ViewportFor(eng::Rect safe, int w, int h);
  // Keeps the node's rect and applies the screen's safe area to the battle camera.
  void Init();
  const char* type_name() const override { return "SafeAreaHandler"; }

  eng::RectTransform kept{};
  // The battle camera's normalised viewport, set by Init and given to the main camera.
  eng::Rect viewport{0, 0, 1, 1};
};

}  // namespace game
