// Stand-in for the currency API until it is built: Pre does nothing.
#pragma once

namespace game {

class Resource {
 public:
  static void Pre() {}
};

}  // namespace game
