// The chained gifts: seven gem gifts a day in a fixed ladder, each due 300 s after the one before,
// paid from the flying button of the lobby and its small dialog.
#pragma once
#include <string>

#include "platform/core/object.h"
#include "platform/core/task.h"

namespace game {

class ChainAds {
 public:
  static constexpr const char* kTemplate = "prefab/ui/dialog_chainAds";
  static constexpr const char* kBtnPath = "layer_chainAds/btn_chainAds";
  static constexpr int kLevels = 7;

  // The open dialog, or none; the flying button under the UI root.
  static inline eng::Ref<eng::GameObject> ob, ob_btn;
  // Set from the first tap on get until the grant has finished: one grant per rung.
  static inline bool isGetting = false;

  // The ladder: the level's currency ("GEM" outside it), amount (0 outside) and cooldown.
  static std::string GetRewardType(int levelId);
  static int GetRewardAmount(int levelId);
  static float GetRewardCooltime(int levelId);

  // The daily reset (a new server day restarts the ladder and its first cooldown), then the button.
  static eng::Task<void> CheckInitializeDaily();
  // Shows the button in the lobby once play has started and the cooldown of the level has run.
  static void Check_btnFly();
  static void Show_btnFly();
  static void Hide_btnFly();

  // Opens the gift dialog as a plain layout; a second call while it is open does nothing.
  static void Show();
  static void Press_get();
  static void Press_cancel();
  // Pays the current rung. The next level and the cooldown are written and saved before the gems
  // are credited, so a second tap, a restart or a midnight reset during the credit is kept.
  static eng::Task<void> Get_reward();
  static void Hide();

  static void Reset();
};

}  // namespace game
