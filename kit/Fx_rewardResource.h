// One reward popup while it is up: shows the node of its currency with "+" and the amount, and
// closes it on a tap or after 2.2 s of game time.
#pragma once
#include <string>

#include "platform/core/object.h"

namespace game {

class Fx_rewardResource : public eng::Component {
 public:
  static constexpr float kSeconds = 2.2f;

  eng::Ref<eng::GameObject> fx;
  float timer = 0;  // seconds left, scaled game time
  bool isTimer = false;

  // Opens the popup "fx_rewardResource_" + the type in lower case under "layer_fx". "TIME_TICKET",
  // an unknown type and a missing node show nothing and close at once, so the queue goes on.
  void Init(const std::string& type, int v);
  // Hides the popup, drops its handlers and removes this component.
  void Press_close();
  void Update() override;
  const char* type_name() const override { return "Fx_rewardResource"; }

  // The popup layer "ui/window/layer_fx", or null.
  static eng::GameObject* layer();
};

}  // namespace game
