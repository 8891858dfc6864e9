// Stand-in for the spawn glow until unit presentation is built: the effect removes itself after 2 s.
#pragma once
#include "platform/core/object.h"

namespace game {

class Fx_spawn : public eng::Component {
 public:
  float timer = 2;
  bool isPlay = false;
  void Init(eng::GameObject* unitObj) { isPlay = true; }
  void Update() override;
  const char* type_name() const override { return "Fx_spawn"; }
};

}  // namespace game
