// Marks a label that keeps the number font: it takes that font when it starts, and tool.SetLabel
// leaves it alone.
#pragma once
#include "platform/core/object.h"

namespace game {

class fontFixer : public eng::Component {
 public:
  void Start() override;
  const char* type_name() const override { return "fontFixer"; }
};

}  // namespace game
