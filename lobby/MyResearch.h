// Stand-in for the research window until it is built: its operations do nothing.
#pragma once

namespace game {

class MyResearch {
 public:
  static constexpr const char* key_MY_RESEARCH = "MY_RESEARCH";
  static void Pre() {}
  static void OnHide() {}
};

}  // namespace game
