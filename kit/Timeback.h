// Calls back once after a span of scaled or real time, then removes itself.
#pragma once
#include <functional>

#include "platform/core/object.h"

namespace game {

class Timeback : public eng::Component {
 public:
  float duration = 0;
  bool isRealtime = false;
  std::function<void()> onTimeout;
  bool isTimer = false;
  float timer = 0;

  // Counts from 0 to `d` seconds (unscaled when `b`), then calls `action` once.
  void Set(float d, bool b, std::function<void()> action);
  void SetLive(float d, bool b, std::function<void()> action) { Set(d, b, std::move(action)); }
  void Update() override;
  const char* type_name() const override { return "Timeback"; }
};

}  // namespace game
