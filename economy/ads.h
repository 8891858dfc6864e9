// The rewarded-ad facade. No path shows a rewarded video: each reward is granted directly by its
// feature, so the facade only reports that no video is loaded.
#pragma once
#include <string>
#include <string_view>

namespace game {

class ads {
 public:
  // The placement of the video being shown; nothing sets it.
  static inline std::string rewardType;
  static constexpr bool is_loadedRewarded = false;

  // Logs that no ad service is initialised.
  static void Pre();
  static void Show_rewarded(std::string_view) {}
  static void Get_reward() {}
  static void Load_rewarded() {}

  static void Reset() { rewardType.clear(); }
};

}  // namespace game
