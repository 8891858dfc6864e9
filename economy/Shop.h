// Stand-in for the shop until it is built: its operations do nothing.
#pragma once

namespace game {

class Shop {
 public:
  static void Pre() {}
  static void OnHide() {}
};

}  // namespace game
