// On template markers: visible while editing, invisible in play. Removes its object's sprite, or
// its UI image when it has no sprite, as soon as it is created.
#pragma once
#include "platform/core/object.h"

namespace game {

class SpriteHider : public eng::Component {
 public:
  void Awake() override;
  const char* type_name() const override { return "SpriteHider"; }
};

}  // namespace game
