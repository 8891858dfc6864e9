// Stand-in for the fixed-font marker until the small components are built: labels carrying it
// keep their own font.
#pragma once
#include "platform/core/object.h"

namespace game {

class fontFixer : public eng::Component {
 public:
  const char* type_name() const override { return "fontFixer"; }
};

}  // namespace game
