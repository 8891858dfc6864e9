// Stand-in for the developer console until it is built: never takes input.
#pragma once
#include "platform/core/object.h"

namespace game {

class cheat : public eng::Component {
 public:
  // True while the console window takes typed input.
  static inline bool isInput = false;
  static void Init();
  static void Reset() { isInput = false; }
  const char* type_name() const override { return "cheat"; }
};

}  // namespace game
