// Removes its object after a span of battle time; time stands still while the battle is paused.
#pragma once
#include "platform/core/object.h"

namespace game {

// The count the battle's self-timers share: adds this frame's battle time to `timer` while the
// battle runs, and is true on every frame strictly past `duration`.
bool battle_span_passed(float& timer, float duration);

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
