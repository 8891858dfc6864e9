// Hides its node (parked off screen, inactive) when created, then removes itself.
#pragma once
#include "platform/core/object.h"

namespace game {

class Init_hideObj : public eng::Component {
 public:
  void Awake() override;
  const char* type_name() const override { return "Init_hideObj"; }
};

}  // namespace game
