// Stand-in for the toast until it is built: Pre does nothing.
#pragma once

namespace game {

class Toast {
 public:
  static void Pre() {}
};

}  // namespace game
