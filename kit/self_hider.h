// Deactivates its object as soon as it starts.
#pragma once
#include "platform/core/object.h"

namespace game {

class self_hider : public eng::Component {
 public:
  void Start() override { game_object().set_active(false); }
  const char* type_name() const override { return "self_hider"; }
};

}  // namespace game
