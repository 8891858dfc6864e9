// Distant gunfire and breathing at random long intervals, through the Play_fx registry.
#pragma once
#include "platform/core/object.h"
#include "platform/core/task.h"

namespace game {

class Sound_ambient_gun : public eng::Component {
 public:
  void Start() override;
  const char* type_name() const override { return "Sound_ambient_gun"; }

 private:
  eng::Task<void> Loop();
};

}  // namespace game
