// Destroys its object as soon as it starts (template objects that must not outlive loading).
#pragma once
#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace game {

class SelfDestroyer : public eng::Component {
 public:
  void Start() override { eng::Scene::main().destroy(&game_object()); }
  const char* type_name() const override { return "SelfDestroyer"; }
};

}  // namespace game
