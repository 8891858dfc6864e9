// Flies its object to a target node, easing in, and removes it on arrival (resource drops to the HUD).
#pragma once
#include "platform/core/object.h"
#include "platform/core/types.h"

namespace game {

class SelfMover : public eng::Component {
 public:
  eng::Ref<eng::GameObject> trTarget;
  eng::Vec2 posStart, posEnd;
  float duration = 0;
  bool isMove = false;
  float timer = 0;
  float speed = 0;

  // From `posS` towards `tr` over `s` seconds of game time. The flight aims at the target's current
  // position each frame, so a moving target is followed; `posE` stands in if the target is gone.
  void Init(eng::Vec2 posS, eng::Vec2 posE, eng::GameObject* tr, float s);
  // Position = start + (t / duration)^2 (at most 1) of the way to the target; within 0.1 of it the
  // object is destroyed.
  void Update() override;
  const char* type_name() const override { return "SelfMover"; }
};

}  // namespace game
