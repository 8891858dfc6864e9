// Stand-in for the ad SDK glue until it is built: a component that does nothing.
#pragma once
#include "platform/core/object.h"

namespace game {

class tovel : public eng::Component {
 public:
  const char* type_name() const override { return "tovel"; }
};

}  // namespace game
