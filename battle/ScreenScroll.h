// Stand-in for the camera drag until the battle camera is built: a component that does nothing.
#pragma once
#include "platform/core/object.h"

namespace game {

class ScreenScroll : public eng::Component {
 public:
  const char* type_name() const override { return "ScreenScroll"; }
};

}  // namespace game
