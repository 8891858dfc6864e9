// Eases an experience bar's fill towards a value (or to empty), then removes itself.
#pragma once
#include "platform/core/object.h"

namespace eng {
class Image;
}

namespace game {

class ExpBar : public eng::Component {
 public:
  bool isDecrease = false;
  bool isIncrease = false;
  eng::Image* bar = nullptr;
  float targetValue = 0;  // 0..1
  float speed = 0;
  float timer = 0;

  // Fills towards `value`; a value below the current fill restarts the bar from empty (a level-up).
  void SetToValue(float value);
  // Empties the bar.
  void SetToZero();
  // Each frame closes a fraction (time step x speed, at most all) of the gap; at 0.05 or less an
  // emptying bar snaps to 0, a filling bar snaps at its target; either way the component then goes.
  void Update() override;
  const char* type_name() const override { return "ExpBar"; }
};

}  // namespace game
