// Stand-in for sound until it is built: nothing plays.
#pragma once
#include <string_view>

namespace game {

class Sound {
 public:
  static inline bool isPause = false;
  static void Pre();
  static void Playsfx(std::string_view id) {}
  static void PlayBgm(std::string_view type) {}
  static void Stop() {}
};

}  // namespace game
