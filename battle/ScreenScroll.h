// The battle camera's drag scroll: the camera moves opposite to the finger, within its limits.
#pragma once
#include "platform/core/object.h"
#include "platform/core/types.h"

namespace game {

class ScreenScroll : public eng::Component {
 public:
  eng::Vec2 pos_mouseStart;
  eng::Vec2 pos_cameraStart;
  bool isScrolling = false;

  static float screenRange_horizontal();
  static float screenRange_vertical();
  // Starts a drag from the pointer's and the camera's current positions.
  void Set_scrollStart();
  void Set_scrollEnd() { isScrolling = false; }
  // A drag may move the camera: none of the battle's own windows is listed.
  static bool isAbleScroll();
  // The camera position for a drag from `start` to `pointer` (view pixels).
  eng::Vec2 DragTo(eng::Vec2 pointer) const;
  void Update() override;
  const char* type_name() const override { return "ScreenScroll"; }
};

}  // namespace game
