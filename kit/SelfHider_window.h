// A pending window hide: counts game time down and hides its node at zero, then removes itself.
#pragma once
#include "platform/core/object.h"

namespace game {

class SelfHider_window : public eng::Component {
 public:
  float timer = 0;  // seconds left, scaled game time
  bool isHide = false;

  // Starts (or restarts) the countdown.
  void Init(float t);
  // Ends the pending hide without hiding the node.
  void HideNow();

  void Update() override;
  const char* type_name() const override { return "SelfHider_window"; }

 private:
  void DropWaveKey();
};

}  // namespace game
