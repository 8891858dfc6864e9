// The battle's play time for the result window: counts battle seconds while the battle runs.
#pragma once
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "shell/states.h"

namespace game {

class IngamePlayTimer : public eng::Component {
 public:
  bool isTimer = false;
  float playTime = 0;
  void Start() override { isTimer = true; }
  void Pause() { isTimer = false; }
  void Resume() { isTimer = true; }
  void Update() override {
    if (isTimer && states::isIngamePlay) playTime += eng::Time::delta_time();
  }
  const char* type_name() const override { return "IngamePlayTimer"; }
};

}  // namespace game
