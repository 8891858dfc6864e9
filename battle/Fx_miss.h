// Stand-in for the miss text until unit presentation is built: the sound, then it removes itself.
#pragma once
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "shell/Sound.h"

namespace game {

class Fx_miss : public eng::Component {
 public:
  void Start() override {
    Sound::Playsfx("miss");
    eng::Scene::main().destroy(this);
  }
  const char* type_name() const override { return "Fx_miss"; }
};

}  // namespace game
