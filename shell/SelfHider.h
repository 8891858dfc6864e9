// Removes its object after a span of battle time; time stands still while the battle is paused.
#pragma once
#include "platform/core/object.h"

namespace game {

class SelfHider : public eng::Component {
 public:
  float duration = 0;  // seconds of scaled game time
  bool isTimer = false;
  float timer = 0;  // seconds counted so far

  // Starts counting from 0 towards `_duration`.
  void Init(float _duration);
  // Counts only while the battle runs; the first frame strictly past `duration` destroys the object.
  void Update() override;
  const char* type_name() const override { return "SelfHider"; }
};

}  // namespace game
