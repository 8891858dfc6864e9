// A short shake of the battle world on a heavy hit: plays the world root's "shake" and removes itself
// after 0.7 battle seconds; several may overlap, and the first to end stops the animation.
#pragma once
#include "platform/core/object.h"

namespace game {

class ShakeCamera : public eng::Component {
 public:
  float timer = 0.7f;
  bool isTimer = false;
  void Start() override;
  void Update() override;
  const char* type_name() const override { return "ShakeCamera"; }
};

}  // namespace game
