// Moves its object to the world origin when created.
#pragma once
#include "platform/core/object.h"

namespace game {

class PositionCenterer : public eng::Component {
 public:
  void Awake() override { game_object().set_world_position({0, 0}); }
  const char* type_name() const override { return "PositionCenterer"; }
};

}  // namespace game
