// A bullet kind without behaviour; nothing uses it.
#pragma once
#include "platform/core/object.h"

namespace game {

class Bullet_direct : public eng::Component {
 public:
  const char* type_name() const override { return "Bullet_direct"; }
};

}  // namespace game
