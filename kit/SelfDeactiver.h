// Deactivates its object after a span of battle time, then removes itself.
#pragma once
#include "platform/core/object.h"

namespace game {

class SelfDeactiver : public eng::Component {
 public:
  float duration = 0;
  bool isTimer = false;
  float timer = 0;

  void Init(float _duration);
  // Counts like SelfHider (only while the battle runs, strictly past `duration`).
  void Update() override;
  // Ends the count and removes the component.
  void Stop();
  const char* type_name() const override { return "SelfDeactiver"; }
};

}  // namespace game
