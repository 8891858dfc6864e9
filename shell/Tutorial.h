// Stand-in for the tutorial until it is built: only its finished state and legacy key.
#pragma once
#include "data/userData.h"

namespace game {

class Tutorial {
 public:
  static constexpr const char* KEY_IS_TUTORIAL = "tutorial_is_tutorial";
  static void Pre() {}
  // Finished exactly when the account section holds "IS_TUTORIAL".
  static bool isTutorialClear() { return userData::data_outgame.contains("IS_TUTORIAL"); }
};

}  // namespace game
