// The miss text over a unit whose attacker missed: the sound and a short-lived speech bubble.
// Shown at the start phase after the miss; the part then stays on the unit, spent, and the next
// miss re-arms it (Show), so a steady fight builds no part per miss.
#pragma once
#include "platform/core/object.h"

namespace game {

class Fx_miss : public eng::Component {
 public:
  static constexpr float kShowSeconds = 0.75f;
  // A miss on `target`: re-arms its spent part, or adds one when none is free.
  static void Show(eng::GameObject& target);
  void Start() override;
  const char* type_name() const override { return "Fx_miss"; }

 private:
  bool spent_ = false;
};

}  // namespace game
