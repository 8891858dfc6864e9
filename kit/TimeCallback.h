// Calls back once after a span of game time, then removes itself.
#pragma once
#include <functional>

#include "platform/core/object.h"
#include "platform/core/task.h"

namespace game {

class TimeCallback : public eng::Component {
 public:
  // Waits `sec` seconds of scaled game time, calls `callback(true)` and removes the component. If
  // the object goes first, the callback never runs.
  void Measure(float sec, std::function<void(bool)> callback);
  const char* type_name() const override { return "TimeCallback"; }

 private:
  eng::Task<void> Wait(float sec, std::function<void(bool)> callback);
};

}  // namespace game
