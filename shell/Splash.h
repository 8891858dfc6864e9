// The splash screen's component: shows its layout and starts the start-up chain.
#pragma once
#include "platform/core/object.h"

namespace game {

class Splash : public eng::Component {
 public:
  void Start() override;
  const char* type_name() const override { return "Splash"; }
};

}  // namespace game
