/*
 * Animates an image's fill over several frames. SetToValue() or SetToZero() looks up the image and
 * picks a direction, and Update() then moves the fill until it can destroy the component. Each
 * setter clears the other's flag, so the latest call decides the direction.
 */
#include "kit/ExpBar.h"

#include <algorithm>

#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/ui/image.h"

namespace game {

void ExpBar::SetToValue(float value) {
  bar = get_component<eng::Image>();
  speed = 2;
  if (bar && value < bar->fill_amount) bar->fill_amount = 0;
  targetValue = value;
  isDecrease = false;
  isIncrease = true;
}

void ExpBar::SetToZero() {
  bar = get_component<eng::Image>();
  speed = 2;
  isIncrease = false;
  isDecrease = true;
}

void ExpBar::Update() {
  if (!isDecrease && !isIncrease) return;
  if (!bar) {
    isDecrease = isIncrease = false;
    eng::Scene::main().destroy(this);
    return;
  }
  // With speed 2, a 0.1 s frame gives k = 0.2, a fifth of the remaining gap. The clamp keeps a
  // frame longer than 0.5 s from overshooting the target.
  const float k = std::clamp(eng::Time::delta_time() * speed, 0.0f, 1.0f);
  float& fill = bar->fill_amount;
  if (isDecrease) {
    fill += (0 - fill) * k;
    if (fill <= 0.05f) {
      fill = 0;
      isDecrease = false;
      eng::Scene::main().destroy(this);
    }
  } else {
    fill += (targetValue - fill) * k;
    if (fill >= targetValue) {
      fill = targetValue;
      isIncrease = false;
      eng::Scene::main().destroy(this);
    }
  }
}

}  // namespace game
