/*
 * Adds up frame time and fires on the first frame that reaches the duration; another Set restarts
 * the count from zero.
 */
#include "kit/Timeback.h"

#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace game {

void Timeback::Set(float d, bool b, std::function<void()> action) {
  duration = d;
  isRealtime = b;
  onTimeout = std::move(action);
  timer = 0;
  isTimer = true;
}

void Timeback::Update() {
  if (!isTimer) return;
  timer += isRealtime ? eng::Time::unscaled_delta_time() : eng::Time::delta_time();
  if (timer < duration) return;
  isTimer = false;
  // Held in a local so the call below needs nothing from this component after destroy.
  std::function<void()> fn = std::move(onTimeout);
  onTimeout = nullptr;
  eng::Scene::main().destroy(this);
  if (fn) fn();
}

}  // namespace game
