// The miss text over a unit whose attacker missed: the sound and a short-lived speech bubble.
#pragma once
#include "platform/core/object.h"

namespace game {

class Fx_miss : public eng::Component {
 public:
  static constexpr float kShowSeconds = 0.75f;
  void Start() override;
  const char* type_name() const override { return "Fx_miss"; }
};

}  // namespace game
