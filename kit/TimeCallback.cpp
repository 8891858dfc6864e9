/*
 * Runs the wait as a coroutine started on the component; the callback comes before the removal,
 * and an empty one is skipped.
 */
#include "kit/TimeCallback.h"

#include "platform/core/scene.h"

namespace game {

void TimeCallback::Measure(float sec, std::function<void(bool)> callback) { start(Wait(sec, std::move(callback))); }

eng::Task<void> TimeCallback::Wait(float sec, std::function<void(bool)> callback) {
  co_await eng::wait_seconds(sec);
  if (callback) callback(true);
  eng::Scene::main().destroy(this);
}

}  // namespace game
