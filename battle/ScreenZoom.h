// Stand-in for the camera zoom until the battle camera is built: a component that does nothing.
#pragma once
#include "platform/core/object.h"

namespace game {

class ScreenZoom : public eng::Component {
 public:
  // The stage-start zoom-out.
  void ZoomOut() {}
  const char* type_name() const override { return "ScreenZoom"; }
};

}  // namespace game
