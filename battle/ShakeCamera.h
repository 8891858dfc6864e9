// Stand-in for the camera shake until the battle camera is built: it removes itself at once.
#pragma once
#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace game {

class ShakeCamera : public eng::Component {
 public:
  void Start() override { eng::Scene::main().destroy(this); }
  const char* type_name() const override { return "ShakeCamera"; }
};

}  // namespace game
