// Switches its object's mask on when it starts (masks kept off while a template is edited).
#pragma once
#include "platform/core/object.h"
#include "platform/ui/mask.h"

namespace game {

class MaskActivator : public eng::Component {
 public:
  void Start() override {
    if (auto* mask = get_component<eng::Mask>()) mask->set_enabled(true);
  }
  const char* type_name() const override { return "MaskActivator"; }
};

}  // namespace game
