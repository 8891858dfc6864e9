// Counts the real seconds of unpaused battle play for the result window.
#pragma once
#include "platform/core/object.h"

namespace game {

class IngamePlayTimer : public eng::Component {
 public:
  bool isTimer = true;
  float playTime = 0;
  void Pause() { isTimer = false; }
  void Resume() { isTimer = true; }
  void Update() override;
  const char* type_name() const override { return "IngamePlayTimer"; }
};

}  // namespace game
