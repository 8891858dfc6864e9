// Stand-in for the settings window until it is built: its operations do nothing.
#pragma once

namespace game {

class Setting {
 public:
  static void Pre() {}
  static void Show() {}
  static void OnHide() {}
};

}  // namespace game
