// The boot component of the first scene: puts the splash screen under the UI root and removes itself.
#pragma once
#include "platform/core/object.h"

namespace game {

class gameStarter : public eng::Component {
 public:
  static constexpr const char* kSplashTemplate = "prefab/ui/splash";

  void Start() override;
  const char* type_name() const override { return "gameStarter"; }
};

}  // namespace game
